#!/usr/bin/env bash
# Two faults real cards show, through the whole program on the built-in
# card: a snapshot saved under a wider range is not forced onto a narrower
# one, and a stereo switch is muted and put back whole.
. "$(dirname "$0")/lib.sh"

# A snapshot of a card whose Master went up to 255: 200 does not fit 0..87,
# so Master keeps the card's own value (it was raised to 87, full volume,
# after a refused write), while a fitting value is restored.
card_set 'Master Playback Volume' 30,40
printf '[VolumeCtrl0]\nVolId=1\nVolName=Master Playback Volume\nVolValue1=200\nChannels=2\nVolValue2=50\nHasSwitch=True\nSwId=2\nSwName=Master Playback Switch\nSwState=True\n\n' >Korbello.ini
start_mixer
wait_for 'Master Playback Volume' 30,50
stop_mixer
grep -q '^RestoreState: VolValue1=200 of Master Playback Volume is outside 0..87, not restored' KorbelloDebug.txt ||
  fail "the skipped value is not in the log"
! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log"
grep -q '^VolValue1=30$' Korbello.ini || fail "the snapshot does not hold the card's own value"

# Master mode: another program turns the whole Headphone switch off; the
# window puts back both channels, not the left one alone.
rm -f Korbello.ini KorbelloDebug.txt
card_set 'Headphone Playback Switch' on,on
start_mixer
card_set 'Headphone Playback Switch' off,off
wait_for 'Headphone Playback Switch' on,on
stop_mixer
! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log"
echo "out-of-range snapshots are skipped; stereo switches are written whole"
