#!/usr/bin/env bash
# Copies that killed runs left beside the files are removed at the next
# start; a copy whose writer still runs stays.
. "$(dirname "$0")/lib.sh"

bash -c 'exit 0' &
dead=$!
wait "$dead"
live=$$
printf '[FORM1]\nPOSX=1\n\n' >".Korbello.ini.$dead.0.tmp"
printf 'log\r\n' >".KorbelloDebug.txt.$dead.3.tmp"
printf '[FORM1]\nPOSX=2\n\n' >".Korbello.ini.$live.0.tmp"
printf 'mine\n' >".Korbello.ini.$dead.0.tmp.keep"

start_mixer
stop_mixer
[ ! -e ".Korbello.ini.$dead.0.tmp" ] || fail "the settings copy of a dead run is still there"
[ ! -e ".KorbelloDebug.txt.$dead.3.tmp" ] || fail "the log copy of a dead run is still there"
[ -e ".Korbello.ini.$live.0.tmp" ] || fail "the copy of a running writer was removed"
[ -e ".Korbello.ini.$dead.0.tmp.keep" ] || fail "a file of another name was removed"
echo "leftovers of killed runs are removed at start, nothing else"
