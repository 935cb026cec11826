#!/usr/bin/env bash
# "-hide" or "/hide" as the first argument, in any letter case, starts the
# main window minimised: the manager holds it iconic. Other first arguments,
# and none, start it normal.
. "$(dirname "$0")/lib.sh"

check_state() {
  local expected=$1
  shift
  start_mixer "$@"
  local state
  state=$(window_state "$MIXER_WINDOW")
  [ "$state" = "$expected" ] || fail "arguments '$*': the window is $state, expected $expected"
  stop_mixer
  rm -f Korbello.ini KorbelloDebug.txt
}

check_state Iconic -hide
check_state Iconic /HIDE
check_state Iconic -Hide x
check_state Normal
check_state Normal hide
check_state Normal --hide
check_state Normal x -hide
echo "-hide and /hide start minimised, other arguments normal"
