#!/usr/bin/env python3
"""The table at the end of `make bench`: each performance figure of DESIGN.md as measured in
this run, against its goal. Reads the "name value" lines the measurement scripts wrote to
RESULTS/figures and the counters of the Google Benchmark programs in RESULTS/<program>.json.
Memory is measured in MiB and shown in MB (10^6 bytes), the unit of the goals, with the MiB
figure beside it; a goal that holds for every run is judged on the worst run.
Usage: figures.py RESULTS"""

import json
import os
import sys

results = sys.argv[1]

figures = {}
try:
    with open(os.path.join(results, "figures")) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                try:
                    figures[parts[0]] = float(parts[1])
                except ValueError:
                    pass
except OSError:
    pass


def benchmark(program, bench):
    """One benchmark's entry in a program's JSON output, or None."""
    try:
        with open(os.path.join(results, program + ".json")) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return None
    for b in data.get("benchmarks", []):
        if b.get("name", "").split("/")[0] == bench:
            return b
    return None


def counter(program, bench, name):
    """A counter of one benchmark, or None when the program did not run or lacks it. The
    programs give -1 for a figure they could not take."""
    b = benchmark(program, bench)
    if b is None or name not in b:
        return None
    v = float(b[name])
    return v if v >= 0 else None


def runs(program, bench):
    b = benchmark(program, bench)
    return int(b["iterations"]) if b and "iterations" in b else None


def figure(name):
    """A figure a script wrote. It may be below zero: memory can fall."""
    return figures.get(name)


# The scripts and programs measure memory in MiB (kB of /proc / 1024); the goals are in MB.
MIB = 1024 * 1024 / 1e6


def in_mb(where, mib):
    """A memory source: the figure in MB, with what was measured (MiB) beside where."""
    if mib is None:
        return (where, None)
    return (f"{where}, {mib:.1f} MiB", mib * MIB)


def worst_of(program, bench, worst, median, what="", unit="ms"):
    """A timing whose goal holds for every run: the worst run, with the median beside."""
    n = runs(program, bench)
    m = counter(program, bench, median)
    where = f"bench/play {program}, {what + ', ' if what else ''}worst of {n if n else '?'} runs"
    if m is not None:
        where += f" (median {m:.1f} {unit})"
    return (where, counter(program, bench, worst))


def replay_on_screen():
    n = figure("replay_screen_tries")
    m = figure("replay_screen_median_ms")
    where = (f"bench/replaysound, the X server's pixels after Alt+R, sound server, worst of "
             f"{n:.0f} tries" if n else "bench/replaysound, the X server's pixels after Alt+R")
    if m is not None:
        where += f" (median {m:.1f} ms)"
    return (where, figure("replay_screen_worst_ms"))


def speak_first_word():
    """bench/agent's Speak on a real display with a sound server: the balloon's first paint."""
    bench = ("bench_agent", "BM_SpeakToFirstWord")
    n = runs(*bench)
    worst = counter(*bench, "balloon_drawn_max_ms")
    where = f"bench/agent, real display, sound server, median of {n if n else '?'}"
    if worst is not None:
        where += f" (worst {worst:.1f} ms)"
    return (where, counter(*bench, "balloon_drawn_ms"))


def startup_splash():
    kept = figure("start_picture_kept_runs")
    n = figure("start_runs")
    where = "bench/startup, median"
    if kept is not None and n:
        where += f"; the kept picture shown in {kept:.0f} of {n:.0f} starts"
    return (where, figure("start_to_splash_ms"))


