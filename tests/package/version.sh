#!/usr/bin/env bash
# One version, written down once: debian/changelog's newest entry, as dpkg
# reads it, is the release the build took, with a Debian revision and its
# date; the built program, the metainfo's newest release and the manual
# page say the build's version, which in a git checkout is that release
# followed by the commit's date and hash, unless the commit is the
# release's tag.
#   version.sh <source dir> <build dir> <release> <release date> <AppStream id>
set -euo pipefail
SOURCE=$1 BUILD=$2 RELEASE=$3 RELEASE_DATE=$4 APP_ID=$5
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
changelog=$SOURCE/debian/changelog
full=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg cannot read $changelog"
[[ $full == *-[0-9]* ]] || fail "the newest entry, $full, has no Debian revision"
[ "${full%-*}" = "$RELEASE" ] || fail "the newest entry is $full; the build took $RELEASE"
date=$(date -u +%F -d "$(dpkg-parsechangelog -l "$changelog" -S Date)")
[ "$date" = "$RELEASE_DATE" ] || fail "the newest entry is dated $date; the build took $RELEASE_DATE"

version=$RELEASE
if git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1 &&
  ! git -C "$SOURCE" describe --tags --exact-match --match "v$RELEASE" HEAD >/dev/null 2>&1; then
  version=$RELEASE+git$(TZ=UTC git -C "$SOURCE" log -1 --format=%cd --date=format-local:%Y%m%d).$(git -C "$SOURCE" rev-parse --short=7 HEAD)
fi
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/app/korbello" --version)
[ "$said" = "korbello $version" ] || fail "the program says '$said', not 'korbello $version'"
[ "$(cat "$BUILD/version")" = "$version" ] || fail "the build's version file says $(cat "$BUILD/version")"
release=$(grep -o -m 1 '<release version="[^"]*"' "$BUILD/desktop/$APP_ID.metainfo.xml" | cut -d '"' -f 2)
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, not $version"
grep -q "^\.TH KORBELLO 1 \"[0-9-]*\" \"Korbello $version\"" "$BUILD/desktop/korbello.1" ||
  fail "the manual page's heading: $(grep '^\.TH' "$BUILD/desktop/korbello.1")"
echo "debian/changelog: $full of $date; this build: $version"
