# Shared by ./run and ./test: Debian packages and the build.

# What building and running the mixer needs.
KORBELLO_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libasound2-dev alsa-utils fonts-dejavu-core
)
# What the tests need on top: the test frameworks, a headless display, the
# sanitizer and fuzzing compiler, the validators of the desktop files and
# the Debian package tools.
KORBELLO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev lintian
)

# missing_packages <package>...: prints those that are not installed.
missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}

# ensure_packages <package>...: installs those that are missing, through sudo
# when not root. Without root or sudo it says what to install and fails.
ensure_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Korbello needs these Debian packages, which are not installed: ${missing[*]}" >&2
      echo "There is no sudo here. Install them as root, then start this again:" >&2
      echo "  su -c 'apt-get update && apt-get install -y ${missing[*]}'" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing missing packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# configure_and_build <build dir> [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$KORBELLO_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}
