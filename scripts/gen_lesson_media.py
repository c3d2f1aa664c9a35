#!/usr/bin/python3
"""Makes the media of the sample lesson, in "assets/Lessons/LSample Lesson/":

  Sun.jpg          the Sun with its glow and flares, for a picture row
  Planets.gif      the eight planets in a row, small to large as they really are, in 256 colours
  Night Sky.bmp    a starry sky with the Milky Way, the lesson's background (24-bit BMP)
  Orbits.mpg       ten seconds of the planets going round the Sun, 320 x 240 MPEG-1 with a
                   gentle tune (MPEG-1 Layer II sound)
  Chime.wav        a short chime, sound only (16-bit mono PCM)
  Planets.txt      a plain text document (Windows-1252, CR LF)
  The Moon.rtf     a rich text document: bold, italic, sizes, colours and an accented letter

Everything is drawn or composed here from shapes, numbers and words of our own; random
placement is seeded and the video encoder runs bit-exact on one thread, so a second run gives
the same files. Needs ImageMagick 6 (convert, with the Comic Neue font), numpy (Debian:
python3-numpy) and ffmpeg (Debian: ffmpeg), all developer tools: the game only plays the files.

    /usr/bin/python3 scripts/gen_lesson_media.py [folder]
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def convert(*args):
    subprocess.run(["convert", *map(str, args)], check=True)


def circle(cx, cy, r):
    return "circle %.1f,%.1f %.1f,%.1f" % (cx, cy, cx + r, cy)


# --- Sun.jpg ------------------------------------------------------------------------------

def make_sun(out, tmp):
    w, h = 300, 225
    shapes = ["stroke none"]
    cx, cy = w / 2, h / 2
    # Flares round the rim, then the disc from its orange edge to its bright middle.
    rng = random.Random(11)
    for i in range(18):
        a = i * 20 + rng.uniform(-4, 4)
        r1 = 78 + rng.uniform(8, 22)
        pts = []
        for da, rr in ((-6, 66), (0, r1), (6, 66)):
            t = math.radians(a + da)
            pts.append("%.1f,%.1f" % (cx + rr * math.cos(t), cy + rr * math.sin(t)))
        shapes += ["fill #ffb02080", "polygon " + " ".join(pts)]
    for r, colour in ((72, "#ff7a00"), (66, "#ff9a10"), (58, "#ffb52a"), (46, "#ffd04a"),
                      (30, "#ffe88a")):
        shapes += ["fill " + colour, circle(cx, cy, r)]
    # A few darker sunspots.
    for x, y, r in ((cx - 22, cy + 14, 5), (cx - 14, cy + 20, 3), (cx + 26, cy - 18, 4)):
        shapes += ["fill #d86a00", circle(x, y, r)]
    base = os.path.join(tmp, "sun.png")
    convert("-size", "%dx%d" % (w, h), "radial-gradient:#3a1a60-#05021a", "-draw",
            "\n".join(shapes), "-blur", "0x0.6",
            "-font", "Comic-Neue-Bold", "-pointsize", 22, "-fill", "#fff6c0",
            "-gravity", "south", "-annotate", "+0+6", "Our Sun", base)
    convert(base, "-quality", "88", "-sampling-factor", "2x2", "-strip", out)


# --- Planets.gif --------------------------------------------------------------------------

PLANETS = [  # name, radius in the picture, colour, rings
    ("Mercury", 6, "#b0a89c", False), ("Venus", 10, "#e8c07a", False),
    ("Earth", 11, "#3a86e0", False), ("Mars", 8, "#d0502a", False),
    ("Jupiter", 30, "#d8a070", False), ("Saturn", 25, "#e6cf8a", True),
    ("Uranus", 17, "#8fe0e8", False), ("Neptune", 16, "#3f62e8", False),
]


def make_planets(out, tmp):
    w, h = 440, 160
    shapes = ["stroke none"]
    rng = random.Random(5)
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        shapes += ["fill #ffffff%02x" % rng.randint(60, 200), circle(x, y, rng.uniform(0.4, 1.1))]
    x = 24
    labels = []
    for name, r, colour, rings in PLANETS:
        cx, cy = x + r, 62
        shapes += ["fill " + colour, circle(cx, cy, r),
                   # the lit side: a lighter crescent towards the Sun on the left
                   "fill #ffffff40", circle(cx - r * 0.25, cy - r * 0.2, r * 0.55)]
        if name == "Jupiter":
            for dy in (-12, -4, 6, 14):
                shapes += ["fill #a86a40a0",
                           "rectangle %.1f,%.1f %.1f,%.1f" % (cx - math.sqrt(max(0, r * r - dy * dy)),
                                                             cy + dy - 1.5,
                                                             cx + math.sqrt(max(0, r * r - dy * dy)),
                                                             cy + dy + 1.5)]
        if name == "Earth":
            shapes += ["fill #3fa040", circle(cx + 3, cy - 2, 4), circle(cx - 4, cy + 4, 3)]
        if rings:
            shapes += ["fill none", "stroke #f4e4b0", "stroke-width 3",
                       "ellipse %.1f,%.1f %.1f,%.1f 0,360" % (cx, cy, r * 1.7, r * 0.45),
                       "stroke none"]
        labels.append((cx, name, 112 if len(labels) % 2 == 0 else 132))
        x += 2 * r + (22 if rings else 14)
    cmd = ["-size", "%dx%d" % (w, h), "xc:#0a0a2a", "-draw", "\n".join(shapes),
           "-font", "Comic-Neue-Bold", "-pointsize", 12, "-fill", "#ffffff"]
    for cx, name, y in labels:
        cmd += ["-annotate", "+%d+%d" % (cx - len(name) * 3.1, y), name]
    base = os.path.join(tmp, "planets.png")
    convert(*cmd, base)
    convert(base, "-dither", "FloydSteinberg", "-colors", "256", "-strip", out)


# --- Night Sky.bmp ------------------------------------------------------------------------

def make_night_sky(out, tmp):
    w, h = 400, 300
    rng = np.random.default_rng(3)
    y, x = np.mgrid[0:h, 0:w].astype(float)
    # Deep blue at the top to a faint violet near the horizon.
    top, bottom = np.array([4, 6, 30]), np.array([40, 22, 70])
    t = (y / h)[:, :, None]
    img = top * (1 - t) + bottom * t
    # The Milky Way: a soft diagonal band.
    d = (x * 0.6 - y - 40) / 60.0
    band = np.exp(-d * d)[:, :, None] * np.array([60, 55, 80])
    noise = rng.random((h, w))[:, :, None]
    img += band * (0.6 + 0.4 * noise)
    # Stars, bigger and fewer as they get brighter.
    for count, size, light in ((900, 0.6, 120), (160, 1.0, 200), (30, 1.6, 255)):
        sx, sy = rng.uniform(0, w, count), rng.uniform(0, h, count)
        for px, py in zip(sx, sy):
            x0, x1 = int(max(0, px - 3)), int(min(w, px + 4))
            y0, y1 = int(max(0, py - 3)), int(min(h, py + 4))
            g = np.exp(-((x[y0:y1, x0:x1] - px) ** 2 + (y[y0:y1, x0:x1] - py) ** 2) / (size ** 2))
            img[y0:y1, x0:x1] += g[:, :, None] * light
    raw = os.path.join(tmp, "sky.rgb")
    np.clip(img, 0, 255).astype(np.uint8).tofile(raw)
    convert("-size", "%dx%d" % (w, h), "-depth", 8, "rgb:" + raw, "-type", "TrueColor",
            "BMP3:" + out)


# --- Orbits.mpg ---------------------------------------------------------------------------

CW, CH, FPS, SECONDS, RATE = 320, 240, 25, 10, 44100

# Orbit radius in pixels (x; y is squashed for the tilt), period in seconds, size, colour.
ORBITS = [(34, 2.4, 2.5, (0.75, 0.72, 0.68)), (50, 3.8, 3.5, (0.95, 0.78, 0.45)),
          (66, 5.2, 3.8, (0.25, 0.55, 1.0)), (82, 7.0, 3.0, (0.9, 0.35, 0.2)),
          (108, 11.0, 7.5, (0.88, 0.66, 0.45)), (132, 16.0, 6.5, (0.93, 0.85, 0.55))]
TILT = 0.42


def splat(img, px, py, r, colour, yy, xx):
    g = np.exp(-((xx - px) ** 2 + (yy - py) ** 2) / (r * r))
    img += g[:, :, None] * np.array(colour)


def disc(img, px, py, r, colour, yy, xx):
    """A planet: a solid disc with a soft one-pixel edge, lit from the Sun's side."""
    d = np.hypot(xx - px, yy - py)
    a = np.clip(r - d + 0.5, 0, 1)
    img *= 1 - a[:, :, None]
    img += a[:, :, None] * np.array(colour)


