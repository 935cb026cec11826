#!/bin/bash
# Soak: the real program on the virtual card while amixer changes Master
# from outside. Reports the mixer's resident memory and open file
# descriptors after the warm-up and after every fifth of the changes, so a
# steady growth per followed change shows as a straight line.
#
#   bench/soak.sh [build dir]
#
# Settings (environment):
#   SOAK_MODE       normal (the window follows the card) or master; normal
#   SOAK_CHANGES    number of outside changes; 2000
#   SOAK_INTERVAL   seconds between two changes; 0.25, just over the
#                   program's 200 ms poll, so that every change is followed
#   SOAK_WARMUP     seconds between start and the first figure; 35, past
#                   the moment Qt ends the idle threads of its start-up
#
# A short run: SOAK_CHANGES=100 SOAK_INTERVAL=0.05 SOAK_WARMUP=2 bench/soak.sh build
# Without a display the script runs itself under xvfb-run, with openbox
# managing the window when it is installed.
set -euo pipefail

BUILD_DIR=${1:-build}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
MODE=${SOAK_MODE:-normal}
CHANGES=${SOAK_CHANGES:-2000}
INTERVAL=${SOAK_INTERVAL:-0.25}
WARMUP=${SOAK_WARMUP:-35}

[ -x "$PROGRAM" ] || { echo "soak.sh: $PROGRAM is missing; build first" >&2; exit 2; }

. "$ROOT/bench/lib.sh"
bench_under_xvfb "$0" "$BUILD_DIR"
bench_scratch
bench_mode soak.sh "$MODE"
bench_start_mixer soak.sh
sleep "$WARMUP"

rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$MIXER_PID/status"; }
fds() { ls "/proc/$MIXER_PID/fd" | wc -l; }
report() { printf '%-22s %8d %10.1f %6d\n' "$1" "$2" "$(echo "scale=1; $(rss_kb) / 1024" | bc)" "$(fds)"; }

echo "mode $MODE, $CHANGES changes of Master, one every $INTERVAL s"
printf '%-22s %8s %10s %6s\n' point changes "RSS (MB)" fds
report "after warm-up" 0
START_KB=$(rss_kb)

# One amixer for all changes: it reads its commands from the pipe.
exec 3> >(amixer -q -D korbello -s >/dev/null)
step=$(( CHANGES / 5 > 0 ? CHANGES / 5 : 1 ))
for ((i = 1; i <= CHANGES; i++)); do
  # Between 20 and 60, far from the program's own start values.
  echo "cset name='Master Playback Volume' $(( 20 + i % 41 )),$(( 60 - i % 41 ))" >&3
  sleep "$INTERVAL"
  if (( i % step == 0 || i == CHANGES )); then
    sleep 0.3  # the last change followed
    report "after $i changes" "$i"
  fi
done
exec 3>&-

END_KB=$(rss_kb)
echo "growth: $(( END_KB - START_KB )) kB, $(echo "scale=3; ($END_KB - $START_KB) / $CHANGES" | bc) kB per change"
kill -0 "$MIXER_PID" 2>/dev/null || { echo "soak.sh: the mixer ended during the soak" >&2; exit 1; }
