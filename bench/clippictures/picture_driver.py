#!/usr/bin/env python3
"""Plays a clip through the clip program (quorbel-media) as the game does, shown in a box: it
opens the file, says the box, plays it, takes each picture and asks for the next. Prints as
JSON how many pictures came, at what sizes, how long the play took and the program's peak
resident memory (VmHWM).
Usage: picture_driver.py PROGRAM FILE WIDTH HEIGHT [--limit S]"""
import argparse, json, os, select, subprocess, sys, time, urllib.parse

ap = argparse.ArgumentParser()
ap.add_argument('program')
ap.add_argument('file')
ap.add_argument('width', type=int)
ap.add_argument('height', type=int)
ap.add_argument('--limit', type=float, default=120)
a = ap.parse_args()

p = subprocess.Popen([a.program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL)
enc = urllib.parse.quote(os.path.abspath(a.file), safe='/').encode()
t0 = time.monotonic()
buf = bytearray()
def send(line):
    p.stdin.write(line + b'\n'); p.stdin.flush()
def fill():
    """Reads what the program has written so far into buf; False at the end or the limit."""
    left = a.limit - (time.monotonic() - t0)
    if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
        return False
    chunk = os.read(p.stdout.fileno(), 4 << 20)
    if not chunk:
        return False
    buf.extend(chunk)
    return True
def take(n=None):
    # As the game does, the bytes are taken as they come, without copying a picture twice.
    while True:
        if n is None:
            end = buf.find(b'\n')
            if end >= 0:
                line = bytes(buf[:end]); del buf[:end + 1]; return line
        elif len(buf) >= n:
            del buf[:n]; return True
        if not fill():
            return None
def peak_mb():
    try:
        for line in open(f'/proc/{p.pid}/status'):
            if line.startswith('VmHWM'):
                return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None

result = {'pictures': 0, 'sizes': {}}
send(b'open 1 ' + enc)
while True:
    line = take()
    if line is None or line.split()[:1] in ([b'opened'], [b'failed']):
        break
result['open'] = line.decode() if line else None
if line and line.startswith(b'opened'):
    send(b'box %d %d' % (a.width, a.height))
    played = time.monotonic()
    send(b'play 2 1 ' + enc)
    while True:
        line = take()
        if line is None:
            result['ended'] = 'no end'; break
        w = line.split()
        if w[0] == b'frame':
            if take(int(w[4])) is None:
                result['ended'] = 'no end'; break
            result['pictures'] += 1
            size = f'{int(w[1])}x{int(w[2])}'
            result['sizes'][size] = result['sizes'].get(size, 0) + 1
            send(b'next')
        elif w[0] == b'ended' and w[1] == b'2':
            result['ended'] = ' '.join(x.decode() for x in w[2:]) or 'whole'
            result['played_s'] = round(time.monotonic() - played, 2)
            break
result['peak_mb'] = peak_mb()
p.stdin.close()
try:
    p.wait(10)
except subprocess.TimeoutExpired:
    p.kill()
json.dump(result, sys.stdout)
print()
