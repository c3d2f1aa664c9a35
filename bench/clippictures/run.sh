#!/usr/bin/env bash
# A phone's 4K clip in a lesson: 12 s of H.264 at 3840x2160 and 30 pictures a second (High
# profile, 40 Mbit/s, as a phone records it; made here with ffmpeg), played by the clip program
# (quorbel-media) as the game drives it, shown in a 1024x576 box, on two processors (taskset),
# once on its own and once beside two busy loops on the same two processors, under a sound
# server of its own (scripts/sound-server). Figures: the share of the clip's pictures that
# reached the game (goal: 95 %), their size (the box's, not the clip's), and the clip program's
# peak resident memory (goal: under 250 MB).
# Usage: bench/clippictures/run.sh [program folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:-$here/../../build/program}" && pwd)/quorbel-media
server=$here/../../scripts/sound-server
if ! command -v ffmpeg >/dev/null; then
  echo "CLIPPICTURES BENCH: needs ffmpeg; not measured"
  exit 0
fi
cores=${CLIP_CORES:-0,1}
work=$(mktemp -d)
loops=()
cleanup() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=size=3840x2160:rate=30:duration=12" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=12" -c:v libx264 -preset veryfast \
  -profile:v high -pix_fmt yuv420p -b:v 40M -c:a aac "$work/phone4k.mp4" || exit 1

play() { # name
  "$server" taskset -c "$cores" python3 "$here/picture_driver.py" "$program" "$work/phone4k.mp4" \
    1024 576 >"$work/$1.json" 2>/dev/null
}
# What the two processors can do at all: the clip decoded alone by GStreamer, as fast as it
# goes (no clock, no scaling). Slower than the clip's 12 s, the processors cannot show it whole
# whatever the clip program does, and the figures below say nothing of the program.
decode_alone() {
  local start=$(date +%s.%N)
  taskset -c "$cores" gst-launch-1.0 -q filesrc location="$work/phone4k.mp4" ! qtdemux ! \
    h264parse ! avdec_h264 max-threads=1 ! fakesink sync=false >/dev/null 2>&1
  echo "$(date +%s.%N) - $start" | bc
}
alone=$(decode_alone)
play idle
for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  loops+=($!)
done
play busy
for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
loops=()

python3 - "$work" "$alone" <<'PY'
import json, os, sys
work = sys.argv[1]
print(f"the clip decoded alone on these processors in {float(sys.argv[2]):.1f} s (it lasts 12 s)")
total = 12 * 30
figures = []
print(f"{'4K H.264 clip, two processors':<34} {'pictures':>9} {'shown %':>8} {'sizes':<18} {'peak MB':>8} {'end':<10}")
for name, label in (("idle", "on its own"), ("busy", "beside two busy loops")):
    try:
        r = json.load(open(os.path.join(work, name + ".json")))
    except (OSError, ValueError):
        print(f"{label:<34} no result"); continue
    shown = 100.0 * r["pictures"] / total
    sizes = ",".join(r["sizes"]) or "-"
    peak = r.get("peak_mb") or 0
    print(f"{label:<34} {r['pictures']:>9} {shown:>8.1f} {sizes:<18} {peak:>8.0f} {r.get('ended', '-'):<10}")
    figures.append((f"clippictures_4k_{name}_shown_percent", shown))
    figures.append((f"clippictures_4k_{name}_peak_mb", peak))
out = os.environ.get("BENCH_FIGURES")
if out:
    with open(out, "a") as f:
        for k, v in figures:
            f.write(f"{k} {v:.1f}\n")
PY
