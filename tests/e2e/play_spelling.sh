#!/usr/bin/env bash
# Plays a spelling list in the real program on a virtual display: Play Spelling, one player
# (Ann), the chooser's first visit with Genie's introduction, and the test's own three-line
# list (the only one in its copy of the program folder, the same word in every line, so the
# typing does not depend on which line comes first). The first word is spelled wrong (the
# hint appears) and then passed; the other two are spelled right; the missed word comes back
# in the review round and is spelled right. Then the final scores, Play Again (the entrance
# again), and Exit Game. Fails on a crash, an error box or a hang. Saves screenshots.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="PLAY SPELLING FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-spelling}
size=1024x768x24 # the list's first name is clicked where it is at this size
mkdir -p "$shots"

inner() {
  # The characters play faster here; the game itself runs as it always does.
  start_program QUORBEL_TIME_SCALE=0.2
  wait_stage

  # Main menu: Play Spelling. Number of players: one is chosen; Next. Names: Ann; Next.
  enter_players alt+s Ann
  wait_screen chooser 2

  # The chooser's first visit: Genie introduces the spelling lists, and Next works once
  # she has finished. The list is the first (and only) name in the chooser.
  click 705 63
  sleep 1
  shot_anyway spelling-chooser
  start_spelling 120 "the game did not start within 120 s"

  # The first word: the balloon shows stars while the word is said.
  wait_mark spelling-question-open 1 90
  wait_mark spelling-question-spoken 1 30
  shot spelling-question
  # Wrong: the character says so, asks again and the hint appears.
  typed "elefant"; keys Return
  wait_mark spelling-hint-shown 1 15
  wait_mark spelling-question-spoken 2 30
  shot spelling-hint
  # Pass: the word is spelled out and the next word comes.
  keys alt+p
  wait_mark spelling-passed 1 10
  local asked=2
  for _ in 1 2; do
    wait_mark spelling-question-open $asked 90
    keys ctrl+a; typed "elephant"; keys Return
    wait_mark spelling-right $((asked - 1)) 15
    asked=$((asked + 1))
  done
  # The review round asks the missed word again.
  wait_mark spelling-review 1 60
  wait_mark spelling-question-open $asked 60
  sleep 0.3
  shot_anyway spelling-review
  keys ctrl+a; typed "elephant"; keys Return
  wait_mark spelling-right 3 15
  [ "$(count spelling-review)" = 1 ] || fail "more than one review round"

  # The end: the final scores (2 out of 3, no fireworks); Play Again plays the entrance and
  # asks the first word again.
  wait_mark spelling-list-finished 1 90
  sleep 0.5
  shot_anyway spelling-end
  keys alt+a
  wait_mark spelling-game-set-up 2 15
  wait_mark spelling-question-open $((asked + 1)) 90
  sleep 0.3
  shot_anyway spelling-again

  keys alt+e
  expect_end "Exit Game"
  echo "a spelling list played to its end with a review round, played again and left by Exit Game; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
# No menu introduction; the first visit of the spelling lists has not happened yet; one list
# of our own.
no_intro
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
printf '%s\r\n' \
  'elephant__An elephant has a long trunk.' \
  'elephant__The elephant is big and grey.' \
  'elephant__We saw an elephant at the zoo.' >"$lists/animal words"
on_display "$size" "$program_dir" "$shots" || exit 1
# The faster pace cuts every sentence short, but what is said still reaches the device.
expect_heard 3 "the characters' speech"
