#!/usr/bin/env bash
# The characters leave the screens that give them no part, in the real program on a virtual
# display of the size given (SCREEN, 1024x768x24 unless set): the menu's introduction brings
# them on; Add or Edit List opens the maintenance hub, Add Quiz the quiz creator, Back the hub
# again and Export Quiz the export screen. On each of these no character may stand: the
# script takes a picture of each and fails on a crash, an error box or a hang, and, at
# 1024 x 768, when Add Quiz's face or the creator's question box is not to be seen where it
# is (a character over it).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="CHARACTERS ASIDE FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-characters-aside}
size=${SCREEN:-1024x768x24}
mkdir -p "$shots"

inner() {
  start_program QUORBEL_TIME_SCALE=0.3
  wait_stage
  local w
  w=$(xdotool getdisplaygeometry | cut -d' ' -f1)
  # The hub's columns: their left edges follow the screen's width, their tops do not.
  column() { echo $(((${1} * w + 420) / 840 + 60)); }

  # The introduction brings the characters onto the menu.
  sleep 7
  shot_anyway aside-menu-with-characters

  # Add or Edit List: the hub. The characters go with the menu.
  open_hub
  sleep 1.5
  no_error_box
  shot aside-hub
  if [ "$w" = 1024 ]; then hub_shown || fail "Add Quiz is covered on the hub"; fi

  # Add Quiz: the creator, with no character over its boxes.
  click "$(column 128)" 212
  sleep 1.5
  no_error_box
  shot aside-quiz-creator
  if [ "$w" = 1024 ]; then
    [ "$(pixel 420 130)" = "255,255,255" ] || fail "the question box is covered"
  fi

  # Back to the hub, then Export Quiz.
  keys alt+b
  sleep 1.5
  no_box "back from the creator"
  click "$(column 560)" 212
  sleep 1.5
  no_error_box
  shot aside-export
  stop_program
  echo "no character on the hub, the quiz creator or the export screen; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
on_display "$size" "$program_dir" "$shots"
