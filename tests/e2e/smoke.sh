#!/usr/bin/env bash
# Starts the game from a fresh copy of its program folder on a virtual display, sees the
# splash with the product name, then the stage with the main menu; saves screenshots.
# Fails on a crash, a blank window or a hang.
set -uo pipefail
program_dir=$1
shots=${2:-/tmp/quorbel-e2e}
size=${SMOKE_SCREEN:-1024x768x24}
mkdir -p "$shots"

inner() {
  set -uo pipefail
  local log=$work/run.log
  QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb "$work/program/quorbel" >"$log" 2>&1 &
  local pid=$!
  fail() { echo "SMOKE FAIL: $*"; echo "--- program output"; cat "$log"; kill -9 $pid 2>/dev/null; exit 1; }
  alive() { kill -0 $pid 2>/dev/null; }

  # The splash: its first paint is traced.
  for _ in $(seq 1 100); do
    grep -q 'splash-drawn' "$log" && break
    alive || fail "the program ended before the splash was drawn"
    sleep 0.1
  done
  grep -q 'splash-drawn' "$log" || fail "no splash within 10 s"
  sleep 0.3
  import -window root "$shots/splash.png" || fail "screenshot failed"
  # The product name is yellow on dark blue.
  yellow=$(convert "$shots/splash.png" -fuzz 20% -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
           -format '%[fx:int(mean*w*h)]' info:)
  [ "${yellow:-0}" -gt 200 ] || fail "the splash shows no product name (yellow pixels: $yellow)"

  # The stage with the main menu replaces the splash after about two seconds.
  for _ in $(seq 1 150); do
    xdotool search --name '^Quorbel$' >/dev/null 2>&1 && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  xdotool search --name '^Quorbel$' >/dev/null 2>&1 || fail "no stage window within 15 s"
  sleep 2
  alive || fail "the program ended after the stage appeared"
  import -window root "$shots/stage.png" || fail "screenshot failed"
  colours=$(convert "$shots/stage.png" -format '%k' info:)
  [ "${colours:-0}" -gt 50 ] || fail "the stage looks blank ($colours colours)"

  # Let it run a little longer (characters may be introducing themselves) and look again.
  sleep 4
  alive || fail "the program ended on its own"
  # A clean start shows no error box (a character that cannot load, a damaged settings file).
  if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
    import -window root "$shots/error.png" || true
    fail "an error box is showing"
  fi
  import -window root "$shots/stage-later.png" || true
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "splash and stage seen; screenshots in $shots"
  grep 'quorbel-trace' "$log" || true
}
if [ "${SMOKE_INNER:-}" = 1 ]; then
  inner
  exit $?
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$program_dir" "$work/program"
export work shots SMOKE_INNER=1
xvfb-run -a -s "-screen 0 $size" bash "$0" "$program_dir" "$shots"
