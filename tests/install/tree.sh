#!/usr/bin/env bash
# An install into a staging directory holds exactly the files a desktop
# needs, each of the right kind; the desktop files pass their validators;
# the installed program answers --help and
# --version without a display.
set -euo pipefail
. "$(dirname "$0")/layout.sh" "$@"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

install_into_stage
cd "$TREE"

icon_sizes="16 22 24 32 48 64 128 256"
expected=$(
  {
    echo "$BIN_DIR/korbello"
    for f in korbello korbello-launcher Unit1.cpp libasound_module_ctl_korbello.so vcard.conf; do
      echo "$PRIVATE_DIR/$f"
    done
    echo "$DATA_DIR/applications/korbello.desktop"
    echo "$DATA_DIR/metainfo/$APP_ID.metainfo.xml"
    for size in $icon_sizes; do echo "$DATA_DIR/icons/hicolor/${size}x$size/apps/korbello.png"; done
    echo "$MAN_DIR/man1/korbello.1.gz"
    # The real cards' files, for the virtual card.
    echo "$DATA_DIR/doc/korbello/README.cards.md"
    for card in "$ROOT"/vcard/cards/*.state; do echo "$DATA_DIR/korbello/cards/$(basename "$card")"; done
    # The window's translations.
    for language in de fr; do echo "$DATA_DIR/korbello/translations/korbello_$language.qm"; done
  } | sort
)
actual=$(find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "the installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual"))"

# bin/korbello is a relative link to the real program, which finds the
# about dialog's text beside itself.
link=$(readlink "$BIN_DIR/korbello")
case "$link" in /*) fail "bin/korbello links to an absolute path: $link" ;; esac
[ "$(readlink -f "$BIN_DIR/korbello")" = "$(readlink -f "$PRIVATE_DIR/korbello")" ] ||
  fail "bin/korbello links to $link, not to the program"
for f in korbello korbello-launcher; do
  [ -x "$PRIVATE_DIR/$f" ] || fail "$PRIVATE_DIR/$f is not executable"
done
head -c 4 "$PRIVATE_DIR/korbello" | grep -q ELF || fail "the program is not an ELF executable"
head -c 4 "$PRIVATE_DIR/libasound_module_ctl_korbello.so" | grep -q ELF || fail "the virtual card is not an ELF object"
cmp -s "$PRIVATE_DIR/Unit1.cpp" "$ROOT/ui/Unit1.cpp" || fail "Unit1.cpp is not the main window's source text"
grep -q '^(\*$' "$PRIVATE_DIR/Unit1.cpp" || fail "Unit1.cpp has no comment block for the about dialog"

# The virtual card's configuration names the plugin where it is installed.
grep -qF "lib \"$PREFIX/$PRIVATE_DIR/libasound_module_ctl_korbello.so\"" "$PRIVATE_DIR/vcard.conf" ||
  fail "vcard.conf does not name the installed plugin: $(grep lib "$PRIVATE_DIR/vcard.conf")"
! grep -q "$BUILD_DIR" "$PRIVATE_DIR/vcard.conf" || fail "vcard.conf names the build directory"

# The menu entry starts the installed launcher, which starts the program.
entry=$DATA_DIR/applications/korbello.desktop
[ "$(desktop_exec)" = "$PREFIX/$PRIVATE_DIR/korbello-launcher" ] || fail "the menu entry starts '$(desktop_exec)'"
grep -qx 'Categories=AudioVideo;Audio;Mixer;' "$entry" || fail "the menu entry's categories: $(grep Categories "$entry")"
grep -qx 'Icon=korbello' "$entry" || fail "the menu entry names no icon korbello"

# Each icon is a PNG of its size (width and height from the IHDR chunk).
for size in $icon_sizes; do
  icon=$DATA_DIR/icons/hicolor/${size}x$size/apps/korbello.png
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
    fail "$icon is $((16#${header:32:8})) x $((16#${header:40:8})), not $size x $size"
done
# The largest icon is the picture, not an empty square: most of it is opaque.
opaque=$(convert "$DATA_DIR/icons/hicolor/256x256/apps/korbello.png" -alpha extract -format '%[fx:mean]' info:)
awk -v a="$opaque" 'BEGIN { exit !(a > 0.8) }' || fail "the 256 pixel icon is mostly transparent ($opaque)"

# The manual page is compressed, reproducibly (no name, no time stamp), and
# documents every option and variable of the program.
gzip -t "$MAN_DIR/man1/korbello.1.gz" || fail "the manual page is not a valid gzip file"
[ "$(od -An -tx1 -j4 -N4 "$MAN_DIR/man1/korbello.1.gz" | tr -d ' ')" = 00000000 ] ||
  fail "the manual page's gzip header has a time stamp"
page=$(zcat "$MAN_DIR/man1/korbello.1.gz")
for word in '\-hide' '\-\-help' '\-\-version' KORBELLO_CTL KORBELLO_VCARD_STATE KORBELLO_VCARD_CARD KORBELLO_VCARD_CARD_ID QT_QPA_PLATFORM \
  XDG_CONFIG_HOME Korbello.ini KorbelloDebug.txt SIGTERM 'Sound card' "$PREFIX/$PRIVATE_DIR/vcard.conf" "$PREFIX/$DATA_DIR/korbello/cards"; do
  grep -qF -- "$word" <<<"$page" || fail "the manual page does not mention $word"
done
warnings=$(MANWIDTH=80 man --warnings -l "$MAN_DIR/man1/korbello.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"

desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --pedantic --no-net "$DATA_DIR/metainfo/$APP_ID.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
# A German or French desktop lists the mixer in its own words.
for language in de fr; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=." "$entry" || fail "the menu entry has no $key[$language]"
  done
  for element in name summary; do
    grep -q "<$element xml:lang=\"$language\">.*</$element>" "$DATA_DIR/metainfo/$APP_ID.metainfo.xml" ||
      fail "the metainfo has no $element in $language"
  done
done
# The newest release it names is this build's version, as --version says.
first_release=$(grep -o -m 1 '<release version="[^"]*"' "$DATA_DIR/metainfo/$APP_ID.metainfo.xml" | cut -d '"' -f 2)
[ "$first_release" = "$VERSION" ] || fail "the metainfo's newest release is $first_release, not $VERSION"

# --help and --version print on standard output and exit 0 on a text
# console; a display would be opened only after them.
for option in --help --version; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$BIN_DIR/korbello" $option 2>"$WORK/err") ||
    fail "korbello $option exited with $? ($(cat "$WORK/err"))"
  [ ! -s "$WORK/err" ] || fail "korbello $option wrote to standard error: $(cat "$WORK/err")"
  case $option in
    --help) grep -q '^Usage: korbello \[-hide\]' <<<"$out" || fail "korbello --help printed: $out" ;;
    --version) [ "$out" = "korbello $VERSION" ] ||
      fail "korbello --version printed: $out" ;;
  esac
done
echo "the staged install holds the program, its text, the virtual card and the desktop files"
