#!/bin/bash
# Soak: the real program on the virtual card while the card changes from
# outside. Reports the mixer's resident memory, its open file descriptors
# and the lines of its running log (as last saved) after the warm-up and
# after every fifth of the changes, so a steady growth per change shows as
# a straight line; then the growth per hour from the first fifth on, once
# what the first changes set up (threads, caches) is in place.
#
#   bench/soak.sh [build dir]
#
# Settings (environment):
#   SOAK_RECIPE     what changes:
#                   volume  amixer sets Master's two volumes (the default)
#                   switch  amixer sets Headphone Playback Switch's two
#                           channels to random values
#                   vanish  the card vanishes and returns, again and again;
#                           the questions it raises are answered No
#   SOAK_MODE       normal (the window follows the card) or master; normal
#   SOAK_CHANGES    number of outside changes; 2000
#   SOAK_INTERVAL   seconds between two changes; 0.25
#   SOAK_DEBUG      hidden (the default) or shown: the debug window is
#                   opened from the menu after the start
#   SOAK_WARMUP     seconds between start and the first figure; 35, past
#                   the moment Qt ends the idle threads of its start-up
#
# A short run: SOAK_CHANGES=100 SOAK_INTERVAL=0.05 SOAK_WARMUP=2 bench/soak.sh build
# The two recipes whose growth was found and mended:
#   SOAK_RECIPE=switch SOAK_CHANGES=6000 SOAK_INTERVAL=0.05 bench/soak.sh build
#   SOAK_RECIPE=vanish SOAK_CHANGES=1500 SOAK_INTERVAL=0.1 bench/soak.sh build
# Without a display the script runs itself under xvfb-run, with openbox
# managing the window when it is installed.
set -euo pipefail

BUILD_DIR=${1:-build}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
RECIPE=${SOAK_RECIPE:-volume}
MODE=${SOAK_MODE:-normal}
CHANGES=${SOAK_CHANGES:-2000}
INTERVAL=${SOAK_INTERVAL:-0.25}
WARMUP=${SOAK_WARMUP:-35}
DEBUG=${SOAK_DEBUG:-hidden}

[ -x "$PROGRAM" ] || { echo "soak.sh: $PROGRAM is missing; build first" >&2; exit 2; }
case "$DEBUG" in
  hidden | shown) ;;
  *) echo "soak.sh: the debug window must be hidden or shown, not '$DEBUG'" >&2; exit 2 ;;
esac
case "$RECIPE" in
  volume | switch | vanish) ;;
  *) echo "soak.sh: the recipe must be volume, switch or vanish, not '$RECIPE'" >&2; exit 2 ;;
esac

. "$ROOT/bench/lib.sh"
bench_under_xvfb "$0" "$BUILD_DIR"
bench_scratch
bench_mode soak.sh "$MODE"
bench_start_mixer soak.sh
if [ "$DEBUG" = shown ]; then
  # The menu's second item, "Show debug window".
  window=$(xdotool search --onlyvisible --name "^Korbello V$(cat "$BUILD_DIR/version")\$" | head -n 1)
  xdotool mousemove --window "$window" 10 10 click 3
  sleep 0.5
  xdotool key --clearmodifiers Down Down Return
  timeout 10 xdotool search --sync --onlyvisible --name '^Korbello debug window$' >/dev/null ||
    { echo "soak.sh: the debug window did not open" >&2; exit 1; }
fi
sleep "$WARMUP"

rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$MIXER_PID/status"; }
fds() { ls "/proc/$MIXER_PID/fd" | wc -l; }
log_lines() { if [ -f KorbelloDebug.txt ]; then wc -l <KorbelloDebug.txt; else echo 0; fi; }
report() { printf '%-22s %8d %10d %6d %8d\n' "$1" "$2" "$(rss_kb)" "$(fds)" "$(log_lines)"; }
now() { date +%s.%N; }

# Question boxes the vanish raises are answered No, as a user would who
# waits for the card.
answer_questions() {
  local box
  for box in $(xdotool search --onlyvisible --name '^(Message|Warning)$' 2>/dev/null); do
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers n 2>/dev/null || true
  done
}

# One change of the recipe; $1 counts from 1.
change() {
  case "$RECIPE" in
    # Between 20 and 60, far from the program's own start values.
    volume) echo "cset name='Master Playback Volume' $(( 20 + $1 % 41 )),$(( 60 - $1 % 41 ))" >&3 ;;
    switch) echo "cset name='Headphone Playback Switch' $(( RANDOM % 2 )),$(( RANDOM % 2 ))" >&3 ;;
    vanish)
      if (( $1 % 2 )); then touch "$KORBELLO_VCARD_STATE.vanished"; else rm -f "$KORBELLO_VCARD_STATE.vanished"; fi
      answer_questions ;;
  esac
}

echo "recipe $RECIPE, mode $MODE, debug window $DEBUG, $CHANGES changes, one every $INTERVAL s"
printf '%-22s %8s %10s %6s %8s\n' point changes "RSS (kB)" fds "log"
report "after warm-up" 0
START_KB=$(rss_kb)
START_FDS=$(fds)
START_AT=$(now)

# One amixer for all changes: it reads its commands from the pipe.
exec 3> >(amixer -q -D korbello -s >/dev/null)
step=$(( CHANGES / 5 > 0 ? CHANGES / 5 : 1 ))
for ((i = 1; i <= CHANGES; i++)); do
  change "$i"
  sleep "$INTERVAL"
  if (( i % step == 0 || i == CHANGES )); then
    [ "$RECIPE" = vanish ] && { rm -f "$KORBELLO_VCARD_STATE.vanished"; sleep 1.5; answer_questions; }
    sleep 0.3  # the last change followed
    report "after $i changes" "$i"
    (( i == step )) && { FIRST_KB=$(rss_kb); FIRST_FDS=$(fds); FIRST_AT=$(now); }
  fi
done
exec 3>&-

END_KB=$(rss_kb)
END_FDS=$(fds)
END_AT=$(now)
echo "growth: $(( END_KB - START_KB )) kB, $(( END_FDS - START_FDS )) descriptors in $(echo "($END_AT - $START_AT) / 1" | bc) s"
HOURS=$(echo "scale=6; ($END_AT - $FIRST_AT) / 3600" | bc)
if [ "$(echo "$HOURS > 0" | bc)" = 1 ]; then
  echo "per hour after the first fifth: $(echo "($END_KB - $FIRST_KB) / $HOURS" | bc) kB," \
    "$(echo "scale=1; ($END_FDS - $FIRST_FDS) / $HOURS" | bc) descriptors"
fi
echo "per change: $(echo "scale=3; ($END_KB - $START_KB) / $CHANGES" | bc) kB"
kill -0 "$MIXER_PID" 2>/dev/null || { echo "soak.sh: the mixer ended during the soak" >&2; exit 1; }
