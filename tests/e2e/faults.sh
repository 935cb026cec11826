#!/usr/bin/env bash
# A device that does not exist and a card that vanishes while the mixer
# runs: every failure is reported, and the program still ends normally.
. "$(dirname "$0")/lib.sh"

KORBELLO_CTL=no_such_device start_mixer --no-wait
wait_for_log '^Error: uniaud_mixer_get_ctls_number: error \$FFFFFF'
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
grep -q '^Number of cards detected = 1' KorbelloDebug.txt || fail "no card line"
tr -d '\r' <KorbelloDebug.txt | tail -n 1 | grep -q '^Normal program end: ' || fail "no normal end"
rm -f Korbello.ini KorbelloDebug.txt

start_mixer
touch "$KORBELLO_VCARD_STATE.vanished"
wait_for_log '^Error: RC(03|12): uniaud_mixer_get_value: error \$FFFFFFED'
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS"
grep -Eq '^RC02: SwId:[0-9]+  Ch:0  SwVal = -19' KorbelloDebug.txt || fail "no RC02 line"
tr -d '\r' <KorbelloDebug.txt | tail -n 1 | grep -q '^Normal program end: ' || fail "no normal end"
echo "a missing device and a vanished card are reported and the program ends normally"
