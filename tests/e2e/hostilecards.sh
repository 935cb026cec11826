#!/usr/bin/env bash
# Hostile card files through the whole program: whatever the file, the
# mixer starts, says in its log which file is refused and why, asks what
# it asks of any card that does not open, and ends on SIGTERM.
. "$(dirname "$0")/lib.sh"

mkfifo "$WORK/fifo.state"
{ printf 'state.X { x '; for _ in $(seq 100000); do printf '{ a '; done; for _ in $(seq 100000); do printf '} '; done; printf '}\n'; } >"$WORK/deep.state"
printf 'state.T { control 5 }\n' >"$WORK/plain.state"

check_refused() {
  local file=$1 message=$2  # what follows the file's name
  rm -f KorbelloDebug.txt
  export KORBELLO_VCARD_CARD=$file
  start_mixer --no-wait
  answer_question n
  answer_question n
  timeout 20 xdotool search --sync --onlyvisible --name "$MIXER_TITLE" >/dev/null || fail "no window for $file"
  wait_for_log "korbello: card file $file$message"
  stop_mixer
  [ "$MIXER_STATUS" -eq 0 ] || fail "exit status $MIXER_STATUS for $file"
}

check_refused "$WORK/fifo.state" ': is not a regular file'
check_refused /dev/zero ': is not a regular file'
check_refused "$WORK/deep.state" ': line 1: nested deeper than 16 levels'
check_refused "$WORK/plain.state" ', state\.T, control: not a block of controls'
echo "a FIFO, an endless device, deep nesting and a plain value for the controls are refused in the log"
