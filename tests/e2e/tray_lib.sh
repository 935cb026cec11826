# The tray icon tests' own helpers, sourced after lib.sh: what a user does
# to the icon at ICON_X, ICON_Y, and what the window and the card show then.

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_viewable() {
  for _ in $(seq 50); do viewable "$1" && return 0; sleep 0.1; done
  fail "the window did not come up"
}
wait_hidden() {
  for _ in $(seq 50); do viewable "$1" || return 0; sleep 0.1; done
  fail "the window stayed on the screen"
}

# frame_close <window>: what the frame's close button does (openbox's
# Alt+F4), once the window has the focus: a key sent before that goes to
# another window, as it would for a user.
frame_close() {
  for _ in $(seq 50); do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && break
    sleep 0.1
  done
  xdotool key --clearmodifiers alt+F4
}

# check_wheel <value before>: two notches up, one down, on Master.
check_wheel() {
  xdotool mousemove "$ICON_X" "$ICON_Y"
  sleep 0.3
  xdotool click 4 && sleep 0.2 && xdotool click 4
  wait_for 'Master Playback Volume' "$(($1 + 2)),$(($1 + 2))"
  xdotool click 5
  wait_for 'Master Playback Volume' "$(($1 + 1)),$(($1 + 1))"
  echo "the wheel moves the tray channel a step a notch"
}

# Clicks further apart than a double click.
check_middle_click() {
  xdotool mousemove "$ICON_X" "$ICON_Y" click 2
  wait_for 'Master Playback Switch' off
  sleep 0.8
  xdotool click 2
  wait_for 'Master Playback Switch' on
  echo "a middle click flips the switch"
}

# check_left_click <viewable|hidden>: what the window is now; it is shown,
# hidden and shown again.
check_left_click() {
  xdotool mousemove "$ICON_X" "$ICON_Y"
  if [ "$1" = hidden ]; then
    xdotool click 1
    wait_viewable "$MIXER_WINDOW"
    sleep 0.8
  fi
  xdotool click 1
  wait_hidden "$MIXER_WINDOW"
  sleep 0.8
  xdotool click 1
  wait_viewable "$MIXER_WINDOW"
  echo "a left click shows and hides the window"
}

# The frame's close button, from a shown window.
check_frame_close() {
  wait_managed "$MIXER_WINDOW"
  frame_close "$MIXER_WINDOW"
  wait_hidden "$MIXER_WINDOW"
  sleep 0.5
  kill -0 "$MIXER_PID" || fail "the frame's close button ended the program"
  echo "the frame's close button puts the window in the tray"
}

# close_from_menu <log line of the tray>: "Close", the menu's last item,
# ends the program normally.
close_from_menu() {
  for _ in 1 2 3; do
    xdotool mousemove "$ICON_X" "$ICON_Y" click 3
    sleep 1.5
    xdotool key Up
    sleep 0.3
    xdotool key Return
    for _ in $(seq 30); do kill -0 "$MIXER_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$MIXER_PID" 2>/dev/null || break
    xdotool key Escape Escape
  done
  kill -0 "$MIXER_PID" 2>/dev/null && fail "Close in the tray's menu did not end the program"
  local status=0
  wait "$MIXER_PID" || status=$?
  MIXER_PID=
  [ "$status" -eq 0 ] || fail "exit status $status"
  grep -q "^$1" KorbelloDebug.txt || fail "the log does not say '$1'"
  tail -n 1 KorbelloDebug.txt | tr -d '\r' | grep -q '^Normal program end: ' || fail "no normal end"
  echo "Close in the tray's menu ends the program"
}
