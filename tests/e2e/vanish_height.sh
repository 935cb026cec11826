#!/usr/bin/env bash
# A card that comes back after an unplug gets its window back at the height
# a start-up gives it: the one the user left it at, or the screen's when its
# strips do not fit. The card here has more strips than the screen holds.
. "$(dirname "$0")/lib.sh"

export KORBELLO_VCARD_CARD="$ROOT/vcard/cards/usb-focusrite-scarlett-plus-hda-3cards.state" KORBELLO_VCARD_CARD_ID=USB
VANISHED="$KORBELLO_VCARD_STATE.vanished"

client_height() {
  local h
  read -r _ _ _ h < <(client_geometry "$MIXER_WINDOW")
  echo "$h"
}

# unplug_and_return <height> <what> [asked]: the card goes (asking its
# question the first time in the run only) and comes back; the window and
# UHEIGHT hold the height they had.
unplug_and_return() {
  touch "$VANISHED"
  if [ "${3:-}" = asked ]; then answer_question n; fi
  wait_for_notice
  [ "$(open_questions)" -eq 0 ] || fail "$2: a question is open"
  rm "$VANISHED"
  wait_for_strips
  wait_settled "$MIXER_WINDOW"
  [ "$(client_height)" = "$1" ] || fail "$2: the window came back $(client_height) high, it was $1"
  sleep 0.5
  [ "$(ini_value FORM1 UHEIGHT)" = "$1" ] || fail "$2: UHEIGHT is '$(ini_value FORM1 UHEIGHT)', the window was $1"
}

start_mixer
full=$(client_height)
unplug_and_return "$full" "as high as the screen allows" asked

drag_corner "$MIXER_WINDOW" 0 -300
lower=$(client_height)
[ "$lower" -lt "$full" ] || fail "the window did not shrink: $lower"
unplug_and_return "$lower" "made lower by the user"
[ "$(grep -c '^Error: RC' KorbelloDebug.txt)" -eq 2 ] || fail "the second loss is not in the log"
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
echo "the window comes back from the notice at $full and at $lower, as it was"
