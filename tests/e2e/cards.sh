#!/usr/bin/env bash
# The program on every real card of the repository: it starts, shows the
# card's channels (the expected ones are the engine tests' data), and ends on
# SIGTERM with its settings and the card's snapshot saved.
. "$(dirname "$0")/lib.sh"

CHANNELS_DIR="$ROOT/tests/engine/channels"

# The driver interface answers a value and an error code alike, a negative
# number meaning failure; a volume that stands below 0 (the Raspberry Pi's
# PCM at -1994 of -10239..400) therefore reads as an error. Those reports,
# and only those, are expected: every "Error: " line must follow a failed
# read whose "code" is a value the card file holds.
check_errors() {
  local negatives
  negatives=$(grep -o 'value\(\.[0-9]*\)\? -[0-9]*' "$1" | awk '{print $2}' | sort -u || true)
  tr -d '\r' <KorbelloDebug.txt | awk -v allowed="$negatives" '
    BEGIN { n = split(allowed, list, "\n"); for (i = 1; i <= n; i++) ok[list[i]] = 1 }
    /^Error: / { if (!(previous ~ /^RC1[14]: VolId:/ && ok[value])) { print; bad = 1 } }
    { previous = $0; value = $NF }
    END { exit bad }' || fail "$2: errors in the log"
}
for card in "$ROOT"/vcard/cards/*.state; do
  name=$(basename "$card" .state)
  block=$(sed -n 's/^state\.\([^ {]*\).*/\1/p' "$card" | head -n 1)
  expected=$(grep -vc '^#' "$CHANNELS_DIR/$name.$block.channels" || true)
  rm -f Korbello.ini KorbelloDebug.txt

  KORBELLO_VCARD_CARD="$card" start_mixer
  stop_mixer
  [ "$MIXER_STATUS" -eq 0 ] || fail "$name: the mixer ended with status $MIXER_STATUS"
  if [ "$expected" -gt 0 ]; then
    grep -q "^VolumeControls.count: $expected"$'\r$' KorbelloDebug.txt ||
      fail "$name: the log does not count the $expected channels of state.$block"
  else
    # No channel: the notice stands in for the strips, and no strip is built.
    ! grep -q '^VolumeControls.count: ' KorbelloDebug.txt || fail "$name: strips on a card without channels"
  fi
  tail -n 1 KorbelloDebug.txt | grep -q '^Normal program end: ' || fail "$name: no end line"
  check_errors "$card" "$name"
  grep -q '^\[FORM1\]' Korbello.ini || fail "$name: the window's settings were not saved"
  sections=$(grep -c '^\[VolumeCtrl' Korbello.ini || true)
  [ "$sections" -eq "$expected" ] || fail "$name: $sections snapshot sections for $expected channels"
  echo "$name (state.$block): $expected channels"
done
