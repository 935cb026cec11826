#!/usr/bin/env bash
# ./run and ./test install what is missing: as root with apt-get, otherwise
# through sudo, with apt-get's non-interactive front end either way; without
# root, or when sudo refuses, they name the packages and the command once,
# and stop before building. ./run asks only for what building and running
# need, and configures on a machine without any test framework. ./test
# installs the package of every tool a test runs.
# Outside commands are stand-ins on PATH that record their calls; sudo's
# stand-in resets the environment as sudo does.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
BIN=$WORK/bin
mkdir "$BIN"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

REAL_CMAKE=$(command -v cmake)
for tool in bash env true dirname grep cat nproc tr; do ln -s "$(type -P $tool)" "$BIN/$tool"; done
# Every package counts as missing but cmake and qt6-base-dev, unless
# ALL_INSTALLED is set.
cat >"$BIN/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
[ -n "$ALL_INSTALLED" ] && { echo "install ok installed"; exit 0; }
case $last in cmake|qt6-base-dev) echo "install ok installed" ;; *) exit 1 ;; esac
STUB
cat >"$BIN/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)" >>"$CALLS"
STUB
cat >"$BIN/id" <<'STUB'
#!/bin/sh
case $1 in -Gn) echo "${FAKE_GROUPS:-users}" ;; *) echo "$FAKE_UID" ;; esac
STUB
# The build stops after the configure. That is the real one when
# REAL_CONFIGURE is set, on a machine without the test frameworks.
cat >"$BIN/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >>"\$CALLS"
case "\$1" in --build) exit 1 ;; esac
[ -n "\$REAL_CONFIGURE" ] || exit 1
exec "$REAL_CMAKE" "\$@" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \\
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
STUB
# The stand-ins only: a chmod through the links would change the system's
# own programs.
find "$BIN" -type f -exec chmod +x {} +
export CALLS=$WORK/calls

# run_command <command> <uid> [sudo | refusing-sudo]: runs ./run or ./test
# with the stand-ins, in the groups FAKE_GROUPS names (default: users).
run_command() {
  rm -f "$BIN/sudo" "$CALLS" "$WORK/err"
  touch "$CALLS"
  case ${3:-} in
    sudo) cat >"$BIN/sudo" <<'STUB' ;;
#!/bin/sh
echo "sudo $*" >>"$CALLS"
while [ "${1#-}" != "$1" ]; do shift; done
[ $# -eq 0 ] || exec env -i PATH="$PATH" CALLS="$CALLS" "$@"
STUB
    refusing-sudo) printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$BIN/sudo" ;;
  esac
  [ -e "$BIN/sudo" ] && chmod +x "$BIN/sudo"
  STATUS=0
  PATH=$BIN FAKE_UID=$2 FAKE_GROUPS=${FAKE_GROUPS:-} "$ROOT/$1" >"$WORK/out" 2>"$WORK/err" </dev/null || STATUS=$?
}

# stopped_with_the_command <command> <packages> [<command line>]: the list
# and the command (by default su's), said once, and nothing called.
stopped_with_the_command() {
  [ $STATUS -ne 0 ] || fail "./$1 went on without its packages"
  [ "$(grep -cF "not installed: $2" "$WORK/err")" -eq 1 ] || fail "./$1 did not name the packages once: $(cat "$WORK/err")"
  grep -qF "${3:-su -c 'apt-get update && apt-get install -y $2'}" "$WORK/err" ||
    fail "./$1 did not name the command: $(cat "$WORK/err")"
  [ "$(grep -c '^sudo:' "$WORK/err")" -le 1 ] || fail "./$1 repeated sudo's refusal: $(cat "$WORK/err")"
  [ ! -s "$CALLS" ] || fail "./$1 called: $(cat "$CALLS")"
}

packages_of() { bash -c ". '$ROOT/scripts/common.sh'; echo \"\${$1[*]}\""; }
run_packages=$(packages_of KORBELLO_RUN_PACKAGES)
test_packages=$(packages_of KORBELLO_TEST_PACKAGES)
for pkg in libgtest-dev libbenchmark-dev xvfb xdotool clang lintian imagemagick; do
  grep -qw -- "$pkg" <<<"$run_packages" && fail "./run would install the test tool $pkg"
  grep -qw -- "$pkg" <<<"$test_packages" || fail "./test does not install $pkg"
done
# Every package that a test names for its tools is one ./test installs.
for pkg in $(bash "$ROOT/tests/support/needs.sh" --packages); do
  grep -qw -- "$pkg" <<<"$run_packages $test_packages" || fail "no command installs $pkg, which a test needs"
done