# (figure, unit, goal as text, test of the goal, [(where it is measured, value or None)],
#  reason when nothing measures it)
MB = "MB"
MS = "ms"
rows = [
    # A start finds the picture of the splash an earlier start kept, and shows it before the
    # game has loaded; a first start (a new program, other branding, another screen) has no
    # such picture, and the game's own splash window is then the first on screen. The goal
    # holds for both.
    ("process start -> splash on screen, later start (kept picture)", MS, "<= 100 ms",
     lambda v: v <= 100, [startup_splash()], None),
    ("process start -> splash on screen, first start (no kept picture)", MS, "<= 100 ms",
     lambda v: v <= 100,
     [("bench/startup, median: the game's own splash window",
       figure("first_start_to_window_ms"))], None),
    # Behind the kept picture, the game's own window takes its place a little later. No goal
    # of its own.
    ("... later start: the game's own splash window drawn", MS, "", None,
     [("bench/startup, median", figure("start_to_window_ms"))], None),
    ("resident memory at the menu, 10 s after start, no character", MB, "<= 70 MB",
     lambda v: v <= 70, [in_mb("bench/memory", figure("menu_rss_mb"))], None),
    ("... with the three characters after the introduction", MB, "<= 100 MB",
     lambda v: v <= 100,
     [in_mb("bench/menu, after the introduction, sound server", figure("menu_intro_rss_mb"))], None),
    # Two players in a real window with a sound server: bench/fireworks's first game, waiting
    # for an answer. bench/play's figure (one player, offscreen, no sound device) stands in
    # only when that run gave none.
    ("... during a two-player spelling game", MB, "<= 130 MB", lambda v: v <= 130,
     [in_mb("bench/fireworks, two players waiting for an answer, real window, sound server",
            figure("game_two_players_rss_mb")),
      in_mb("bench/play bench_spelling, one player, offscreen, no sound device",
            counter("bench_spelling", "BM_MemoryInGame", "rss_mb"))], None),
    ("... back at the menu after a game with fireworks, more than before", MB,
     "<= 10 MB more", lambda v: v <= 10,
     [in_mb("bench/fireworks, resident", figure("fireworks_menu_after_rss_delta_mb"))], None),
    ("... during the fireworks", MB, "<= 180 MB", lambda v: v <= 180,
     [in_mb("bench/fireworks, peak, the game and its clip program",
            figure("fireworks_rss_peak_mb"))],
     None),
    ("... during a lesson clip", MB, "<= 180 MB", lambda v: v <= 180,
     [in_mb("bench/lessonmedia, peak, the player and its clip program, sound server",
            counter("bench_lessonmedia", "BM_ClipUnderSpeech", "rss_peak_with_clip_program_mb"))],
     None),
    # A clip's sound through a sound server that hangs (SIGSTOP) and goes on (SIGCONT).
    ("clip sound heard again after the sound server goes on, worst case", MS, "<= 3000 ms",
     lambda v: v <= 3000,
     [("bench/clipserver, a sound and a clip, the server hung at the open and in the play",
       figure("clipserver_sound_back_worst_ms"))], None),
    # The picture against its sound: flash minus beep, the clip program's median less a plain
    # player's on the same recording.
    ("clip picture after its sound, more than a plain player's, H.264/AAC", MS, "<= 40 ms",
     lambda v: v <= 40,
     [("bench/clipserver, medians of 10 flashes", figure("clipserver_sync_h264_vs_plain_ms"))],
     None),
    ("... MPEG-1 video with MPEG audio", MS, "<= 40 ms", lambda v: v <= 40,
     [("bench/clipserver, medians of 10 flashes", figure("clipserver_sync_mpeg1_vs_plain_ms"))],
     None),
    # A phone's 4K clip (H.264, 3840x2160, 30 pictures a second) shown in a 1024x576 box, on two
    # processors: the pictures that reach the game, and the clip program's memory.
    ("4K clip pictures shown, two processors", "%", ">= 95 %", lambda v: v >= 95,
     [("bench/clippictures, 360 pictures, sound server", figure("clippictures_4k_idle_shown_percent"))],
     None),
    ("... beside two busy loops", "%", ">= 95 %", lambda v: v >= 95,
     [("bench/clippictures, 360 pictures, sound server", figure("clippictures_4k_busy_shown_percent"))],
     None),
    ("... the clip program's peak memory", MB, "<= 250 MB", lambda v: v <= 250,
     [in_mb("bench/clippictures, beside two busy loops", figure("clippictures_4k_busy_peak_mb"))],
     None),
    ("CPU, three idle characters at the menu after a game", "% core", "<= 0.5 %",
     lambda v: v <= 0.5,
     [("bench/replaysound, resting after a spelling game, real window, sound server",
       figure("menu_idle_after_game_cpu_percent"))], None),
    ("... after the introduction", "% core", "<= 0.5 %", lambda v: v <= 0.5,
     [("bench/menu, idle after the introduction, sound server",
       figure("menu_idle_cpu_percent"))], None),
    # As a child sees it: the X server's pixels, from Alt+R sent through XTest to the asker's
    # balloon showing its first words, a sound server playing the speech.
    ("Replay -> the balloon on screen, worst run", MS, "<= 100 ms every run",
     lambda v: v <= 100, [replay_on_screen()], None),
    # The same from the click to the balloon's first paint event on the offscreen platform (no
    # window, no sound device): what the program itself does, without the X server.
    ("... the offscreen paint event, worst run", MS, "<= 100 ms every run",
     lambda v: v <= 100,
     [worst_of("bench_spelling", "BM_ReplayToFirstWord", "balloon_drawn_max_ms",
               "balloon_drawn_ms")], None),
    ("Speak -> first word, median", MS, "<= 50 ms", lambda v: v <= 50,
     [speak_first_word()], None),
    # The right answer is congratulated by the three characters' animations first, which the
    # game waits for, and only then is the praise asked for: from GO the figure holds them.
    ("GO on a right answer -> the praise balloon, worst run", MS, "<= 100 ms every run",
     lambda v: v <= 100,
     [worst_of("bench_spelling", "BM_RightAnswerToPraise", "balloon_drawn_max_ms",
               "balloon_drawn_ms", "from GO, the congratulations first")], None),
    ("... from the praise's own Speak, worst run", MS, "<= 100 ms every run",
     lambda v: v <= 100,
     [worst_of("bench_spelling", "BM_RightAnswerToPraise", "speak_to_balloon_max_ms",
               "speak_to_balloon_ms")], None),
]


