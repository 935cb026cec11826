#!/usr/bin/env bash
# The about dialog, opened from the pop-up menu, comes back to its design
# size when the user goes from "Product" to "History" and back.
. "$(dirname "$0")/lib.sh"

start_mixer
read -r x y w h < <(client_geometry "$MIXER_WINDOW")
xdotool mousemove $((x + w / 2)) $((y + 10)) click 3
sleep 0.5
xdotool key Down Return
about=$(find_window '^About Korbello$') || fail "no about dialog"
wait_managed "$about"
wait_settled "$about"
read -r _ _ first_w first_h < <(client_geometry "$about")

# A click on the first tab gives the tab bar the focus; the arrow keys
# then turn the pages.
read -r ax ay _ _ < <(client_geometry "$about")
xdotool mousemove $((ax + 20)) $((ay + 15)) click 1
sleep 0.3
xdotool key Right
wait_settled "$about"
read -r _ _ wide_w wide_h < <(client_geometry "$about")
[ "$wide_w" -gt "$first_w" ] && [ "$wide_h" -gt "$first_h" ] ||
  fail "History is ${wide_w}x$wide_h, not wider than Product's ${first_w}x$first_h"
xdotool key Left
wait_settled "$about"
read -r _ _ back_w back_h < <(client_geometry "$about")
[ "${back_w}x$back_h" = "${first_w}x$first_h" ] ||
  fail "Product came back at ${back_w}x$back_h, first shown at ${first_w}x$first_h"
echo "the about dialog keeps its design size: ${first_w}x$first_h"
