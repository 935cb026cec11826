# Helpers of the end-to-end tests: the real program on the virtual card,
# each test in its own directory with its own card state. The tests run
# inside xvfb-run (see CMakeLists.txt).
set -euo pipefail

BUILD_DIR=${1:?usage: <test> <build dir>}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
TITLE="Korbello V$(cat "$BUILD_DIR/version")"

WORK=$(mktemp -d)
trap 'stop_mixer; rm -rf "$WORK"' EXIT
cd "$WORK"

. "$ROOT/scripts/vcard-env.sh" "$BUILD_DIR"
export KORBELLO_VCARD_STATE="$WORK/vcard.state"
export KORBELLO_CTL=korbello
# A question box would wait for an answer that no one gives; the tests
# watch the log for "Error: " lines instead.
MIXER_PID=

fail() {
  echo "FAIL: $*" >&2
  [ -f KorbelloDebug.txt ] && { echo "--- KorbelloDebug.txt" >&2; cat KorbelloDebug.txt >&2; }
  exit 1
}

card_set() { amixer -q -D korbello cset name="$1" "$2" >/dev/null; }
card_get() { amixer -D korbello cget name="$1" | sed -n 's/^  : values=//p'; }

# start_mixer [--no-wait] [arguments]: starts the mixer and, unless told
# not to, waits until its window is up.
start_mixer() {
  local wait=1
  [ "${1:-}" = --no-wait ] && { wait=0; shift; }
  "$PROGRAM" "$@" >"$WORK/mixer.out" 2>&1 &
  MIXER_PID=$!
  [ $wait -eq 1 ] || return 0
  # The window is mapped once its set-up, the first build included, is done.
  timeout 20 xdotool search --sync --onlyvisible --name "^$TITLE\$" >/dev/null ||
    fail "the mixer did not start: $(cat "$WORK/mixer.out")"
}

# Ends the mixer as a logout does: one signal, then up to 10 s to save.
stop_mixer() {
  [ -n "${MIXER_PID:-}" ] || return 0
  kill -TERM "$MIXER_PID" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$MIXER_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$MIXER_PID" 2>/dev/null && { kill -KILL "$MIXER_PID"; fail "the mixer did not end on SIGTERM"; }
  MIXER_STATUS=0
  wait "$MIXER_PID" 2>/dev/null || MIXER_STATUS=$?
  MIXER_PID=
}

# wait_for_log <extended regex>: polls the saved debug log for up to 10 s.
wait_for_log() {
  for _ in $(seq 100); do
    grep -Eq "$1" KorbelloDebug.txt 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the debug log never held '$1'"
}

# wait_for <control> <expected values>: polls the card for up to 6 s.
wait_for() {
  for _ in $(seq 60); do
    [ "$(card_get "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 is '$(card_get "$1")', expected '$2'"
}
