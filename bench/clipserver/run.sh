#!/usr/bin/env bash
# The clip program (quorbel-media) through a sound server that hangs, and the picture against
# its sound. Each case plays a clip made here with ffmpeg through the clip program as the game
# drives it (clip_driver.py), under a sound server of its own (scripts/sound-server) that is
# stopped with SIGSTOP and let go on with SIGCONT:
#   - a 20 s WAV opened while the server hangs, which goes on 8 s later;
#   - a 20 s MPEG-1 clip whose server hangs as it is opened, and 6 s after its open;
#   - the same clip with ten busy loops on the two cores the clip program runs on, first with
#     its server answering throughout (how late the load alone makes it), then hanging 6 s
#     after its open; and the server ending 0.2 s into its open, started again 3 s later;
# each: how long the open took, whether the play reached its end and how late (goal: the
# picture keeps its clock, so the clip ends within a second or two of its length however long
# the server hangs), the longest wait between two pictures, and how soon the sound was heard
# again after SIGCONT or the new start (goal: 3 s).
# Then the sync: a clip that flashes white for two pictures and beeps at the same instant every
# 2 s (H.264/AAC in MP4, MPEG-1 video with MPEG audio), played by a plain player
# (gst-launch-1.0 playbin, plain_player.py) and by the clip program on the same server and
# recording: the median of flash minus beep for each, the difference (goal: 40 ms), and how
# many flashes reached the program's pictures.
# Usage: bench/clipserver/run.sh [program folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:-$here/../../build/program}" && pwd)/quorbel-media
server=$here/../../scripts/sound-server
if ! command -v ffmpeg >/dev/null || ! command -v gst-launch-1.0 >/dev/null; then
  echo "CLIPSERVER BENCH: needs ffmpeg and gst-launch-1.0; not measured"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
ffmpeg -loglevel error -f lavfi -i "aevalsrc='0.3*sin(2*PI*440*t)':s=44100:d=20" -c:a pcm_s16le sound.wav
ffmpeg -loglevel error -f lavfi -i "testsrc=s=320x240:r=25:d=20" \
  -f lavfi -i "aevalsrc='0.3*sin(2*PI*440*t)':s=44100:d=20" -c:v mpeg1video -c:a mp2 -f mpeg clip.mpg
ffmpeg -loglevel error -f lavfi -i "color=c=black:s=320x240:r=25:d=20" \
  -f lavfi -i "aevalsrc='if(lt(mod(t\,2)\,0.05)\,0.8*sin(2*PI*1000*t)\,0)':s=48000:d=20" \
  -vf "drawbox=x=0:y=0:w=320:h=240:color=white:t=fill:enable='lt(mod(t,2),0.079)'" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest flash.mp4
ffmpeg -loglevel error -i flash.mp4 -c:v mpeg1video -q:v 4 -c:a mp2 -f mpeg flash.mpg
ls sound.wav clip.mpg flash.mp4 flash.mpg >/dev/null || exit 1

case_() { # name, file, driver options...
  local name=$1 file=$2
  shift 2
  ${cores:+taskset -c "$cores"} "$server" --record "$work/$name.raw" python3 "$here/clip_driver.py" "$program" "$file" "$@" \
    --limit 60 >"$work/$name.json" 2>"$work/$name.err"
}
case_ sound-hangs-at-open sound.wav --freeze -1 --thaw 8
case_ clip-hangs-in-open clip.mpg --freeze 0.15 --thaw 8
case_ clip-hangs-in-play clip.mpg --freeze 6 --thaw 13
case_ clip-ends-in-open clip.mpg --kill 0.2 --restart 3.2
# Busy loops on the cores the clip program and its server run on, ended with the case.
busy_case() { # name, loops, file, driver options...
  local name=$1 loops=$2 pids=() i
  shift 2
  for i in $(seq "$loops"); do
    taskset -c "${BENCH_CORES:-0,1}" sh -c 'while :; do :; done' &
    pids+=($!)
  done
  cores=${BENCH_CORES:-0,1} case_ "$name" "$@"
  kill "${pids[@]}"
}
busy_case clip-plays-busy 10 clip.mpg
busy_case clip-hangs-in-play-busy 10 clip.mpg --freeze 6 --thaw 13
for f in flash.mp4 flash.mpg; do
  "$server" --record "$work/plain-$f.raw" python3 "$here/plain_player.py" "$f" >"$work/plain-$f.json"
  case_ "clip-$f" "$f" --flashes
