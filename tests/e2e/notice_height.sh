#!/usr/bin/env bash
# A notice stands in for strips that are not there: its height is no
# extent the user gave the strips, and is never stored. Stored, the next
# start with the card would open as low as the notice, one strip visible.
. "$(dirname "$0")/lib.sh"

# expect_extent_kept <what>: the notice is up, and UHEIGHT still holds the
# strips' height of the start before.
expect_extent_kept() {
  wait_for_notice
  # Longer than the interval at which a window's extent is written.
  wait_idle 8
  stop_mixer
  [ "$MIXER_STATUS" -eq 0 ] || fail "$1: exit status $MIXER_STATUS"
  [ "$(ini_value FORM1 UHEIGHT)" = "$strips_height" ] ||
    fail "$1: UHEIGHT is '$(ini_value FORM1 UHEIGHT)', the strips had $strips_height"
}

start_mixer
read -r _ _ _ strips_height < <(client_geometry "$MIXER_WINDOW")
stop_mixer
[ "$(ini_value FORM1 UHEIGHT)" = "$strips_height" ] || fail "the strips' height $strips_height was not stored"

# A card without a playback channel.
KORBELLO_VCARD_CARD="$ROOT/vcard/cards/cherrytrail-max98090-no-playback-volume.state" start_mixer
expect_extent_kept "no channel"

# No sound card at all: the machine's own cards, without KORBELLO_CTL and
# without the virtual card's configuration. The missing card's control
# count is asked about once; the user goes on.
if ls /dev/snd/controlC* >/dev/null 2>&1; then
  echo "this machine has a sound card: the start without one is left out"
else
  (unset KORBELLO_CTL ALSA_CONFIG_PATH; exec "$PROGRAM" >"$WORK/mixer.out" 2>&1) &
  MIXER_PID=$!
  answer_question n
  MIXER_WINDOW=$(find_window "$MIXER_TITLE") || fail "no window without a card"
  wait_managed "$MIXER_WINDOW"
  expect_extent_kept "no card"
  grep -q '^Number of cards detected = 0' KorbelloDebug.txt || fail "a card was found"
fi

# The strips come back at the height they had.
start_mixer
read -r _ _ _ height < <(client_geometry "$MIXER_WINDOW")
stop_mixer
[ "$height" = "$strips_height" ] || fail "the strips came back $height high, they had $strips_height"
echo "a notice's height is never stored"
