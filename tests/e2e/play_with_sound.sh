#!/usr/bin/env bash
# A whole spelling game with sound, at the characters' own pace, as a child with a sound card
# plays it: Play Spelling, two players (Ann and Bob), the test's own two-word list, both words
# spelled right, so both scores are perfect and the fireworks play. The run's sound server
# records what its device hears: the characters' speech, the clicks and the fireworks' own
# sound, which is recorded apart from the speech while the clip plays. Then Exit Game.
# Fails on a crash, an error box, a hang, a silent clip or a run that never reached the device.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY WITH SOUND FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-sound}
size=1024x768x24 # the list's first name is clicked where it is at this size
mkdir -p "$shots"

inner() {
  # No faster pace: every sentence is played to the device in full.
  start_program
  wait_stage

  enter_players alt+s Ann Bob
  wait_screen chooser 2
  start_spelling 120 "the game did not start within 120 s"

  local asked
  for asked in 1 2; do
    wait_mark spelling-question-open $asked 120
    keys ctrl+a; typed "elephant"; keys Return
    wait_mark spelling-right $asked 30
  done

  # Both scores are perfect: the fireworks, with their own sound.
  wait_mark fireworks-playing 1 120
  shot_anyway fireworks
  record_clip "$work/fireworks.raw" 5
  local clip
  clip=$("$(dirname "$0")/../../scripts/heard-seconds" "$work/fireworks.raw")
  awk -v h="$clip" 'BEGIN { exit !(h >= 2) }' ||
    fail "the fireworks' clip was heard for $clip s of the 5 s recorded"
  echo "the fireworks' clip was heard for $clip s of the 5 s recorded"
  wait_mark fireworks-over 1 120
  wait_mark spelling-list-finished 1 60
  sleep 0.5
  shot_anyway fireworks-over

  keys alt+e
  expect_end "Exit Game"
  echo "a two-player spelling game played with sound to the fireworks and left by Exit Game"
}
run_inner_on_display

copy_program "$program_dir"
no_intro
demo_played SpellingDemoPlayed
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'elephant__An elephant has a long trunk.' \
  'elephant__The elephant is big and grey.' >"$lists/animal words"
on_display "$size" "$program_dir" "$shots" || exit 1
# The characters spoke for most of the game: far more than the fireworks alone.
expect_heard 30 "the characters' speech, the clicks and the fireworks"
