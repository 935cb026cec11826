#!/usr/bin/env bash
# Without an X server to talk to (no DISPLAY, or one that names no server)
# the mixer says so in one line and ends with status 1, touching no file;
# --help and --version need no display.
. "$(dirname "$0")/lib.sh"

expected="korbello: no X display: set DISPLAY or start it from the desktop"
# A display number no server of this machine has.
dead=":$(( $(ls /tmp/.X11-unix 2>/dev/null | tr -dc '0-9\n' | sort -n | tail -n 1) + 37 ))"

for display in unset "$dead"; do
  status=0
  if [ "$display" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" >"$WORK/out" 2>&1 || status=$?
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$PROGRAM" >"$WORK/out" 2>&1 || status=$?
  fi
  [ "$status" -eq 1 ] || fail "DISPLAY $display: exit status $status, expected 1: $(cat "$WORK/out")"
  [ "$(cat "$WORK/out")" = "$expected" ] || fail "DISPLAY $display: the output is '$(cat "$WORK/out")'"
  [ ! -e Korbello.ini ] && [ ! -e KorbelloDebug.txt ] || fail "DISPLAY $display: files written without a display"
done
echo "without a display: one line and status 1"

for option in --help --version; do
  env -u DISPLAY "$PROGRAM" "$option" >"$WORK/out" 2>&1 || fail "$option without a display: status $?"
  [ -s "$WORK/out" ] && ! grep -q 'no X display' "$WORK/out" || fail "$option without a display: $(cat "$WORK/out")"
done
echo "--help and --version need no display"
