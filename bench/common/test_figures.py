#!/usr/bin/env python3
"""The closing table of `make bench` on recorded figures: memory measured in MiB is shown and
judged in MB, the unit of the goals; a memory figure that fell below zero is shown, not taken
for a benchmark that did not run; a goal for every run is judged on the worst run; Replay is
judged on the screen's pixels, with the offscreen paint as a row of its own; the praise from GO
and from its own Speak; the game's memory from the two-player run, the offscreen one standing in
only without it; both kinds of start are rows of their own against the goal; the lesson
documents' worst runs take in the long table, whose stall while it is laid out is judged on its
own."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

FIGURES = """start_to_splash_ms 41.2
start_to_window_ms 180.3
first_start_to_window_ms 95.0
start_picture_kept_runs 4
start_runs 5
menu_rss_mb 61.0
fireworks_menu_after_rss_delta_mb -0.9
fireworks_rss_peak_mb 177.6
game_two_players_rss_mb 120.5
replay_screen_worst_ms 96.4
replay_screen_median_ms 71.0
replay_screen_tries 10
menu_idle_after_game_cpu_percent 0.41
menu_idle_cpu_percent 0.62
"""

SPELLING = """{"benchmarks": [
 {"name": "BM_ReplayToFirstWord/iterations:7/manual_time", "iterations": 7,
  "balloon_drawn_ms": 81.5, "balloon_drawn_max_ms": 102.7},
 {"name": "BM_RightAnswerToPraise/iterations:7/manual_time", "iterations": 7,
  "balloon_drawn_ms": 2351.0, "balloon_drawn_max_ms": 2410.2,
  "speak_to_balloon_ms": 40.1, "speak_to_balloon_max_ms": 61.3},
 {"name": "BM_MemoryInGame", "iterations": 1, "rss_mb": 99.0}]}
"""

AGENT = """{"benchmarks": [
 {"name": "BM_SpeakToFirstWord/iterations:10/manual_time", "iterations": 10,
  "first_word_ms": 30.0, "balloon_drawn_ms": 42.5, "balloon_drawn_max_ms": 77.0}]}
"""

LESSONMEDIA = """{"benchmarks": [
 {"name": "BM_ShowDocument/0/iterations:1", "iterations": 1, "shown_or_refused_ms": 900,
  "window_stall_max_ms": 120, "rss_peak_mb": 150.0},
 {"name": "BM_ShowDocument/1/iterations:1", "iterations": 1, "shown_or_refused_ms": 1900,
  "window_stall_max_ms": 300, "rss_peak_mb": 160.0},
 {"name": "BM_ShowDocument/4/iterations:1", "iterations": 1, "shown_or_refused_ms": 2500,
  "laid_out_ms": 9000, "layout_stall_max_ms": 60.5, "window_stall_max_ms": 340,
  "rss_peak_mb": 155.0}]}
