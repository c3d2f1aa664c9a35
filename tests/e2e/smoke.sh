#!/usr/bin/env bash
# Starts the game from a fresh copy of its program folder on a virtual display, sees the
# splash with the product name, then the stage with the main menu; saves screenshots.
# Fails on a crash, a blank window or a hang.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="SMOKE FAIL"
failure_shot=""
program_dir=$1
shots=${2:-/tmp/quorbel-e2e}
size=${SMOKE_SCREEN:-1024x768x24}
mkdir -p "$shots"

inner() {
  start_program

  # The splash: its first paint is traced.
  local i
  for ((i = 0; i < 100; i++)); do
    marked splash-drawn 1 && break
    alive || fail "the program ended before the splash was drawn"
    sleep 0.1
  done
  marked splash-drawn 1 || fail "no splash within 10 s"
  sleep 0.3
  shot splash
  # The product name is yellow on dark blue.
  yellow=$(convert "$shots/splash.png" -fuzz 20% -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
           -format '%[fx:int(mean*w*h)]' info:)
  [ "${yellow:-0}" -gt 200 ] || fail "the splash shows no product name (yellow pixels: $yellow)"

  # The stage with the main menu replaces the splash after about two seconds.
  for ((i = 0; i < 150; i++)); do
    xdotool search --name '^Quorbel$' >/dev/null 2>&1 && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  xdotool search --name '^Quorbel$' >/dev/null 2>&1 || fail "no stage window within 15 s"
  sleep 2
  alive || fail "the program ended after the stage appeared"
  shot stage
  colours=$(convert "$shots/stage.png" -format '%k' info:)
  [ "${colours:-0}" -gt 50 ] || fail "the stage looks blank ($colours colours)"

  # Let it run a little longer (characters may be introducing themselves) and look again.
  sleep 4
  alive || fail "the program ended on its own"
  # A clean start shows no error box (a character that cannot load, a damaged settings file).
  if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
    shot_anyway error
    fail "an error box is showing"
  fi
  shot_anyway stage-later
  # The web engine and OpenGL are loaded with the first web page only, in the browser program.
  expect_no_web_engine "at the menu"
  [ "$(readlink "/proc/$pid/exe")" = "$work/program/quorbel-game" ] ||
    fail "the process started is not the game"
  marked early-splash-drawn 1 && fail "the first start showed an early picture of the splash"
  stop_program
  grep 'quorbel-trace' "$log" || true

  # The game kept its splash's picture, as it was on screen, for the next start.
  local kept="$work/cache/quorbel/splash" w h x y
  [ -s "$kept" ] || fail "the splash's picture was not kept"
  read -r _ _ x y w h < <(sed -n 3p "$kept")
  tail -c $((w * h * 4)) "$kept" | convert -size "${w}x${h}" -depth 8 bgra:- -alpha off \
    "$shots/kept-splash.png" || fail "the kept picture cannot be read"
  convert "$shots/splash.png" -crop "${w}x${h}+${x}+${y}" +repage "$shots/splash-window.png"
  local differ
  differ=$(compare -metric AE "$shots/kept-splash.png" "$shots/splash-window.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the kept picture differs from the splash on screen ($differ pixels)"

  # The second start: the starter shows that picture before the game's own splash window is
  # drawn, and takes it away once the window is up.
  log=$work/run2.log
  start_program
  wait_mark splash-drawn 1 10
  marked early-splash-drawn 1 || fail "the second start showed no early picture of the splash"
  local early window
  early=$(awk '$2 == "early-splash-drawn" {print $3}' "$log")
  window=$(awk '$2 == "splash-drawn" {print $3}' "$log")
  awk -v e="$early" -v w="$window" 'BEGIN { exit !(e < w) }' ||
    fail "the early picture came after the game's window ($early, $window)"
  wait_for "the early picture gone" 5 early_picture_gone
  wait_stage
  stop_program
  grep 'quorbel-trace' "$log" || true
  echo "splash and stage seen, and the early picture at the second start; screenshots in $shots"
}
early_picture_gone() { ! xdotool search --classname '^quorbel-splash$' >/dev/null 2>&1; }
run_inner_on_display

copy_program "$program_dir"
on_display "$size" "$program_dir" "$shots"
