# Shared by ./run and ./test: Debian packages and the build.

# What building and running the mixer needs.
KORBELLO_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libasound2-dev alsa-utils fonts-dejavu-core
  libxcb1-dev
)
# What the tests and benchmarks need on top: the test frameworks, a headless
# display and the tools that drive and photograph it, the X headers of
# bench/firstpaint, the sanitizer and fuzzing compiler, the validators of
# the desktop files and the manual page, the Debian package tools, and the
# interpreters of the benchmark scripts. tests/support/needs.sh names the
# package of each tool a test runs.
KORBELLO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox imagemagick
  libx11-dev libxdamage-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream man-db dpkg-dev lintian
  python3 bc git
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
      echo "Without root or sudo they cannot be installed from here. Install them as root, then start this again:" >&2
      echo "  su -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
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
