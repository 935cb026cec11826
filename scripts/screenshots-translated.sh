#!/usr/bin/env bash
# Takes the screenshots of the translated window, German and French, on a
# 1920x1080 screen framed by openbox, at the normal size and at
# QT_SCALE_FACTOR=1.5: the mixer both ways, its menu, the notice of a card
# without channels, the about dialog and a question.
#   scripts/screenshots-translated.sh <build dir> <output dir>
# Needs xvfb-run, openbox, xdotool, x11-utils and ImageMagick.
set -euo pipefail
if [ -z "${KORBELLO_SHOOTING:-}" ]; then
  build=$(cd "${1:?usage: $0 <build dir> <output dir>}" && pwd)
  out=$(mkdir -p "${2:?usage: $0 <build dir> <output dir>}" && cd "$2" && pwd)
  KORBELLO_SHOOTING=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build" "$out"
fi
out=$2
. "$(dirname "$0")/../tests/e2e/lib.sh" "$1"
start_window_manager

frame_picture() {
  local x y w h
  read -r x y w h < <(frame_geometry "$1")
  import -window root -crop "${w}x$h+$x+$y" +repage "$out/$2"
}

# shoot <language> <scale> <options>: the mixer, its menu and its about
# dialog in one language and size.
shoot() {
  local lang=$1 scale=$2 suffix="$1"
  [ "$scale" = 1 ] || suffix="$1-scaled"
  printf '[OPTIONS]\n%s\n\n' "$3" >Korbello.ini
  local locale="${lang}_$(echo "$lang" | tr a-z A-Z).UTF-8"
  LANG=$locale QT_SCALE_FACTOR=$scale start_mixer
  sleep 0.5
  frame_picture "$MIXER_WINDOW" "mixer-$4-$suffix.png"
  local x y w h
  read -r x y w h < <(client_geometry "$MIXER_WINDOW")
  xdotool mousemove $((x + 20)) $((y + 20)) click 3
  sleep 0.5
  [ "$4" = vertical ] && import -window root -crop "$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 400 * s, 360 * s }')+$((x - 1))+$((y - 30))" \
    +repage "$out/menu-$suffix.png"
  xdotool key Down Return
  sleep 1
  [ "$4" = vertical ] && frame_picture "$(xdotool getactivewindow)" "about-$suffix.png"
  xdotool key Escape
  stop_mixer
  [ "$4" = vertical ] || return 0

  # The notice of a card without a playback volume, with its hints.
  LANG=$locale QT_SCALE_FACTOR=$scale KORBELLO_VCARD_CARD="$ROOT/vcard/cards/cherrytrail-max98090-no-playback-volume.state" KORBELLO_VCARD_CARD_ID=chtmax98090 \
    start_mixer
  sleep 0.5
  frame_picture "$MIXER_WINDOW" "notice-$suffix.png"
  stop_mixer

  # A question: a card whose controls cannot be counted.
  (unset ALSA_CONFIG_PATH; LANG=$locale QT_SCALE_FACTOR=$scale KORBELLO_CTL=hw:99 exec "$PROGRAM" >"$WORK/mixer.out" 2>&1) &
  MIXER_PID=$!
  local box
  box=$(timeout 20 xdotool search --sync --onlyvisible --name "^$5\$" | head -n 1)
  sleep 0.5
  frame_picture "$box" "question-$suffix.png"
  answer_question n "$5"
  MIXER_WINDOW=$(find_window "$MIXER_TITLE")
  stop_mixer
}

# shoot_language <language> <title of the error question>
shoot_language() {
  for scale in 1 1.5; do
    shoot "$1" "$scale" 'STACKVERTICAL=True' vertical "$2"
    shoot "$1" "$scale" 'STACKVERTICAL=False' side-by-side
  done
}
shoot_language de Meldung
shoot_language fr Message
echo "screenshots in $out"
