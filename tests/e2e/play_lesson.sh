#!/usr/bin/env bash
# Plays the sample lesson in the real program on a virtual display: Play Lesson from the main
# menu; with the sample the only lesson, Genie explains and offers to show how lessons are
# made; No plays the sample. Merlin teaches it with the real characters (no audio device: the
# speech runs on its silent clock): the Sun's picture in its frame over the starry background,
# then the clip of the planets moving in the right half. Pictures are taken of Merlin with the
# fact label and the reference strip, of the clip, of the fact summary, and of the players
# screen the closing quiz leads to.
# Fails on a crash, an error box or a hang. Every wait polls for what the screen shows.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY LESSON FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-lesson}
size=1024x768x24 # the pixels looked at below are where the lesson's controls are at this size
mkdir -p "$shots"

inner() {
  start_program

  # The fact label: dark blue (0,0,64) inside its border at the left of the screen.
  fact_label_shown() { [ "$(pixels 36 324 300 324)" = "0,0,64 0,0,64" ]; }
  # The fact summary: the black pane over the right of the screen.
  summary_shown() { [ "$(pixel 1000 700)" = "0,0,0" ] && [ "$(pixel 380 600)" = "0,0,0" ]; }
  # The reference strip: yellow text on its dark blue pane at the bottom.
  reference_shown() { [ "$(pixel 990 745)" = "0,0,64" ]; }
  # The Close button of the lesson (its light face) is gone: another screen is in front.
  lesson_gone() {
    local p
    p=$(pixel 20 738)
    [ -n "$p" ] && [ "$(pixel 1000 700)" != "0,0,0" ] && ! is_light "$p"
  }
  # The Sun's bright middle and the brown frame round the picture, from one look: sets the
  # caller's $sun (1 when bright) and $frame (the frame's colour).
  sun_and_frame() {
    local middle r g b
    read -r middle frame <<<"$(pixels 858 128 703 11)"
    IFS=, read -r r g b <<<"$middle"
    sun=0
    [ "${r:-0}" -ge 220 ] && [ "${g:-0}" -ge 180 ] && [ "${b:-255}" -le 200 ] && sun=1
  }
  sun_shown() {
    local sun frame
    sun_and_frame
    [ "$sun" = 1 ] && [ "$frame" = "128,64,0" ]
  }
  # A clip row hides the picture and its frame; the video shows in the right half.
  clip_shown() {
    local sun frame
    sun_and_frame
    [ -n "$frame" ] && [ "$frame" != "128,64,0" ] && [ "$sun" = 0 ]
  }
  is_light() {
    local r g b
    IFS=, read -r r g b <<<"$1"
    [ "$r" -ge 200 ] && [ "$g" -ge 200 ] && [ "$b" -ge 200 ]
  }

  wait_stage

  # Main menu: Play Lesson. Genie explains the only lesson and offers the demonstration.
  keys alt+l
  local offer
  wait_window offer "$genie_offer" 90
  sleep 0.5
  shot_anyway lesson-offer
  keys_to "$offer" n
  sleep 0.5
  xdotool search --onlyvisible --name '^Light my way' >/dev/null 2>&1 && keys_to "$offer" alt+n

  # From here on, the standard error box has its own title; the player's error box and its
  # missing-media question show the program's title, like the stage, so a second such window
  # is a box.
  watch() {
    no_error_box
    box_closed || fail "a message box is showing over the lesson"
  }

  # The lesson: the Sun's picture in its brown frame at the top right, over the starry
  # background, for as long as Merlin speaks of it; it is looked for first, as it is the first
  # thing the lesson takes away again. The reference strip came before it and stays; the
  # spoken fact's label follows it and stays until the summary.
  wait_for "the Sun's picture in its frame" 150 sun_shown
  wait_for "reference strip" 15 reference_shown
  wait_for "fact label" 60 fact_label_shown
  [ "$(pixel 200 650)" != "0,0,128" ] || fail "the background picture is not shown"
  sleep 1.5
  shot_anyway lesson-facts

  # The clip: the planets go round the Sun in the right half; two pictures half a second apart
  # differ there. The clip's pipeline opens when its row plays, which a busy computer can
  # stretch to some seconds, so the first moving pair is waited for.
  wait_for "the clip over the Sun's picture" 60 clip_shown
  local moved=0 tries
  convert x:root -crop 496x150+512+20 +repage "$work/clip-a.png" 2>/dev/null
  for ((tries = 0; tries < 60; tries++)); do
    sleep 0.5
    convert x:root -crop 496x150+512+20 +repage "$work/clip-b.png" 2>/dev/null
    moved=$(compare -metric AE -fuzz 8% "$work/clip-a.png" "$work/clip-b.png" null: 2>&1)
    [ "${moved%%.*}" -gt 50 ] 2>/dev/null && break
    mv "$work/clip-b.png" "$work/clip-a.png"
  done
  [ "${moved%%.*}" -gt 50 ] 2>/dev/null || fail "the clip does not move ($moved pixels changed in 30 s)"
  shot_anyway lesson-clip

  # The fact summary after the pictures, clip and documents.
  wait_for "fact summary" 150 summary_shown
  # Let Merlin list both facts before the picture (the pane stays until he is done).
  local i lit
  for ((i = 0; i < 40; i++)); do
    lit=$(convert x:root -crop 640x60+370+100 -format '%[fx:mean>0.02]' info: 2>/dev/null)
    [ "$lit" = 1 ] && break
    summary_shown || break
    sleep 0.25
  done
  sleep 1
  shot_anyway lesson-summary

  # The closing quiz hands over to the players screens.
  wait_for "players screen after the closing quiz" 60 lesson_gone
  sleep 1.5
  watch
  shot_anyway lesson-quiz-players
  alive || fail "the program ended on the players screen"
  stop_program
  echo "the sample lesson played to its closing quiz; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction; the sample lesson alone in the Lessons folder.
no_intro
program_folder lessons Lessons
[ -f "$lessons/Sample Lesson" ] || give_up "no Sample Lesson in $lessons"
find "$lessons" -mindepth 1 -maxdepth 1 ! -name 'Sample Lesson' ! -name 'LSample Lesson' \
  -exec rm -rf {} +
on_display "$size" "$program_dir" "$shots" || exit 1
expect_heard 10 "Merlin's speech, the clip and the chime"
