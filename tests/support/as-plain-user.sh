#!/usr/bin/env bash
# Runs a test as a plain user: as itself when it is one, and as "nobody"
# when it is root. Root may write every file of the system, so a test that
# changes one (a chmod through a symbolic link, say) passes as root and
# harms the machine; as a plain user it fails instead, as it would for
# anyone who runs ./test without root.
#   as-plain-user.sh <command>...
set -euo pipefail
[ "$(id -u)" -ne 0 ] && exec "$@"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown nobody: "$home"
# The checkout belongs to root; git serves another user's repository only
# when told that it is safe.
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env HOME="$home" TMPDIR="$home" GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0='*' "$@" ||
  status=$?
exit $status
