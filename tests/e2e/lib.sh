# Driving code shared by the real-window scripts; plain bash, sourced with
#   source "$(dirname "$0")/lib.sh"
#
# A script prepares a temporary copy of the program folder (copy_program, no_intro,
# demo_played, program_folder), then runs itself again on its own virtual display with
# on_display; there run_inner_on_display calls the script's `inner`, which starts the program
# with start_program, waits for the stage with wait_stage and drives it with keys, typed and
# click. Every wait polls for a state (a trace mark, a window, a pixel, a file) and fails
# with a picture and the program's output when the program ends, an error box shows or the
# state does not come in time.
#
# Settings a script may give before it calls these functions:
#   fail_prefix   the start of every failure line, e.g. "PLAY QUIZ FAIL"
#   failure_shot  the picture taken on a failure, in $shots ("" for none); failure.png
#   key_delay     milliseconds between keys; 60
#   type_delay    milliseconds between typed characters; 60
# and it may redefine
#   watch            run at every poll: fails on what must never show (an error box)
#   show_on_failure  prints more after the program's output on a failure (a saved file)

fail_prefix=${fail_prefix:-E2E FAIL}
failure_shot=${failure_shot-failure.png}
key_delay=${key_delay:-60}
type_delay=${type_delay:-60}

# --- The temporary copy of the program folder (before the display) ---

# Gives up before the program runs.
give_up() {
  echo "$fail_prefix: $*"
  exit 1
}

# Copies the program folder into a fresh temporary folder, $work/program; removed at the end.
copy_program() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -a "$1" "$work/program"
}

# No menu introduction at start-up.
no_intro() { printf 'No Intro\r\n\r\nlocal\r\n' >"$work/program/Set"; }

# Marks first-visit demonstrations as already played (e.g. QuizDemoPlayed).
demo_played() {
  local name
  for name in "$@"; do printf '"%s"=1:5900\r\n' "$name" >>"$work/program/registry.ini"; done
}

# Sets the variable $1 to the program folder's subfolder named $2 (in any letter case).
program_folder() {
  local found
  found=$(find "$work/program" -maxdepth 1 -iname "$2" | head -1)
  [ -n "$found" ] || give_up "the program folder has no $2"
  printf -v "$1" '%s' "$found"
}

# An md5 sum of every file of the program folder but the settings, one line each.
program_sums() {
  (cd "$work/program" && find . -path ./Set -prune -o -path ./registry.ini -prune -o -type f -print0 |
    sort -z | xargs -0 md5sum)
}

# Runs this script again on a virtual display of the given size (e.g. 1024x768x24) with the
# given arguments; $work and $shots go with it, and so does whatever the script exported.
# The run has a sound server of its own, as a computer with a sound card has: what its
# device hears is kept in $work/heard.raw (see expect_heard).
on_display() {
  local size=$1 scripts
  shift
  export work shots E2E_INNER=1
  scripts="$(dirname "${BASH_SOURCE[0]}")/../../scripts"
  "$scripts/sound-server" --record "$work/heard.raw" \
    "$scripts/virtual-display" "$size" bash "$0" "$@"
}

# After on_display: fails unless the run's sound device heard at least $1 seconds of sound
# ($2 says what should have been heard).
expect_heard() {
  local heard
  heard=$("$(dirname "${BASH_SOURCE[0]}")/../../scripts/heard-seconds" "$work/heard.raw")
  if ! awk -v h="$heard" -v m="$1" 'BEGIN { exit !(h >= m) }'; then
    echo "$fail_prefix: the sound device heard $heard s of sound, less than $1 s of $2"
    exit 1
  fi
  echo "the sound device heard $heard s of sound"
}

# On the virtual display: runs the script's `inner` with the given arguments, then ends.
run_inner_on_display() {
  [ "${E2E_INNER:-}" = 1 ] || return 0
  inner "$@"
  exit $?
}

# --- The program on the display ---

# Starts the program from the copy with its trace on; the arguments are more settings for its
# environment (QUORBEL_TIME_SCALE=0.2, HOME=...); $! is the game's process, as the starter
# becomes the game. Its output goes to $log ($work/run.log
# unless the script chose another).
start_program() {
  log=${log:-$work/run.log}
  # The picture of the splash that the starter shows at the next start is kept in the run's
  # own folder, so each run starts as on a computer where the game never ran.
  env QUORBEL_STARTUP_TRACE=1 QT_QPA_PLATFORM=xcb XDG_CACHE_HOME="$work/cache" "$@" \
    "$work/program/quorbel" >"$log" 2>&1 &
  pid=$!
}

