#!/usr/bin/env bash
# debian/changelog is where a release is written down: dpkg reads it as the
# build does, the newest entry's upstream version and date are the ones the
# build took, and that entry has a Debian revision.
#   changelog.sh <source dir> <version the build took> <its date YYYY-MM-DD>
set -euo pipefail
SOURCE=$1 VERSION=$2 DATE=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
changelog=$SOURCE/debian/changelog
full=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg cannot read $changelog"
[[ $full == *-[0-9]* ]] || fail "the newest entry, $full, has no Debian revision"
[ "${full%-*}" = "$VERSION" ] || fail "the newest entry is $full; the build took $VERSION"
date=$(date -u +%F -d "$(dpkg-parsechangelog -l "$changelog" -S Date)")
[ "$date" = "$DATE" ] || fail "the newest entry is dated $date; the build took $DATE"
echo "debian/changelog: $full of $date"