"""


def table(figures=FIGURES, spelling=SPELLING, lessonmedia=LESSONMEDIA):
    with tempfile.TemporaryDirectory() as results:
        with open(os.path.join(results, "figures"), "w") as f:
            f.write(figures)
        for program, text in (("bench_spelling", spelling), ("bench_agent", AGENT),
                              ("bench_lessonmedia", lessonmedia)):
            with open(os.path.join(results, program + ".json"), "w") as f:
                f.write(text)
        out = subprocess.run([sys.executable, os.path.join(HERE, "figures.py"), results],
                             check=True, capture_output=True, text=True).stdout
    return {line.split("  ")[0].strip(): line for line in out.splitlines()[2:]}


class TestFigures(unittest.TestCase):
    rows = table()

    def row(self, start, rows=None):
        found = [line for name, line in (rows or self.rows).items() if name.startswith(start)]
        self.assertEqual(len(found), 1, start)
        return found[0]

    def test_memory_in_mb_against_mb_goals(self):
        fireworks = self.row("... during the fireworks")
        self.assertIn("186.2 MB", fireworks)
        self.assertIn("177.6 MiB", fireworks)
        self.assertTrue(fireworks.endswith("MISSED"), fireworks)
        menu = self.row("resident memory at the menu")
        self.assertIn("64.0 MB", menu)
        self.assertTrue(menu.endswith("ok"), menu)

        # The lesson document's peak is measured in MiB too.
        document = self.row("... resident memory at the peak")
        self.assertIn("167.8 MB", document)
        self.assertIn("160.0 MiB", document)

    def test_lesson_documents_and_the_long_table(self):
        self.assertIn("1900.0 ms", self.row("... 12 MB rich text with a photograph"))
        self.assertIn("2500.0 ms", self.row("... 19 MB rich text, a table of 100,000 rows"))
        self.assertIn("9000.0 ms", self.row("... the table: Show -> laid out to its end"))
        stall = self.row("... the table: the window's longest stall while it is laid out")
        self.assertIn("60.5 ms", stall)
        self.assertTrue(stall.endswith("ok"), stall)
        # The worst stall of all the documents is the table's.
        self.assertIn("340.0 ms", self.row("... the window's longest stall, worst of"))
        # A stall past the goal is missed; one the program could not take (-1) is not measured,
        # and the worst of the documents is taken from the others.
        rows = table(lessonmedia=LESSONMEDIA.replace('"layout_stall_max_ms": 60.5',
                                                     '"layout_stall_max_ms": 100.0'))
        stall = self.row("... the table: the window's longest stall", rows)
        self.assertTrue(stall.endswith("MISSED"), stall)
        rows = table(lessonmedia=LESSONMEDIA.replace('"layout_stall_max_ms": 60.5',
                                                     '"layout_stall_max_ms": -1')
                     .replace('"window_stall_max_ms": 340', '"window_stall_max_ms": -1'))
        self.assertIn("not measured", self.row("... the table: the window's longest stall", rows))
        self.assertIn("300.0 ms", self.row("... the window's longest stall, worst of", rows))

    def test_memory_that_fell_is_a_figure(self):
        after = self.row("... back at the menu after a game with fireworks")
        self.assertIn("-0.9 MB", after)
        self.assertNotIn("did not run", after)
        self.assertTrue(after.endswith("ok"), after)

    def test_game_memory_from_the_two_player_game(self):
        game = self.row("... during a two-player spelling game")
        self.assertIn("126.4 MB", game)
        self.assertIn("two players", game)
        self.assertNotIn("offscreen", game)
        # Without that run, the offscreen figure stands in, and says so.
        rows = table(figures=FIGURES.replace("game_two_players_rss_mb 120.5\n", ""))
        game = self.row("... during a two-player spelling game", rows)
        self.assertIn("103.8 MB", game)
        self.assertIn("one player, offscreen", game)
        # A program's -1 is a figure it could not take.
        rows = table(figures="", spelling=SPELLING.replace('"rss_mb": 99.0', '"rss_mb": -1'))
        game = self.row("... during a two-player spelling game", rows)
        self.assertIn("not measured", game)

    def test_every_run_goal_judged_on_the_worst(self):
        replay = self.row("Replay -> the balloon on screen")
        self.assertIn("96.4 ms", replay)
        self.assertIn("pixels", replay)
        self.assertIn("worst of 10 tries (median 71.0 ms)", replay)
        self.assertTrue(replay.endswith("ok"), replay)
        offscreen = self.row("... the offscreen paint event")
        self.assertIn("102.7 ms", offscreen)
        self.assertIn("worst of 7 runs (median 81.5 ms)", offscreen)
        self.assertTrue(offscreen.endswith("MISSED"), offscreen)

    def test_praise_from_go_and_from_its_speak(self):
        go = self.row("GO on a right answer -> the praise balloon")
        self.assertIn("2410.2 ms", go)
        self.assertIn("from GO", go)
        self.assertTrue(go.endswith("MISSED"), go)
        speak = self.row("... from the praise's own Speak")
        self.assertIn("61.3 ms", speak)
        self.assertTrue(speak.endswith("ok"), speak)

    def test_speak_and_idle(self):
        speak = self.row("Speak -> first word")
        self.assertIn("42.5 ms", speak)
        self.assertIn("real display", speak)
        self.assertIn("worst 77.0 ms", speak)
        self.assertTrue(speak.endswith("ok"), speak)
        idle = self.row("CPU, three idle characters at the menu after a game")
        self.assertIn("0.4 % core", idle)
        self.assertTrue(idle.endswith("ok"), idle)
        self.assertTrue(self.row("... after the introduction").endswith("MISSED"))

    def test_both_starts_against_the_goal(self):
        later = self.row("process start -> splash on screen, later start")
        self.assertIn("41.2 ms", later)
        self.assertIn("4 of 5 starts", later)
        first = self.row("process start -> splash on screen, first start")
        self.assertIn("95.0 ms", first)
        self.assertTrue(first.endswith("ok"), first)


if __name__ == "__main__":
    unittest.main()
