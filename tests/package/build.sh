#!/usr/bin/env bash
# Builds the Debian package as a packager would: the program alone (no test
# framework), Debian's build flags, prefix /usr, then cpack; twice, in two
# directories, and the two packages must be the same. Checks the package's
# name, its dependencies (from dpkg-shlibdeps), its contents, and that
# lintian reports no error.
#   tests/package/build.sh <source dir> <work dir>
# Leaves the package in <work dir>.
set -euo pipefail
SOURCE=$(cd "${1:?usage: build.sh <source dir> <work dir>}" && pwd)
OUT=${2:?usage: build.sh <source dir> <work dir>}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# build_package <dir>: the package built in <dir> from the source as a
# release tarball holds it (the files of the checkout, without .git),
# left as <dir>/korbello_<version>_<arch>.deb. Outside a checkout the tests
# are off by default and warnings are no errors.
build_package() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/source"
  git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
    (cd "$SOURCE" && xargs -0 cp --parents -t "$dir/source" 2>/dev/null) || fail "cannot copy the source"

  # Debian's flags, taken in <dir> so that their -ffile-prefix-map maps it
  # (the source and the build below it) out of the binaries. Build type
  # None adds no optimisation of its own after theirs.
  flags() { (cd "$dir" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" LDFLAGS=$(flags LDFLAGS) \
    cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    >"$dir/configure.log" || fail "configure failed: $(cat "$dir/configure.log")"
  grep -qx 'KORBELLO_BUILD_TESTS:BOOL=OFF' "$dir/build/CMakeCache.txt" || fail "a build outside a checkout builds the tests"
  ! grep -qiE '^(GTest|benchmark)_DIR:' "$dir/build/CMakeCache.txt" || fail "the package build looked for a test framework"
  # (Debian's own -Werror=format-security, one warning made an error, stays.)
  ! grep -qE -- '-Werror( |")' "$dir/build/compile_commands.json" || fail "the package build makes warnings errors"
  ! grep -qE -- '-O[03s]( |")' "$dir/build/compile_commands.json" || fail "the package build overrides Debian's -O2"
  grep -qF -- "-ffile-prefix-map=$dir=." "$dir/build/compile_commands.json" || fail "the build directory is not mapped out"
  # At most eight jobs: the package is often built on a shared machine.
  local jobs
  jobs=$(nproc)
  cmake --build "$dir/build" -j $((jobs < 8 ? jobs : 8)) >"$dir/build.log" 2>&1 ||
    fail "build failed: $(tail -n 30 "$dir/build.log")"
  (cd "$dir/build" && cpack -G DEB >"$dir/cpack.log" 2>&1) || fail "cpack failed: $(cat "$dir/cpack.log")"

  local version deb
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/build/CMakeCache.txt")
  deb=$dir/build/korbello_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "no $deb: $(ls "$dir/build"/*.deb 2>/dev/null)"
  mv "$deb" "$dir/"
}

# The same package from two directories of different names, minutes apart
# or not: byte for byte the same.
rm -rf "$OUT"/korbello_*.deb
build_package "$OUT/first"
build_package "$OUT/second/elsewhere"
deb=$(ls "$OUT"/first/korbello_*.deb)
again=$OUT/second/elsewhere/$(basename "$deb")
if ! cmp -s "$deb" "$again"; then
  # What differs: the archive's members, the files' time stamps, their contents.
  for package in "$deb" "$again"; do
    dpkg-deb -R "$package" "${package%.deb}.tree"
    mkdir "${package%.deb}.members"
    { (cd "${package%.deb}.members" && ar x "$package" && sha256sum *)
      dpkg-deb --ctrl-tarfile "$package" | tar -tv --full-time
      dpkg-deb --fsys-tarfile "$package" | tar -tv --full-time
      (cd "${package%.deb}.tree" && find . -type f -exec sha256sum {} + | sort -k 2); } >"${package%.deb}.details"
  done
  fail "two builds of the package differ: $(cmp "$deb" "$again")
$(diff "${deb%.deb}.details" "${again%.deb}.details" | grep '^[<>]' | head -n 40)"
fi
cp "$deb" "$OUT/"
deb=$OUT/$(basename "$deb")

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libasound2 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  grep -qxF "$library" <<<"$depended" || fail "the package does not depend on $library: $depends"
done
! grep -qE 'gtest|benchmark|libqt6test' <<<"$depends" || fail "the package depends on a test library: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "alsa-utils, qt6-translations-l10n" ] ||
  fail "the package does not recommend alsa-utils (amixer, alsamixer) and Qt's catalogues: $(dpkg-deb -f "$deb" Recommends)"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korbello
for entry in "./usr/bin/korbello -> ../lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korbello/korbello" \
  ./$libdir/korbello ./$libdir/Unit1.cpp ./$libdir/korbello-launcher ./$libdir/libasound_module_ctl_korbello.so \
  ./$libdir/vcard.conf ./usr/share/applications/korbello.desktop ./usr/share/man/man1/korbello.1.gz \
  ./usr/share/icons/hicolor/48x48/apps/korbello.png ./usr/share/doc/korbello/copyright \
  ./usr/share/doc/korbello/changelog.gz; do
  grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
for card in "$SOURCE"/vcard/cards/*.state; do
  grep -qxF "./usr/share/korbello/cards/$(basename "$card")" <<<"$contents" || fail "the package lacks the card file $card"
done

# The licence, in Debian's machine-readable form, pointing at the common text.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/korbello/copyright)
for line in 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' 'License: GPL-2+'; do
  grep -qxF "$line" <<<"$copyright" || fail "the copyright file has no line '$line': $copyright"
done
grep -qF /usr/share/common-licenses/GPL-2 <<<"$copyright" || fail "the copyright file does not point at the GPL's text"
grep -q "^Exec=/$libdir/korbello-launcher$" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korbello.desktop) ||
  fail "the menu entry of the package does not start the installed launcher"

lintian --display-info "$deb" >"$OUT/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$OUT/lintian.log" || true
! grep -q '^E: ' "$OUT/lintian.log" || fail "lintian reports errors"
echo "built $deb"
