# Sourced by the install tests:
#   . layout.sh <build dir> <prefix> <private dir> <bin dir> <data dir> <man dir> <app id> <version>
# The directories are those of GNUInstallDirs, relative to the prefix.
[ $# -eq 8 ] || { echo "usage: <test> <build dir> <prefix> <private dir> <bin dir> <data dir> <man dir> <app id> <version>" >&2; exit 2; }
BUILD_DIR=$(cd "$1" && pwd)
PREFIX=$2 PRIVATE_DIR=$3 BIN_DIR=$4 DATA_DIR=$5 MAN_DIR=$6 APP_ID=$7 VERSION=$8
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# install_into_stage: installs as a packager does, into $WORK/stage (DESTDIR);
# TREE is then the installed prefix seen through it.
install_into_stage() {
  STAGE=$WORK/stage
  TREE=$STAGE$PREFIX
  DESTDIR=$STAGE cmake --install "$BUILD_DIR" >"$WORK/install.log" 2>&1 ||
    fail "the install failed: $(cat "$WORK/install.log")"
}

# The command of the menu entry, without the desktop entry's field codes.
desktop_exec() {
  sed -n 's/^Exec=//p' "$TREE/$DATA_DIR/applications/korbello.desktop" | sed 's/ %[a-zA-Z]//g'
}
