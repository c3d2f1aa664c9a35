#!/usr/bin/env bash
# The program keeps a teacher's files safe, in the real program on a virtual display:
# - Edit Quiz on a full disk (a tiny file system filled to the brim, mounted over the quiz
#   folder; needs root, else this part is skipped): Save Changes shows the error box, and the
#   quiz file stays byte for byte;
# - a lesson whose document is 50 MB: the player's box comes within seconds, and Close takes
#   the lesson away;
# - a lesson file of 3 GB (sparse): the player's box comes within seconds, the game holding
#   little memory, and Close takes the lesson away;
# - a lesson whose folder holds a link to a file outside: the missing-media box comes, the
#   file's words never show, and an export of the lesson to the "memory stick" leaves the
#   link out;
# - the starter (the program folder's quorbel) with the splash's kept picture a link to a
#   user's file, then a FIFO: each start reaches the menu, the picture is kept in a file of its
#   own in the link's or the FIFO's place, and the user's file is byte for byte as it was.
# - the program in a folder whose name is not valid text (a Latin-1 "café"): the menu shows
#   its button pictures and no box, and the splash's picture is kept in a home folder of such
#   a name, not in one named by replacement characters.
# Fails on a crash, a hang or a file that changed. Saves a screenshot of each box.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="FILE SAFETY FAIL"
key_delay=20
type_delay=12
lesson_make=$1
program_dir=$2
shots=${3:-/tmp/quorbel-e2e-file-safety}
size=1024x768x24 # the controls are clicked where they are at this size
mkdir -p "$shots"

