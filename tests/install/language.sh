#!/usr/bin/env bash
# The window speaks the user's language, with the catalogues found from the
# installed program and from the build tree's: its about dialog, opened from
# the pop-up menu, bears the title of the locale's language, and the English
# one under C, English or a language without a catalogue. Runs inside
# xvfb-run.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/layout.sh" "$@"
. "$here/../e2e/lib.sh" "$BUILD_DIR"

install_into_stage
sed "s|lib \"$PREFIX/|lib \"$TREE/|" "$TREE/$PRIVATE_DIR/vcard.conf" >"$WORK/vcard.conf"
start_window_manager

# about_title <program> <LANG> [LANGUAGE]: the about dialog's title.
about_title() {
  local main dialog
  PROGRAM=$1 LANG=$2 LANGUAGE=${3:-} LC_ALL= LC_MESSAGES= start_mixer
  main=$(xdotool search --onlyvisible --name "$MIXER_TITLE" | head -n 1)
  xdotool mousemove --window "$main" 20 20 click 3
  sleep 0.5
  xdotool key Down Return
  for _ in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --pid "$MIXER_PID" --name . 2>/dev/null | grep -vx "$main" | head -n 1) || true
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the about dialog did not open under LANG=$2"
  xdotool getwindowname "$dialog"
  stop_mixer
}

# expect_title <program> <LANG> <LANGUAGE> <title>
expect_title() {
  local title
  title=$(about_title "$1" "$2" "$3")
  [ "$title" = "$4" ] || fail "under LANG=$2 LANGUAGE=$3 the about dialog is '$title', not '$4'"
}

installed=$TREE/$BIN_DIR/korbello
ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$WORK/vcard.conf
expect_title "$installed" de_DE.UTF-8 "" "Über Korbello"
expect_title "$installed" fr_CA.UTF-8 "" "À propos de Korbello"
expect_title "$installed" C "" "About Korbello"
# The user's list of languages, first choice first; under C, as for
# gettext, the list does not count.
expect_title "$installed" de_DE.UTF-8 en:de "About Korbello"
expect_title "$installed" C de "About Korbello"
expect_title "$installed" en_GB.UTF-8 fr:de "À propos de Korbello"
expect_title "$installed" es_ES.UTF-8 "" "About Korbello"

. "$ROOT/scripts/vcard-env.sh" "$BUILD_DIR"
expect_title "$BUILD_DIR/app/korbello" de_AT.UTF-8 "" "Über Korbello"
echo "the about dialog speaks German, French and English"
