#!/usr/bin/env bash
# A run whose card does not answer for Master keeps Master's stored values
# and every other channel in its own section; the next run on the whole
# card brings them all back.
. "$(dirname "$0")/lib.sh"

# The sections' control ids, in file order.
section_ids() { grep '^VolId=' Korbello.ini | tr '\n' ' '; }
# The keys of one channel's section, by control id.
section_of() { awk -v id="VolId=$1" '/^\[/{s=$0} $0==id{print s}' Korbello.ini; }
keys_of() {
  local section
  section=$(section_of "$1")
  awk -v s="$section" '$0==s{on=1; next} /^\[/{on=0} on && /=/{sub(/=.*/, ""); print}' Korbello.ini | tr '\n' ' '
}

# Values set before a start: a strip built with two different values is
# not linked, so it follows the card without evening them out.
printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
card_set 'Master Playback Volume' 41,42
card_set 'Beep Playback Volume' 9
start_mixer
stop_mixer
grep -q '^VolValue1=41$' Korbello.ini && grep -q '^VolValue2=42$' Korbello.ini || fail "Master's 41,42 not saved"
ids_before=$(section_ids)
[ "$(section_of 1)" = "[VolumeCtrl0]" ] || fail "Master is not the first section"

# Master (numid 1) fails for the whole run: at start two questions; at the
# end the re-read misses Master. The channels after Master are restored from
# their own sections; then the window follows a change made elsewhere.
KORBELLO_CTL=korbello:FAIL_NUMID=1 start_mixer --no-wait
wait_for_log '^Error: uniaud_mixer_get_ctl_info: error \$FFFFFFFB'
answer_question n
wait_for_log '^Error: uniaud_mixer_get_ctl_val: error \$FFFFFFFB'
answer_question n
wait_for_strips
card_set 'Headphone Playback Volume' 30,30
sleep 0.5
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
[ "$(section_ids)" = "$ids_before" ] || fail "sections moved: '$ids_before' became '$(section_ids)'"
grep -q '^SaveState: 1 of 24 controls could not be read' KorbelloDebug.txt || fail "no line about the partial save"
awk '/^\[VolumeCtrl0\]/{on=1; next} /^\[/{on=0} on' Korbello.ini | grep -q '^VolValue1=41$' ||
  fail "Master's stored value is gone"
[ "$(keys_of 17)" = "VolId VolName VolValue1 Channels HasSwitch SwId SwName SwState " ] ||
  fail "Beep's section holds '$(keys_of 17)'"

# The whole card again, every volume elsewhere meanwhile.
for control in Master Headphone Beep; do card_set "$control Playback Volume" 5; done
start_mixer
wait_for 'Master Playback Volume' 41,42
wait_for 'Beep Playback Volume' 9
# Headphone's value read at the end of the partial run.
wait_for 'Headphone Playback Volume' 30,30
stop_mixer
! grep -q '^Warning: ' KorbelloDebug.txt || fail "the restore warned"
echo "a partial re-read at the end loses and shifts nothing"