def render_clip(video_path, audio_path):
    rng = np.random.default_rng(17)
    yy, xx = np.mgrid[0:CH, 0:CW].astype(float)
    cx, cy = CW / 2, CH / 2
    sky = np.zeros((CH, CW, 3))
    sky += np.array([0.01, 0.012, 0.05])
    for _ in range(140):
        splat(sky, rng.uniform(0, CW), rng.uniform(0, CH), rng.uniform(0.4, 0.9),
              np.array([0.8, 0.85, 1.0]) * rng.uniform(0.3, 1.0), yy, xx)
    # Faint orbit lines.
    for r, _, _, _ in ORBITS:
        d = np.abs(np.hypot((xx - cx) / r, (yy - cy) / (r * TILT)) - 1) * r
        sky += (np.exp(-d * d / 0.5) * 0.10)[:, :, None] * np.array([0.6, 0.7, 1.0])
    phases = rng.uniform(0, 2 * math.pi, len(ORBITS))
    with open(video_path, "wb") as out:
        for f in range(FPS * SECONDS):
            t = f / FPS
            img = sky.copy()
            # The Sun breathes a little.
            glow = 1 + 0.06 * math.sin(t * 2.1)
            splat(img, cx, cy, 26 * glow, (0.5, 0.25, 0.02), yy, xx)
            splat(img, cx, cy, 12, (1.6, 1.2, 0.4), yy, xx)
            # Planets behind the Sun (top half of the orbit) are drawn first and dimmer.
            bodies = []
            for (r, period, size, colour), p in zip(ORBITS, phases):
                a = p + 2 * math.pi * t / period
                px, py = cx + r * math.cos(a), cy + r * TILT * math.sin(a)
                bodies.append((math.sin(a), px, py, size, colour))
            for behind in (True, False):
                for s, px, py, size, colour in bodies:
                    if (s < 0) != behind:
                        continue
                    dim = 0.7 if behind else 1.0
                    disc(img, px, py, size, np.array(colour) * 0.9 * dim, yy, xx)
            img = 1 - np.exp(-img * 1.8)
            img = np.clip(img, 0, 1) ** (1 / 1.8)
            out.write((img * 255 + 0.5).astype(np.uint8).tobytes())

    # The tune: a soft pad under a slow arpeggio of bell notes, in C major.
    n = RATE * SECONDS
    t = np.arange(n) / RATE
    track = np.zeros((n, 2))
    pad = sum(np.sin(2 * math.pi * f * t) for f in (130.81, 196.0, 261.63)) / 3
    pad *= 0.18 * (0.6 + 0.4 * np.sin(2 * math.pi * t / 5))
    track += pad[:, None]
    notes = [523.25, 659.25, 783.99, 1046.5, 783.99, 659.25]
    for k in range(int(SECONDS / 0.5)):
        start = int(k * 0.5 * RATE)
        f = notes[k % len(notes)]
        tt = np.arange(n - start) / RATE
        bell = (np.sin(2 * math.pi * f * tt) + 0.3 * np.sin(2 * math.pi * 2.76 * f * tt))
        bell *= np.exp(-tt * 3.0) * 0.22
        pan = 0.5 + 0.35 * math.sin(k * 0.9)
        track[start:, 0] += bell * (1 - pan)
        track[start:, 1] += bell * pan
    fade = np.minimum(1, np.minimum(t / 0.3, (SECONDS - t) / 0.6))
    track *= fade[:, None]
    track *= 0.8 / np.abs(track).max()
    with wave.open(audio_path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((track * 32767).astype("<i2").tobytes())


def make_clip(out, tmp):
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        sys.exit("gen_lesson_media.py needs ffmpeg (Debian: apt-get install ffmpeg)")
    raw = os.path.join(tmp, "frames.rgb")
    audio = os.path.join(tmp, "tune.wav")
    render_clip(raw, audio)
    subprocess.run([ffmpeg, "-nostdin", "-y", "-v", "error", "-threads", "1",
                    "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{CW}x{CH}", "-r", str(FPS),
                    "-i", raw, "-i", audio,
                    "-c:v", "mpeg1video", "-b:v", "600k", "-maxrate", "1000k",
                    "-bufsize", "600k", "-g", "12", "-bf", "2", "-pix_fmt", "yuv420p",
                    "-c:a", "mp2", "-b:a", "128k", "-ar", str(RATE), "-ac", "2",
                    "-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1",
                    "-f", "mpeg", out], check=True)


# --- Chime.wav ----------------------------------------------------------------------------

def make_chime(out):
    rate = 22050
    t = np.arange(int(rate * 1.6)) / rate
    sound = np.zeros_like(t)
    for k, f in enumerate((880.0, 1108.73, 1318.51)):  # A major, one note after another
        tt = np.clip(t - k * 0.18, 0, None)
        on = t >= k * 0.18
        sound += on * (np.sin(2 * math.pi * f * tt) + 0.25 * np.sin(2 * math.pi * 3 * f * tt)) \
            * np.exp(-tt * 4.0)
    sound *= 0.7 / np.abs(sound).max()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes((sound * 32767).astype("<i2").tobytes())


# --- Planets.txt and The Moon.rtf ---------------------------------------------------------

PLANETS_TXT = """The Planets

Eight planets go round our Sun. In order from the Sun they are:

1. Mercury - the smallest planet and the closest to the Sun.
2. Venus - the hottest planet, wrapped in thick clouds.
3. Earth - our home, the only planet we know with life.
4. Mars - the Red Planet, covered in rusty dust.
5. Jupiter - the biggest planet, with a storm larger than the Earth.
6. Saturn - famous for its bright rings of ice and rock.
7. Uranus - an icy giant that rolls round the Sun on its side.
8. Neptune - the windiest planet, far out in the cold and dark.

A way to remember the order: My Very Easy Method Just Speeds Up Naming.
"""

# Plain RTF of our own: a font table, a colour table, sizes in half points, bold, italic,
# and "e acute" written as \\'e9 (Windows-1252).
MOON_RTF = r"""{\rtf1\ansi\ansicpg1252\deff0
{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}
{\colortbl;\red0\green0\blue0;\red200\green30\blue30;\red20\green70\blue180;\red0\green120\blue60;}
\pard\qc\f0\fs40\b\cf3 The Moon\b0\par
\pard\ql\fs24\cf1\par
The Moon is the Earth's \b only\b0  natural satellite. It goes round the Earth about once a month.\par
\par
\cf2\b Did you know?\b0\cf1\par
\i The Moon has no light of its own.\i0  It shines with light from the Sun, and the shapes we see, the \i phases\i0 , change as it goes round us.\par
\par
\fs28\cf4 Galileo (\f1 Galil\'e9e\f0  in French) was one of the first people to look at the Moon through a telescope, in 1609.\fs24\cf1\par
\par
{\fs18\i Made for the Quorbel sample lesson.}\par
}
"""


def write_crlf(path, text):
    with open(path, "wb") as f:
        f.write(text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1252"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "assets", "Lessons", "LSample Lesson")
    os.makedirs(folder, exist_ok=True)
    made = []
    with tempfile.TemporaryDirectory(prefix="quorbel-lesson-media-") as tmp:
        for name, make in (("Sun.jpg", make_sun), ("Planets.gif", make_planets),
                           ("Night Sky.bmp", make_night_sky), ("Orbits.mpg", make_clip)):
            path = os.path.join(folder, name)
            make(path, tmp)
            made.append(path)
    path = os.path.join(folder, "Chime.wav")
    make_chime(path)
    made.append(path)
    for name, text in (("Planets.txt", PLANETS_TXT), ("The Moon.rtf", MOON_RTF)):
        path = os.path.join(folder, name)
        write_crlf(path, text)
        made.append(path)
    for path in made:
        print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))


if __name__ == "__main__":
    main()
