#!/usr/bin/env bash
# A run saves the card's values at its end; the next start puts the card
# back to them. The debug log of a run starts and ends as users see it.
. "$(dirname "$0")/lib.sh"

printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
card_set 'Master Playback Switch' on
card_set 'Master Playback Volume' 30,30
start_mixer
card_set 'Master Playback Volume' 20,20
card_set 'PCM Playback Volume' 100,100
wait_idle
stop_mixer

head -n 1 KorbelloDebug.txt | grep -q '^Program start: ' || fail "the log does not start with the start line"
tail -n 1 KorbelloDebug.txt | tr -d '\r' | grep -q '^Normal program end: ' || fail "the log does not end with the end line"
grep -q '^CardInfo.Name: Korbello Virtual Card' KorbelloDebug.txt || fail "no card lines in the log"
grep -q '^VolumeControls.count: 9' KorbelloDebug.txt || fail "the log does not count the card's 9 channels"
grep -q '^VolumeControl.VolumeName: Headphone Playback Volume' KorbelloDebug.txt || fail "no channel lines in the log"
grep -q $'\r$' KorbelloDebug.txt || fail "the log lines do not end in CR LF"
grep -q '^VolName=Master Playback Volume$' Korbello.ini || fail "no Master section in the snapshot"

card_set 'Master Playback Volume' 70,70
card_set 'PCM Playback Volume' 10,10
card_set 'Master Playback Switch' off
start_mixer
wait_for 'Master Playback Volume' 20,20
wait_for 'PCM Playback Volume' 100,100
wait_for 'Master Playback Switch' on
stop_mixer
! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log"
echo "the snapshot of one run is restored at the next start"
