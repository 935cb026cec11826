# Helpers of the end-to-end tests: the real program on the virtual card,
# each test in its own directory with its own card state. The tests run on
# an X server of their own (see CMakeLists.txt) under the openbox window
# manager, as on a user's desktop: frames, placement and minimising are the
# manager's.
# KORBELLO_E2E_BARE=1 runs a test on the bare X server instead, for what a
# manager would hide.
set -euo pipefail

BUILD_DIR=${1:?usage: <test> <build dir>}
BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PROGRAM="$BUILD_DIR/app/korbello"
TITLE="Korbello V$(cat "$BUILD_DIR/version")"
# As xdotool's pattern: the version of a git build holds a "+"; on a
# machine with more than one card the title names the card in use.
MIXER_TITLE="^$(sed 's/[].[*+?^$()|{}\\]/\\&/g' <<<"$TITLE")( - .+)?\$"

WORK=$(mktemp -d)
trap 'stop_mixer; stop_window_manager; rm -rf "$WORK"' EXIT
cd "$WORK"

. "$ROOT/scripts/vcard-env.sh" "$BUILD_DIR"
export KORBELLO_VCARD_STATE="$WORK/vcard.state"
export KORBELLO_CTL=korbello
# A question box would wait for an answer that no one gives; the tests
# watch the log for "Error: " lines instead.
MIXER_PID=
MIXER_WINDOW=
WM_PID=

fail() {
  echo "FAIL: $*" >&2
  [ -f KorbelloDebug.txt ] && { echo "--- KorbelloDebug.txt" >&2; cat KorbelloDebug.txt >&2; }
  [ -s "$WORK/mixer.out" ] && { echo "--- the mixer's terminal output" >&2; cat "$WORK/mixer.out" >&2; }
  exit 1
}

card_set() { amixer -q -D korbello cset name="$1" "$2" >/dev/null; }
card_get() { amixer -D korbello cget name="$1" | sed -n 's/^  : values=//p'; }

with_window_manager() { [ "${KORBELLO_E2E_BARE:-0}" != 1 ]; }

# Starts openbox with its packaged configuration (not the developer's own)
# and waits until it manages the screen. A manager that could not open the
# display (seen while many servers start at once) is started again.
start_window_manager() {
  mkdir -p "$WORK/xdg"
  for _ in 1 2 3; do
    XDG_CONFIG_HOME="$WORK/xdg" openbox --sm-disable >"$WORK/openbox.out" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = ' && return 0
      kill -0 "$WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    stop_window_manager
    sleep 0.5
  done
  fail "openbox did not start: $(cat "$WORK/openbox.out")"
}

stop_window_manager() {
  [ -n "${WM_PID:-}" ] || return 0
  kill -TERM "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=
}

# start_mixer [--no-wait] [arguments]: starts the mixer and, unless told
# not to, waits until its main window is up (MIXER_WINDOW): mapped, and
# under the manager framed, in its first state and place.
start_mixer() {
  local wait=1
  [ "${1:-}" = --no-wait ] && { wait=0; shift; }
  "$PROGRAM" "$@" >"$WORK/mixer.out" 2>&1 &
  MIXER_PID=$!
  MIXER_WINDOW=
  [ $wait -eq 1 ] || return 0
  MIXER_WINDOW=$(find_window "$MIXER_TITLE") || fail "the mixer did not start: $(cat "$WORK/mixer.out")"
  wait_managed "$MIXER_WINDOW"
  wait_settled "$MIXER_WINDOW"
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
  forgive_leak_checker_crash
  MIXER_WINDOW=
}

# The leak checker of g++ 12's sanitizer runtime sometimes crashes in its own
# tracer at exit ("Tracer caught signal 11"): it misreads the dynamic TLS
# block glibc 2.36 keeps for a library loaded with dlopen (the card plugin,
# Qt's plugins). That crash says nothing about the program, so the run counts
# as a normal end; a leak that was found still fails the test.
forgive_leak_checker_crash() {
  [ "$MIXER_STATUS" -ne 0 ] || return 0
  grep -q 'LeakSanitizer has encountered a fatal error' "$WORK/mixer.out" 2>/dev/null || return 0
  grep -qE 'ERROR: (LeakSanitizer|AddressSanitizer|UndefinedBehaviorSanitizer)|runtime error:' "$WORK/mixer.out" && return 0
  echo "note: the leak checker crashed at the mixer's exit; its status $MIXER_STATUS is not the program's" >&2
  MIXER_STATUS=0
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

# ---------------------------------------------------------------- windows

# find_window <title regex>: the id of the program's window with that title,
# mapped or not, waiting up to 20 s for it to exist (each test has a display
# of its own).
find_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$MIXER_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# window_state <id>: Normal, Iconic or Withdrawn as the manager set it in
# WM_STATE; on a bare server, Normal while the window is mapped.
window_state() {
  if with_window_manager; then
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
  elif xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    echo Normal
  else
    echo Withdrawn
  fi
}

# client_geometry <id>: "x y width height" of the client area on the screen.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^  Width:/ {w = $NF} /^  Height:/ {h = $NF} END {print x, y, w, h}'
}

# frame_extents <id>: "left right top bottom" of the manager's frame.
frame_extents() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
  echo "${extents:-0 0 0 0}"
}

