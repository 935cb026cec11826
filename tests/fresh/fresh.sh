#!/usr/bin/env bash
# The README's commands on a fresh Debian 12: a minimal system made by
# debootstrap, a clone of the repository's last commit, then
#   - ./run --version as a user whom sudo refuses: the packages it needs and
#     su's command that installs them, nothing built;
#   - ./run --version as a sudo user whose sudo asks for the password, with
#     no terminal to ask on: told so, with the sudo command, nothing built;
#   - the Debian package from the source tarball, with nothing installed but
#     build-essential and the package's Build-Depends, built by a plain user
#     under umask 077, installed, started by another user, removed;
#   - ./run --version as a user with sudo, then as root: each prints the
#     version (the first one installs what building needs, through sudo);
#   - ./test as that user with sudo, then as root.
# It needs root (debootstrap, chroot, mounts) and the network. The base
# system is made once from the Debian mirror this machine's apt uses and
# kept in the cache directory; every run works on a copy of it.
#   tests/fresh/fresh.sh <source dir> <output dir> [build dir of this machine]
# Settings (environment):
#   KORBELLO_FRESH_CACHE   where the base is kept; /var/cache/korbello-fresh
#   KORBELLO_FRESH_MIRROR  the mirror, instead of the one apt uses
#   KORBELLO_FRESH_KEEP    1 keeps the run's copy of the system for a look
# The tests registered there are listed in <output dir>/tests-there.txt;
# with a build directory of this machine, a test registered here but not
# there fails the run.
set -euo pipefail
SOURCE=$(cd "${1:?usage: fresh.sh <source dir> <output dir> [build dir]}" && pwd)
OUT=${2:?usage: fresh.sh <source dir> <output dir> [build dir]}
HERE_BUILD=${3:-}
CACHE=${KORBELLO_FRESH_CACHE:-/var/cache/korbello-fresh}
SUITE=bookworm

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "this test makes a Debian system with debootstrap and chroot: run it as root"
for tool in debootstrap unshare chroot git; do
  command -v $tool >/dev/null || fail "$tool is missing: install the Debian package ${tool/unshare/util-linux}"
done
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

# The mounts live in a mount namespace of this script's own, so that none
# outlives it, however it ends.
if [ -z "${KORBELLO_FRESH_NAMESPACE:-}" ]; then
  KORBELLO_FRESH_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

# debian_mirror: the first URI that apt's sources give for the suite.
debian_mirror() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$file" ] || continue
    awk -v suite=$SUITE '$1 == "deb" { sub(/ *\[[^]]*\]/, ""); if ($3 == suite) { print $2; exit } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -r "$file" ] || continue
    # deb822 stanzas, separated by empty lines.
    awk -v suite=$SUITE 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = $i
          if ($i ~ /^URIs:/) uris = $i
          if ($i ~ /^Suites:/) suites = $i
        }
        if (types ~ /[ \t]deb([ \t]|$)/ && (suites " ") ~ ("[ \t]" suite "[ \t]")) {
          split(uris, u, /[ \t]+/); print u[2]; exit
        } }' "$file"
  done
}

# The base: debootstrap's minimal variant with git, ca-certificates and
# sudo, made once. A half-made base is never taken for one.
make_base() {
  local mirror=${KORBELLO_FRESH_MIRROR:-$(debian_mirror | head -n 1)}
  [ -n "$mirror" ] || fail "apt has no source for $SUITE; set KORBELLO_FRESH_MIRROR"
  echo "== making the base system from $mirror (kept in $BASE)"
  rm -rf --one-file-system "$BASE.partial"
  debootstrap --variant=minbase --include=git,ca-certificates,sudo $SUITE "$BASE.partial" "$mirror" \
    >"$OUT/debootstrap.log" 2>&1 || fail "debootstrap failed: $(tail -n 20 "$OUT/debootstrap.log")"
  chroot "$BASE.partial" apt-get clean
  mv "$BASE.partial" "$BASE"
}

# mounted_under <dir>: prints the mount points at or below it.
mounted_under() {
  awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { print $5 }' /proc/self/mountinfo
}

# A run's copy of the system is locked for as long as the run lives; one
# whose lock is free was left by a run that was killed, and goes.
sweep_old_runs() {
  local lock old
  for lock in "$CACHE"/run.*.lock; do
    [ -e "$lock" ] && flock -n "$lock" true || continue
    old=${lock%.lock}
    [ -z "$(mounted_under "$old")" ] || continue
    rm -rf --one-file-system "$old"
    rm -f "$lock"
  done
}

