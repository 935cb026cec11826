#!/bin/bash
# What the mixer costs while it waits for a card that has gone, against
# what it costs idle with the card there: processor ticks (user + system,
# from /proc) of the real program on the virtual card, over the same time
# each, side by side.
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
case "${GONE_MODE:-master}" in
  normal) MASTERMODE=False ;;
  master) MASTERMODE=True ;;
  *) echo "card-gone.sh: GONE_MODE must be normal or master" >&2; exit 2 ;;
esac
[ -x "$PROGRAM" ] || { echo "card-gone.sh: $PROGRAM is missing; build first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "card-gone.sh: xdotool is needed to answer the question" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  for _ in 1 2 3; do
    # Other users of the machine start servers too; a clash is retried.
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$BUILD_DIR" && exit 0
    status=$?
    [ $status -ne 1 ] && exit $status
  done
  exit 1
fi

WORK=$(mktemp -d)
MIXER_PID=
WM_PID=
cleanup() {
  [ -n "$MIXER_PID" ] && kill -TERM "$MIXER_PID" 2>/dev/null && wait "$MIXER_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
cd "$WORK"

. "$ROOT/scripts/vcard-env.sh" "$BUILD_DIR"
export KORBELLO_VCARD_STATE="$WORK/vcard.state"
export KORBELLO_CTL=korbello
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  WM_PID=$!
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$MIXER_PID/stat"; }
measure() {
  local from
  from=$(ticks)
  sleep "$SECONDS_EACH"
  echo $(($(ticks) - from))
}

printf '[OPTIONS]\nMASTERMODE=%s\n\n' "$MASTERMODE" >Korbello.ini
"$PROGRAM" >"$WORK/mixer.out" 2>&1 &
MIXER_PID=$!
timeout 20 xdotool search --sync --onlyvisible --name "^Korbello V$(cat "$BUILD_DIR/version")\$" >/dev/null ||
  { echo "card-gone.sh: the mixer did not start" >&2; exit 1; }
sleep 2
idle=$(measure)

touch "$KORBELLO_VCARD_STATE.vanished"
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Message$' | head -n 1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key n
sleep 2
gone=$(measure)
questions=$(grep -c '^Error: ' KorbelloDebug.txt || true)

printf '%-12s %8s %10s\n' state seconds ticks
printf '%-12s %8s %10s\n' idle "$SECONDS_EACH" "$idle"
printf '%-12s %8s %10s\n' "card gone" "$SECONDS_EACH" "$gone"
echo "ticks are 1/$(getconf CLK_TCK) s; questions asked while gone: $questions"
