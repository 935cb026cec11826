#!/usr/bin/env bash
# The cards of a machine with three (an HDMI card first, without channels,
# then a USB interface and the analogue codec), chosen in turn from the
# "Sound card" menu: each card's channels, each card's values kept across
# the trips, the choice remembered for the next start, and a remembered card
# that is not there.
. "$(dirname "$0")/lib.sh"

unset KORBELLO_CTL
export KORBELLO_VCARD_CARD="$ROOT/vcard/cards/usb-focusrite-scarlett-plus-hda-3cards.state"
CHANNELS_DIR="$ROOT/tests/engine/channels"

block_set() { amixer -q -D "korbello:CARD_ID=$1" cset name="$2" "$3" >/dev/null; }
block_get() { amixer -D "korbello:CARD_ID=$1" cget name="$2" | sed -n 's/^  : values=//p'; }
channels_of() { grep -vc '^#' "$CHANNELS_DIR/usb-focusrite-scarlett-plus-hda-3cards.$1.channels" || true; }

# block_wait <block> <control> <values>: polls the card for up to 6 s.
block_wait() {
  for _ in $(seq 60); do
    [ "$(block_get "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$2 of $1 is '$(block_get "$1" "$2")', expected '$3'"
}

# choices <block>: how many times the log says that block was chosen.
choices() {
  [ -f KorbelloDebug.txt ] || { echo 0; return; }
  grep -c "^Card chosen: korbello:CARD_ID=$1, " KorbelloDebug.txt || true
}

# choose_card <position> <block>: right click, up to "Sound card" (the
# item above "Close"), into it and down to the card's place, as a user does
# from the keyboard; then waits for the chosen card's build in the log. A menu
# that was not up yet when the keys came (a slow sanitizer build) is closed
# and opened again.
choose_card() {
  local x y w h before
  before=$(choices "$2")
  read -r x y w h < <(client_geometry "$MIXER_WINDOW")
  for _ in 1 2 3; do
    xdotool mousemove $((x + 10)) $((y + 10)) click 3
    sleep 1
    xdotool key --delay 100 Up Up Right
    sleep 0.5
    for _ in $(seq 2 "$1"); do xdotool key Down; sleep 0.1; done
    xdotool key Return
    for _ in $(seq 50); do
      [ "$(choices "$2")" -gt "$before" ] && return 0
      sleep 0.1
    done
    xdotool key Escape Escape Escape
  done
  fail "choosing $2 from the menu left no trace in the log"
}

# The channels the log counts for the last build.
built_channels() {
  tr -d '\r' <KorbelloDebug.txt | awk '/^Card chosen: |^Program start: / {n = "none"} /^VolumeControls.count: / {n = $2} END {print n}'
}

expect_channels() {
  local expected
  expected=$(channels_of "$1")
  [ "$expected" -gt 0 ] || expected=none
  [ "$(built_channels)" = "$expected" ] || fail "$1: the build shows $(built_channels) channels, expected $expected"
}

# Card 0 is the HDMI card, without channels: a first start without a
# choice takes the USB interface, the first card that has some, names it in
# the title and stores no choice.
start_mixer
[ "$(xdotool getwindowname "$MIXER_WINDOW")" = "$TITLE - USB" ] ||
  fail "the title is '$(xdotool getwindowname "$MIXER_WINDOW")', not '$TITLE - USB'"
stop_mixer
grep -q '^Card 0 has no channels: using card 1, the first card that has'$'\r$' KorbelloDebug.txt ||
  fail "the log does not say that card 1 is used in place of card 0"
grep -q '^Number of cards detected = 3'$'\r$' KorbelloDebug.txt || fail "the three blocks are not three cards"
expect_channels USB
[ -z "$(ini_value OPTIONS CARD)" ] || fail "a choice was stored: CARD=$(ini_value OPTIONS CARD)"
echo "a first start passes over card 0 without channels to the first card with some"

# Out of master mode the window takes the values amixer sets.
printf '[OPTIONS]\nMASTERMODE=False\n' >Korbello.ini
start_mixer
choose_card 3 PCH
[ "$(xdotool getwindowname "$MIXER_WINDOW")" = "$TITLE - PCH" ] || fail "the title does not follow the card chosen"
expect_channels PCH
block_set PCH 'Master Playback Volume' 20
wait_idle
choose_card 2 USB
expect_channels USB
block_set USB 'Line 03 Playback Volume' 33
block_set PCH 'Master Playback Volume' 50   # by another program, while away
wait_idle
choose_card 1 NVidia
expect_channels NVidia
[ "$(window_height)" -lt 150 ] || fail "no notice for the card without channels"
choose_card 3 PCH
expect_channels PCH
block_wait PCH 'Master Playback Volume' 20
choose_card 2 USB
block_wait USB 'Line 03 Playback Volume' 33
choose_card 3 PCH
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log"
[ "$(ini_value OPTIONS CARD)" = PCH ] || fail "CARD is '$(ini_value OPTIONS CARD)', not PCH"
[ "$(ini_value VolumeCtrl0 VolName)" = "Beep Playback Volume" ] || fail "the snapshot sections are not PCH's"
[ "$(grep -c '^\[USB\.VolumeCtrl' Korbello.ini)" -eq "$(channels_of USB)" ] || fail "USB's snapshot is not kept"
echo "each card chosen in turn shows its channels and keeps its values"

# The next start uses the card remembered, under its own number.
block_set PCH 'Master Playback Volume' 5
start_mixer
grep -q '^Using card number 2'$'\r$' KorbelloDebug.txt || fail "the remembered card is not used"
expect_channels PCH
block_wait PCH 'Master Playback Volume' 20
stop_mixer
echo "the card chosen is used at the next start"

# A remembered card that is not there: its notice, and the menu meanwhile.
sed -i 's/^CARD=PCH/CARD=Scarlett/' Korbello.ini
start_mixer
wait_for_log '^Chosen card not found: Scarlett, '
[ "$(window_height)" -lt 150 ] || fail "no notice for the absent card"
choose_card 2 USB
expect_channels USB
stop_mixer
[ "$(ini_value OPTIONS CARD)" = USB ] || fail "CARD is '$(ini_value OPTIONS CARD)', not USB"
grep -q '^\[Scarlett\.VolumeCtrl0\]' Korbello.ini || fail "the absent card's snapshot (PCH's, under its name) was not kept"
echo "a remembered card that is not there is waited for, and another can be chosen"
