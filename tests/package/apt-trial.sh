#!/usr/bin/env bash
# Installs the package for real with apt, starts the installed mixer through
# its menu entry's command under Xvfb on the installed virtual card, then
# removes the package and checks that none of its files is left.
# Changes the machine, so it is not a ctest test; run it as root:
#   tests/package/apt-trial.sh build/tests/package/work/korbello_<version>_<arch>.deb
set -euo pipefail
DEB=$(readlink -f "${1:?usage: apt-trial.sh <package file>}")
HERE=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "apt-trial.sh: run it as root" >&2; exit 2; }
! dpkg-query -W korbello >/dev/null 2>&1 || [ "$(dpkg-query -W -f='${Status}' korbello)" = "unknown ok not-installed" ] ||
  { echo "apt-trial.sh: korbello is installed already; remove it first" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "== apt install $DEB"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$DEB"
dpkg-query -L korbello | sort >"$WORK/files"
[ "$(readlink -f /usr/bin/korbello)" = "$(dpkg-query -L korbello | grep '/korbello/korbello$')" ] ||
  fail "/usr/bin/korbello does not lead to the installed program"
korbello --version
env -u DISPLAY korbello --help >/dev/null || fail "korbello --help failed without a display"

echo "== the menu entry's command, under Xvfb"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/korbello.desktop)
conf=$(dpkg-query -L korbello | grep '/vcard.conf$')
cat >"$WORK/start.sh" <<SCRIPT
set -euo pipefail
export HOME=$WORK/home ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$conf KORBELLO_CTL=korbello
export KORBELLO_VCARD_STATE=$WORK/vcard.state
unset XDG_CONFIG_HOME
mkdir -p "\$HOME" && cd "\$HOME"
$exec_line & pid=\$!
timeout 20 xdotool search --sync --onlyvisible --name '^Korbello V' >/dev/null
xdotool search --onlyvisible --name '^Korbello V' getwindowname
kill -TERM \$pid
wait \$pid
SCRIPT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$WORK/start.sh" || fail "the installed mixer did not start and end"
ls -l "$WORK/home/.config/korbello"
grep -q '^Normal program end: ' "$WORK/home/.config/korbello/KorbelloDebug.txt" || fail "no debug log in ~/.config/korbello"

echo "== apt remove korbello"
DEBIAN_FRONTEND=noninteractive apt-get remove -y korbello
status=$(dpkg-query -W -f='${Status}' korbello 2>/dev/null || echo "not known")
case $status in "unknown ok not-installed" | "not known" | "deinstall ok not-installed") ;;
  *) fail "after the removal dpkg says: $status" ;; esac
left=
while read -r path; do
  # Directories shared with other packages stay; everything of ours goes.
  [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
  [ -e "$path" ] || [ -L "$path" ] && left+="$path"$'\n'
done <"$WORK/files"
[ -z "$left" ] || fail "left behind: $left"
echo "installed, started from its menu entry, removed without a trace ($(wc -l <"$WORK/files") paths)"
