#!/usr/bin/env python3
"""Plays a file through the clip program (quorbel-media) as the game does: it opens it, plays
it, takes each picture and asks for the next. Runs under scripts/sound-server --record, and
stops the server (SIGSTOP) and lets it go on (SIGCONT), or ends it and starts it again, on cue,
in seconds from the open. Prints
what happened as JSON: the open's answer and time, the play's end, the longest wait between two
pictures, how soon the clip's sound was heard again after the server went on (from the
recording of the server's device), and with --flashes how far each white picture came after
the beep heard with it.
Usage: clip_driver.py PROGRAM FILE [--freeze S] [--thaw S] [--kill S] [--restart S] [--flashes]"""
import argparse, json, math, os, select, signal, struct, subprocess, sys, threading, time
import urllib.parse

ap = argparse.ArgumentParser()
ap.add_argument('program')
ap.add_argument('file')
ap.add_argument('--freeze', type=float, default=None, help='seconds after the open request (negative: before)')
ap.add_argument('--thaw', type=float, default=None, help='seconds after the open request')
ap.add_argument('--kill', type=float, default=None, help='seconds after the open request: the server ends')
ap.add_argument('--restart', type=float, default=None, help='seconds after the open request: it starts again')
ap.add_argument('--limit', type=float, default=90)
ap.add_argument('--flashes', action='store_true')
a = ap.parse_args()

rec = os.environ.get('SOUND_SERVER_RECORD')
pidfile = os.path.join(os.environ['SOUND_SERVER_DIR'], 'server.pid')
server = int(open(pidfile).read())
t0 = time.monotonic()
now = lambda: time.monotonic() - t0
sizes = []  # (time, bytes)
stop = False
def poll():
    while not stop:
        try:
            sizes.append((now(), os.path.getsize(rec)))
        except OSError:
            pass
        time.sleep(0.01)
threading.Thread(target=poll, daemon=True).start()
events = []
def ev(*x):
    events.append((round(now(), 3),) + x)

frozen = False
if a.freeze is not None and a.freeze <= 0:
    os.kill(server, signal.SIGSTOP); frozen = True; ev('freeze')
