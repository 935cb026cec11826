#!/usr/bin/env bash
# The tools a test runs, and the Debian package of each: a test whose tool is
# missing fails and says what to install, it is never left out.
#   needs.sh <tool>... [-- <command>...]   checks the tools, then runs the command
#   needs.sh --packages                    prints every package named here
set -euo pipefail

package_of() {
  case $1 in
    xvfb-run | Xvfb) echo xvfb ;;
    xauth) echo xauth ;;
    xdotool) echo xdotool ;;
    xprop | xwininfo) echo x11-utils ;;
    openbox) echo openbox ;;
    amixer) echo alsa-utils ;;
    import | convert) echo imagemagick ;;
    man) echo man-db ;;
    desktop-file-validate) echo desktop-file-utils ;;
    appstreamcli) echo appstream ;;
    dpkg-shlibdeps | dpkg-buildflags | dpkg-architecture | dpkg-buildpackage | dpkg-parsechangelog) echo dpkg-dev ;;
    lintian) echo lintian ;;
    git) echo git ;;
    trayer) echo trayer ;;
    tint2) echo tint2 ;;
    dbus-run-session) echo dbus-daemon ;;
    dbus-send | dbus-monitor) echo dbus-bin ;;
    status-notifier-watcher) echo haskell-status-notifier-item-utils ;;
    gtk-sni-tray-standalone) echo haskell-gtk-sni-tray-utils ;;
    *) return 1 ;;
  esac
}
TOOLS="xvfb-run Xvfb xauth xdotool xprop xwininfo openbox amixer import convert man desktop-file-validate
  appstreamcli dpkg-shlibdeps dpkg-buildflags dpkg-architecture dpkg-buildpackage dpkg-parsechangelog lintian git trayer tint2
  dbus-run-session dbus-send dbus-monitor status-notifier-watcher gtk-sni-tray-standalone"

if [ "${1:-}" = --packages ]; then
  for tool in $TOOLS; do package_of "$tool"; done | sort -u
  exit 0
fi

missing=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  tool=$1
  shift
  package=$(package_of "$tool") || { echo "needs.sh: no package known for $tool" >&2; exit 2; }
  if ! command -v "$tool" >/dev/null; then
    missing+=("$tool (Debian package $package)")
  elif [ "$package" = imagemagick ] && ! "$tool" -version 2>/dev/null | grep -q ImageMagick; then
    # GraphicsMagick's compatibility commands take the same names.
    missing+=("ImageMagick's $tool, not $(command -v "$tool") (Debian package imagemagick)")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "FAIL: this test needs what is not installed here:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  echo "./test installs all of it." >&2
  exit 1
fi
[ "${1:-}" = -- ] || exit 0
shift
exec "$@"
