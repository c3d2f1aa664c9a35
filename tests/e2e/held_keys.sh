#!/usr/bin/env bash
# Impatient keys in the real program on a virtual display, one player spelling: Space three
# times while the characters come in opens no help window (the program gave Help the focus,
# the child did not); then a wrong word and Enter, and 25 more Enters within 1.5 s while the
# character answers it: the same wrong word is judged at most once more and the question is
# asked at most three times in all in the next 30 s, rather than once for every Enter. Then
# Alt+R held for 1.5 s, the X server's own auto-repeat making the repeats: one replay and no
# letter in the answer box; the right word, and Alt+R held again while GO's praise runs with
# Replay disabled: no replay and no letter. Then Exit Game (its access key) ends the program.
# Fails on a crash, an error box or a hang.
#   held_keys.sh PROGRAM_DIR [SHOTS]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="HELD KEYS FAIL"
program_dir=$1
shots=${2:-/tmp/quorbel-e2e-held-keys}
size=1024x768x24 # the list's first name is clicked where it is at this size
mkdir -p "$shots"

# hold_alt LETTER: Alt and the letter held down for 1.5 s, as a child holds them; the letter
# is let go first, so that it never repeats without Alt.
hold_alt() {
  xdotool windowfocus --sync "$stage" 2>/dev/null
  xdotool keydown alt+"$1"
  sleep 1.5
  xdotool keyup "$1"
  xdotool keyup alt
}

help_shown() { xdotool search --onlyvisible --name '^Quorbel Help$' >/dev/null 2>&1; }
no_help() { help_shown && fail "a help window opened ($1)"; return 0; }
watch() {
  no_error_box
  no_help "${help_when:-}"
}

inner() {
  start_program
  wait_stage
  enter_players alt+s Ann
  wait_screen chooser 2
  click 705 63
  start_spelling 120 "the game did not start within 120 s"

  # The entrance: Space three times.
  help_when="Space during the entrance"
  sleep 0.3
  keys space space space
  sleep 0.5
  shot_anyway entrance-after-space
  no_help "$help_when"

  wait_mark spelling-question-open 1 90
  help_when=""
  sleep 0.3
  typed "elefant"
  keys Return
  wait_mark spelling-hint-shown 1 15
  # The impatient child: 25 Enters in 1.5 s while the character says "Sorry ann. Try again"
  # and asks the word again.
  key_delay=60
  keys $(printf 'Return %.0s' $(seq 25))
  sleep 1
  shot_anyway after-enters
  local waited
  for ((waited = 0; waited < 29; waited++)); do
    alive || fail "the program ended after the Enters"
    watch
    sleep 1
  done
  local judged asked
  judged=$(count spelling-hint-shown)
  asked=$(($(count spelling-question-open) + judged))
  echo "in 30 s after 25 Enters: the wrong word judged $judged times, the word asked $asked times"
  [ "$judged" -le 2 ] || fail "the same wrong word was judged $judged times"
  [ "$asked" -le 3 ] || fail "the word was asked $asked times"
  shot held-keys-end

  # Alt+R held: one replay, and no "r" in the answer box.
  local typed_before
  typed_before=$(count spelling-answer-typed)
  hold_alt r
  sleep 3
  local replays
  replays=$(count spelling-replayed)
  echo "Alt+R held 1.5 s: $replays replays, $(($(count spelling-answer-typed) - typed_before)) edits of the answer box"
  [ "$replays" = 1 ] || fail "Alt+R held for 1.5 s replayed the word $replays times"
  [ "$(count spelling-answer-typed)" = "$typed_before" ] || fail "Alt+R typed into the answer box"

  # The right word; Alt+R held while the characters praise it, Replay disabled meanwhile.
  xdotool windowfocus --sync "$stage" 2>/dev/null
  xdotool key ctrl+a
  typed "elephant"
  keys Return
  wait_mark spelling-right 1 15
  typed_before=$(count spelling-answer-typed)
  hold_alt r
  sleep 1
  shot_anyway after-held-replay-disabled
  echo "Alt+R held 1.5 s with Replay disabled: $(($(count spelling-replayed) - replays)) replays, $(($(count spelling-answer-typed) - typed_before)) edits of the answer box"
  [ "$(count spelling-replayed)" = "$replays" ] || fail "Alt+R held with Replay disabled replayed the word"
  [ "$(count spelling-answer-typed)" = "$typed_before" ] ||
    fail "Alt+R held with Replay disabled typed into the answer box"
  wait_mark spelling-question-open 2 90

  keys alt+e
  expect_end "Exit Game"
  echo "Space in the entrance opened nothing and 25 Enters after a wrong word queued no more than one answer; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
no_intro
demo_played SpellingDemoPlayed
program_folder lists Lists
find "$lists" -mindepth 1 -maxdepth 1 -type f -delete
for _ in 1 2 3; do printf '%s\r\n' 'elephant__An elephant has a long trunk.'; done >"$lists/animal words"
on_display "$size" "$program_dir" "$shots" || exit 1
