#!/usr/bin/env bash
# The menu entry's launcher, with a stand-in program beside it that tells
# where it was started and with what: the directory follows the XDG rules
# and is created when missing; the arguments pass through.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$WORK/private" "$WORK/bin" "$WORK/home"
cp "$ROOT/desktop/korbello-launcher" "$WORK/private/"
printf '#!/bin/sh\necho "$PWD|$*"\n' >"$WORK/private/korbello"
chmod +x "$WORK/private/korbello"
# Started through a link elsewhere, it still finds the program beside itself.
ln -s ../private/korbello-launcher "$WORK/bin/korbello-launcher"

# Table: XDG_CONFIG_HOME ("-" for unset), the directory expected.
while IFS='|' read -r xdg expected; do
  rm -rf "$WORK/home/.config" "$WORK/xdg"
  xdg=${xdg//@WORK@/$WORK}
  if [ "$xdg" = - ]; then
    got=$(cd / && env -u XDG_CONFIG_HOME HOME="$WORK/home" "$WORK/bin/korbello-launcher" -hide "two words")
  else
    got=$(cd / && HOME="$WORK/home" XDG_CONFIG_HOME="$xdg" "$WORK/bin/korbello-launcher" -hide "two words")
  fi
  expected=${expected//@WORK@/$WORK}
  [ "$got" = "$expected|-hide two words" ] || fail "XDG_CONFIG_HOME '$xdg': started as '$got', expected '$expected'"
  [ -d "$expected" ] || fail "XDG_CONFIG_HOME '$xdg': $expected was not created"
done <<'TABLE'
-|@WORK@/home/.config/korbello
|@WORK@/home/.config/korbello
@WORK@/xdg|@WORK@/xdg/korbello
@WORK@/xdg/deeper/still|@WORK@/xdg/deeper/still/korbello
relative/config|@WORK@/home/.config/korbello
TABLE

# Without a home directory and XDG_CONFIG_HOME there is nowhere to go.
if out=$(cd / && env -u HOME -u XDG_CONFIG_HOME "$WORK/bin/korbello-launcher" 2>&1); then
  fail "started without a home directory: $out"
fi
grep -q 'HOME is not set' <<<"$out" || fail "no word on the missing home directory: $out"

# A configuration directory that cannot be made stops the start.
touch "$WORK/file"
if out=$(cd / && HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/file" "$WORK/bin/korbello-launcher" 2>&1); then
  fail "started although $WORK/file/korbello cannot be made: $out"
fi
echo "the launcher starts the program in its configuration directory"
