#!/bin/bash
# What the mixer costs while it waits for a card that has gone, against
# what it costs idle with the card there: processor ticks (user + system,
# from /proc) of the real program on the virtual card, over the same time
# each, side by side. Then the card comes back, and the time until the
# window shows its strips again.
#
#   bench/card-gone.sh [build dir]
#
# Settings (environment):
#   GONE_SECONDS   length of each of the two measurements; 60
#   GONE_MODE      normal or master; master (the program's default)
#
# Without a display the script runs itself under xvfb-run, with openbox
# managing the windows when it is installed.
set -euo pipefail

BUILD_DIR=${1:-build}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
SECONDS_EACH=${GONE_SECONDS:-60}
[ -x "$PROGRAM" ] || { echo "card-gone.sh: $PROGRAM is missing; build first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "card-gone.sh: xdotool is needed to answer the question" >&2; exit 2; }

. "$ROOT/bench/lib.sh"
bench_under_xvfb "$0" "$BUILD_DIR"
bench_scratch

ticks() { awk '{ print $14 + $15 }' "/proc/$MIXER_PID/stat"; }
measure() {
  local from
  from=$(ticks)
  sleep "$SECONDS_EACH"
  echo $(($(ticks) - from))
}

bench_mode card-gone.sh "${GONE_MODE:-master}"
bench_start_mixer card-gone.sh
sleep 2
idle=$(measure)

touch "$KORBELLO_VCARD_STATE.vanished"
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Message$' | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key n
sleep 2
gone=$(measure)
questions=$(grep -c '^Error: ' KorbelloDebug.txt || true)

# Back: the window grows from the notice to the strips again.
window=$(xdotool search --onlyvisible --name "^Korbello V$(sed 's/[.+]/\\&/g' "$BUILD_DIR/version")\$" | head -n 1)
height() { xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p'; }
returned_at=$(date +%s%N)
rm "$KORBELLO_VCARD_STATE.vanished"
until [ "$(height)" -gt 300 ]; do
  [ $(($(date +%s%N) - returned_at)) -lt 20000000000 ] || { echo "card-gone.sh: no strips 20 s after the return" >&2; exit 1; }
  sleep 0.02
done
back_ms=$((($(date +%s%N) - returned_at) / 1000000))

printf '%-12s %8s %10s\n' state seconds ticks
printf '%-12s %8s %10s\n' idle "$SECONDS_EACH" "$idle"
printf '%-12s %8s %10s\n' "card gone" "$SECONDS_EACH" "$gone"
echo "ticks are 1/$(getconf CLK_TCK) s; questions asked while gone: $questions"
echo "strips back $back_ms ms after the card"