BASE=$CACHE/$SUITE-$(dpkg --print-architecture)
mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
flock 9
[ -d "$BASE" ] || make_base
sweep_old_runs
ROOT=$(mktemp -d "$CACHE/run.XXXXXX")
exec 8>"$ROOT.lock"
flock 8
flock -u 9
chmod 755 "$ROOT"
MOUNTS=()

cleanup() {
  local status=$? pid i mount
  # Every step is tried, whatever the one before it did.
  set +e
  # Whatever the tests left running in the system (a display server, a
  # mixer) ends with it.
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$ROOT" ] && kill -KILL "$pid" 2>/dev/null
  done
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
    umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}"
  done
  # Mounts made inside the system by what ran there, the deepest first.
  for mount in $(mounted_under "$ROOT" | sort -r); do umount -l "$mount"; done
  if [ -n "$(mounted_under "$ROOT")" ]; then
    echo "FAIL: still mounted, not removed: $ROOT ($(mounted_under "$ROOT" | tr '\n' ' '))" >&2
    status=1
  elif [ "${KORBELLO_FRESH_KEEP:-}" = 1 ]; then
    echo "the system of this run is kept in $ROOT"
  else
    # The lock goes with the copy; a copy that stays keeps it, and the next
    # run sweeps it.
    if rm -rf --one-file-system "$ROOT"; then
      rm -f "$ROOT.lock"
    else
      echo "FAIL: not all of $ROOT was removed" >&2
      status=1
    fi
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mount_in() {
  mkdir -p "$ROOT$2"
  mount "${@:3}" "$1" "$ROOT$2"
  MOUNTS+=("$ROOT$2")
}

echo "== copying the base system"
cp -a "$BASE/." "$ROOT/"
cp /etc/resolv.conf /etc/hosts "$ROOT/etc/"
# The system's root is a mount point of its own, as on a machine, so that
# the tests that make a private mount namespace find one.
mount --bind "$ROOT" "$ROOT"
MOUNTS+=("$ROOT")
mount_in proc /proc -t proc
mount_in /sys /sys --bind -o ro
mount_in /dev /dev --bind
mount_in /dev/pts /dev/pts --bind
mount_in tmpfs /dev/shm -t tmpfs -o mode=1777

# inside <user> <command>: runs the command in the system, in the user's
# clone of the repository, with a login's environment. It runs in the
# background, so that a signal to this script ends it at once.
inside() {
  local user=$1 home=/root
  [ "$user" = root ] || home=/home/$user
  chroot "$ROOT" env -i HOME=$home USER="$user" LOGNAME="$user" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb runuser -u "$user" -- bash -c "cd ~/korbello && $2" &
  wait $!
}

# clone_for <user>: the repository's last commit in the user's home.
clone_for() {
  local home=/root
  [ "$1" = root ] || home=/home/$1
  git clone -q --no-local "$SOURCE" "$ROOT$home/korbello"
  chroot "$ROOT" chown -R "$1:" "$home/korbello"
}

chroot "$ROOT" useradd -m -s /bin/bash sudoer
chroot "$ROOT" useradd -m -s /bin/bash refused
# In Debian's sudo group, with a password, as the first user of an
# installation is.
chroot "$ROOT" useradd -m -s /bin/bash -G sudo asker
echo 'asker:a password nobody types' | chroot "$ROOT" chpasswd
echo 'sudoer ALL=(ALL:ALL) NOPASSWD: ALL' >"$ROOT/etc/sudoers.d/sudoer"
chmod 440 "$ROOT/etc/sudoers.d/sudoer"
for user in root sudoer refused asker; do clone_for $user; done

# The version the build says: the release of debian/changelog, or, for a
# commit not tagged as that release, the commit's date and hash after it.
release=$(sed -n '1s/^korbello (\(.*\)-[^-]*).*/\1/p' "$SOURCE/debian/changelog")
[ -n "$release" ] || fail "no version in $SOURCE/debian/changelog"
version=$release
version_date=$(date -u +%F -d "$(sed -n 's/^ -- .*>  //p;T;q' "$SOURCE/debian/changelog")")
if ! git -C "$SOURCE" describe --tags --exact-match --match "v$release" HEAD >/dev/null 2>&1; then
  version=$release+git$(TZ=UTC git -C "$SOURCE" log -1 --format=%cd.%h --abbrev=7 --date=format-local:%Y%m%d)
  version_date=$(TZ=UTC git -C "$SOURCE" log -1 --format=%cd --date=format-local:%F)
