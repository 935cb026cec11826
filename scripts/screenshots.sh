#!/usr/bin/env bash
# Takes the README's screenshots of the mixer on the virtual card:
#   scripts/screenshots.sh <build dir> <output dir>
# Needs xvfb-run, xdotool and ImageMagick (apt-get install xvfb xdotool imagemagick).
set -euo pipefail
build=$(cd "${1:?usage: $0 <build dir> <output dir>}" && pwd)
out=$(mkdir -p "${2:?usage: $0 <build dir> <output dir>}" && cd "$2" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
title="Korbello V$(cat "$build/version")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$root/scripts/vcard-env.sh" "$build"
export KORBELLO_CTL=korbello KORBELLO_VCARD_STATE="$work/card.state"

# shoot <file> <options>: one run of the mixer with the given options.
shoot() {
  local file=$1 options=$2
  cat >"$work/shoot.sh" <<SCRIPT
set -e
cd "$work"
printf '[OPTIONS]\n$options\n\n' >Korbello.ini
amixer -q -D korbello cset name='Headphone Playback Switch',index=1 off
amixer -q -D korbello cset name='Line Playback Volume' 12,25
"$build/app/korbello" & pid=\$!
for _ in \$(seq 50); do xdotool search --name '^$title\$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
window=\$(xdotool search --name '^$title\$' | head -n 1)
import -window "\$window" "$out/$file"
if [ "$file" = mixer-vertical.png ]; then
  eval \$(xdotool getwindowgeometry --shell "\$window")
  xdotool mousemove \$((X + 20)) \$((Y + 20)) click 3
  sleep 0.5
  import -window root -crop 420x330+\$X+\$Y "$out/menu.png"
  xdotool key Escape
fi
kill -TERM \$pid
wait \$pid
SCRIPT
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/shoot.sh"
}

shoot mixer-vertical.png 'STACKVERTICAL=True'
shoot mixer-side-by-side.png 'STACKVERTICAL=False'
echo "screenshots in $out"
