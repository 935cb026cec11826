#!/usr/bin/env bash
# "Show all volumes" and "Show capture channels", chosen from the pop-up
# menu as a user does: on a card whose outputs say no direction (the
# Cherry Trail laptop's codec) the notice gives way to its volumes, and on
# the built-in card the capture volume becomes a channel that follows the
# card, is saved and is put back at the next start.
. "$(dirname "$0")/lib.sh"

CHANNELS_DIR="$ROOT/tests/engine/channels"

# choose_menu_item <position>: opens the menu over the window and picks its
# n-th item from the keyboard.
choose_menu_item() {
  local x y w h
  read -r x y w h < <(client_geometry "$MIXER_WINDOW")
  xdotool mousemove $((x + w / 2)) $((y + 10)) click 3
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
}
ALL_VOLUMES_ITEM=7
CAPTURE_ITEM=8

sections() { grep -c '^\[VolumeCtrl' Korbello.ini || true; }

# --- volumes without a direction word
card="$ROOT/vcard/cards/cherrytrail-max98090-no-playback-volume.state"
volumes=$(grep -vc '^#' "$CHANNELS_DIR/cherrytrail-max98090-no-playback-volume.chtmax98090.allvolumes.channels")
export KORBELLO_VCARD_CARD="$card" KORBELLO_VCARD_CARD_ID=chtmax98090
start_mixer
wait_for_notice
choose_menu_item $ALL_VOLUMES_ITEM
wait_for_strips
stop_mixer
[ "$(ini_value OPTIONS ALLVOLUMES)" = True ] || fail "ALLVOLUMES is '$(ini_value OPTIONS ALLVOLUMES)' after the menu"
grep -q '^Normal program end: ' KorbelloDebug.txt || fail "no end line"
grep -q 'volumes are shown with Show all volumes' KorbelloDebug.txt &&
  fail "the notice's hint went to the log"
[ "$(sections)" -eq "$volumes" ] || fail "$(sections) snapshot sections for the $volumes volumes"
tr -d '\r' <Korbello.ini | grep -qx 'VolName=Headphone Volume' || fail "no Headphone Volume in the snapshot"

# Stored: the next start shows the volumes at once; the menu takes them away.
start_mixer
wait_for_strips
choose_menu_item $ALL_VOLUMES_ITEM
wait_for_notice
stop_mixer
grep -q "^VolumeControls.count: $volumes"$'\r$' KorbelloDebug.txt || fail "the second start did not build the $volumes volumes"
[ "$(ini_value OPTIONS ALLVOLUMES)" = False ] || fail "ALLVOLUMES is '$(ini_value OPTIONS ALLVOLUMES)' after the second click"
echo "chtmax98090: the notice, then $volumes volumes with Show all volumes"

# --- capture channels on the built-in card
unset KORBELLO_VCARD_CARD KORBELLO_VCARD_CARD_ID
rm -f Korbello.ini KorbelloDebug.txt
printf '[OPTIONS]\nMASTERMODE=False\n\n' >Korbello.ini
# Unequal sides leave the strip unlinked, so that it follows each side.
card_set 'Capture Volume' 30,40
start_mixer
choose_menu_item $CAPTURE_ITEM
wait_idle
card_set 'Capture Volume' 10,20
wait_idle
stop_mixer
playback=$(tr -d '\r' <KorbelloDebug.txt | sed -n 's/^VolumeControls.count: //p')
[ "$(ini_value OPTIONS CAPTURE)" = True ] || fail "CAPTURE is '$(ini_value OPTIONS CAPTURE)' after the menu"
section=$(tr -d '\r' <Korbello.ini | awk '/^\[VolumeCtrl/ {s = $0} /^VolName=Capture Volume$/ {print s; exit}')
[ -n "$section" ] || fail "no snapshot section for the Capture Volume channel"
values=$(tr -d '\r' <Korbello.ini | awk -v s="$section" '$0 == s {inside = 1; next} /^\[/ {inside = 0}
  inside && /^VolValue[12]=/ {v = v (v ? "," : "") substr($0, 11)} END {print v}')
[ "$values" = 10,20 ] || fail "the capture channel saved '$values', not what the card was set to (10,20)"
last=$(tr -d '\r' <Korbello.ini | grep '^\[VolumeCtrl' | tail -n 1)
[ "$last" = "$section" ] || fail "the capture channel ($section) is not the last one ($last)"

# The snapshot puts the capture level back at the next start.
card_set 'Capture Volume' 5,5
start_mixer
wait_for 'Capture Volume' 10,20
stop_mixer
echo "built-in card: the capture channel after the $playback playback ones, followed, saved and restored"
