#!/usr/bin/env bash
# Runs a test script as a plain user: as itself when it is one, and as
# "nobody" when it is root. Root may write every file of the system, so a
# test that changes one (a chmod through a symbolic link, say) passes as
# root and harms the machine; as a plain user it fails instead, as it would
# for anyone who runs ./test without root.
#   as-plain-user.sh <source dir> <script, relative to it> [arguments...]
# As root, the script runs in a copy of the checkout's files (root's own
# checkout may lie where nobody else may read, such as /root), made a git
# repository of its own.
set -euo pipefail
SOURCE=$1 SCRIPT=$2
shift 2
[ "$(id -u)" -ne 0 ] && exec bash "$SOURCE/$SCRIPT" "$@"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir "$home/tree"
git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
  (cd "$SOURCE" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) |
  (cd "$SOURCE" && xargs -0 -r cp -P --parents -t "$home/tree")
git -C "$home/tree" init -q
chown -R nobody: "$home"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$home" TMPDIR="$home" \
  bash "$home/tree/$SCRIPT" "$@" || status=$?
exit $status
