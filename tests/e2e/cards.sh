#!/usr/bin/env bash
# The program on every real card of the repository: it starts, shows the
# card's channels (the expected ones are the engine tests' data), and ends on
# SIGTERM with its settings and the card's snapshot saved.
. "$(dirname "$0")/lib.sh"

CHANNELS_DIR="$ROOT/tests/engine/channels"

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
  ! grep -q '^Error: ' KorbelloDebug.txt || fail "$name: errors in the log"
  grep -q '^\[FORM1\]' Korbello.ini || fail "$name: the window's settings were not saved"
  sections=$(grep -c '^\[VolumeCtrl' Korbello.ini || true)
  [ "$sections" -eq "$expected" ] || fail "$name: $sections snapshot sections for $expected channels"
  echo "$name (state.$block): $expected channels"
done
