# Shared by ./run and ./test: Debian packages and the build.

KORBELLO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libasound2-dev alsa-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool fonts-dejavu-core
  clang libclang-rt-14-dev
)

# Installs the packages that are missing, through sudo when not root.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${KORBELLO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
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
