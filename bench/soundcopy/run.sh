#!/usr/bin/env bash
# The sounds the clip program (quorbel-media) converts before it plays them, at sizes far past
# what a lesson holds: a mono Microsoft ADPCM WAV, a mono IMA ADPCM WAV and a 16-bit AIFF of
# 64 MB and of 256 MB (made here from a few seconds encoded by ffmpeg, their blocks repeated).
# Each is opened by the clip program as the game opens it, under a sound server of its own
# (scripts/sound-server): how long the open took (the conversion is most of it), the program's
# peak memory (goal: the same at both sizes, the conversion holding a few MB whatever the
# file), and whether the length it said is the file's whole length.
# With BUSY=N, N busy loops run beside the program, all pinned to the same two cores.
# Usage: bench/soundcopy/run.sh [program folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:-$here/../../build/program}" && pwd)/quorbel-media
server=$here/../../scripts/sound-server
busy=${BUSY:-0}
if ! command -v ffmpeg >/dev/null; then
  echo "SOUNDCOPY BENCH: needs ffmpeg; not measured"
  exit 0
fi
work=$(mktemp -d)
loops=()
cleanup() {
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
tone="aevalsrc='0.3*sin(2*PI*(300+200*sin(t))*t)':s=22050:d=10"
ffmpeg -loglevel error -f lavfi -i "$tone" -c:a adpcm_ms base-ms.wav
ffmpeg -loglevel error -f lavfi -i "$tone" -c:a adpcm_ima_wav base-ima.wav
ffmpeg -loglevel error -f lavfi -i "$tone" -c:a pcm_s16be -f aiff base.aiff
ls base-ms.wav base-ima.wav base.aiff >/dev/null || exit 1

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c 0,1)
  for ((i = 0; i < busy; i++)); do
    taskset -c $((i % 2)) sh -c 'while :; do :; done' &
    loops+=($!)
  done
fi

PIN="${pin[*]}" python3 - "$program" "$server" "$work" <<'PY'
import os, shlex, struct, subprocess, sys, time, urllib.parse

program, server, work = sys.argv[1:4]
pin = shlex.split(os.environ.get("PIN", ""))
MB = 1024 * 1024

def chunks(data, big_endian):
    pos = 12
    order = ">" if big_endian else "<"
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack(order + "I", data[pos + 4:pos + 8])[0]
        yield cid, pos, size
        pos += 8 + size + (size & 1)

def grow_wave(base, path, target):
    """The WAV's blocks repeated until the file is `target` bytes; the sound's frames."""
    data = open(base, "rb").read()
    fmt = data_at = None
    for cid, pos, size in chunks(data, False):
        if cid == b"fmt ":
            fmt = data[pos:pos + 8 + size + (size & 1)]
        elif cid == b"data":
            data_at, data_size = pos + 8, size
    tag, channels, rate, _, align = struct.unpack("<HHIIH", fmt[8:22])
    blocks = data[data_at:data_at + data_size // align * align]
    head = b"WAVE" + fmt + b"data"
    total = target - 8 - len(head) - 4 - 8
    whole = total // align
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", target - 8) + head + struct.pack("<I", total))
        written = 0
        while written < whole:
            n = min(len(blocks) // align, whole - written)
            f.write(blocks[:n * align])
            written += n
    if tag == 2:
        per_block = 2 + (align - 7 * channels) * 2 // channels
    else:
        per_block = 1 + (align - 4 * channels) // (4 * channels) * 8
    return whole * per_block, rate

def grow_aiff(base, path, target):
    data = open(base, "rb").read()
    for cid, pos, size in chunks(data, True):
        if cid == b"COMM":
            comm = bytearray(data[pos:pos + 8 + size])
        elif cid == b"SSND":
            offset = struct.unpack(">I", data[pos + 8:pos + 12])[0]
            samples = data[pos + 16 + offset:pos + 8 + size]
    channels = struct.unpack(">h", comm[8:10])[0]
    frame = 2 * channels
    room = target - 12 - len(comm) - 16
    frames = room // frame
    struct.pack_into(">I", comm, 10, frames)
    with open(path, "wb") as f:
        f.write(b"FORM" + struct.pack(">I", 4 + len(comm) + 16 + frames * frame) + b"AIFF")
        f.write(comm + b"SSND" + struct.pack(">III", 8 + frames * frame, 0, 0))
        left = frames * frame
        piece = samples[:len(samples) // frame * frame]
        while left > 0:
            f.write(piece[:left])
            left -= min(left, len(piece))
    return frames, 22050

def open_once(path):
    """The clip program opens the file: seconds to its answer, its peak memory in MiB, the
    length it said in ms."""
    env = dict(os.environ)
    p = subprocess.Popen(pin + [program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=env)
    enc = urllib.parse.quote(os.path.abspath(path), safe="/").encode()
    start = time.monotonic()
    p.stdin.write(b"open 1 " + enc + b"\n")
    p.stdin.flush()
    line = p.stdout.readline().decode().split()
    took = time.monotonic() - start
    peak = -1
    try:
        for l in open(f"/proc/{p.pid}/status"):
            if l.startswith("VmHWM:"):
                peak = int(l.split()[1]) / 1024
    except OSError:
        pass
    p.stdin.close()
    p.wait(timeout=60)
    length = int(line[4]) if len(line) >= 5 and line[0] == "opened" else -1
    return took, peak, length, " ".join(line)

out = os.environ.get("BENCH_FIGURES")
rows = []
for kind, base, grow in (("ms", "base-ms.wav", grow_wave), ("ima", "base-ima.wav", grow_wave),
                         ("aiff", "base.aiff", grow_aiff)):
    for size in (64, 256):
        path = os.path.join(work, f"big-{kind}-{size}" + (".aiff" if kind == "aiff" else ".wav"))
        frames, rate = grow(base, path, size * MB + 1)
        expected = frames * 1000 // rate
        took, peak, length, said = open_once(path)
        ok = abs(length - expected) <= 100
        rows.append((kind, size, took, peak, length, expected, ok, said))
        os.remove(path)
        if out:
            with open(out, "a") as f:
                f.write(f"soundcopy_{kind}_{size}mb_open_ms {took * 1000:.0f}\n")
                f.write(f"soundcopy_{kind}_{size}mb_peak_rss_mb {peak:.1f}\n")
print(f"{'file':>14} {'open s':>8} {'peak MiB':>9} {'length s':>9} {'of s':>8}  whole")
for kind, size, took, peak, length, expected, ok, said in rows:
    print(f"{kind + ' ' + str(size) + ' MB':>14} {took:8.2f} {peak:9.1f} {length / 1000:9.1f} "
          f"{expected / 1000:8.1f}  {'yes' if ok else 'NO: ' + said}")
sys.exit(0 if all(r[6] for r in rows) else 1)
PY
