#!/usr/bin/env bash
# One window per settings file and card: a second start in the same
# directory (by another path too) on the same device brings the running
# window forward and ends at once with status 0, leaving the files alone;
# another directory or another device gives a window of its own.
. "$(dirname "$0")/lib.sh"

# windows: how many mixer windows are mapped.
windows() { xdotool search --onlyvisible --name "$MIXER_TITLE" 2>/dev/null | wc -l; }

# second_start <directory> [device]: starts the program once more and waits
# for it to end, for up to 10 s; prints its exit status.
second_start() {
  local status=0
  (cd "$1" && KORBELLO_CTL=${2:-$KORBELLO_CTL} timeout 10 "$PROGRAM" >"$WORK/second.out" 2>&1) || status=$?
  echo "$status"
}

start_mixer
xdotool windowminimize --sync "$MIXER_WINDOW"
for _ in $(seq 50); do [ "$(window_state "$MIXER_WINDOW")" = Iconic ] && break; sleep 0.1; done
[ "$(window_state "$MIXER_WINDOW")" = Iconic ] || fail "the window could not be minimised"
before=$(md5sum Korbello.ini 2>/dev/null || echo none)
ls -l --time-style=+%s.%N KorbelloDebug.txt >"$WORK/log.before" 2>&1 || true

status=$(second_start "$WORK")
[ "$status" = 0 ] || fail "the second start ended with status $status: $(cat "$WORK/second.out")"
for _ in $(seq 50); do [ "$(window_state "$MIXER_WINDOW")" = Normal ] && break; sleep 0.1; done
[ "$(window_state "$MIXER_WINDOW")" = Normal ] || fail "the running window did not come forward"
[ "$(windows)" -eq 1 ] || fail "$(windows) windows on one settings file"
[ "$(md5sum Korbello.ini 2>/dev/null || echo none)" = "$before" ] || fail "the second start changed Korbello.ini"
ls -l --time-style=+%s.%N KorbelloDebug.txt >"$WORK/log.after" 2>&1 || true
cmp -s "$WORK/log.before" "$WORK/log.after" || fail "the second start touched KorbelloDebug.txt"
kill -0 "$MIXER_PID" || fail "the running mixer ended"
echo "a second start on the same settings file and card brings the running window forward"

# The same directory by a symbolic link is the same settings file.
ln -s "$WORK" "$WORK/link"
status=$(second_start "$WORK/link")
[ "$status" = 0 ] && [ "$(windows)" -eq 1 ] || fail "by a link: status $status, $(windows) windows"

# Another directory: a window of its own, which a start there raises in turn.
mkdir "$WORK/other"
(cd "$WORK/other" && exec "$PROGRAM" >"$WORK/other.out" 2>&1) &
OTHER_PID=$!
trap 'kill -TERM "$OTHER_PID" 2>/dev/null || true; stop_mixer; stop_window_manager; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do [ "$(windows)" -eq 2 ] && break; sleep 0.1; done
[ "$(windows)" -eq 2 ] || fail "another directory gave no window of its own: $(cat "$WORK/other.out")"
status=$(second_start "$WORK/other")
[ "$status" = 0 ] && [ "$(windows)" -eq 2 ] || fail "in the other directory: status $status, $(windows) windows"
kill -TERM "$OTHER_PID"
wait "$OTHER_PID" || fail "the other directory's mixer ended with status $?"
[ -f "$WORK/other/Korbello.ini" ] || fail "the other directory's mixer kept no settings of its own"
echo "another directory gives a window of its own"

# Another device from the same directory: a window of its own.
(exec env KORBELLO_CTL=korbello:CARD_ID=Other "$PROGRAM" >"$WORK/device.out" 2>&1) &
OTHER_PID=$!
for _ in $(seq 100); do [ "$(windows)" -eq 2 ] && break; sleep 0.1; done
[ "$(windows)" -eq 2 ] || fail "another device gave no window of its own: $(cat "$WORK/device.out")"
kill -TERM "$OTHER_PID"
wait "$OTHER_PID" || true
echo "another device gives a window of its own"

# The running one ends: the next start is the owner.
stop_mixer
start_mixer
[ "$(windows)" -eq 1 ] || fail "after the end, a new start has no window"
stop_mixer
echo "once the running mixer ends, a start gets a window again"