fail() {
  echo "$fail_prefix: $*"
  [ -z "$failure_shot" ] || import -window root "$shots/$failure_shot" 2>/dev/null || true
  echo "--- program output"
  cat "$log"
  if declare -F show_on_failure >/dev/null; then show_on_failure; fi
  kill -9 "$pid" 2>/dev/null
  exit 1
}

alive() { kill -0 "$pid" 2>/dev/null; }

# How many times the trace has shown the mark.
count() { grep -c "quorbel-trace $1 " "$log"; }
marked() { [ "$(count "$1")" -ge "$2" ]; }

no_error_box() {
  if xdotool search --name '^Error Occurred$' >/dev/null 2>&1; then
    fail "an error box is showing"
  fi
}

watch() { no_error_box; }

# Polls every $1 seconds (0.1, 0.25 ...), $3 seconds' worth of polls, until the command after
# them succeeds; $2 names what is awaited.
poll_every() {
  local step=$1 what=$2 seconds=$3
  shift 3
  # The step in hundredths of a second, worked out without a process of its own: each one
  # costs time on a busy machine.
  local hundredths=${step#0.} i
  while [ ${#hundredths} -lt 2 ]; do hundredths=${hundredths}0; done
  for ((i = 0; i < seconds * 100 / 10#$hundredths; i++)); do
    "$@" && return 0
    alive || fail "the program ended while waiting for $what"
    watch
    sleep "$step"
  done
  fail "no $what within $seconds s"
}

# wait_for WHAT SECONDS COMMAND...: until the command succeeds.
wait_for() { poll_every 0.25 "$@"; }

# wait_mark MARK N SECONDS: until the trace has shown the mark n times.
wait_mark() { poll_every 0.1 "$1 #$2" "$3" marked "$1" "$2"; }

visible_stage() { xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | head -1; }

# Waits for the stage and its first paint; $stage is then the stage window on show (the first
# window of that name may be an unmapped one, which cannot take the keyboard).
wait_stage() {
  stage=""
  local i
  for ((i = 0; i < 200; i++)); do
    stage=$(xdotool search --name '^Quorbel$' 2>/dev/null | head -1)
    [ -n "$stage" ] && break
    alive || fail "the program ended before the stage appeared"
    sleep 0.1
  done
  [ -n "$stage" ] || fail "no stage within 20 s"
  for ((i = 0; i < 100; i++)); do
    marked stage-drawn 1 && break
    alive || fail "the program ended while waiting for stage-drawn #1"
    no_error_box
    sleep 0.1
  done
  marked stage-drawn 1 || fail "no stage-drawn #1 within 10 s"
  # The stage may be drawn a moment before it counts as on show.
  local shown=""
  for ((i = 0; i < 100; i++)); do
    shown=$(visible_stage)
    [ -n "$shown" ] && break
    alive || fail "the program ended before the stage was on show"
    sleep 0.1
  done
  [ -n "$shown" ] || fail "no visible stage within 10 s"
  stage=$shown
  wait_screen menu 1
}

# expect_no_web_engine WHERE: fails when a library of the web engine or an OpenGL driver (the
# vendor's GLX or EGL library, a DRI driver, the software renderer and its LLVM compiler) is
# mapped into the game (WHERE says when); they belong to its browser program alone. The small
# dispatch libraries that Qt's GUI library itself links (libGLX.so, libEGL.so, libOpenGL.so,
# libGLdispatch.so) choose no driver and load none until a context is made, so they may be.
expect_no_web_engine() {
  local found
  found=$(grep -oE '[^ ]*(libQt6WebEngine|libGLX_|libEGL_|libLLVM|libgallium|swrast|_dri\.so|mesa_shader_cache)[^ ]*$' "/proc/$pid/maps" 2>/dev/null | sort -u | tr '\n' ' ')
  [ -z "$found" ] || fail "the web engine or OpenGL is loaded into the game $1: $found"
}

# --- Sound ---

# record_clip FILE SECONDS: records the sound of the program's clip (the media player's own
# stream, not the characters' speech or the click) for that long into FILE (as heard-seconds
# reads it); fails when no clip is playing within 10 s.
record_clip() {
  local input="" i
  for ((i = 0; i < 100; i++)); do
    # The speech and the click use streams named "Speech and clicks"; the clip's is the other.
    input=$(pactl list sink-inputs 2>/dev/null | awk '
      /^Sink Input #/ { id = substr($3, 2) }
      /media.name = / && $0 !~ /Speech and clicks/ { print id; exit }')
    [ -n "$input" ] && break
    alive || fail "the program ended while waiting for the clip's sound"
    sleep 0.1
  done
  [ -n "$input" ] || fail "no clip's sound stream within 10 s"
  timeout "$2" parec --monitor-stream="$input" --rate=16000 --channels=1 --format=s16le \
    --latency-msec=20 >"$1" 2>/dev/null
  return 0
}

# --- Keyboard, mouse and pictures ---

# keys_to WINDOW KEY...: the keys to that window.
keys_to() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key --delay "$key_delay" "${@:2}"
}
keys() { keys_to "$stage" "$@"; }
# Types into the stage (the field that has its keyboard).
typed() {
  xdotool windowfocus --sync "$stage" 2>/dev/null
  xdotool type --delay "$type_delay" "$1"
}
# Types into whatever window has the keyboard (a file box, say).
type_here() { xdotool type --delay "$type_delay" "$1"; }
# xdotool's mousemove --sync waits until the pointer has moved, so a move to where the pointer
# already is waits until something else moves it (seconds, or for good): there the click is
# sent alone.
click() { move_pointer "$1" "$2" click 1; }
double_click() { move_pointer "$1" "$2" click --repeat 2 --delay 80 1; }
move_pointer() {
  if [ "$1 $2" = "${pointer_at:-}" ]; then
    xdotool "${@:3}"
  else
    xdotool mousemove --sync "$1" "$2" "${@:3}"
  fi
  pointer_at="$1 $2"
}

# shot NAME: a picture of the whole screen as $shots/NAME.png; a failure if it cannot be taken.
shot() { import -window root "$shots/$1.png" || fail "screenshot failed"; }
# The same, where a missing picture is no failure.
shot_anyway() { import -window root "$shots/$1.png" || true; }

# The colour of one pixel of the screen, as "r,g,b".
pixel() {
  convert x:root -crop "1x1+$1+$2" -depth 8 \
    -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info: 2>/dev/null
}

# The colours of several pixels from one look at the screen, as "r,g,b" words in the order
# given: pixels X1 Y1 X2 Y2 ... One look costs as much as one pixel, and on a busy machine a
# look can take a second, so a check of a short-lived picture takes all its pixels at once.
pixels() {
  local format="" out
  while [ $# -ge 2 ]; do
    format+="%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)] "
    shift 2
  done
  out=$(convert x:root -depth 8 -format "$format" info: 2>/dev/null)
  printf '%s' "${out% }"
}

# --- Windows of the program's title ---

# Message boxes carry the program's title, as the stage does: a second visible window of that
# name is a box.
boxes() { xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | wc -l; }
box_open() { [ "$(boxes)" -ge 2 ]; }
box_closed() { [ "$(boxes)" -le 1 ]; }
# The program's windows on show other than the stage: a box of any title ("List Already
# Exists" among them), a help window.
other_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$stage"; }
window_open() { [ -n "$(other_windows)" ]; }
windows_closed() { ! window_open; }
# no_window WHAT: fails when such a window is on show.
no_window() {
  local shown
  shown=$(other_windows | xargs -r -n1 xdotool getwindowname 2>/dev/null | paste -sd,)
  [ -z "$shown" ] || fail "an unexpected window is showing ($1): $shown"
}
# wait_box WHAT: until a message box is showing.
wait_box() { poll_every 0.1 "message box ($1)" 10 box_open; }
no_box() { box_closed || fail "an unexpected message box is showing ($1)"; }
# answer_box KEY WHAT: the key to the box, then waits until it has gone.
answer_box() {
  local box i
  box=$(xdotool search --onlyvisible --name '^Quorbel$' 2>/dev/null | grep -vx "$stage" | head -1)
  [ -n "$box" ] || fail "no message box to answer ($2)"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key "$1"
  for ((i = 0; i < 50; i++)); do
    box_closed && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "the message box did not close ($2)"
}

# wait_window VARIABLE TITLE SECONDS: sets the variable to the visible window whose title
# matches (a regular expression) once it shows.
wait_window() {
  local found="" i
  for ((i = 0; i < $3 * 10; i++)); do
    found=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -1)
    [ -n "$found" ] && break
    alive || fail "the program ended while waiting for the window $2"
    watch
    sleep 0.1
  done
  [ -n "$found" ] || fail "no window $2 within $3 s"
  printf -v "$1" '%s' "$found"
}

# wait_file FILE TEXT: until the file holds the text (10 s).
file_holds() { grep -qF -- "$2" "$1" 2>/dev/null; }
wait_file() { poll_every 0.1 "$1 holding: $2" 10 file_holds "$1" "$2"; }

# --- The game's screens (where things are at 1024 x 768) ---

genie_offer='^Light my way to this new and fascinating knowledge$'

# Answers Genie's offer (the window) with No.
decline_offer() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key --window "$1" alt+n || fail "could not answer the offer"
}

# The screens, each known by one pixel where its controls are at 1024 x 768 (one pixel, for
# a look at the screen is slow on a busy machine); each tells its screen from the one before.
menu_shown() { [ "$(pixel 40 20)" = "255,250,238" ]; }     # Play Spelling's face
players_shown() { [ "$(pixel 230 582)" = "255,225,161" ]; } # Back's face, not on the menu
names_shown() { [ "$(pixel 600 118)" = "255,255,192" ]; }   # the first name's box
chooser_shown() { [ "$(pixel 700 300)" = "0,0,0" ]; }       # the list of lists
hub_shown() { [ "$(pixel 216 212)" = "255,236,194" ]; }     # Add Quiz's face
editing_shown() { [ "$(pixel 500 650)" = "255,255,255" ]; }  # a creator's or editor's rows
# The list selection: its white list of lists on the navy screen.
list_select_shown() { [ "$(pixels 140 400 500 650)" = "255,255,255 0,0,128" ]; }

# wait_screen NAME SECONDS: until the named screen (menu, players, names, chooser, hub,
# editing, list_select) is
# on show and has had a moment to take the keyboard. On a screen of another size, where the
# controls sit elsewhere, it is given the fixed time instead.
wait_screen() {
  [ -n "${screen_size:-}" ] || screen_size=$(xdotool getdisplaygeometry 2>/dev/null)
  if [ "$screen_size" = "1024 768" ]; then
    poll_every 0.1 "$1 screen" 15 "$1_shown"
    sleep 0.3
  else
    sleep "$2"
  fi
  watch
}

# enter_players KEY NAME...: from the main menu, the game's key (alt+q, alt+s, alt+m), as
# many players as names (one is chosen at first), Next, the names, Next.
enter_players() {
  local key=$1 i
  shift
  keys "$key"
  wait_screen players 1.5
  for ((i = 1; i < $#; i++)); do keys Down; done
  keys alt+n
  wait_screen names 1.5
  typed "$1"
  for ((i = 2; i <= $#; i++)); do
    keys Tab
    typed "${!i}"
  done
  keys alt+n
}

# From the main menu to the maintenance hub (Add or Edit List).
open_hub() {
  keys alt+a
  wait_screen hub 1.5
}

# answer_quiz K: clicks the quiz's answer row k and presses Go.
answer_quiz() {
  click 750 $((127 + ($1 - 1) * 41))
  sleep 0.3
  keys alt+g
}

# start_spelling SECONDS MESSAGE [GAME]: in the spelling list chooser, clicks the first list
# and Next every two seconds until the game is set up (Next works only once a character's
# introduction has finished); fails with the message when it is not within that time. GAME
# is which game of the run this is (1 unless said).
start_spelling() {
  local i game=${3:-1}
  for ((i = 0; i < $1 / 2; i++)); do
    marked spelling-game-set-up "$game" && return 0
    alive || fail "the program ended in the chooser"
    watch
    click 705 63
    keys alt+n
    sleep 2
  done
  marked spelling-game-set-up "$game" || fail "$2"
}

# --- The end ---

# expect_end WHAT: what was just pressed ends the program within 30 s, with code 0.
expect_end() {
  local i
  for ((i = 0; i < 150; i++)); do
    alive || break
    watch
    sleep 0.2
  done
  alive && fail "$1 did not end the program within 30 s"
  wait "$pid"
  local rc=$?
  [ "$rc" = 0 ] || fail "the program ended with code $rc"
}

# Ends the program where the run stops while it is still playing.
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
