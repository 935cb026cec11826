#!/usr/bin/env bash
# The tray icon in an XEmbed tray (trayer; tint2 with TRAY_TINT2=1), where
# no StatusNotifier host runs: -hide starts in the tray alone, the wheel
# moves the tray channel on the card a step a notch, a left click shows and
# hides the window, a middle click flips the switch, an outside change
# shows on the icon, the frame's close button puts the window away, the
# volume keys act on the tray channel, and the menu's "Close" ends the
# program; with no tray at all the window stays the way in. It runs on a
# session bus of its own without a StatusNotifier host, as the desktops of
# such trays have.
if [ -z "${KORBELLO_E2E_OWN_BUS:-}" ]; then
  KORBELLO_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$ROOT/tests/e2e/tray_lib.sh"
# No tray at all yet: the icon has nowhere to go, so -hide minimises as
# without it and the frame's close button ends the program.
printf '[OPTIONS]\nTRAYICON=True\n' >Korbello.ini
start_mixer -hide
[ "$(window_state "$MIXER_WINDOW")" = Iconic ] || fail "without a tray -hide did not minimise"
stop_mixer
start_mixer
frame_close "$MIXER_WINDOW"
for _ in $(seq 50); do kill -0 "$MIXER_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$MIXER_PID" 2>/dev/null && fail "without a tray the frame's close button did not end the program"
wait "$MIXER_PID" || fail "exit status $?"
MIXER_PID=
rm -f Korbello.ini KorbelloDebug.txt
echo "without a tray the window stays the way in"

TRAY_PID=
trap '[ -n "$TRAY_PID" ] && kill "$TRAY_PID" 2>/dev/null; stop_mixer; stop_window_manager; rm -rf "$WORK"' EXIT
if [ "${TRAY_TINT2:-0}" = 1 ]; then
  cat >"$WORK/tint2rc" <<'RC'
panel_items = S
panel_position = top right horizontal
panel_size = 120 28
panel_background_id = 0
systray_padding = 2 2 2
systray_icon_size = 22
RC
  tint2 -c "$WORK/tint2rc" >"$WORK/tray.out" 2>&1 &
else
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 --transparent false \
    --tint 0xdddddd >"$WORK/tray.out" 2>&1 &
fi
TRAY_PID=$!
sleep 1

# tray_icon: "x y" of the middle of the mixer's icon in the tray, waiting up
# to 10 s for the tray to take it in.
tray_icon() {
  local line
  for _ in $(seq 100); do
    line=$(xwininfo -root -tree | grep '"korbello": ("korbello" "korbello")' | grep -v '"Korbello V' | head -n 1) || true
    if [ -n "$line" ]; then
      echo "$line" | awk '{split($(NF - 1), size, /[x+]/); split($NF, at, "+"); print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2)}'
      return 0
    fi
    sleep 0.1
  done
  fail "no tray icon: $(cat "$WORK/tray.out")"
}
icon_picture() { import -window root -crop "22x22+$((ICON_X - 11))+$((ICON_Y - 11))" "$WORK/icon.rgb" && md5sum <"$WORK/icon.rgb"; }

printf '[OPTIONS]\nTRAYICON=True\nMASTERMODE=False\nVOLUMEKEYS=True\n' >Korbello.ini
card_set 'Master Playback Volume' 58
card_set 'Master Playback Switch' on
start_mixer --no-wait -hide
read -r ICON_X ICON_Y < <(tray_icon)
MIXER_WINDOW=$(find_window "$MIXER_TITLE") || fail "no window"
sleep 1
viewable "$MIXER_WINDOW" && fail "-hide with the tray icon showed the window"
echo "-hide starts in the tray alone"

check_wheel 58
check_middle_click

before=$(icon_picture)
card_set 'Master Playback Volume' 0
for _ in $(seq 50); do [ "$(icon_picture)" != "$before" ] && break; sleep 0.1; done
[ "$(icon_picture)" != "$before" ] || fail "the icon did not follow an outside change"
card_set 'Master Playback Volume' 59
for _ in $(seq 50); do [ "$(icon_picture)" = "$before" ] && break; sleep 0.1; done
[ "$(icon_picture)" = "$before" ] || fail "the icon did not come back with the volume"
echo "an outside change shows on the icon"

xdotool key XF86AudioRaiseVolume
wait_for 'Master Playback Volume' 60,60
xdotool key XF86AudioLowerVolume XF86AudioLowerVolume
wait_for 'Master Playback Volume' 58,58
xdotool key XF86AudioMute
wait_for 'Master Playback Switch' off
xdotool key XF86AudioMute
wait_for 'Master Playback Switch' on
# With Num Lock on the keys are the same keys.
xdotool key Num_Lock
xdotool key XF86AudioRaiseVolume
wait_for 'Master Playback Volume' 59,59
xdotool key Num_Lock
echo "the volume keys act on the tray channel"

check_left_click hidden
check_frame_close
close_from_menu "Tray icon: in the system tray"

# Keys another program holds: the second mixer says so and goes on; the
# first keeps them.
mkdir "$WORK/first" "$WORK/second"
printf '[OPTIONS]\nTRAYICON=True\nMASTERMODE=False\nVOLUMEKEYS=True\n' | tee "$WORK/first/Korbello.ini" >"$WORK/second/Korbello.ini"
(cd "$WORK/first" && exec "$PROGRAM" -hide >"$WORK/first.out" 2>&1) &
FIRST_PID=$!
sleep 2
(cd "$WORK/second" && exec "$PROGRAM" -hide >"$WORK/second.out" 2>&1) &
MIXER_PID=$!
sleep 2
card_set 'Master Playback Volume' 30
xdotool key XF86AudioRaiseVolume
wait_for 'Master Playback Volume' 31,31
stop_mixer
kill -TERM "$FIRST_PID"
wait "$FIRST_PID" || fail "the first mixer ended with status $?"
grep -q '^Volume keys: XF86AudioRaiseVolume is held by another program' "$WORK/second/KorbelloDebug.txt" ||
  fail "the second mixer's log does not say that the keys are held: $(grep 'Volume keys' "$WORK/second/KorbelloDebug.txt")"
! grep -q '^Volume keys' "$WORK/first/KorbelloDebug.txt" || fail "the first mixer did not get the keys"
echo "keys another program holds are said to be so, and nothing breaks"

# "Notify on outside changes": another program's change brings the tray's
# message, the window hidden.
mkdir "$WORK/notify"
printf '[OPTIONS]\nTRAYICON=True\nMASTERMODE=False\nTRAYNOTIFY=True\n' >"$WORK/notify/Korbello.ini"
(cd "$WORK/notify" && exec "$PROGRAM" -hide >"$WORK/notify.out" 2>&1) &
MIXER_PID=$!
shown() { xdotool search --onlyvisible --classname korbello 2>/dev/null | wc -l; }
for _ in $(seq 50); do [ "$(shown)" -eq 1 ] && break; sleep 0.1; done
[ "$(shown)" -eq 1 ] || fail "$(shown) windows of the mixer on the screen, the icon alone expected"
sleep 0.5
card_set 'Master Playback Volume' 20
for _ in $(seq 50); do [ "$(shown)" -eq 2 ] && break; sleep 0.1; done
[ "$(shown)" -eq 2 ] || fail "no message for an outside change"
stop_mixer
echo "an outside change brings the tray's message"
