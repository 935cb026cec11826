#!/usr/bin/env bash
# The Debian package as a maintainer builds it: the source tarball that
# scripts/dist.sh makes, unpacked in a clean directory, then
# dpkg-buildpackage -b. Twice, from directories of different names and
# under the umasks 022 and 077: the packages must be the same byte for
# byte. Then the package's name and version, its dependencies, its files
# and their modes, lintian --pedantic without an error or a warning, the
# metainfo valid for appstreamcli --pedantic, and one version said by the
# package, the program, the metainfo and the manual page.
#   tests/package/build.sh <source dir> <work dir> <version> <version date> <AppStream id>
# Leaves the packages in <work dir>.
set -euo pipefail
SOURCE=$(cd "${1:?usage: build.sh <source dir> <work dir> <version> <date> <app id>}" && pwd)
OUT=${2:?usage: build.sh <source dir> <work dir> <version> <date> <app id>}
VERSION=${3:?} DATE=${4:?} APP_ID=${5:?}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The tarball, made twice, under the umasks 022 and 077: the same bytes.
rm -rf "$OUT"/*.deb "$OUT/dist" "$OUT/dist-077"
tarball=$(umask 022 && bash "$SOURCE/scripts/dist.sh" "$SOURCE" "$OUT/dist" "$VERSION" "$DATE" | tail -n 1)
[ "$(basename "$tarball")" = "korbello-$VERSION.tar.gz" ] || fail "dist.sh made $tarball"
again=$(umask 077 && bash "$SOURCE/scripts/dist.sh" "$SOURCE" "$OUT/dist-077" "$VERSION" "$DATE" | tail -n 1)
cmp "$tarball" "$again" || fail "two tarballs of the same files differ:
$(diff <(tar -tvzf "$tarball") <(tar -tvzf "$again") | head -n 20)"

# build_package <dir> <umask>: dpkg-buildpackage -b in <dir>, from the
# tarball, under that umask; the packages are left in <dir>.
build_package() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  # At most eight jobs: the package is often built on a shared machine.
  local jobs
  jobs=$(nproc)
  (umask "$2" && cd "$dir" && tar -xzf "$tarball" && cd "korbello-$VERSION" &&
    DEB_BUILD_OPTIONS="parallel=$((jobs < 8 ? jobs : 8))" dpkg-buildpackage -b -us -uc >"$dir/build.log" 2>&1) ||
    fail "dpkg-buildpackage under umask $2 failed: $(tail -n 40 "$dir/build.log")"
}

build_package "$OUT/first" 022
build_package "$OUT/second/elsewhere" 077
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$OUT/first/korbello_${VERSION}-1_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$OUT/first")"
for package in "$OUT"/first/*.deb; do
  again=$OUT/second/elsewhere/$(basename "$package")
  [ -f "$again" ] || fail "the second build made no $(basename "$package")"
  cmp -s "$package" "$again" && continue
  # What differs: the archive's members, the files' time stamps and modes,
  # their contents.
  for built in "$package" "$again"; do
    dpkg-deb -R "$built" "${built%.deb}.tree"
    mkdir "${built%.deb}.members"
    { (cd "${built%.deb}.members" && ar x "$built" && sha256sum *)
      dpkg-deb --ctrl-tarfile "$built" | tar -tv --full-time
      dpkg-deb --fsys-tarfile "$built" | tar -tv --full-time
      (cd "${built%.deb}.tree" && find . -type f -exec sha256sum {} + | sort -k 2); } >"${built%.deb}.details"
  done
  fail "two builds of $(basename "$package") differ: $(cmp "$package" "$again")
$(diff "${package%.deb}.details" "${again%.deb}.details" | grep '^[<>]' | head -n 40)"
done
echo "the two builds (umask 022 and 077) are the same: $(cd "$OUT/first" && sha256sum *.deb)"
cp "$OUT"/first/*.deb "$OUT/"
deb=$OUT/$(basename "$deb")

[ "$(dpkg-deb -f "$deb" Package)" = korbello ] && [ "$(dpkg-deb -f "$deb" Version)" = "$VERSION-1" ] ||
  fail "the package is $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), not korbello $VERSION-1"
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libasound2 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  grep -qxF "$library" <<<"$depended" || fail "the package does not depend on $library: $depends"
done
! grep -qE 'gtest|benchmark|libqt6test' <<<"$depends" || fail "the package depends on a test library: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "alsa-utils, qt6-translations-l10n" ] ||
  fail "the package does not recommend alsa-utils (amixer, alsamixer) and Qt's catalogues: $(dpkg-deb -f "$deb" Recommends)"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch/korbello
for entry in "./usr/bin/korbello -> ../lib/$multiarch/korbello/korbello" \
  ./$libdir/korbello ./$libdir/Unit1.cpp ./$libdir/korbello-launcher ./$libdir/libasound_module_ctl_korbello.so \
  ./$libdir/vcard.conf ./usr/share/applications/korbello.desktop ./usr/share/man/man1/korbello.1.gz \
  ./usr/share/metainfo/$APP_ID.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/korbello.png \
  ./usr/share/doc/korbello/copyright ./usr/share/doc/korbello/changelog.Debian.gz; do
  grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
for card in "$SOURCE"/vcard/cards/*.state; do
  grep -qxF "./usr/share/korbello/cards/$(basename "$card")" <<<"$contents" || fail "the package lacks the card file $card"
done
# Whatever the umask: directories 0755, programs 0755, other files 0644,
# all root's.
odd=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--|lrwxrwxrwx)$/)')
[ -z "$odd" ] || fail "entries with other modes or owners: $odd"

tree=$OUT/tree
rm -rf "$tree" && dpkg-deb -x "$deb" "$tree"
copyright=$tree/usr/share/doc/korbello/copyright
for line in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' 'License: GPL-2+' \
  'Files: vcard/cards/*.state'; do
  grep -qxF "$line" "$copyright" || fail "the copyright file has no line '$line'"
done
grep -qF /usr/share/common-licenses/GPL-2 "$copyright" || fail "the copyright file does not point at the GPL's text"
grep -q "^Exec=/$libdir/korbello-launcher$" "$tree/usr/share/applications/korbello.desktop" ||
  fail "the menu entry of the package does not start the installed launcher"

# One version: the program's, the metainfo's newest release, the manual
# page's.
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$tree/usr/bin/korbello" --version) || fail "the packaged program failed: $said"
[ "$said" = "korbello $VERSION" ] || fail "the packaged program says: $said"
metainfo=$tree/usr/share/metainfo/$APP_ID.metainfo.xml
release=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
[ "$release" = "$VERSION" ] || fail "the metainfo's newest release is $release, not $VERSION"
zcat "$tree/usr/share/man/man1/korbello.1.gz" | grep -q "^\.TH KORBELLO 1 \"$DATE\" \"Korbello $VERSION\"" ||
  fail "the manual page's heading: $(zcat "$tree/usr/share/man/man1/korbello.1.gz" | grep '^\.TH')"
appstreamcli validate --pedantic --no-net "$metainfo" >"$OUT/appstream.log" 2>&1 ||
  fail "appstreamcli validate --pedantic: $(cat "$OUT/appstream.log")"
cat "$OUT/appstream.log"

changes=$(ls "$OUT"/first/korbello_"$VERSION"-1_"$arch".changes)
lintian --pedantic --display-info "$changes" >"$OUT/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$OUT/lintian.log" || true
! grep -qE '^[EW]: ' "$OUT/lintian.log" || fail "lintian reports errors or warnings"
echo "built $(cd "$OUT" && ls *.deb | tr '\n' ' ')"
