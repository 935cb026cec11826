# What the benchmark scripts that run the real program share. Source it
# once BUILD_DIR, ROOT and PROGRAM are set:
#   bench_under_xvfb "$0" "$BUILD_DIR"   without a display, the script again under Xvfb
#   bench_scratch                        a directory and a virtual card of the run's own
#   bench_mode <script name> <mode>      Korbello.ini set to normal or master mode
#   bench_start_mixer <script name>      the mixer started, its window up

bench_under_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  for _ in 1 2 3; do
    # Other users of the machine start servers too; a clash is retried.
    BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$@" && exit 0
    status=$?
    [ $status -ne 1 ] && exit $status
  done
  exit 1
}

bench_cleanup() {
  [ -n "$MIXER_PID" ] && kill -TERM "$MIXER_PID" 2>/dev/null && wait "$MIXER_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  rm -rf "$WORK"
}

# The current directory becomes a scratch one, removed at the end, with the
# virtual card's state in it; on our own Xvfb, openbox manages the windows
# (a user's display has its window manager already).
bench_scratch() {
  WORK=$(mktemp -d)
  MIXER_PID=
  WM_PID=
  trap bench_cleanup EXIT
  cd "$WORK"
  . "$ROOT/scripts/vcard-env.sh" "$BUILD_DIR"
  export KORBELLO_VCARD_STATE="$WORK/vcard.state"
  export KORBELLO_CTL=korbello
  if command -v openbox >/dev/null && [ -n "${BENCH_UNDER_XVFB:-}" ]; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    # A window mapped before the manager runs may never be shown by it.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
}

bench_mode() {
  local mastermode
  case "$2" in
    normal) mastermode=False ;;
    master) mastermode=True ;;
    *) echo "$1: the mode must be normal or master, not '$2'" >&2; exit 2 ;;
  esac
  printf '[OPTIONS]\nMASTERMODE=%s\n\n' "$mastermode" >Korbello.ini
}

bench_start_mixer() {
  "$PROGRAM" >"$WORK/mixer.out" 2>&1 &
  MIXER_PID=$!
  timeout 20 xdotool search --sync --onlyvisible --name "^Korbello V$(sed 's/[.+]/\\&/g' "$BUILD_DIR/version")\$" >/dev/null ||
    { echo "$1: the mixer did not start: $(cat "$WORK/mixer.out")" >&2; exit 1; }
}
