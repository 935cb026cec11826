#!/usr/bin/env bash
# The display going away (the X server killed or crashed) ends the mixer as
# a termination signal does: the card's values, the settings and the log
# are saved on the way out.
. "$(dirname "$0")/lib.sh"

# A server of the test's own, so that killing it takes no other display.
stop_window_manager
XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill -KILL "$XVFB_PID" 2>/dev/null; stop_mixer; stop_window_manager; rm -rf "$WORK"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.out" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.out")"
export DISPLAY=":$(cat "$WORK/display")"
start_window_manager

printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
card_set 'Master Playback Switch' on
# Unequal channels leave the strip unlinked: the read-back follows each
# channel and leaves the card's two values as they are set below.
card_set 'Master Playback Volume' 30,31
start_mixer
card_set 'Master Playback Volume' 21,22
xdotool windowmove "$MIXER_WINDOW" 150 160

kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
for _ in $(seq 100); do
  kill -0 "$MIXER_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$MIXER_PID" 2>/dev/null && fail "the mixer still runs 10 s after its display went away"
status=0
wait "$MIXER_PID" 2>/dev/null || status=$?
MIXER_PID=
[ "$status" -lt 128 ] || fail "the mixer died of signal $((status - 128)) when the display went away"

grep -q '^VolValue1=21$' Korbello.ini && grep -q '^VolValue2=22$' Korbello.ini ||
  fail "the card's last values 21,22 were not saved: $(grep '^VolValue' Korbello.ini | head -2 | tr '\n' ' ')"
[ "$(ini_value FORM1 POSX)" != "" ] || fail "the window's place was not saved"
grep -q '^Display connection lost: ' KorbelloDebug.txt || fail "the log does not say that the display went away"
tail -n 1 KorbelloDebug.txt | tr -d '\r' | grep -q '^Normal program end: ' || fail "the log does not end with the end line"
echo "a lost display saves the snapshot, the settings and the log"
