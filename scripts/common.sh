# Shared by ./run and ./test: Debian packages and the build.

# What building and running the mixer needs; Qt's translation tools build
# the window's catalogues, and Qt's own catalogues translate its buttons.
KORBELLO_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libasound2-dev alsa-utils fonts-dejavu-core
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libxcb1-dev
)
# What the tests and benchmarks need on top: the test frameworks, a headless
# display and the tools that drive and photograph it, the X headers of
# bench/firstpaint, the sanitizer and fuzzing compiler, the validators of
# the desktop files and the manual page, the Debian package tools and what
# debian/control builds the package with, the interpreters of the benchmark
# scripts, and debootstrap for the fresh system. tests/support/needs.sh
# names the package of each tool a test runs.
KORBELLO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox imagemagick
  libx11-dev libxdamage-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream man-db dpkg-dev lintian build-essential debhelper pkgconf
  python3 bc git debootstrap
  trayer tint2 dbus-daemon dbus-bin haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils
)

# missing_packages <package>...: prints those that are not installed.
missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}

# ensure_packages <package>...: installs those that are missing, through sudo
# when not root. Without root, or when sudo does not let us in, it says what
# to install and fails.
ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  # sudo's env_reset drops variables set before it; env sets them after it.
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    if ! sudo_lets_us_in; then
      echo "Korbello needs these Debian packages, which are not installed: ${missing[*]}" >&2
      if sudo_wants_a_password; then
        echo "sudo needs your password to install them, and there is no terminal here to ask for it." \
          "Run this in a terminal, then start this again:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      else
        echo "Without root or sudo they cannot be installed from here. Install them as root, then start this again:" >&2
        echo "  su -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
      fi
      return 1
    fi
    as_root=(sudo "${as_root[@]}")
  fi
  echo "Installing missing packages: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq || return 1
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
}

# sudo_lets_us_in: whether sudo runs commands for us, asking for the password
# on a terminal; its own refusal is not repeated.
sudo_lets_us_in() {
  command -v sudo >/dev/null 2>&1 || return 1
  sudo -n true 2>/dev/null && return 0
  [ -t 0 ] && sudo -v
}

# sudo_wants_a_password: whether we are a sudo user whom sudo would let in
# with the password, had it a terminal to ask on. sudo says "a password is
# required" to every user before it looks them up, so the groups that
# Debian's sudoers lets in tell them apart.
sudo_wants_a_password() {
  command -v sudo >/dev/null 2>&1 && [ ! -t 0 ] || return 1
  id -Gn | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'
}

# configure_and_build <build dir> [cmake options...]: quiet unless the
# configure fails.
configure_and_build() {
  local dir=$1 log
  shift
  if ! log=$(cmake -S "$KORBELLO_ROOT" -B "$dir" -G Ninja "$@" 2>&1); then
    echo "$log" >&2
    echo "Configuring $dir failed." >&2
    return 1
  fi
  cmake --build "$dir"
}
