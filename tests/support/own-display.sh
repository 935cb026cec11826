#!/usr/bin/env bash
# own-display.sh <width>x<height>x<depth> <command>...: runs the command on
# an X server of its own. The server picks a free display number itself and
# tells it (-displayfd), so that tests running at the same time never race
# for a number or meet another X server on it.
set -euo pipefail
screen=${1:?usage: own-display.sh <width>x<height>x<depth> <command>...}
shift

told=$(mktemp)
server=
cleanup() {
  [ -n "$server" ] && { kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -f "$told"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$told" 2>"$told.err" &
server=$!
for _ in $(seq 200); do
  [ -s "$told" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$told.err" >&2; rm -f "$told.err"; echo "own-display.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
rm -f "$told.err"
[ -s "$told" ] || { echo "own-display.sh: Xvfb told no display in 10 s" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$told" | tr -d '[:space:]')
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
