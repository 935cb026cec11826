#!/usr/bin/env bash
# Faults real cards show, through the whole program: on the built-in card a
# snapshot saved under a wider range is not forced onto a narrower one, and
# a stereo switch is muted and put back whole; on real card files a volume
# below 0 is a value, and read-only volumes are never written.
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

# The Raspberry Pi's PCM stands at -1994 of -10239..400: read back, it is a
# value, not an error code, and master mode puts it back after a change.
rm -f Korbello.ini KorbelloDebug.txt
export KORBELLO_VCARD_STATE="$WORK/seeed.state" KORBELLO_VCARD_CARD="$ROOT/vcard/cards/rpi-seeed-2mic-wm8960.state"
start_mixer
amixer -q -D korbello -- cset name='PCM Playback Volume' -3000  # -- : the value is no option
wait_for 'PCM Playback Volume' -1994
stop_mixer
! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log on a volume below 0"
grep -q '^VolValue1=-1994$' Korbello.ini || fail "the snapshot does not hold -1994"

# The Scarlett's monitor volumes are set by its knob (access read): neither
# the build nor master mode nor the snapshot of the next start writes them.
rm -f Korbello.ini KorbelloDebug.txt
export KORBELLO_VCARD_STATE="$WORK/scarlett.state"
export KORBELLO_VCARD_CARD="$ROOT/vcard/cards/usb-focusrite-scarlett-plus-hda-3cards.state" KORBELLO_VCARD_CARD_ID=USB
for run in 1 2; do
  start_mixer
  stop_mixer
  ! grep -q '^Error: ' KorbelloDebug.txt || fail "errors in the log on read-only volumes (run $run)"
done
echo "out-of-range snapshots are skipped; stereo switches are written whole; negative and read-only volumes ask nothing"
