#!/usr/bin/env bash
# A card that is gone when the program ends leaves the snapshot of its last
# values; a card that is gone at start is reported as ever, waited for, and
# built, with the snapshot restored, when it appears.
. "$(dirname "$0")/lib.sh"

VANISHED="$KORBELLO_VCARD_STATE.vanished"

# The value of a key in the snapshot section of the named control.
snapshot_value() {
  tr -d '\r' <Korbello.ini | awk -v name="$1" -v key="$2" -F= '
    /^\[/ { section_matches = 0 }
    $1 == "VolName" && $2 == name { section_matches = 1 }
    section_matches && $1 == key { print $2 }'
}

printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
card_set 'Master Playback Switch' on
card_set 'Master Playback Volume' 30,30
card_set 'PCM Playback Volume' 100,100
start_mixer
touch "$VANISHED"
answer_question n
wait_for_log '^Card lost: '
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
tr -d '\r' <KorbelloDebug.txt | tail -n 1 | grep -q '^Normal program end: ' || fail "no normal end"
[ "$(snapshot_value 'Master Playback Volume' VolValue1),$(snapshot_value 'Master Playback Volume' VolValue2)" = 30,30 ] ||
  fail "the snapshot lost Master: $(cat Korbello.ini)"
[ "$(snapshot_value 'PCM Playback Volume' VolValue1)" = 100 ] || fail "the snapshot lost PCM: $(cat Korbello.ini)"
! grep -q '=-19' Korbello.ini || fail "a failed read reached the snapshot"
rm KorbelloDebug.txt

# Gone at start: the start-up's two questions as ever, then the wait.
rm "$VANISHED"
card_set 'Master Playback Volume' 50,50
touch "$VANISHED"
start_mixer --no-wait
answer_question n
answer_question n
timeout 20 xdotool search --sync --onlyvisible --name "$MIXER_TITLE" >/dev/null || fail "no window"
wait_for_log '^Card lost: korbello, '
wait_for_notice
grep -q '^Error: uniaud_mixer_get_ctls_number: error \$FFFFFFED' KorbelloDebug.txt || fail "no control count error"
grep -q '^Error: uniaud_get_card_info: error \$FFFFFFED' KorbelloDebug.txt || fail "no card information error"
wait_idle
[ "$(open_questions)" -eq 0 ] || fail "a question is open while the card is gone"
rm "$VANISHED"
wait_for_strips
wait_for_log '^Card back: korbello, '
wait_for 'Master Playback Volume' 30,30
card_set 'Master Playback Volume' 45,30
wait_for 'Master Playback Volume' 45,45
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
[ "$(grep -c '^Error: ' KorbelloDebug.txt)" -eq 2 ] || fail "more errors than the start-up's two"
grep -q '^CardInfo.Name: Korbello Virtual Card' KorbelloDebug.txt || fail "the returned card is not described"
echo "a card gone at the end keeps its snapshot; one gone at start is waited for"
