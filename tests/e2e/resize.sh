#!/usr/bin/env bash
# Growing the window beyond its content is undone, from the first resize of
# a run on; shrinking is kept. The stored extent is the client's.
. "$(dirname "$0")/lib.sh"

# expect_client <width> <height> <key> <value> <when>
expect_client() {
  local x y w h
  read -r x y w h < <(client_geometry "$MIXER_WINDOW")
  [ "${w}x$h" = "$1x$2" ] || fail "$5: the client is ${w}x$h, expected $1x$2"
  ini_settled FORM1 "$3" "$4" || fail "$5: $3 is '$(ini_value FORM1 "$3")', expected $4"
}

start_mixer
read -r _ _ width height < <(client_geometry "$MIXER_WINDOW")
drag_corner "$MIXER_WINDOW" 0 10
expect_client "$width" "$height" UHEIGHT "$height" "stacked, first resize 10 px taller"
drag_corner "$MIXER_WINDOW" 0 -100
expect_client "$width" $((height - 100)) UHEIGHT $((height - 100)) "stacked, 100 px lower"
drag_corner "$MIXER_WINDOW" 0 130
expect_client "$width" $((height - 100)) UHEIGHT $((height - 100)) "stacked, 30 px taller than the content"
stop_mixer

rm -f Korbello.ini
printf '[OPTIONS]\nSTACKVERTICAL=False\n\n' >Korbello.ini
start_mixer
read -r _ _ width height < <(client_geometry "$MIXER_WINDOW")
drag_corner "$MIXER_WINDOW" 76 0
expect_client "$width" "$height" UWIDTH "$width" "side by side, first resize 76 px wider"
drag_corner "$MIXER_WINDOW" 0 20
expect_client "$width" "$height" UWIDTH "$width" "side by side, 20 px taller"
stop_mixer
echo "growth beyond the content is undone from the first resize on"
