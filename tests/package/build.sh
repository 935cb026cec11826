#!/usr/bin/env bash
# Builds the Debian package as a packager would: the program alone (no test
# framework), Debian's build flags, prefix /usr, then cpack. Checks the
# package's name, its dependencies (from dpkg-shlibdeps), its contents, and
# that lintian, where installed, reports no error.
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

# The source as a release tarball holds it: the files of the checkout,
# without .git. Outside a checkout the tests are off by default and
# warnings are no errors.
rm -rf "$OUT/source" "$OUT/build" "$OUT"/korbello_*.deb
mkdir "$OUT/source"
git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
  (cd "$SOURCE" && xargs -0 cp --parents -t "$OUT/source" 2>/dev/null) || fail "cannot copy the source"

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" LDFLAGS=$(flags LDFLAGS) \
  cmake -S "$OUT/source" -B "$OUT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  >"$OUT/configure.log" || fail "configure failed: $(cat "$OUT/configure.log")"
grep -qx 'KORBELLO_BUILD_TESTS:BOOL=OFF' "$OUT/build/CMakeCache.txt" || fail "a build outside a checkout builds the tests"
! grep -qiE '^(GTest|benchmark)_DIR:' "$OUT/build/CMakeCache.txt" || fail "the package build looked for a test framework"
# (Debian's own -Werror=format-security, one warning made an error, stays.)
! grep -qE -- '-Werror( |")' "$OUT/build/compile_commands.json" || fail "the package build makes warnings errors"
# At most eight jobs: the package is often built on a shared machine.
jobs=$(nproc)
cmake --build "$OUT/build" -j $((jobs < 8 ? jobs : 8)) >"$OUT/build.log" 2>&1 || fail "build failed: $(tail -n 30 "$OUT/build.log")"
(cd "$OUT/build" && cpack -G DEB >"$OUT/cpack.log" 2>&1) || fail "cpack failed: $(cat "$OUT/cpack.log")"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$OUT/build/CMakeCache.txt")
deb=$OUT/build/korbello_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$OUT/build"/*.deb 2>/dev/null)"
mv "$deb" "$OUT/"
deb=$OUT/$(basename "$deb")

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libasound2 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  grep -qxF "$library" <<<"$depended" || fail "the package does not depend on $library: $depends"
done
! grep -qE 'gtest|benchmark|libqt6test' <<<"$depends" || fail "the package depends on a test library: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 ($7 ? " " $7 " " $8 : "") }')
libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korbello
for entry in "./usr/bin/korbello -> ../lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korbello/korbello" \
  ./$libdir/korbello ./$libdir/Unit1.cpp ./$libdir/korbello-launcher ./$libdir/libasound_module_ctl_korbello.so \
  ./$libdir/vcard.conf ./usr/share/applications/korbello.desktop ./usr/share/man/man1/korbello.1.gz \
  ./usr/share/icons/hicolor/48x48/apps/korbello.png ./usr/share/doc/korbello/copyright \
  ./usr/share/doc/korbello/changelog.gz; do
  grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done
grep -q "^Exec=/$libdir/korbello-launcher$" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/korbello.desktop) ||
  fail "the menu entry of the package does not start the installed launcher"

if command -v lintian >/dev/null; then
  lintian --display-info "$deb" >"$OUT/lintian.log" 2>&1 || true
  grep -v 'running with root privileges' "$OUT/lintian.log" || true
  ! grep -q '^E: ' "$OUT/lintian.log" || fail "lintian reports errors"
else
  echo "lintian not installed: not run"
fi
echo "built $deb"
