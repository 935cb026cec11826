#!/usr/bin/env bash
# A single control that answers "no such device" while the card answers is
# a failing control: the window keeps the card's other channels, asks about
# the failure as about any other, is never "Card not available", and the
# snapshot at the end has the channels that answered.
. "$(dirname "$0")/lib.sh"

# no_loss <what>: neither a loss nor a return in the log.
no_loss() {
  ! grep -q '^Card lost: ' KorbelloDebug.txt || fail "$1: the card was taken for gone"
  ! grep -q '^Card back: ' KorbelloDebug.txt || fail "$1: the card was taken for back"
}

# A run without faults writes the snapshot; out of master mode the window
# takes what amixer sets.
printf '[OPTIONS]\nMASTERMODE=False\n' >Korbello.ini
start_mixer
stop_mixer

# start_failing_beep <what>: the mixer with the built-in table's numid 17,
# Beep Playback Volume, answering -19. Discovery asks about the control's
# information and its value, once each.
start_failing_beep() {
  KORBELLO_CTL=korbello:FAIL_NUMID=17,FAIL_CODE=-19 start_mixer --no-wait
  wait_for_log '^Error: uniaud_mixer_get_ctl_info: error \$FFFFFFED'
  answer_question n
  wait_for_log '^Error: uniaud_mixer_get_ctl_val: error \$FFFFFFED'
  answer_question n
  MIXER_WINDOW=$(find_window "$MIXER_TITLE") || fail "$1: no window"
}

start_failing_beep FAIL_NUMID
card_set 'Master Playback Volume' 10,11
wait_idle
[ "$(window_height)" -gt 300 ] || fail "FAIL_NUMID: no strips for the 23 controls that answer"
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
no_loss FAIL_NUMID
# Reported at the start and logged by the end's re-read, nothing between.
[ "$(grep -c '^Error: ' KorbelloDebug.txt)" -eq 4 ] || fail "FAIL_NUMID: reported again: $(grep '^Error: ' KorbelloDebug.txt)"
grep -q '^SaveState: 1 of 24 controls could not be read; 8 of 8 channels saved' KorbelloDebug.txt ||
  fail "FAIL_NUMID: the end did not save every channel that answered"
[ "$(ini_value VolumeCtrl0 VolName)" = "Master Playback Volume" ] || fail "FAIL_NUMID: Master's section is gone"
[ "$(ini_value VolumeCtrl0 VolValue1)" = 10 ] || fail "FAIL_NUMID: the snapshot has Master at $(ini_value VolumeCtrl0 VolValue1)"
rm -f Korbello.ini KorbelloDebug.txt

# The same on a first run: the eight channels that answer are saved.
start_failing_beep "first run"
stop_mixer
grep -q '^SaveState: 1 of 24 controls could not be read; 8 of 8 channels saved' KorbelloDebug.txt ||
  fail "first run: the end did not save every channel that answered"
[ "$(ini_value VolumeCtrl0 VolName)" = "Master Playback Volume" ] || fail "first run: no section for Master"
echo "a control answering -19 is left out, the card stays"
rm -f Korbello.ini KorbelloDebug.txt

# Master's writes fail: at the start, the linked strip writing its left
# value to both channels (the card stands at 10,11 from above).
rm -f Korbello.ini KorbelloDebug.txt
KORBELLO_CTL=korbello:FAIL_WRITE_NUMID=1,FAIL_CODE=-19 start_mixer --no-wait
wait_for_log '^Error: WVC3: uniaud_mixer_put_value: error \$FFFFFFED'
answer_question n
answer_question n
MIXER_WINDOW=$(find_window "$MIXER_TITLE") || fail "FAIL_WRITE_NUMID: no window"
wait_idle
[ "$(window_height)" -gt 300 ] || fail "FAIL_WRITE_NUMID: the strips gave way ($(open_questions) questions open)"
[ "$(open_questions)" -eq 0 ] || fail "FAIL_WRITE_NUMID: asked again"
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
no_loss FAIL_WRITE_NUMID
[ "$(grep -c '^Error: ' KorbelloDebug.txt)" -eq 2 ] || fail "FAIL_WRITE_NUMID: reported again: $(grep '^Error: ' KorbelloDebug.txt)"
grep -q '^VolName=Master Playback Volume' Korbello.ini || fail "FAIL_WRITE_NUMID: no channel in the snapshot"
echo "a write answering -19 is a failing write, the card stays"
