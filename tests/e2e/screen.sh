#!/usr/bin/env bash
# Content larger than the screen (doubled scale, or a small screen, where
# the nine channels of the virtual card are taller than the screen): the
# whole frame stays inside the screen's available area, so the title bar
# can be reached and the last strip scrolled to.
. "$(dirname "$0")/lib.sh"

read -r ax ay aw ah < <(work_area)

# check_inside <when>: the mixer's frame, started as the caller's
# environment asks, lies inside the available area.
check_inside() {
  start_mixer
  local x y w h
  read -r x y w h < <(frame_geometry "$MIXER_WINDOW")
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] ||
    fail "$1: the frame ${w}x$h+$x+$y runs off the available area ${aw}x$ah+$ax+$ay"
  stop_mixer
  rm -f Korbello.ini
}

QT_SCALE_FACTOR=2 check_inside "stacked at scale 2"
printf '[OPTIONS]\nSTACKVERTICAL=False\n\n' >Korbello.ini
QT_SCALE_FACTOR=2 check_inside "side by side at scale 2"
check_inside "stacked at scale 1"
printf '[OPTIONS]\nSTACKVERTICAL=False\n\n' >Korbello.ini
check_inside "side by side at scale 1"
echo "frames with content larger than the screen stay inside the available area"
