#!/usr/bin/env python3
"""The closing table of `make bench` on recorded figures: memory measured in MiB is shown and
judged in MB, the unit of the goals; a memory figure that fell below zero is shown, not taken
for a benchmark that did not run; a goal for every run is judged on the worst run; both kinds
of start are rows of their own against the goal."""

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
"""

SPELLING = """{"benchmarks": [
 {"name": "BM_ReplayToFirstWord/iterations:7/manual_time", "iterations": 7,
  "balloon_drawn_ms": 81.5, "balloon_drawn_max_ms": 102.7},
 {"name": "BM_MemoryInGame", "iterations": 1, "rss_mb": -1}]}
"""


def table():
    with tempfile.TemporaryDirectory() as results:
        with open(os.path.join(results, "figures"), "w") as f:
            f.write(FIGURES)
        with open(os.path.join(results, "bench_spelling.json"), "w") as f:
            f.write(SPELLING)
        out = subprocess.run([sys.executable, os.path.join(HERE, "figures.py"), results],
                             check=True, capture_output=True, text=True).stdout
    return {line.split("  ")[0].strip(): line for line in out.splitlines()[2:]}


class TestFigures(unittest.TestCase):
    rows = table()

    def row(self, start):
        found = [line for name, line in self.rows.items() if name.startswith(start)]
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

    def test_memory_that_fell_is_a_figure(self):
        after = self.row("... back at the menu after a game with fireworks")
        self.assertIn("-0.9 MB", after)
        self.assertNotIn("did not run", after)
        self.assertTrue(after.endswith("ok"), after)
        # A program's -1 is a figure it could not take.
        self.assertIn("not measured", self.row("... during a two-player spelling game"))

    def test_every_run_goal_judged_on_the_worst(self):
        replay = self.row("Replay -> the balloon on screen")
        self.assertIn("102.7 ms", replay)
        self.assertIn("worst of 7 runs (median 81.5 ms)", replay)
        self.assertTrue(replay.endswith("MISSED"), replay)

    def test_both_starts_against_the_goal(self):
        later = self.row("process start -> splash on screen, later start")
        self.assertIn("41.2 ms", later)
        self.assertIn("4 of 5 starts", later)
        first = self.row("process start -> splash on screen, first start")
        self.assertIn("95.0 ms", first)
        self.assertTrue(first.endswith("ok"), first)


if __name__ == "__main__":
    unittest.main()
