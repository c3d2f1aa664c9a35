#!/usr/bin/python3
"""Makes assets/fireworks.mpg: the fireworks show after a perfect score.

About eleven seconds of rockets climbing over a little town at night, bursting into peonies,
rings, hearts, stars, a smiley face, palms and golden willows, with glitter that crackles,
smoke that drifts and lights up, and a finale. The sound has the rockets' whistles, the
bangs with their echo off the hills, and the crackle of the glitter, panned to where each
firework is.

Rendered frame by frame with numpy (Debian: python3-numpy) and encoded by ffmpeg (Debian:
ffmpeg) as an MPEG-1 system stream: MPEG-1 video at 640 x 480, 25 frames a second, and
MPEG-1 Layer II stereo sound at 44.1 kHz. Both are developer tools; the game itself only
plays the file. Everything random is seeded and the encoder runs bit-exact on one thread,
so a second run gives the same file.

    /usr/bin/python3 scripts/gen_fireworks.py [output.mpg]
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

W, H = 640, 480
FPS = 25
DURATION = 11.0
FRAMES = int(DURATION * FPS)
RATE = 44100
SEED = 20240611
GRAVITY = 60.0  # pixels per second squared
HORIZON = H - 62  # where the town's roofs begin

# Colours as linear light, roughly (the tone curve brings them to the screen).
PALETTES = {
    "red": [(1.0, 0.18, 0.12), (1.0, 0.45, 0.2)],
    "green": [(0.25, 1.0, 0.3), (0.6, 1.0, 0.4)],
    "blue": [(0.25, 0.45, 1.0), (0.5, 0.7, 1.0)],
    "gold": [(1.0, 0.72, 0.25), (1.0, 0.85, 0.45)],
    "purple": [(0.75, 0.3, 1.0), (0.95, 0.5, 1.0)],
    "cyan": [(0.2, 0.95, 1.0), (0.5, 1.0, 1.0)],
    "pink": [(1.0, 0.35, 0.7), (1.0, 0.6, 0.85)],
    "white": [(1.0, 1.0, 1.0), (0.85, 0.9, 1.0)],
    "rainbow": [(1.0, 0.2, 0.15), (1.0, 0.75, 0.2), (0.3, 1.0, 0.3), (0.3, 0.5, 1.0),
                (0.8, 0.35, 1.0)],
}

# The show: (launch time, launch x, burst x, burst y, shape, palette, glitter, whistle).
SHOW = [
    (0.15, 190, 200, 150, "peony", "red", False, True),
    (0.85, 440, 430, 130, "ring", "cyan", False, False),
    (1.55, 320, 320, 105, "willow", "gold", True, True),
    (2.45, 170, 180, 140, "heart", "pink", False, False),
    (3.05, 480, 470, 150, "star", "green", False, True),
    (3.75, 300, 290, 115, "peony", "rainbow", True, False),
    (4.45, 530, 520, 135, "palm", "gold", False, True),
    (5.05, 130, 150, 125, "smiley", "gold", False, False),
    (5.35, 400, 410, 160, "ring", "purple", False, True),
    (5.95, 330, 340, 95, "peony", "blue", True, False),
    # The finale: a quick volley, then a big golden willow over everything.
    (6.65, 140, 160, 150, "peony", "green", False, True),
    (6.80, 500, 480, 140, "peony", "red", False, False),
    (6.95, 320, 320, 160, "heart", "red", False, False),
    (7.15, 240, 230, 110, "star", "purple", True, True),
    (7.30, 420, 430, 105, "ring", "gold", False, False),
    (7.35, 320, 320, 90, "willow", "gold", True, True),
]


# --- bursts ---------------------------------------------------------------------------

def burst_directions(shape, rng):
    """Unit-ish velocity vectors (x, y; y down) giving the burst its shape."""
    if shape in ("peony", "willow"):
        n = 260 if shape == "peony" else 220
        v = rng.normal(size=(n, 3))
        v /= np.linalg.norm(v, axis=1, keepdims=True)
        return v[:, :2] * rng.uniform(0.92, 1.0, size=(n, 1))
    if shape == "ring":
        n = 110
        a = np.linspace(0, 2 * np.pi, n, endpoint=False) + rng.uniform(0, 0.05, n)
        tilt = rng.uniform(-0.6, 0.6)
        x, y = np.cos(a), np.sin(a) * 0.55
        return np.stack([x * math.cos(tilt) - y * math.sin(tilt),
                         x * math.sin(tilt) + y * math.cos(tilt)], axis=1)
    if shape == "heart":
        n = 130
        t = np.linspace(0, 2 * np.pi, n, endpoint=False)
        x = 16 * np.sin(t) ** 3
        y = 13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t)
        return np.stack([x, -y - 2.0], axis=1) / 17.0
    if shape == "star":
        pts = []
        corners = []
        for k in range(10):
            r = 1.0 if k % 2 == 0 else 0.42
            a = -np.pi / 2 + k * np.pi / 5
            corners.append((r * math.cos(a), r * math.sin(a)))
        for k in range(10):
            (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 10]
            for s in np.linspace(0, 1, 14, endpoint=False):
                pts.append((x0 + (x1 - x0) * s, y0 + (y1 - y0) * s))
        return np.array(pts)
    if shape == "smiley":
        a = np.linspace(0, 2 * np.pi, 70, endpoint=False)
        face = np.stack([np.cos(a), np.sin(a)], axis=1)
        m = np.linspace(0.2 * np.pi, 0.8 * np.pi, 18)
        mouth = np.stack([0.55 * np.cos(m), 0.55 * np.sin(m) + 0.05], axis=1)
        eyes = []
        for ex in (-0.35, 0.35):
            for k in range(7):
                b = k * 2 * np.pi / 7
                eyes.append((ex + 0.08 * math.cos(b), -0.3 + 0.08 * math.sin(b)))
        return np.concatenate([face, mouth, np.array(eyes)])
    if shape == "palm":
        arms = 9
        per = 22
        out = []
        for k in range(arms):
            a = -np.pi / 2 + (k - (arms - 1) / 2) * (np.pi * 1.7 / arms) + rng.uniform(-0.06, 0.06)
            for s in np.linspace(0.35, 1.0, per):
                out.append((math.cos(a) * s, math.sin(a) * s))
        return np.array(out)
    raise ValueError(shape)


class Particles:
    """Every spark alive, as arrays."""

    FIELDS = ("x", "y", "vx", "vy", "age", "life", "drag", "r", "g", "b", "size", "glitter",
              "trail", "hot")

    def __init__(self):
        for f in self.FIELDS:
            setattr(self, f, np.zeros(0))

    def add(self, **cols):
        n = len(cols["x"])
        for f in self.FIELDS:
            v = cols.get(f, 0.0)
            v = np.broadcast_to(np.asarray(v, dtype=np.float64), (n,))
            setattr(self, f, np.concatenate([getattr(self, f), v]))

    def keep(self, mask):
        for f in self.FIELDS:
            setattr(self, f, getattr(self, f)[mask])

    def __len__(self):
        return len(self.x)


# --- pictures -------------------------------------------------------------------------

def make_sky(rng):
    """The night: a deep blue gradient, stars, a moon and the town on its hill."""
    yy = np.linspace(0, 1, H)[:, None]
    top = np.array([0.0015, 0.002, 0.012])
    low = np.array([0.009, 0.011, 0.034])
    sky = (top + (low - top) * yy ** 1.6)[:, :, None].transpose(0, 2, 1) * np.ones((1, W, 1))
    sky = sky.reshape(H, W, 3)
    # A crescent moon, top left.
    ys, xs = np.mgrid[0:H, 0:W]
    d1 = np.hypot(xs - 70, ys - 62)
    d2 = np.hypot(xs - 82, ys - 55)
    moon = np.clip(20 - d1, 0, 1) * np.clip(d2 - 18, 0, 1)
    glow = np.exp(-(d1 / 60.0) ** 2) * 0.04
    sky += moon[:, :, None] * np.array([0.9, 0.88, 0.7]) + glow[:, :, None] * np.array(
        [0.5, 0.55, 0.8])
    stars = (rng.uniform(0, W, 170), rng.uniform(0, HORIZON - 40, 170),
             rng.uniform(0.08, 0.5, 170), rng.uniform(0, 2 * np.pi, 170),
             rng.uniform(1.5, 4.0, 170))
    # The hill and the town: the silhouette is a mask, 1 where the ground is.
    ground = np.zeros((H, W))
    hill = HORIZON + 18 + 10 * np.sin(np.arange(W) / 70.0) + 6 * np.sin(np.arange(W) / 23.0 + 1)
    ground[ys >= hill[None, :]] = 1
    windows = []
    x = 8
    while x < W - 10:
        w = int(rng.integers(26, 50))
        h = int(rng.integers(22, 58))
        base = int(min(hill[x:x + w].min(), H))
        ground[base - h:base, x:x + w] = 1
        if rng.random() < 0.5:  # a pointed roof
            for k in range(w // 2):
                ground[base - h - k:base - h, x + k:x + w - k] = 1
        for wy in range(base - h + 6, base - 8, 11):
            for wx in range(x + 5, x + w - 7, 10):
                if rng.random() < 0.35:
                    windows.append((wx, wy))
        x += w + int(rng.integers(2, 14))
    town = np.zeros((H, W, 3))
    for wx, wy in windows:
        town[wy:wy + 5, wx:wx + 4] = (0.9, 0.65, 0.25)
    return sky, stars, ground, town


def splat(buf, x, y, weight, rgb):
    """Adds points into buf (H x W x 3) with bilinear weights."""
    ok = (x >= 0) & (x < W - 1) & (y >= 0) & (y < H - 1) & (weight > 0)
    if not ok.any():
        return
    x, y, weight, rgb = x[ok], y[ok], weight[ok], rgb[ok]
    x0 = np.floor(x).astype(np.int64)
    y0 = np.floor(y).astype(np.int64)
    fx, fy = x - x0, y - y0
    flat = buf.reshape(-1, 3)
    for dx, dy, wgt in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)),
                        (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
        idx = (y0 + dy) * W + (x0 + dx)
        for c in range(3):
            flat[:, c] += np.bincount(idx, weights=wgt * weight * rgb[:, c], minlength=H * W)


def box_blur(img, r):
    """A box blur of radius r along both axes (img: h x w x 3)."""
    for axis in (0, 1):
        pad = [(0, 0)] * 3
        pad[axis] = (r + 1, r)
        c = np.cumsum(np.pad(img, pad, mode="edge"), axis=axis)
        n = img.shape[axis]
        hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
        lo = np.take(c, np.arange(0, n), axis=axis)
        img = (hi - lo) / (2 * r + 1)
    return img


def bloom(light):
    small = light.reshape(H // 4, 4, W // 4, 4, 3).mean(axis=(1, 3))
    wide = box_blur(box_blur(small, 3), 3)
    near = box_blur(small, 1)
    glow = 0.9 * near + 1.6 * wide
    # Back to full size, smoothed so that the halo shows no blocks.
    return box_blur(np.repeat(np.repeat(glow, 4, axis=0), 4, axis=1), 2)


# --- sound ----------------------------------------------------------------------------

def pan_gains(x):
    p = min(max(x / W, 0.0), 1.0)
    return math.cos(p * math.pi / 2), math.sin(p * math.pi / 2)


def lowpass(sig, cutoff):
    spec = np.fft.rfft(sig)
    f = np.fft.rfftfreq(len(sig), 1 / RATE)
    spec *= 1 / np.sqrt(1 + (f / cutoff) ** 4)
    return np.fft.irfft(spec, len(sig))


def add(track, t0, sig, x, gain=1.0):
    i0 = int(t0 * RATE)
    if i0 >= track.shape[0]:
        return
    sig = sig[:track.shape[0] - i0]
    gl, gr = pan_gains(x)
    track[i0:i0 + len(sig), 0] += sig * gl * gain
    track[i0:i0 + len(sig), 1] += sig * gr * gain


def whistle(dur, rng):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    f0, f1 = rng.uniform(900, 1200), rng.uniform(2300, 2900)
    freq = f0 + (f1 - f0) * (t / dur) ** 0.8 + 25 * np.sin(2 * np.pi * 7 * t)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    env = np.minimum(1, t / 0.08) * np.minimum(1, (dur - t) / 0.12) * (0.6 + 0.4 * t / dur)
    breath = lowpass(rng.normal(size=n), 3000) * 0.15
    return (np.sin(phase) + 0.25 * np.sin(2 * phase) + breath) * env * 0.22


def whoosh(dur, rng):
    n = int(dur * RATE)
    t = np.arange(n) / RATE
    env = np.minimum(1, t / 0.1) * np.exp(-t / (dur * 0.6))
    return lowpass(rng.normal(size=n), 1800) * env * 0.25


def bang(size, rng):
    n = int(2.2 * RATE)
    t = np.arange(n) / RATE
    thump = np.sin(2 * np.pi * (48 + 30 * np.exp(-t / 0.05)) * t) * np.exp(-t / 0.22)
    body = lowpass(rng.normal(size=n), 700) * np.exp(-t / 0.35) * 1.6
    crack = rng.normal(size=n) * np.exp(-t / 0.018) * 0.6
    sig = (thump * 0.9 + body + crack) * np.minimum(1, t / 0.002)
    # The echo off the hills.
    echo = np.zeros(n)
    for delay, g in ((0.33, 0.28), (0.71, 0.14)):
        d = int(delay * RATE)
        echo[d:] += lowpass(sig[:n - d], 900) * g
    return (sig + echo) * 0.42 * size


def crackle(dur, count, rng):
    n = int(dur * RATE)
    out = np.zeros(n)
    times = np.sort(rng.beta(1.6, 2.4, size=count) * (dur - 0.01))
    for tc in times:
        i = int(tc * RATE)
        m = int(rng.uniform(0.0008, 0.003) * RATE)
        pop = np.diff(rng.normal(size=m + 1)) * np.exp(-np.arange(m) / (m / 3))
        out[i:i + m] += pop * rng.uniform(0.15, 0.5)
    return out


# --- the show -------------------------------------------------------------------------

def render(video_out, audio_path):
    rng = np.random.default_rng(SEED)
    sky, stars, ground, town = make_sky(rng)
    track = np.zeros((int(DURATION * RATE) + RATE, 2))
    # A faint night breeze under everything.
    track += lowpass(rng.normal(size=track.shape[0]), 300)[:, None] * 0.01

    parts = Particles()
    rockets = []  # dicts: x, y, vx, vy, burst time, the show's row
    for row in SHOW:
        t0, lx, bx, by, shape, palette, glitter, whistles = row
        rise = rng.uniform(1.0, 1.25)
        # Constant deceleration to reach the burst point at zero-ish speed.
        vy = -2 * (HORIZON - by) / rise
        vx = (bx - lx) / rise
        rockets.append(dict(t0=t0, t1=t0 + rise, x=float(lx), y=float(HORIZON), vx=vx, vy=vy,
                            ay=-vy / rise, row=row, launched=False, done=False))
        if whistles:
            add(track, t0, whistle(rise, rng), (lx + bx) / 2)
        else:
            add(track, t0, whoosh(rise, rng), (lx + bx) / 2)
        size = 1.35 if shape == "willow" else (0.8 if shape in ("ring", "smiley") else 1.0)
        add(track, t0 + rise, bang(size, rng), bx)
        if glitter:
            add(track, t0 + rise + 0.55, crackle(1.8, 140, rng), bx, 0.9)

    light = np.zeros((H, W, 3))
    smoke = []  # [x, y, radius, density, r, g, b]
    flash = np.zeros(3)
    dt = 1.0 / FPS
    for frame in range(FRAMES):
        t = frame * dt
        # Rockets: rise, shed sparks, burst.
        for rk in rockets:
            if rk["done"] or t < rk["t0"]:
                continue
            tau = min(t, rk["t1"]) - rk["t0"]
            x = rk["row"][1] + rk["vx"] * tau
            y = HORIZON + rk["vy"] * tau + 0.5 * rk["ay"] * tau * tau
            if t < rk["t1"]:
                n = 6
                parts.add(x=x + rng.normal(0, 1, n), y=y + rng.normal(0, 1, n),
                          vx=rng.normal(0, 12, n), vy=rng.normal(25, 12, n), age=0,
                          life=rng.uniform(0.2, 0.5, n), drag=2.0, r=1.0, g=0.7, b=0.35,
                          size=0.7, glitter=0, trail=0, hot=0)
                parts.add(x=[x], y=[y], vx=[0], vy=[0], age=[0], life=[dt * 1.2], drag=[0],
                          r=[1.0], g=[0.9], b=[0.7], size=[2.2], glitter=[0], trail=[0],
                          hot=[0])
                continue
            rk["done"] = True
            _, _, bx, by, shape, palette, glitter, _ = rk["row"]
            dirs = burst_directions(shape, rng)
            n = len(dirs)
            speed = {"peony": 180, "willow": 150, "ring": 190, "heart": 180, "star": 195,
                     "smiley": 170, "palm": 210}[shape] * rng.uniform(0.9, 1.1)
            cols = PALETTES[palette]
            if palette == "rainbow":
                pick = (np.arctan2(dirs[:, 1], dirs[:, 0]) / (2 * np.pi) + 0.5) * len(cols)
                pick = pick.astype(int) % len(cols)
            else:
                pick = rng.integers(0, len(cols), n)
            rgb = np.array(cols)[pick]
            if shape == "smiley":  # a yellow face with a happy red mouth
                rgb = np.tile([1.0, 0.85, 0.2], (n, 1))
                rgb[70:88] = (1.0, 0.3, 0.2)
            willow = shape == "willow"
            parts.add(x=bx + dirs[:, 0] * 2, y=by + dirs[:, 1] * 2, vx=dirs[:, 0] * speed,
                      vy=dirs[:, 1] * speed, age=0,
                      life=rng.uniform(2.6, 3.2, n) if willow else rng.uniform(1.4, 1.9, n),
                      drag=1.6 if willow else 1.15, r=rgb[:, 0], g=rgb[:, 1], b=rgb[:, 2],
                      size=1.2 if willow else 1.5, glitter=1.0 if glitter else 0.0,
                      trail=1.0 if (willow or shape == "palm") else 0.0, hot=1)
            flash += np.mean(rgb, axis=0) * (0.9 if willow else 0.6)
            for _ in range(4):
                smoke.append([bx + rng.normal(0, 25), by + rng.normal(0, 20),
                              rng.uniform(20, 34), rng.uniform(0.16, 0.26)] +
                             list(np.mean(rgb, axis=0)))
            if len(rockets) and rk is rockets[-1]:
                # The last willow's centre glitter: a cloud of white sparkles.
                m = 160
                a = rng.uniform(0, 2 * np.pi, m)
                s = rng.uniform(10, 90, m)
                parts.add(x=bx + np.cos(a) * 3, y=by + np.sin(a) * 3, vx=np.cos(a) * s,
                          vy=np.sin(a) * s, age=0, life=rng.uniform(2.0, 2.8, m), drag=1.3,
                          r=1.0, g=1.0, b=0.95, size=0.9, glitter=1.0, trail=0, hot=1)

        # Sparks: move (in two steps, drawn as short streaks), fade, twinkle, shed trails.
        light *= 0.5
        if len(parts):
            steps = 3
            for s in range(steps):
                h = dt / steps
                px, py = parts.x.copy(), parts.y.copy()
                damp = np.exp(-parts.drag * h)
                parts.vx *= damp
                parts.vy = parts.vy * damp + GRAVITY * h
                parts.x += parts.vx * h
                parts.y += parts.vy * h
                parts.age += h
                life = np.clip(parts.age / parts.life, 0, 1)
                bright = (1 - life) ** 1.4 * parts.size
                white = np.clip(1 - parts.age / 0.18, 0, 1) * parts.hot
                rgb = np.stack([parts.r, parts.g, parts.b], axis=1)
                rgb = rgb * (1 - white[:, None]) + white[:, None]
                tw = (parts.glitter > 0) & (parts.age > 0.5)
                if tw.any():
                    on = rng.random(tw.sum()) < 0.3
                    g = np.where(on, 2.4, 0.15)
                    bright[tw] *= g
                    rgb[tw] = rgb[tw] * 0.4 + 0.6
                for k in (0.0, 0.5):
                    sx = px + (parts.x - px) * (k + 0.5)
                    sy = py + (parts.y - py) * (k + 0.5)
                    splat(light, sx, sy, bright * 0.55, rgb)
            # Willows and palms leave drooping embers behind.
            tr = (parts.trail > 0) & (parts.age < parts.life * 0.85) & (rng.random(len(parts)) < 0.5)
            if tr.any():
                m = int(tr.sum())
                parts.add(x=parts.x[tr], y=parts.y[tr], vx=parts.vx[tr] * 0.1,
                          vy=parts.vy[tr] * 0.1 + 5, age=0, life=rng.uniform(0.4, 0.9, m),
                          drag=3.0, r=1.0, g=0.62, b=0.22, size=0.55, glitter=0, trail=0,
                          hot=0)
            parts.keep((parts.age < parts.life) & (parts.y < H + 5))

        # The sky tonight: stars twinkle, bursts light it up, smoke drifts and thins.
        frame_sky = sky.copy()
        sx, sy, sb, sp, sf = stars
        star_b = sb * (0.75 + 0.25 * np.sin(sp + sf * t * 2 * np.pi / 3))
        starbuf = np.zeros((H, W, 3))
        splat(starbuf, sx, sy, star_b, np.tile([0.9, 0.92, 1.0], (len(sx), 1)))
        frame_sky += starbuf
        frame_sky += flash[None, None, :] * 0.025 * (1 - np.linspace(0, 0.6, H))[:, None, None]
        smoke_a = np.zeros((H // 4, W // 4))
        smoke_rgb = np.zeros((H // 4, W // 4, 3))
        ys, xs = np.mgrid[0:H // 4, 0:W // 4]
        for puff in smoke:
            puff[0] += 6 * dt
            puff[1] -= 2 * dt
            puff[2] += 7 * dt
            puff[3] *= 0.985
            g = np.exp(-((xs * 4 - puff[0]) ** 2 + (ys * 4 - puff[1]) ** 2) / (puff[2] ** 2))
            a = g * puff[3]
            smoke_a += a
            smoke_rgb += a[:, :, None] * (np.array([0.035, 0.035, 0.05]) +
                                          np.array(puff[4:7]) * 0.12 * min(1.0, flash.sum()))
        smoke = [p for p in smoke if p[3] > 0.01]
        smoke_a = np.clip(smoke_a, 0, 0.6)
        smoke_col = smoke_rgb / np.maximum(smoke_a, 1e-6)[:, :, None]
        smoke_a = np.repeat(np.repeat(smoke_a, 4, axis=0), 4, axis=1)[:, :, None]
        smoke_col = np.repeat(np.repeat(smoke_col, 4, axis=0), 4, axis=1)
        flash *= 0.72

        glow = light + bloom(light)
        lit = frame_sky * (1 - smoke_a) + smoke_col * smoke_a + glow * (1 - 0.5 * smoke_a)
        # The town hides whatever falls behind it; its windows glow, lit a little by bursts.
        gmask = ground[:, :, None]
        town_col = np.array([0.004, 0.004, 0.009]) + town + flash[None, None, :] * 0.01
        img = lit * (1 - gmask) + town_col * gmask
        # Tone curve: bright sparks saturate softly to white instead of clipping.
        img = 1 - np.exp(-img * 1.6)
        img = np.clip(img, 0, 1) ** (1 / 2.0)
        video_out.write((img * 255 + 0.5).astype(np.uint8).tobytes())

    # The sound: keep the loudest bang a little under full scale, fade the last moment.
    track = track[:int(DURATION * RATE)]
    fade = np.minimum(1, (len(track) - np.arange(len(track))) / (0.4 * RATE))
    track *= fade[:, None]
    track *= 0.85 / max(1e-9, np.abs(track).max())
    pcm = (track * 32767).astype("<i2")
    with wave.open(audio_path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "fireworks.mpg")
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("gen_fireworks.py needs ffmpeg (Debian: apt-get install ffmpeg)")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "frames.rgb")
        audio = os.path.join(tmp, "sound.wav")
        with open(raw, "wb") as video_out:
            render(video_out, audio)
        cmd = [ffmpeg, "-nostdin", "-y", "-v", "error", "-threads", "1",
               "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{W}x{H}", "-r", str(FPS),
               "-i", raw, "-i", audio,
               "-c:v", "mpeg1video", "-b:v", "2600k", "-maxrate", "4000k", "-bufsize", "1800k",
               "-g", "12", "-bf", "2", "-pix_fmt", "yuv420p",
               "-c:a", "mp2", "-b:a", "192k", "-ar", str(RATE), "-ac", "2",
               "-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1",
               "-f", "mpeg", out]
        subprocess.run(cmd, check=True)
    print(f"wrote {out} ({os.path.getsize(out)} bytes)")


if __name__ == "__main__":
    main()
