#!/bin/bash
# What loading a translation costs at start-up: the real program on the
# virtual card from exec to its first painted window (bench/firstpaint),
# under LANG=C (no catalogue) and under German and French (the program's
# catalogue and Qt's), the runs of the three interleaved so that a busy
# machine slows all alike. Prints the median start-up and processor time
# of each, with the range, and each language's median over C's.
#
#   bench/language-startup.sh [build dir]
#
# Settings (environment):
#   LANGUAGE_RUNS   runs of each language; 15
#
# Without a display the script runs itself under xvfb-run, with openbox
# managing the windows when it is installed.
set -euo pipefail

BUILD_DIR=${1:-build}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
FIRSTPAINT="$BUILD_DIR/bench/firstpaint"
RUNS=${LANGUAGE_RUNS:-15}
LOCALES=(C de_DE.UTF-8 fr_FR.UTF-8)
for tool in "$PROGRAM" "$FIRSTPAINT"; do
  [ -x "$tool" ] || { echo "language-startup.sh: $tool is missing; build first" >&2; exit 2; }
done
ls "$BUILD_DIR"/app/translations/korbello_de.qm >/dev/null

. "$ROOT/bench/lib.sh"
bench_under_xvfb "$0" "$BUILD_DIR"
bench_scratch

# one_run <locale>: "startup_ms cpu_ms" of one start, the mixer then ended.
one_run() {
  rm -f Korbello.ini KorbelloDebug.txt
  cp "$WORK/start.ini" Korbello.ini
  local line
  LANG=$1 LANGUAGE= LC_ALL= LC_MESSAGES= "$FIRSTPAINT" --timeout 20 -- "$PROGRAM" >"$WORK/firstpaint.out" 2>&1 &
  local watcher=$!
  for _ in $(seq 200); do
    line=$(grep -m1 '^pid=' "$WORK/firstpaint.out" || true)
    [ -n "$line" ] && break
    sleep 0.05
  done
  [ -n "$line" ] || { echo "language-startup.sh: no window under LANG=$1: $(cat "$WORK/firstpaint.out")" >&2; exit 1; }
  MIXER_PID=$(sed 's/^pid=\([0-9]*\).*/\1/' <<<"$line")
  kill -TERM "$MIXER_PID"
  wait "$watcher" 2>/dev/null || true
  MIXER_PID=
  sed 's/.*startup_ms=\([0-9.]*\) cpu_ms=\([0-9.]*\).*/\1 \2/' <<<"$line"
}

# The window as a user first sees it, the same every run.
printf '[OPTIONS]\nMASTERMODE=True\n\n' >"$WORK/start.ini"
one_run C >/dev/null  # caches warm
for locale in "${LOCALES[@]}"; do : >"$WORK/$locale.times"; done
for _ in $(seq "$RUNS"); do
  for locale in "${LOCALES[@]}"; do one_run "$locale" >>"$WORK/$locale.times"; done
done

# median_of <file> <column>
median_of() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range_of() { cut -d' ' -f"$2" "$1" | sort -n | sed -n '1p;$p' | paste -sd' ' | awk '{ printf "%s-%s", $1, $2 }'; }

base_start=$(median_of "$WORK/C.times" 1)
base_cpu=$(median_of "$WORK/C.times" 2)
printf '%-13s %24s %22s %9s %9s\n' LANG "start-up ms (range)" "cpu ms (range)" "start/C" "cpu/C"
for locale in "${LOCALES[@]}"; do
  start=$(median_of "$WORK/$locale.times" 1)
  cpu=$(median_of "$WORK/$locale.times" 2)
  printf '%-13s %8s (%13s) %8s (%11s) %9.3f %9.3f\n' "$locale" "$start" "$(range_of "$WORK/$locale.times" 1)" \
    "$cpu" "$(range_of "$WORK/$locale.times" 2)" "$(bc -l <<<"$start / $base_start")" "$(bc -l <<<"$cpu / $base_cpu")"
done
echo "$RUNS runs each, interleaved"
