#!/usr/bin/env python3
"""A plain player for comparison: gst-launch-1.0's playbin, its sound to the sound server, its
pictures to a sink that takes each at its time and prints it. Runs under
scripts/sound-server --record; prints how far each white picture came after the beep heard
with it, as JSON. Usage: plain_player.py FILE"""
import json
import math, os, struct, subprocess, sys, threading, time
f = os.path.abspath(sys.argv[1])
rec = os.environ['SOUND_SERVER_RECORD']
t0 = time.monotonic(); now = lambda: time.monotonic() - t0
sizes = []; stop = False
def poll():
    while not stop:
        sizes.append((now(), os.path.getsize(rec))); time.sleep(0.01)
threading.Thread(target=poll, daemon=True).start()
p = subprocess.Popen(['gst-launch-1.0', '-q', 'playbin', 'uri=file://' + f,
    'video-sink=videoconvert ! videoscale ! video/x-raw,format=GRAY8,width=8,height=8 ! fakesink sync=true dump=true'],
    stdout=subprocess.PIPE)
frames = []
for line in p.stdout:
    t = now()
    s = line.decode(errors='replace')
    if s.startswith('00000000'):
        hexes = s.split(':')[1].split()[:16]
        vals = [int(h, 16) for h in hexes if len(h) == 2]
        if vals: frames.append((t, max(vals)))
p.wait(); stop = True
data = open(rec, 'rb').read(); n = len(data) // 2
samples = struct.unpack('<%dh' % n, data[:2 * n])
def time_of(offset):
    for (ta, sa), (tb, sb) in zip(sizes, sizes[1:]):
        if sb >= offset and sa < offset:
            return ta + (tb - ta) * (offset - sa) / max(1, sb - sa)
beeps = []; last = -10
for s in range(0, n - 80, 80):
    if math.sqrt(sum(x * x for x in samples[s:s + 80]) / 80) > 2000:
        t = time_of(s * 2)
        if t is not None and t - last > 1.0: beeps.append(t); last = t
flashes = []; lastf = -10; prev = 0
for t, b in frames:
    if b > 128 and prev <= 128 and t - lastf > 1.0: flashes.append(t); lastf = t
    prev = b
pairs = [round((min(fl, key=lambda x: abs(x - b)) - b) * 1000) for b in beeps for fl in [[x for x in flashes if abs(x - b) < 0.8]] if fl]
print(json.dumps({'beeps': len(beeps), 'flashes': len(flashes), 'flash_minus_beep_ms': pairs}))