p = subprocess.Popen([a.program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
def err():
    for line in p.stderr:
        ev('stderr', line.decode(errors='replace').strip())
threading.Thread(target=err, daemon=True).start()
enc = urllib.parse.quote(os.path.abspath(a.file), safe='/').encode()
t_open = now()
p.stdin.write(b'open 1 ' + enc + b'\n'); p.stdin.flush()
out = p.stdout
state = 'open'
t_play = None
buf = b''
def readline():
    global buf
    while b'\n' not in buf:
        if not timed_wait():
            return None
        chunk = os.read(out.fileno(), 1 << 20)
        if not chunk:
            return None
        buf += chunk
    line, _, buf = buf.partition(b'\n')
    return line
def readn(n):
    global buf
    while len(buf) < n:
        if not timed_wait():
            return None
        chunk = os.read(out.fileno(), 1 << 20)
        if not chunk:
            return None
        buf += chunk
    d, buf = buf[:n], buf[n:]
    return d
killed = None
def control(what):
    subprocess.run(['bash', os.environ['SOUND_SERVER'], what], stdout=subprocess.DEVNULL)
def cues():
    global frozen, killed, server
    if a.kill is not None and killed is None and now() - t_open >= a.kill:
        # Ended at once, as a crash would; the script then tidies up after it.
        os.kill(server, signal.SIGTERM); killed = True; ev('killed')
        threading.Thread(target=control, args=('--stop',), daemon=True).start()
    if killed and a.restart is not None and now() - t_open >= a.restart:
        killed = False
        def restart():
            global server
            control('--start'); server = int(open(pidfile).read()); ev('restarted')
        threading.Thread(target=restart, daemon=True).start()
    if a.freeze is not None and a.freeze > 0 and not frozen and now() - t_open >= a.freeze and 'thawed' not in [e[1] for e in events]:
        os.kill(server, signal.SIGSTOP); frozen = True; ev('freeze')
    if frozen and a.thaw is not None and now() - t_open >= a.thaw:
        os.kill(server, signal.SIGCONT); frozen = False; ev('thawed')
def timed_wait():
    while True:
        cues()
        if now() > a.limit:
            return False
        r, _, _ = select.select([out], [], [], 0.02)
        if r:
            return True
frames = []
opened = None
ended = None
while True:
    line = readline()
    if line is None:
        break
    w = line.split(b' ')
    if w[0] == b'opened' or w[0] == b'failed':
        opened = (round(now() - t_open, 3), line.decode(errors='replace'))
        ev('answer', line.decode(errors='replace'))
        if w[0] == b'failed':
            break
        t_play = now()
        p.stdin.write(b'play 2 1.0 ' + enc + b'\n'); p.stdin.flush()
    elif w[0] == b'frame':
        wd, ht, bpl, n = map(int, w[1:5])
        data = readn(n)
        if data is None:
            break
        t = now()
        # brightness of the middle pixel's green channel
        off = (ht // 2) * bpl + (wd // 2) * 4
        frames.append((round(t, 4), data[off + 1]))
        p.stdin.write(b'next\n'); p.stdin.flush()
    elif w[0] == b'at':
        ev('at', int(w[2]))
    elif w[0] == b'ended':
        ended = (round(now(), 3), line.decode(errors='replace'))
        ev('ended', line.decode(errors='replace'))
        break
if frozen:
    os.kill(server, signal.SIGCONT); ev('thawed-at-end')
time.sleep(0.3)
stop = True
p.stdin.close()
try:
    p.wait(10)
except subprocess.TimeoutExpired:
    p.kill(); ev('killed')

# The recording: 16-bit mono at 16 kHz. Map byte offsets to times through the polled sizes.
data = open(rec, 'rb').read()
def time_of(offset):
    for (ta, sa), (tb, sb) in zip(sizes, sizes[1:]):
        if sb >= offset and sa < offset:
            return ta + (tb - ta) * (offset - sa) / max(1, sb - sa)
    return None
win = 800  # 50 ms
loud = []
n = len(data) // 2
samples = struct.unpack('<%dh' % n, data[:2 * n])
for s in range(0, n - win, win // 2):
    rms = math.sqrt(sum(x * x for x in samples[s:s + win]) / win)
    if rms > 300:
        loud.append(s * 2)
heard_s = len(loud) * (win / 2) / 16000
res = {'open': opened, 'ended': ended, 'play_at': t_play and round(t_play, 3), 'frames': len(frames),
       'heard_s': round(heard_s, 2)}
if frames:
    res['first_frame'] = frames[0][0]; res['last_frame'] = frames[-1][0]
    gaps = [(round(b[0] - a_[0], 2), a_[0]) for a_, b in zip(frames, frames[1:]) if b[0] - a_[0] > 1.0]
    res['picture_gaps'] = gaps
thaw = [e[0] for e in events if e[1] in ('thawed', 'restarted')]
if thaw and loud:
    # The server plays what it held when it stopped first: the clip's sound is back at the
    # first loud moment after a quiet one that follows the thaw.
    times = [time_of(o) or 0 for o in loud]
    after = [t for t in times if t > thaw[0]]
    back = None
    prev = thaw[0]
    for t in after:
        if t - prev > 0.3 or (t == after[0] and t - thaw[0] > 0.3):
            back = t; break
        prev = t
    if back is None and after and after[0] - thaw[0] > 0.0:
        back = after[0]
    if back:
        res['sound_back_after_thaw_s'] = round(back - thaw[0], 2)
if a.flashes:
    # onsets: beeps in the recording, flashes in the pictures
    beeps = []
    last = -10
    for s in range(0, n - 80, 80):  # 5 ms steps
        rms = math.sqrt(sum(x * x for x in samples[s:s + 80]) / 80)
        if rms > 2000:
            t = time_of(s * 2 + 0)
            if t is not None and t - last > 1.0:
                beeps.append(t); last = t
    flashes = []
    lastf = -10
    prev = 0
    for t, b in frames:
        if b > 128 and prev <= 128 and t - lastf > 1.0:
            flashes.append(t); lastf = t
        prev = b
    pairs = []
    for b in beeps:
        near = [f for f in flashes if abs(f - b) < 0.8]
        if near:
            pairs.append(round((near[0] - b) * 1000))
    res['flash_minus_beep_ms'] = pairs
    res['beeps'] = len(beeps); res['flashes'] = len(flashes)
res['log'] = [e for e in events if e[1] != 'at'][:80]
print(json.dumps(res, indent=1))