inner() {
  # The lesson's Close button (its light face) at the bottom left.
  close_lesson() {
    click 20 738
    wait_screen menu 5
  }
  # Boxes with the program's title are expected in this test; error boxes only where said.
  watch() { :; }
  # Select a Lesson: the first (only) lesson, then OK.
  choose_lesson() {
    wait_screen chooser 3
    click 680 63
    sleep 0.4
    click 552 432
  }

  # --- The splash's kept picture a link to a user's file, then a FIFO ---
  cache=$work/cache/quorbel/splash
  picture_kept() { [ -f "$cache" ] && [ ! -L "$cache" ] && [ -s "$cache" ]; }
  local kind
  for kind in link fifo; do
    log=$work/run-cache-$kind.log
    rm -rf "$work/cache"
    mkdir -p "$work/cache/quorbel"
    if [ "$kind" = link ]; then
      ln -s "$work/outside/thesis.txt" "$cache"
    else
      mkfifo "$cache"
    fi
    start_program HOME="$stick"
    wait_stage # the menu, or a failure naming where the start stopped
    poll_every 0.2 "the splash's picture kept in place of the $kind" 20 picture_kept
    shot "cache-$kind-menu"
    cmp -s "$work/outside/thesis.txt" "$work/thesis-before" ||
      fail "the user's file behind the cache's link changed"
    stop_program
  done

  # --- Edit Quiz on a full disk ---
  if [ "$full_disk" = 1 ]; then
    start_program QUORBEL_TIME_SCALE=0.15 HOME="$stick"
    wait_stage
    open_hub
    click 392 212 # the quiz row's Edit
    sleep 1.5
    click 100 75 # the first quiz: "Full Quiz"
    sleep 0.3
    keys alt+n
    sleep 1.5
    no_error_box
    double_click 200 "$row2_y"
    sleep 0.5
    click 612 328
    keys ctrl+a
    type_here "Six"
    sleep 0.3
    keys alt+s
    local errbox
    wait_window errbox '^Error Occurred$' 10
    sleep 0.5
    shot edit-quiz-disk-full
    cmp -s "$quiz" "$work/quiz-before" || fail "the quiz changed on a full disk"
    stop_program
  fi

  # --- A lesson with a huge document ---
  log=$work/run-big.log
  mv "$lessons_aside/Big" "$lessons_aside/LBig" "$lessons/"
  start_program QUORBEL_TIME_SCALE=0.15 HOME="$stick"
  wait_stage
  keys alt+l
  choose_lesson
  poll_every 0.25 "the box about the huge document" 60 box_open
  sleep 0.5
  shot lesson-huge-document
  answer_box Return "the huge document"
  alive || fail "the program ended after the huge document"
  close_lesson
  stop_program
  mv "$lessons/Big" "$lessons/LBig" "$lessons_aside/"

  # --- A lesson file of 3 GB (sparse) ---
  log=$work/run-huge-lesson.log
  mv "$lessons_aside/Huge" "$lessons/"
  start_program QUORBEL_TIME_SCALE=0.15 HOME="$stick"
  wait_stage
  keys alt+l
  choose_lesson
  local hugebox peak
  wait_window hugebox '^Error Occurred$' 15
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  [ "${peak:-0}" -lt 1000000 ] || fail "the game took $peak kB for the 3 GB lesson"
  sleep 0.3
  shot lesson-3gb
  xdotool windowfocus --sync "$hugebox" 2>/dev/null
  xdotool key n
  hugebox_gone() { ! xdotool search --onlyvisible --name '^Error Occurred$' >/dev/null 2>&1; }
  poll_every 0.1 "the 3 GB lesson's box to close" 10 hugebox_gone
  sleep 1
  close_lesson
  stop_program
  rm -f "$lessons/Huge"

  # --- The program in a folder named in Latin-1 ---
  log=$work/run-latin1.log
  local latin1 home1
  latin1=$(printf '%s/caf\xe9' "$work")
  home1=$(printf '%s/home\xe9' "$work")
  mkdir -p "$home1"
  mv "$work/program" "$latin1"
  env -u XDG_CACHE_HOME QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb QUORBEL_TIME_SCALE=0.15 \
    HOME="$home1" "$latin1/quorbel" >"$log" 2>&1 &
  pid=$!
  wait_stage # the menu with its button pictures, or a failure
  sleep 2
  no_error_box
  no_box "the program in a Latin-1 folder"
  shot latin1-menu
  poll_every 0.2 "the splash's picture kept under the Latin-1 home" 20 test -s "$home1/.cache/quorbel/splash"
  stop_program
  mv "$latin1" "$work/program"
  [ -z "$(find "$work" -maxdepth 1 -name $'*\xef\xbf\xbd*')" ] ||
    fail "a folder named by replacement characters was made"

  # --- A lesson folder holding a link out of it ---
  log=$work/run-link.log
  mv "$lessons_aside/Linked" "$lessons_aside/LLinked" "$lessons/"
  start_program QUORBEL_TIME_SCALE=0.15 HOME="$stick"
  wait_stage
  keys alt+l
  choose_lesson
  poll_every 0.25 "the missing-media box for the link" 60 box_open
  sleep 0.5
  shot lesson-link
  answer_box n "the link's missing-media box"
  close_lesson
  stop_program
  # Export Lesson to the stick (a fresh start: no character stands over the hub's buttons):
  # the first (only) lesson.
  log=$work/run-export.log
  start_program QUORBEL_TIME_SCALE=0.15 HOME="$stick"
  wait_stage
  open_hub
  click 743 356
  sleep 1
  click 100 96
  sleep 0.4
  click 796 210
  poll_every 0.1 "the exported lesson" 15 test -f "$stick/Linked"
  poll_every 0.1 "the export's box" 15 box_open
  sleep 0.3
  shot export-link
  xdotool key Return
  [ -e "$stick/LLinked/link.txt" ] || [ -L "$stick/LLinked/link.txt" ] &&
    fail "the link went onto the stick"
  grep -rqs "SECRET WORDS" "$stick" && fail "the linked file's words reached the stick"
  [ -f "$stick/LLinked/own.txt" ] || fail "the lesson's own file did not reach the stick"
  stop_program
  echo "a full disk kept the quiz, a huge document and a 3 GB lesson were refused, a Latin-1 program folder was found, a link was never followed, a linked or FIFO cache was replaced; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
stick=$work/stick
mkdir -p "$stick" "$work/outside" "$work/aside"
lessons_aside=$work/aside
no_intro
demo_played QuizDemoPlayed
program_folder qlist QList
program_folder lessons Lessons
find "$qlist" -mindepth 1 -maxdepth 1 -type f -delete
find "$lessons" -mindepth 1 -maxdepth 1 -exec rm -rf {} +

# The quiz on a tiny file system filled to the brim.
full_disk=0
quiz="$qlist/Full Quiz"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$qlist" 2>/dev/null; then
  full_disk=1
  trap 'umount "$qlist" 2>/dev/null; rm -rf "$work"' EXIT
  printf '%s\r\n' 'What colour is grass?_Blue_Green_Red_Pink_2_' \
    'How many days are in a week?_Five_Seven_Ten_Two_2_' \
    'Which animal barks?_A cat_A dog_A fish_A bird_2_' >"$quiz"
  cp "$quiz" "$work/quiz-before"
  dd if=/dev/zero of="$qlist/zz filler" bs=512 2>/dev/null
else
  echo "not root or no tmpfs: the full-disk part is skipped"
fi

# The lesson with a 50 MB document, and the lesson whose folder holds a link out.
printf '%s\n' 'Speech: Here is a very long document.' 'Document: big.txt' \
  'Speech: The lesson goes on.' >"$work/big.src"
mkdir -p "$lessons_aside/LBig"
yes 'The planets go round the Sun, each on its own path.' | head -c 50M >"$lessons_aside/LBig/big.txt"
"$lesson_make" "$work/big.src" "$lessons_aside/Big" || give_up "the big lesson could not be made"
truncate -s 3G "$lessons_aside/Huge"
printf 'SECRET WORDS\r\n' >"$work/outside/secret.txt"
# The user's file a link at the splash's cache points to.
printf 'Two years of notes.\n' >"$work/outside/thesis.txt"
cp "$work/outside/thesis.txt" "$work/thesis-before"
printf '%s\n' 'Document: link.txt' 'Speech: After the link.' >"$work/link.src"
mkdir -p "$lessons_aside/LLinked"
ln -s "$work/outside/secret.txt" "$lessons_aside/LLinked/link.txt"
printf 'our own words\r\n' >"$lessons_aside/LLinked/own.txt"
"$lesson_make" "$work/link.src" "$lessons_aside/Linked" ||
  give_up "the linked lesson could not be made"
row2_y=590
export full_disk quiz qlist lessons lessons_aside stick row2_y
on_display "$size" "$lesson_make" "$program_dir" "$shots"