def picture_counter(case, name):
    """A counter of one case of bench/richtext's BM_PngShownAtOneInch: 0 the 8-bit PNG, 1 its
    16-bit twin."""
    try:
        with open(os.path.join(results, "bench_richtext.json")) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return None
    for b in data.get("benchmarks", []):
        if b.get("name", "").split("/")[:2] == ["BM_PngShownAtOneInch", str(case)] and name in b:
            v = float(b[name])
            return v if v >= 0 else None
    return None


# A document's picture: a 3000 x 3000 PNG shown at 1 inch, read into a document. The 16-bit
# one is made 8-bit and small as it is read, so it costs about what its 8-bit twin does.
PNG = "bench/richtext BM_PngShownAtOneInch, median of 5"
rows += [
    ("document picture, 3000 x 3000 PNG at 1 inch, 8 bits a channel: CPU", MS, "", None,
     [(PNG, picture_counter(0, "cpu_ms"))], None),
    ("... its twin of 16 bits a channel: CPU", MS, "about the 8-bit one's", None,
     [(PNG, picture_counter(1, "cpu_ms"))], None),
    ("... 8 bits a channel: the resident memory's peak rise", MB, "", None,
     [in_mb("bench/richtext BM_PngShownAtOneInch", picture_counter(0, "rss_peak_growth_mb"))],
     None),
    ("... 16 bits a channel: the resident memory's peak rise", MB, "about the 8-bit one's", None,
     [in_mb("bench/richtext BM_PngShownAtOneInch", picture_counter(1, "rss_peak_growth_mb"))],
     None),
]


# BM_ShowDocument's documents, by case number: 0 the 4 MB plain text, 1 the illustrated rich
# text, 2 and 3 the 50 MB plain and rich texts, 4 the table of 100,000 rows.
DOCUMENTS = range(5)
TABLE = 4


def document_counter(case, name):
    """A counter of one document of bench/lessonmedia's BM_ShowDocument (its case number), or
    None; the program gives -1 for a figure it could not take."""
    try:
        with open(os.path.join(results, "bench_lessonmedia.json")) as f:
            data = json.load(f)
    except (OSError, ValueError):
        return None
    for b in data.get("benchmarks", []):
        if b.get("name", "").split("/")[:2] == ["BM_ShowDocument", str(case)] and name in b:
            v = float(b[name])
            return v if v >= 0 else None
    return None


def document_worst(name):
    values = [document_counter(case, name) for case in DOCUMENTS]
    values = [v for v in values if v is not None]
    return max(values) if values else None


# Lesson documents: read and built away from the window, shown from their top; text alone past
# the limit is refused. No goal of DESIGN.md's own: "within a few seconds", "a moment". A long
# table is laid out in short slices after its first rows are shown, the window answering
# between them: the longest it goes unanswered meanwhile is held to 100 ms.
DOC = "bench/lessonmedia BM_ShowDocument"
rows += [
    ("lesson document, 4 MB plain text: Show -> its top shown", MS, "a few seconds", None,
     [(DOC, document_counter(0, "shown_or_refused_ms"))], None),
    ("... 12 MB rich text with a photograph: Show -> shown", MS, "a few seconds", None,
     [(DOC, document_counter(1, "shown_or_refused_ms"))], None),
    ("... 50 MB plain text: Show -> refused", MS, "a few seconds", None,
     [(DOC, document_counter(2, "shown_or_refused_ms"))], None),
    ("... 50 MB rich text: Show -> refused", MS, "a few seconds", None,
     [(DOC, document_counter(3, "shown_or_refused_ms"))], None),
    ("... 19 MB rich text, a table of 100,000 rows: Show -> first rows shown", MS,
     "a few seconds", None, [(DOC, document_counter(TABLE, "shown_or_refused_ms"))], None),
    ("... the table: Show -> laid out to its end", MS, "", None,
     [(DOC, document_counter(TABLE, "laid_out_ms"))], None),
    ("... the table: the window's longest stall while it is laid out", MS, "< 100 ms",
     lambda v: v < 100, [(DOC, document_counter(TABLE, "layout_stall_max_ms"))], None),
    ("... the window's longest stall, worst of the five", MS, "a moment", None,
     [(DOC, document_worst("window_stall_max_ms"))], None),
    ("... resident memory at the peak, worst of the five", MB, "", None,
     [in_mb(DOC, document_worst("rss_peak_mb"))], None),
]

width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'measured':>16}  {'goal':<22}  where")
print("-" * (width + 60))
for name, unit, goal, meets, sources, reason in rows:
    measured = [(where, v) for where, v in sources if v is not None]
    if measured:
        where, v = measured[0]
        mark = "" if meets is None else ("  ok" if meets(v) else "  MISSED")
        print(f"{name:<{width}}  {v:>10.1f} {unit:<5}  {goal:<22}  {where}{mark}")
    else:
        why = reason or (sources[0][0].split(",")[0] + " did not run or gave no figure"
                         if sources else "")
        print(f"{name:<{width}}  {'not measured':>16}  {goal:<22}  {why}")
