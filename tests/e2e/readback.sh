#!/usr/bin/env bash
# The running mixer follows a change made with amixer (normal mode) or
# undoes it (master mode). Master is a linked stereo channel: following a
# change of the left channel moves both sliders, so the right channel is
# written too, which amixer can see. The change comes after a quiet while,
# in which the mixer reads the card only once a second, at the tick after
# the card reports a change.
. "$(dirname "$0")/lib.sh"

run_case() {
  local master_mode=$1 expected=$2
  printf '[OPTIONS]\nMASTERMODE=%s\n\n' "$master_mode" >Korbello.ini
  card_set 'Master Playback Switch' on
  card_set 'Master Playback Volume' 30,30
  start_mixer
  wait_idle
  card_set 'Master Playback Volume' 40,30
  wait_for 'Master Playback Volume' "$expected"
  stop_mixer
  grep -q '^Normal program end: ' KorbelloDebug.txt || fail "no normal end in the log"
  ! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log"
  rm -f Korbello.ini KorbelloDebug.txt
}

run_case False 40,40
run_case True 30,30
echo "read-back follows and undoes changes made elsewhere"