fi

# run_stopped <user> <pattern>...: ./run --version names the packages it
# needs, tells the user what to do (each pattern is a line of it), and
# stops before building.
run_stopped() {
  local user=$1 log=$OUT/run-$1.log status=0 pattern
  shift
  inside "$user" './run --version' >"$log" 2>&1 </dev/null || status=$?
  [ $status -ne 0 ] || fail "./run as $user went on without its packages: $(cat "$log")"
  for pattern in 'Korbello needs these Debian packages, which are not installed: .*cmake' "$@"; do
    grep -q -- "$pattern" "$log" || fail "./run as $user did not say '$pattern': $(cat "$log")"
  done
  [ ! -e "$ROOT/home/$user/korbello/build" ] || fail "./run as $user built without its packages"
}
echo "== ./run --version as a user whom sudo refuses"
run_stopped refused "^  su -c 'apt-get update && apt-get install -y .*cmake"
echo "== ./run --version as a sudo user whose sudo asks for the password, without a terminal"
run_stopped asker 'sudo needs your password.*no terminal' '^  sudo apt-get update && sudo apt-get install -y .*cmake'

echo "== the Debian package, on a system with only its build dependencies"
tarball=$(bash "$ROOT/root/korbello/scripts/dist.sh" "$ROOT/root/korbello" "$ROOT/home/refused" "$version" "$version_date" | tail -n 1)
chroot "$ROOT" chown refused: "/home/refused/$(basename "$tarball")"
package_log=$OUT/package.log
{
  inside root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends build-essential" &&
    inside refused "cd && umask 077 && tar -xzf korbello-$version.tar.gz" &&
    inside root "cd /home/refused/korbello-$version && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./" &&
    inside refused "cd ../korbello-$version && umask 077 && dpkg-buildpackage -b -us -uc -j6" &&
    inside root "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /home/refused/korbello_$version-1_*.deb" &&
    inside sudoer "cd && korbello --version"
} >"$package_log" 2>&1 </dev/null || fail "the package: $(tail -n 40 "$package_log")"
grep -qx "korbello $version" "$package_log" || fail "the installed program did not say $version: $(tail -n 20 "$package_log")"
inside root "DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq korbello" >>"$package_log" 2>&1 </dev/null ||
  fail "the package could not be removed: $(tail -n 20 "$package_log")"

# run_version <user>: ./run --version prints the version.
run_version() {
  echo "== ./run --version as $1"
  inside "$1" './run --version' >"$OUT/run-$1.log" 2>&1 </dev/null ||
    fail "./run --version as $1 failed: $(tail -n 30 "$OUT/run-$1.log")"
  grep -qx "korbello $version" "$OUT/run-$1.log" || fail "./run --version as $1 did not print the version: $(tail -n 30 "$OUT/run-$1.log")"
  ! grep -q 'debconf: unable to initialize frontend' "$OUT/run-$1.log" || fail "apt-get as $1 ran without DEBIAN_FRONTEND"
}
run_version sudoer
run_version root

# run_test <user>: ./test passes.
run_test() {
  echo "== ./test as $1"
  local start=$SECONDS
  inside "$1" './test' >"$OUT/test-$1.log" 2>&1 </dev/null || fail "./test as $1 failed: $(tail -n 60 "$OUT/test-$1.log")"
  echo "./test as $1 took $((SECONDS - start)) s"
}
run_test sudoer
run_test root

# Every test registered here is registered there too.
# Test names without the bytes of their parameters, which differ from build
# to build.
only_names() {
  sed -n 's/^ *Test *#[0-9]*: //p' | sed 's/ *# GetParam() = .*//; s|/[0-9]*-byte object <[^>]*>|/(object)|' | sort
}
inside root "ctest --test-dir build -N -LE 'package|fresh'" | only_names >"$OUT/tests-there.txt"
echo "$(wc -l <"$OUT/tests-there.txt") tests registered there ($OUT/tests-there.txt)"
if [ -n "$HERE_BUILD" ]; then
  ctest --test-dir "$HERE_BUILD" -N -LE 'package|fresh' | only_names >"$OUT/tests-here.txt"
  missing=$(comm -23 "$OUT/tests-here.txt" "$OUT/tests-there.txt")
  [ -z "$missing" ] || fail "registered here, not there: $missing"
  echo "registered there, not here: $(comm -13 "$OUT/tests-here.txt" "$OUT/tests-there.txt" | tr '\n' ' ')"
fi
echo "./run and ./test work on a fresh Debian $SUITE"
