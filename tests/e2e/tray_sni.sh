#!/usr/bin/env bash
# The tray icon on a StatusNotifier host (status-notifier-watcher with
# gtk-sni-tray-standalone, on a session bus of the test's own): the item is
# registered, the wheel moves the tray channel on the card, a left click
# shows and hides the window, a middle click flips the switch, the frame's
# close button puts the window away, an outside change is told through the
# desktop's notifications when asked for, and "Close" in the menu the host
# draws from the exported menu ends the program.
if [ -z "${KORBELLO_E2E_OWN_BUS:-}" ]; then
  KORBELLO_E2E_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$ROOT/tests/e2e/tray_lib.sh"

WATCHER_PID=
HOST_PID=
MONITOR_PID=
trap 'for pid in $MONITOR_PID $HOST_PID $WATCHER_PID; do kill "$pid" 2>/dev/null || true; done; stop_mixer; stop_window_manager; rm -rf "$WORK"' EXIT
status-notifier-watcher >"$WORK/watcher.out" 2>&1 &
WATCHER_PID=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
gtk-sni-tray-standalone --top --end -s 24 -c '#e8e8e8' >"$WORK/host.out" 2>&1 &
HOST_PID=$!

registered() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems 2>/dev/null |
    grep -c 'org.kde.StatusNotifierItem-' || true
}
host_ready() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:IsStatusNotifierHostRegistered 2>/dev/null |
    grep -q 'boolean true'
}
for _ in $(seq 100); do host_ready && break; sleep 0.1; done
host_ready || fail "the StatusNotifier host did not start: $(cat "$WORK/host.out")"

printf '[OPTIONS]\nTRAYICON=True\nMASTERMODE=False\nTRAYNOTIFY=True\n' >Korbello.ini
card_set 'Master Playback Volume' 40
card_set 'Master Playback Switch' on
start_mixer
for _ in $(seq 100); do [ "$(registered)" -ge 1 ] && break; sleep 0.1; done
[ "$(registered)" -ge 1 ] || fail "the item was not registered with the watcher"
echo "the item is on the StatusNotifier host"

# The host's bar runs along the top; the one icon is at its right end.
width=$(xwininfo -root | awk '/^  Width:/ {print $NF}')
sleep 1
# The picture the item hands the host (in its bar, 24 pixels high) is the
# speaker in dark grey, not a wash of colours from pixels in the wrong byte
# order.
dark=$(import -window root -crop "24x22+$((width - 24))+1" -depth 8 txt:- |
  awk 'NR > 1 {gsub(/[(),:]/, " "); r = $3; g = $4; b = $5; if (r < 128 && g < 128 && b < 128 && b - r < 48 && r - b < 48) n++} END {print n + 0}')
[ "$dark" -ge 20 ] || fail "the icon on the host has $dark dark grey pixels"
echo "the host shows the icon"

# The menu the host draws is the window's, with its check marks.
layout=$(dbus-send --session --print-reply --dest="org.kde.StatusNotifierItem-$MIXER_PID-1" /MenuBar \
  com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:)
state_of() { awk -v label="\"$1\"" 'index($0, label) {found = 1} found && /"toggle-state"/ {getline; print $NF; exit}' <<<"$layout"; }
[ "$(state_of 'Show tray icon')" = 1 ] || fail "Show tray icon is not checked in the exported menu: $layout"
[ "$(state_of 'Master mode')" = 0 ] || fail "Master mode is checked in the exported menu"
grep -q '"Tray channel"' <<<"$layout" && grep -q '"Close"' <<<"$layout" || fail "the exported menu lacks items: $layout"
grep -q '"Headphone Playback Volume"' <<<"$layout" || fail "the exported Tray channel submenu lists no channels: $layout"
echo "the exported menu is the window's"

dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" >"$WORK/notify.out" 2>&1 &
MONITOR_PID=$!
sleep 0.5
card_set 'Master Playback Volume' 30
for _ in $(seq 50); do grep -q 'Master Playback Volume: 30' "$WORK/notify.out" && break; sleep 0.1; done
grep -q 'Master Playback Volume: 30' "$WORK/notify.out" || fail "no notification of the outside change: $(cat "$WORK/notify.out")"
card_set 'Master Playback Volume' 40
echo "an outside change is told"
ICON_X=$((width - 12))
ICON_Y=12
check_wheel 40
check_middle_click
check_left_click viewable
check_frame_close
close_from_menu "Tray icon: on the StatusNotifier host"
