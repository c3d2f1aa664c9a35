#!/usr/bin/env bash
# A lesson with web pages in the real program on a virtual display. The web engine is no part
# of the game: its browser windows live in a program of their own (quorbel-browser), started
# with the first web page. The lesson's first web row opens a real browser window on a page of
# a local web server, over the lesson; its pause holds the lesson until Continue closes the
# window. Its second web row opens another window, and Close during its pause closes the lesson
# and the window with it. Played again, the game dies (killed) while the first page shows, and
# the browser program and its window must go with it.
# Checked on the way: at the menu no browser program runs and neither the web engine nor
# OpenGL is mapped into the game; while a page shows they are mapped into the browser program
# only. Fails on a crash, an error box or a hang. Saves screenshots.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
fail_prefix="LESSON WEB FAIL"
lesson_make=$1
program_dir=$2
shots=${3:-/tmp/quorbel-e2e-lesson-web}
size=1024x768x24 # the Continue button is looked for where it is at this size
mkdir -p "$shots"

inner() {
  # The web pages: a blue page and a green one, each with its title.
  mkdir -p "$work/site"
  printf '<html><head><title>Planets of the Sun</title></head><body style="margin:0;background:#2080c0"><h1>The Sun is a star.</h1></body></html>' >"$work/site/index.html"
  printf '<html><head><title>The Moon</title></head><body style="margin:0;background:#20c040"><h1>The Moon goes round the Earth.</h1></body></html>' >"$work/site/moon.html"
  python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >/dev/null 2>&1 &
  local server=$!

  start_program QUORBEL_TIME_SCALE=0.3
  show_on_failure() { kill "$server" 2>/dev/null; }
  browser_program() { pgrep -P "$pid" -x quorbel-browser | head -1; }
  wait_stage

  [ -z "$(browser_program)" ] || fail "the browser program runs at the menu"
  expect_no_web_engine "at the menu"

  # Play Lesson; in the chooser the lesson (its only one), then OK.
  keys alt+l
  chooser_shown() { [ "$(pixel 700 300)" = "0,0,0" ]; }
  wait_for "the lesson chooser" 30 chooser_shown
  sleep 1
  click 700 63
  sleep 0.3
  click 552 432

  # The first page in a browser window of its own, over the lesson.
  local page helper
  wait_window page '^Planets of the Sun$' 120
  helper=$(browser_program)
  [ -n "$helper" ] || fail "no browser program beside the game while a page shows"
  page_blue() { [ "$(pixel 512 500)" = "32,128,192" ]; }
  wait_for "the blue page drawn" 30 page_blue
  sleep 1
  shot lesson-web-page
  expect_no_web_engine "while a lesson shows a web page"
  grep -q libQt6WebEngineCore "/proc/$helper/maps" || fail "the browser program has no web engine"

  # Continue (below the window, at the bottom left) closes the window; the lesson goes on to
  # its second page.
  click 143 743
  page_closed() { ! xdotool search --onlyvisible --name '^Planets of the Sun$' >/dev/null 2>&1; }
  wait_for "the first page's window closed by Continue" 30 page_closed
  wait_window page '^The Moon$' 120
  page_green() { [ "$(pixel 512 500)" = "32,192,64" ]; }
  wait_for "the green page drawn" 30 page_green
  sleep 0.5
  shot lesson-web-second-page
  [ "$(browser_program)" = "$helper" ] || fail "the second page did not open in the same browser program"

  # Close (at the bottom left) during the second pause: the lesson closes, and so does its
  # page's window; the main menu shows with nothing over it.
  click 55 739
  page2_closed() { ! xdotool search --onlyvisible --name '^The Moon$' >/dev/null 2>&1; }
  wait_for "the second page's window closed by Close" 30 page2_closed
  wait_screen menu 2
  shot lesson-web-closed

  # The lesson once more, and while its first page shows the game dies: its browser program
  # and the window go with it.
  keys alt+l
  wait_for "the lesson chooser" 30 chooser_shown
  sleep 1
  click 700 63
  sleep 0.3
  click 552 432
  wait_window page '^Planets of the Sun$' 120
  helper=$(browser_program)
  [ -n "$helper" ] || fail "no browser program beside the game while the page shows again"
  sleep 1

  # The game dies: its browser program and the window go with it.
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  local i
  for ((i = 0; i < 100; i++)); do
    kill -0 "$helper" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$helper" 2>/dev/null && { kill -9 "$helper"; kill "$server"; echo "$fail_prefix: the browser program outlived the game"; exit 1; }
  xdotool search --onlyvisible --name '^Planets of the Sun$' >/dev/null 2>&1 && { kill "$server"; echo "$fail_prefix: the page's window outlived the game"; exit 1; }
  kill "$server" 2>/dev/null
  echo "a lesson showed two web pages in the browser program, Close took the page's window with the lesson, and the browser program ended with the game; screenshots in $shots"
}
run_inner_on_display

copy_program "$program_dir"
no_intro
program_folder lessons Lessons
find "$lessons" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '%s\n' 'Speech: Here is a web page.' "Web: http://127.0.0.1:$port/" 'Pause' \
  'Speech: And one more.' "Web: 127.0.0.1:$port/moon.html" 'Pause' \
  'Speech: That was all.' >"$work/web.src"
"$lesson_make" "$work/web.src" "$lessons/Web Pages" || give_up "the lesson could not be made"
export port
on_display "$size" "$lesson_make" "$program_dir" "$shots"
