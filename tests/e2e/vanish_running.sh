#!/usr/bin/env bash
# The card vanishes while the mixer runs: one question, then the notice and
# a mixer that waits as cheaply as an idle one; when the card returns, the
# strips come back, holding their values in master mode and taking the
# card's in normal mode.
. "$(dirname "$0")/lib.sh"

VANISHED="$KORBELLO_VCARD_STATE.vanished"

# vanish_and_answer: unplugs the card and answers its one question "No".
vanish_and_answer() {
  touch "$VANISHED"
  answer_question n
  wait_for_log '^Card lost: korbello \(Korbello Virtual Card\), '
  wait_for_notice
}

# return_with_defaults: plugs the card in again as a headset comes back,
# with its own default values (Master at 58).
return_with_defaults() {
  rm -f "$KORBELLO_VCARD_STATE"
  rm "$VANISHED"
  wait_for_strips
  wait_for_log '^Card back: korbello, '
}

printf '[OPTIONS]\nMASTERMODE=True\n\n' >Korbello.ini
card_set 'Master Playback Switch' on
card_set 'Master Playback Volume' 30,30
start_mixer
wait_idle
# The cost of waiting is measured over a span of time, as the cost of idling.
idle_from=$(mixer_ticks)
sleep 4
idle=$(($(mixer_ticks) - idle_from))

vanish_and_answer
gone_from=$(mixer_ticks)
sleep 8
gone=$(($(mixer_ticks) - gone_from))
[ "$(open_questions)" -eq 0 ] || fail "a question is open while the card is gone"
[ "$(grep -c '^Error: ' KorbelloDebug.txt)" -eq 1 ] || fail "more than one error while the card is gone"
[ "$(grep -Ec '^RC[0-9]+: ' KorbelloDebug.txt)" -eq 1 ] || fail "the failing read is not logged once"
[ "$(grep -c '^Card lost: ' KorbelloDebug.txt)" -eq 1 ] || fail "the loss is not logged once"
[ "$(window_height)" -lt 150 ] || fail "the notice went: the window is $(window_height) high"
# Against the idle cost of twice the time, with room for a tick of noise.
[ "$gone" -le $((2 * idle + 2)) ] || fail "waiting for the card costs $gone ticks in 8 s; idle costs $idle in 4 s"
echo "idle: $idle ticks in 4 s; card gone: $gone ticks in 8 s"

# Master mode: the window wins, so the values it showed go back to the card.
return_with_defaults
wait_for 'Master Playback Volume' 30,30
card_set 'Master Playback Volume' 40,40
wait_for 'Master Playback Volume' 30,30
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
rm -f Korbello.ini KorbelloDebug.txt

# Normal mode: the window takes the card's values, and follows it again.
printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
card_set 'Master Playback Switch' on
card_set 'Master Playback Volume' 30,30
start_mixer
vanish_and_answer
return_with_defaults
wait_idle
[ "$(card_get 'Master Playback Volume')" = 58,58 ] || fail "the returned card was changed: $(card_get 'Master Playback Volume')"
card_set 'Master Playback Volume' 45,58
wait_for 'Master Playback Volume' 45,45
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
[ "$(grep -c '^Error: ' KorbelloDebug.txt)" -eq 1 ] || fail "more than the one error"
echo "a vanished card costs one question and no spinning, and comes back as the mode says"