# A test's missing tool fails the test and names its package; a convert
# that is not ImageMagick's counts as missing. Table: the tools on PATH,
# the tools asked for, the status, what the output holds.
mkdir "$WORK/tools"
printf '#!/bin/sh\necho "Version: ImageMagick 6.9"\n' >"$WORK/tools/im-convert"
printf '#!/bin/sh\necho "GraphicsMagick 1.4"\n' >"$WORK/tools/gm-convert"
chmod +x "$WORK/tools"/*
while IFS='|' read -r on_path asked status said; do
  rm -rf "$WORK/path" && mkdir "$WORK/path" && ln -s "$(type -P grep)" "$WORK/path/grep"
  for tool in $on_path; do ln -s "$WORK/tools/$tool" "$WORK/path/${tool#*-}"; done
  got=0
  out=$(PATH=$WORK/path "$(type -P bash)" "$ROOT/tests/support/needs.sh" $asked -- "$(type -P echo)" ran 2>&1) || got=$?
  [ "$got" = "$status" ] && grep -qF -- "$said" <<<"$out" || fail "needs.sh $asked with $on_path: $got, $out"
done <<'TABLE'
im-convert|convert|0|ran
|xdotool|1|xdotool (Debian package xdotool)
im-convert|convert xprop|1|xprop (Debian package x11-utils)
gm-convert|convert|1|ImageMagick's convert, not
TABLE

for command in run test; do
  expected=$(bash -c ". '$ROOT/scripts/common.sh'; PATH='$BIN' FAKE_UID=0 missing_packages \${KORBELLO_RUN_PACKAGES[@]} \
    $([ $command = test ] && echo '${KORBELLO_TEST_PACKAGES[@]}')" | tr '\n' ' ' | sed 's/ $//')
  grep -qw cmake <<<"$expected" && fail "an installed package counts as missing"

  # Not root, no sudo: the list and the command, then a stop.
  run_command $command 1000
  stopped_with_the_command $command "$expected"
  # Not root, and sudo refuses: the same.
  run_command $command 1000 refusing-sudo
  stopped_with_the_command $command "$expected"
  # A sudo user whose sudo wants the password, without a terminal to give it
  # on: told so, with the sudo command to run in one.
  FAKE_GROUPS="users sudo" run_command $command 1000 refusing-sudo
  stopped_with_the_command $command "$expected" "sudo apt-get update && sudo apt-get install -y $expected"
  grep -qF "no terminal" "$WORK/err" || fail "./$command did not say that sudo has no terminal: $(cat "$WORK/err")"
  ! grep -qF "su -c" "$WORK/err" || fail "./$command offered su to a sudo user: $(cat "$WORK/err")"

  # Not root, with sudo: apt-get through sudo, then the build.
  run_command $command 1000 sudo
  grep -qxF "apt-get install -y -qq $expected (DEBIAN_FRONTEND=noninteractive)" "$CALLS" ||
    fail "./$command with sudo called: $(cat "$CALLS")"
  grep -q '^sudo .*apt-get install' "$CALLS" || fail "./$command did not install through sudo: $(cat "$CALLS")"
  grep -q '^cmake ' "$CALLS" || fail "./$command did not build after installing"

  # Root: apt-get itself.
  run_command $command 0
  grep -qxF "apt-get install -y -qq $expected (DEBIAN_FRONTEND=noninteractive)" "$CALLS" ||
    fail "./$command as root called: $(cat "$CALLS")"
  ! grep -q '^sudo' "$CALLS" || fail "./$command as root used sudo"
done

# ./run on a checkout, on a machine with its own packages but no test
# framework: the configure succeeds (the build is not run). A failing
# configure says why.
mkdir "$WORK/tree" "$WORK/tree/.git"
git -C "$ROOT" ls-files -z --cached --others --exclude-standard |
  (cd "$ROOT" && xargs -0 cp --parents -t "$WORK/tree" 2>/dev/null) || fail "cannot copy the tree"
rm -f "$CALLS"
# The build directory as a sanitized build with warnings as errors left it:
# ./run takes none of that over.
"$REAL_CMAKE" -S "$WORK/tree" -B "$WORK/tree/build" -G Ninja -DKORBELLO_BUILD_TESTS=OFF -DKORBELLO_WERROR=ON \
  -DKORBELLO_SANITIZE=ON >"$WORK/seed.log" 2>&1 || fail "cannot configure the tree: $(cat "$WORK/seed.log")"
status=0
PATH=$BIN:/usr/bin:/bin FAKE_UID=0 ALL_INSTALLED=1 REAL_CONFIGURE=1 "$WORK/tree/run" >"$WORK/out" 2>"$WORK/err" || status=$?
grep -q '^cmake --build' "$CALLS" || fail "./run did not configure without a test framework: $(cat "$WORK/err")"
for option in KORBELLO_WERROR KORBELLO_SANITIZE KORBELLO_BUILD_TESTS; do
  grep -qx "$option:BOOL=OFF" "$WORK/tree/build/CMakeCache.txt" ||
    fail "./run kept $(grep "^$option:" "$WORK/tree/build/CMakeCache.txt") from the build before"
done
echo 'find_package(NoSuchPackageAnywhere REQUIRED)' >>"$WORK/tree/CMakeLists.txt"
status=0
PATH=$BIN:/usr/bin:/bin FAKE_UID=0 ALL_INSTALLED=1 REAL_CONFIGURE=1 "$WORK/tree/run" >"$WORK/out" 2>"$WORK/err" || status=$?
[ $status -ne 0 ] && grep -q NoSuchPackageAnywhere "$WORK/err" || fail "a failed configure did not show its output: $(cat "$WORK/err")"
echo "./run and ./test install their own packages, or say how; ./run needs no test framework"
