#!/usr/bin/env bash
# The remembered position is the frame's corner (POSX/POSY), from the first
# start on: a window moved there comes back there at every start, without
# drifting, and a window stored at the top of the screen keeps its title
# bar on the screen. Run under openbox and on a bare server, where there is
# no frame and the client's corner is the frame's.
. "$(dirname "$0")/lib.sh"

# expect_place <x> <y> <when>: the frame's corner and the stored place.
expect_place() {
  local x y w h
  read -r x y w h < <(frame_geometry "$MIXER_WINDOW")
  [ "$x $y" = "$1 $2" ] || fail "$3: the frame's corner is at $x,$y, expected $1,$2"
  ini_settled FORM1 POSX "$1" && ini_settled FORM1 POSY "$2" ||
    fail "$3: POSX,POSY are $(ini_value FORM1 POSX),$(ini_value FORM1 POSY), the frame's corner is $1,$2"
}

# No settings file: a frame of the design size (417 x 358) would be centred
# on the 1280 x 1024 screen; the build keeps that top-left corner.
start_mixer
expect_place 431 333 "first start"
move_frame_to "$MIXER_WINDOW" 399 180
expect_place 399 180 "moved"
stop_mixer
for run in 1 2 3 4 5; do
  start_mixer
  expect_place 399 180 "start $run after the move"
  stop_mixer
done

printf '[FORM1]\nPOSX=100\nPOSY=0\n' >Korbello.ini
start_mixer
expect_place 100 0 "stored at the top of the screen"
stop_mixer
echo "the frame comes back to POSX/POSY, the frame's corner"