done

python3 - "$work" <<'PY'
import json, os, statistics, sys
work = sys.argv[1]
out = os.environ.get("BENCH_FIGURES")
figures = []
def load(name):
    try:
        return json.load(open(os.path.join(work, name + ".json")))
    except (OSError, ValueError):
        return None
print(f"{'case':<28} {'open s':>7} {'answer':<22} {'played s':>9} {'late s':>7} {'longest gap s':>14} {'sound back s':>13}")
backs = []
for name in ("sound-hangs-at-open", "clip-hangs-in-open", "clip-hangs-in-play", "clip-ends-in-open",
             "clip-plays-busy", "clip-hangs-in-play-busy"):
    r = load(name)
    if not r:
        print(f"{name:<28} no result"); continue
    opened = r.get("open") or [None, "no answer"]
    played = (r["ended"][0] - r["play_at"]) if r.get("ended") and r.get("play_at") else None
    gaps = r.get("picture_gaps") or []
    gap = max([g[0] for g in gaps], default=0.0) if r.get("frames") else None
    back = r.get("sound_back_after_thaw_s")
    if back is not None:
        backs.append(back)
    fmt = lambda v, w: f"{v:>{w}.2f}" if isinstance(v, (int, float)) else f"{'-':>{w}}"
    words = opened[1].split()
    length = int(words[-1]) / 1000 if words[0] == "opened" and words[-1].isdigit() else None
    late = played - length if played is not None and length else None
    print(f"{name:<28} {fmt(opened[0], 7)} {opened[1][:22]:<22} {fmt(played, 9)} {fmt(late, 7)} {fmt(gap, 14)} {fmt(back, 13)}")
    if late is not None:
        figures.append((f"clipserver_{name.replace('-', '_')}_late_ms", late * 1000))
    if gap is not None:
        figures.append((f"clipserver_{name.replace('-', '_')}_longest_gap_ms", gap * 1000))
    figures.append((f"clipserver_{name.replace('-', '_')}_open_ms", (opened[0] or 0) * 1000))
if backs:
    figures.append(("clipserver_sound_back_worst_ms", max(backs) * 1000))
print()
print(f"{'clip':<12} {'plain player ms (median)':>25} {'clip program ms (median)':>25} {'difference':>11} {'flashes':>9}")
for f, key in (("flash.mp4", "h264"), ("flash.mpg", "mpeg1")):
    p, c = load("plain-" + f), load("clip-" + f)
    if not p or not c or not p["flash_minus_beep_ms"] or not c.get("flash_minus_beep_ms"):
        print(f"{f:<12} not measured"); continue
    mp = statistics.median(p["flash_minus_beep_ms"]); mc = statistics.median(c["flash_minus_beep_ms"])
    print(f"{f:<12} {mp:>25.0f} {mc:>25.0f} {mc - mp:>11.0f} {c['flashes']:>4}/{c['beeps']:<4}")
    print(f"{'':<12} {str(p['flash_minus_beep_ms']):>25}  {str(c['flash_minus_beep_ms'])}")
    figures.append((f"clipserver_sync_{key}_vs_plain_ms", mc - mp))
    figures.append((f"clipserver_flashes_{key}_shown_percent", 100.0 * c["flashes"] / max(1, c["beeps"])))
if out:
    with open(out, "a") as f:
        for k, v in figures:
            f.write(f"{k} {v:.1f}\n")
PY
