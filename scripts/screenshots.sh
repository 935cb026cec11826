#!/usr/bin/env bash
# Takes the README's screenshots of the mixer on the virtual card, framed by
# the openbox window manager as on a desktop:
#   scripts/screenshots.sh <build dir> <output dir>
# Needs xvfb-run, openbox, xdotool, x11-utils, ImageMagick and, for the dark
# picture, qt6-gtk-platformtheme.
set -euo pipefail
if [ -z "${KORBELLO_SHOOTING:-}" ]; then
  build=$(cd "${1:?usage: $0 <build dir> <output dir>}" && pwd)
  out=$(mkdir -p "${2:?usage: $0 <build dir> <output dir>}" && cd "$2" && pwd)
  KORBELLO_SHOOTING=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$out"
fi
out=$2
# The end-to-end fixture: the virtual card, openbox and the window helpers.
. "$(dirname "$0")/../tests/e2e/lib.sh" "$1"

card_set 'Headphone Playback Switch,index=1' off
card_set 'Line Playback Volume' 12,25
# A channel at 0 shows the sliders' empty grooves.
card_set 'CD Playback Volume' 0,0

# frame_picture <window> <file>: the window with its frame, as on the screen.
frame_picture() {
  local x y w h
  read -r x y w h < <(frame_geometry "$1")
  import -window root -crop "${w}x$h+$x+$y" +repage "$out/$2"
}

# shoot <file> <options>: one run of the mixer with the given options.
shoot() {
  printf '[OPTIONS]\n%s\n\n' "$2" >Korbello.ini
  start_mixer
  # The keyboard's focus starts on the first slider, which shows its ring.
  sleep 0.5
  frame_picture "$MIXER_WINDOW" "$1"
  if [ "$1" = mixer-vertical.png ]; then
    local x y w h
    read -r x y w h < <(client_geometry "$MIXER_WINDOW")
    xdotool mousemove $((x + 20)) $((y + 20)) click 3
    sleep 0.5
    import -window root -crop "420x380+$((x - 1))+$((y - 20))" +repage "$out/menu.png"
    xdotool key Escape
  fi
  stop_mixer
}

shoot mixer-vertical.png 'STACKVERTICAL=True'
shoot mixer-side-by-side.png 'STACKVERTICAL=False'
# The platform theme's palettes: GTK's Adwaita, light and dark, through
# Qt's GTK platform theme.
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita shoot mixer-gtk-light.png 'STACKVERTICAL=True'
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark shoot mixer-dark.png 'STACKVERTICAL=True'
# Fusion in a dark palette: a dark colour scheme in kdeglobals, which Qt's
# own KDE theme reads on a KDE desktop.
mkdir -p "$WORK/kde"
printf '%s\n' '[Colors:Window]' 'BackgroundNormal=46,47,50' 'ForegroundNormal=232,232,232' \
  '[Colors:Button]' 'BackgroundNormal=54,55,58' 'ForegroundNormal=232,232,232' \
  '[Colors:View]' 'BackgroundNormal=32,33,35' 'ForegroundNormal=232,232,232' \
  '[Colors:Selection]' 'BackgroundNormal=52,132,200' 'ForegroundNormal=255,255,255' \
  '[KDE]' 'widgetStyle=Fusion' >"$WORK/kde/kdeglobals"
XDG_CONFIG_HOME="$WORK/kde" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true \
  shoot mixer-fusion-dark.png 'STACKVERTICAL=True'
# Volumes that name no direction, on a voice board's codec, and the capture
# channels of an HD-audio card, after its playback ones.
KORBELLO_VCARD_CARD="$ROOT/vcard/cards/rpi-seeed-2mic-wm8960.state" KORBELLO_VCARD_CARD_ID=seeed2micvoicec \
  shoot mixer-all-volumes.png $'STACKVERTICAL=False\nALLVOLUMES=True'
KORBELLO_VCARD_CARD="$ROOT/vcard/cards/hda-vm-intel.state" \
  shoot mixer-capture.png $'STACKVERTICAL=True\nCAPTURE=True'
echo "screenshots in $out"