# frame_geometry <id>: "x y width height" of the frame, decorations included.
frame_geometry() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry "$1")
  read -r l r t b < <(frame_extents "$1")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# wait_managed <id>: waits up to 20 s until the window is mapped and, under
# the manager, framed (its state and frame extents set).
wait_managed() {
  local state
  for _ in $(seq 200); do
    state=$(window_state "$1")
    if ! with_window_manager; then
      [ "$state" = Normal ] && return 0
    elif [ -n "$state" ] && [ "$state" != Withdrawn ] && xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; then
      return 0
    fi
    sleep 0.1
  done
  fail "window $1 was never mapped and framed (state '${state:-}')"
}

# wait_settled <id>: waits up to 10 s until the window's state and frame have
# stayed the same for half a second.
wait_settled() {
  local last= now stable=0
  for _ in $(seq 100); do
    now="$(window_state "$1") $(frame_geometry "$1")"
    if [ "$now" = "$last" ]; then
      stable=$((stable + 1))
      [ $stable -ge 5 ] && return 0
    else
      stable=0
      last=$now
    fi
    sleep 0.1
  done
  fail "window $1 never settled (last '$now')"
}

# drag <from x> <from y> <to x> <to y>: a left-button drag, slow enough for
# the manager to follow.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
}

# move_frame_to <id> <x> <y>: moves the window as the user does, by its
# title bar, so that its frame's corner is at x, y (on a bare server, where
# nothing draws a title bar, the client moves there).
move_frame_to() {
  local x y w h l r t b
  read -r x y w h < <(frame_geometry "$1")
  if with_window_manager; then
    read -r l r t b < <(frame_extents "$1")
    drag $((x + w / 2)) $((y + t / 2)) $((x + w / 2 + $2 - x)) $((y + t / 2 + $3 - y))
  else
    xdotool windowmove "$1" "$2" "$3"
  fi
  wait_settled "$1"
}

# drag_corner <id> <dx> <dy>: drags the frame's lower-right corner by dx, dy.
drag_corner() {
  local x y w h
  read -r x y w h < <(frame_geometry "$1")
  drag $((x + w - 2)) $((y + h - 2)) $((x + w - 2 + $2)) $((y + h - 2 + $3))
  wait_settled "$1"
}

# work_area: "x y width height" of the screen's available area, as the
# manager gives it (_NET_WORKAREA); the whole screen without a manager.
work_area() {
  if with_window_manager; then
    xprop -root _NET_WORKAREA | sed -n 's/.* = //p' | tr -d ',' | cut -d' ' -f1-4
  else
    xwininfo -root | awk '/^  Width:/ {w = $NF} /^  Height:/ {h = $NF} END {print 0, 0, w, h}'
  fi
}

# ini_value <section> <key>: the value in Korbello.ini, empty when absent.
ini_value() {
  tr -d '\r' <Korbello.ini 2>/dev/null | awk -v section="[$1]" -v key="$2" '
    /^\[/ {inside = ($0 == section)} inside && index($0, key "=") == 1 {print substr($0, length(key) + 2); exit}'
}

# ini_settled <section> <key> <value>: true once Korbello.ini holds the value,
# waiting up to 2 s: a window's place and extent are written at most twice a
# second, half a second after the change at the latest.
ini_settled() {
  for _ in $(seq 20); do
    [ "$(ini_value "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# answer_question <y|n> [title]: waits up to 20 s for a question box of the
# mixer and answers it from the keyboard, as a user does.
answer_question() {
  local key=$1 title=${2:-Message} box
  box=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
    fail "no '$title' question appeared"
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers "$key"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title\$" | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "the '$title' question stayed open after '$key'"
}

# Question boxes of the mixer on the screen now.
open_questions() { xdotool search --onlyvisible --name '^(Message|Warning)$' 2>/dev/null | wc -l; }

# The processor time the mixer has used so far, in clock ticks.
mixer_ticks() { awk '{ print $14 + $15 }' "/proc/$MIXER_PID/stat"; }

# wait_idle [quiet tenths]: waits up to 10 s until the mixer has used no
# processor time for a while (by default 0.3 s): what it was given to do,
# a change on the card or a command, is done.
wait_idle() {
  local need=${1:-3} quiet=0 last now
  last=$(mixer_ticks)
  for _ in $(seq 100); do
    sleep 0.1
    now=$(mixer_ticks)
    if [ "$now" = "$last" ]; then
      quiet=$((quiet + 1))
      [ $quiet -ge "$need" ] && return 0
    else
      quiet=0
      last=$now
    fi
  done
  fail "the mixer never came to rest"
}

# The height of the mixer's window.
window_height() {
  local window
  window=$(xdotool search --onlyvisible --name "$MIXER_TITLE" | head -n 1)
  xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p'
}

# wait_for_height <-lt|-gt> <pixels> <what>: polls the window's height for up
# to 10 s.
wait_for_height() {
  for _ in $(seq 100); do
    [ "$(window_height)" "$1" "$2" ] && return 0
    sleep 0.1
  done
  fail "no $3: the window is $(window_height) high"
}

# wait_for_notice: the window shrinks to the notice within 10 s.
wait_for_notice() { wait_for_height -lt 150 notice; }

# wait_for_strips: the window grows from the notice to the strips of the
# virtual card's channels within 10 s (bench/card-gone.sh measures how soon).
wait_for_strips() { wait_for_height -gt 300 strips; }

if with_window_manager; then
  start_window_manager
fi
