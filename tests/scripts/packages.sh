#!/usr/bin/env bash
# ./run and ./test install what is missing: as root with apt-get, otherwise
# through sudo; with neither they name the packages and the command, and
# stop before building. ./run asks only for what building and running need.
# Every outside command is a stand-in on PATH that records its call.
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

for tool in bash dirname grep cat nproc; do ln -s "$(command -v $tool)" "$BIN/$tool"; done
# Every package counts as missing but cmake and qt6-base-dev.
cat >"$BIN/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
case $last in cmake|qt6-base-dev) echo "install ok installed" ;; *) exit 1 ;; esac
STUB
cat >"$BIN/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
STUB
cat >"$BIN/id" <<'STUB'
#!/bin/sh
echo "$FAKE_UID"
STUB
cat >"$BIN/cmake" <<'STUB'
#!/bin/sh
echo "cmake $*" >>"$CALLS"
exit 1
STUB
chmod +x "$BIN"/*
export CALLS=$WORK/calls

# run_command <command> <uid> [sudo]: runs ./run or ./test with the stand-ins.
run_command() {
  rm -f "$BIN/sudo" "$CALLS" "$WORK/err"
  touch "$CALLS"
  if [ "${3:-}" = sudo ]; then
    printf '#!/bin/sh\necho "sudo $*" >>"$CALLS"\nexec "$@"\n' >"$BIN/sudo"
    chmod +x "$BIN/sudo"
  fi
  STATUS=0
  PATH=$BIN FAKE_UID=$2 "$ROOT/$1" >"$WORK/out" 2>"$WORK/err" || STATUS=$?
}

run_packages=$(bash -c ". '$ROOT/scripts/common.sh'; echo \"\${KORBELLO_RUN_PACKAGES[*]}\"")
test_packages=$(bash -c ". '$ROOT/scripts/common.sh'; echo \"\${KORBELLO_TEST_PACKAGES[*]}\"")
for pkg in libgtest-dev libbenchmark-dev xvfb xdotool clang lintian; do
  grep -qw -- "$pkg" <<<"$run_packages" && fail "./run would install the test tool $pkg"
  grep -qw -- "$pkg" <<<"$test_packages" || fail "./test does not install $pkg"
done

for command in run test; do
  expected=$(bash -c ". '$ROOT/scripts/common.sh'; PATH='$BIN' FAKE_UID=0 missing_packages \${KORBELLO_RUN_PACKAGES[@]} \
    $([ $command = test ] && echo '${KORBELLO_TEST_PACKAGES[@]}')" | tr '\n' ' ' | sed 's/ $//')
  grep -qw cmake <<<"$expected" && fail "an installed package counts as missing"

  # Not root, no sudo: the list and the command, then a stop.
  run_command $command 1000
  [ $STATUS -ne 0 ] || fail "./$command went on without its packages"
  grep -qF "not installed: $expected" "$WORK/err" || fail "./$command did not name the packages: $(cat "$WORK/err")"
  grep -qF "su -c 'apt-get update && apt-get install -y $expected'" "$WORK/err" ||
    fail "./$command did not name the command: $(cat "$WORK/err")"
  [ ! -s "$CALLS" ] || fail "./$command called: $(cat "$CALLS")"

  # Not root, with sudo: apt-get through sudo, then the build.
  run_command $command 1000 sudo
  grep -qxF "sudo apt-get install -y -qq $expected" "$CALLS" || fail "./$command with sudo called: $(cat "$CALLS")"
  grep -q '^cmake ' "$CALLS" || fail "./$command did not build after installing"

  # Root: apt-get itself.
  run_command $command 0
  grep -qxF "apt-get install -y -qq $expected" "$CALLS" || fail "./$command as root called: $(cat "$CALLS")"
  ! grep -q '^sudo' "$CALLS" || fail "./$command as root used sudo"
done
echo "./run and ./test install their own packages, or say how"
