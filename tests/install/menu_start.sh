#!/usr/bin/env bash
# The installed program, started as the menu entry starts it, from a fresh
# home directory: it runs in ${XDG_CONFIG_HOME:-~/.config}/korbello (created
# when missing), keeps its files there, and its about dialog shows the
# history read beside the real program. Started from a terminal through
# bin/korbello it keeps the current directory. Runs inside xvfb-run.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/layout.sh" "$@"
. "$here/../e2e/lib.sh" "$BUILD_DIR"

install_into_stage
# The staged virtual card: its configuration names the plugin by its
# installed path, which lies inside the staging directory here.
sed "s|lib \"$PREFIX/|lib \"$TREE/|" "$TREE/$PRIVATE_DIR/vcard.conf" >"$WORK/vcard.conf"
export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$WORK/vcard.conf
export HOME=$WORK/home
mkdir "$HOME"
unset XDG_CONFIG_HOME QT_QPA_PLATFORM
MENU_COMMAND=$STAGE$(desktop_exec)

# dark_share <window>: the share of dark (text) pixels in the middle of the
# window's picture, where the about dialog's text pages show their memo.
dark_share() {
  import -window "$1" "$WORK/window.png"
  convert "$WORK/window.png" -gravity center -crop 80%x60%+0+0 -colorspace gray -threshold 50% -negate \
    -format '%[fx:mean]' info:
}

# history_share: opens the about dialog from the pop-up menu (its first
# item), turns to the History page and measures its text.
history_share() {
  local main dialog
  main=$(xdotool search --onlyvisible --name "$MIXER_TITLE" | head -n 1)
  xdotool mousemove --window "$main" 20 20 click 3
  sleep 0.5
  xdotool key Down Return
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Korbello$' | head -n 1) ||
    fail "the about dialog did not open"
  xdotool key ctrl+Tab
  # The dialog widens for its text pages.
  for _ in $(seq 50); do
    [ "$(xdotool getwindowgeometry "$dialog" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -gt 600 ] && break
    sleep 0.1
  done
  dark_share "$dialog"
}

# From the menu, XDG_CONFIG_HOME unset, in a Wayland session with XWayland:
# the program still comes up on the X server.
cd "$HOME"
PROGRAM=$MENU_COMMAND
WAYLAND_DISPLAY=wayland-korbello-test XDG_SESSION_TYPE=wayland start_mixer
share=$(history_share); echo "dark share: $share"
awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "the History page is empty (dark share $share)"
stop_mixer
[ "$MIXER_STATUS" -eq 0 ] || fail "the mixer ended with status $MIXER_STATUS"
config=$HOME/.config/korbello
[ -f "$config/Korbello.ini" ] || fail "no Korbello.ini in $config: $(find "$HOME")"
grep -q '^Normal program end: ' "$config/KorbelloDebug.txt" || fail "no complete debug log in $config"
grep -q '^VolName=Master Playback Volume$' "$config/Korbello.ini" || fail "no mixer snapshot in $config/Korbello.ini"
[ "$(find "$HOME" -maxdepth 1 -type f)" = "" ] || fail "files in the home directory: $(find "$HOME" -maxdepth 1 -type f)"

# XDG_CONFIG_HOME names a directory that does not exist yet.
export XDG_CONFIG_HOME=$WORK/xdg
start_mixer
stop_mixer
[ -f "$XDG_CONFIG_HOME/korbello/Korbello.ini" ] || fail "no Korbello.ini in $XDG_CONFIG_HOME/korbello"

# From a terminal: the current directory, whatever XDG_CONFIG_HOME says.
# Through the link bin/korbello the program still finds its text beside
# the real executable.
mkdir "$WORK/terminal"
cd "$WORK/terminal"
PROGRAM=$TREE/$BIN_DIR/korbello
start_mixer
share=$(history_share); echo "dark share: $share"
awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "started through bin/korbello, the History page is empty"
stop_mixer
[ -f "$WORK/terminal/Korbello.ini" ] && [ -f "$WORK/terminal/KorbelloDebug.txt" ] ||
  fail "no files in the directory the program was started from"

# The control: the program copied alone, without its text, shows an empty
# History page, so the measure above does see the text.
mkdir "$WORK/alone"
cp "$TREE/$PRIVATE_DIR/korbello" "$WORK/alone/"
PROGRAM=$WORK/alone/korbello
start_mixer
share=$(history_share); echo "dark share: $share"
awk -v s="$share" 'BEGIN { exit !(s < 0.001) }' || fail "a History page without its text is not empty (dark share $share)"
stop_mixer
echo "the menu entry's command starts the installed program in its configuration directory, with its history"
