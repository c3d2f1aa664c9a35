#!/usr/bin/env bash
# Replay -> the balloon on screen as a child sees it: the spelling game's Replay benchmark
# (bench/play bench_spelling, BM_ReplayToFirstWord) on a real X server (Xvfb) with a sound
# server of its own (scripts/sound-server), so the speech opens a stream and plays to a
# device. bench/play's own run of it is on the offscreen platform, where no window is mapped
# and there is no sound device.
# Usage: bench/replaysound/run.sh [program folder]   (bench_spelling built beside it)
set -uo pipefail
program_dir=$(cd "${1:-build/program}" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts
exe=$program_dir/../bench/play/bench_spelling
if [ ! -x "$exe" ]; then
  echo "replaysound: $exe is not built (cmake --build build --target bench_spelling)" >&2
  exit 1
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=xcb QUORBEL_PROGRAM_DIR=$program_dir \
  "$scripts/sound-server" "$scripts/virtual-display" 1024x768x24 \
  "$exe" --benchmark_filter='^BM_ReplayToFirstWord/' \
  --benchmark_out="$out" --benchmark_out_format=json || exit 1
python3 - "$out" <<'PY'
import json, os, sys
with open(sys.argv[1]) as f:
    bench = next(b for b in json.load(f)["benchmarks"] if b["name"].startswith("BM_ReplayToFirstWord"))
print(f"Replay -> balloon drawn on Xvfb with a sound server: median {bench['balloon_drawn_ms']:.1f} ms, "
      f"worst {bench['balloon_drawn_max_ms']:.1f} ms; first word {bench['first_word_ms']:.1f} ms")
out = os.environ.get("BENCH_FIGURES")
if out:
    with open(out, "a") as f:
        f.write(f"replay_balloon_sound_ms {bench['balloon_drawn_ms']:.1f}\n")
PY
