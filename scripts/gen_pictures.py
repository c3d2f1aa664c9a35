#!/usr/bin/env python3
"""Makes the game's pictures in assets/ with ImageMagick's `convert`:

  cdlogo.bmp    the "Quorbel" logo of the splash and the main menu (24-bit BMP)
  bBut.bmp      the face of the graphical command buttons (24-bit BMP)
  bgnew.jpg     the gentle background of the screens
  StarMap.jpg   the starry night behind the game screens
  StarMap.gif   the same night in 256 colours
  Answer1.png to Answer4.png   the numbers of the quiz's answer rows: bright round badges

Everything is drawn from shapes and text here; random placement is seeded so a second run
makes the same pictures. Needs Python 3 and ImageMagick 6 (with the Comic Neue font).
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
TMP = tempfile.mkdtemp(prefix="quorbel-pictures-")


def run(*args):
    subprocess.run(["convert", *map(str, args)], check=True)


def mvg(name, lines):
    """Drawing commands as one -draw argument (the usual ImageMagick policy refuses to
    read them from a file). The name only says what is drawn."""
    text = "\n".join(lines)
    if len(text) > 120000:
        sys.exit("the drawing of %s is too long for one argument" % name)
    return text


def star_points(cx, cy, outer, inner, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def sparkle(cx, cy, r):
    """A four-pointed twinkle."""
    return "polygon " + star_points(cx, cy, r, r * 0.28, points=4, turn=-90.0)


# --- cdlogo.bmp -------------------------------------------------------------------------

def make_logo():
    # Drawn at twice the size and scaled down, which smooths every edge.
    s = 2
    w, h = 338 * s, 238 * s
    base = os.path.join(TMP, "logo_base.png")
    run("-size", "%dx%d" % (w, h), "gradient:#7fd0ff-#ffd9f4", base)

    shapes = ["stroke-linecap round", "stroke-linejoin round"]
    # A rainbow over the word, bands from the outside in.
    cx, cy = w / 2, h * 1.02
    for i, colour in enumerate(["#ff5a5a", "#ff9f40", "#ffe14d", "#6bd86b", "#4fa8ff",
                                "#a070ff"]):
        r = w * 0.50 - i * 15
        shapes += ["fill none", "stroke %s" % colour, "stroke-width 16",
                   "stroke-opacity 0.55",
                   "arc %.0f,%.0f %.0f,%.0f 180,360" % (cx - r, cy - r, cx + r, cy + r)]
    shapes.append("stroke-opacity 1")
    # Soft clouds where the rainbow meets the ground.
    for x, y, r in [(70, 420, 60), (130, 440, 52), (20, 455, 45),
                    (w - 70, 420, 60), (w - 130, 440, 52), (w - 20, 455, 45)]:
        shapes += ["fill #ffffff", "stroke none", "fill-opacity 0.92",
                   "circle %d,%d %d,%d" % (x, y, x + r, y)]
    shapes.append("fill-opacity 1")

    # The magic wand, its tip behind the star.
    sx, sy = w * 0.76, h * 0.25
    shapes += ["stroke #3d1a6e", "stroke-width 22",
               "line %.0f,%.0f %.0f,%.0f" % (sx - 150, sy + 150, sx, sy),
               "stroke #ffffff", "stroke-width 22",
               "line %.0f,%.0f %.0f,%.0f" % (sx - 150, sy + 150, sx - 128, sy + 128)]
    # The star: a glow, then the star with a darker rim and a light on its face.
    shapes += ["stroke none", "fill #fff6b0", "fill-opacity 0.6",
               "polygon " + star_points(sx, sy, 108, 52),
               "fill-opacity 1", "fill #ffc928", "stroke #e07800", "stroke-width 7",
               "polygon " + star_points(sx, sy, 88, 40),
               "stroke none", "fill #fff2a8",
               "polygon " + star_points(sx - 8, sy - 10, 40, 18)]
    # A smile on the star.
    shapes += ["fill #6a3300", "circle %.0f,%.0f %.0f,%.0f" % (sx - 16, sy - 2, sx - 9, sy - 2),
               "circle %.0f,%.0f %.0f,%.0f" % (sx + 16, sy - 2, sx + 23, sy - 2),
               "fill none", "stroke #6a3300", "stroke-width 5",
               "arc %.0f,%.0f %.0f,%.0f 20,160" % (sx - 20, sy - 2, sx + 20, sy + 24)]
    # Sparkles trailing from the star.
    for x, y, r in [(sx - 128, sy - 48, 20), (sx + 110, sy + 50, 16), (sx - 70, sy - 92, 12),
                    (sx + 92, sy - 82, 13), (w * 0.12, h * 0.16, 16), (w * 0.25, h * 0.08, 10),
                    (w * 0.06, h * 0.42, 11), (w * 0.40, h * 0.20, 9)]:
        shapes += ["stroke none", "fill #ffffff", sparkle(x, y, r)]

    pic = os.path.join(TMP, "logo_shapes.png")
    run(base, "-draw", mvg("logo", shapes), pic)

    # The word: a soft shadow, a thick white edge and the letters in purple.
    font = "Comic-Neue-Bold"
    size = 170
    tx, ty = 0, 62
    word = "Quorbel"
    word_layer = os.path.join(TMP, "logo_word.png")
    run("-size", "%dx%d" % (w, h), "xc:none", "-font", font, "-pointsize", size,
        "-gravity", "center",
        "(", "+clone", "-fill", "#20004080", "-stroke", "#20004080", "-strokewidth", 26,
        "-annotate", "+%d+%d" % (tx + 8, ty + 10), word, "-blur", "0x8", ")",
        "-fill", "#ffffff", "-stroke", "#ffffff", "-strokewidth", 26,
        "-annotate", "+%d+%d" % (tx, ty), word,
        "-fill", "#7b2fd0", "-stroke", "#4a128f", "-strokewidth", 4,
        "-annotate", "+%d+%d" % (tx, ty), word,
        "-compose", "DstOver", "-composite", word_layer)
    # A lighter band across the top of the letters.
    out = os.path.join(ASSETS, "cdlogo.bmp")
    run(pic, word_layer, "-compose", "Over", "-composite",
        "-resize", "338x238!", "-type", "TrueColor", "-define", "bmp:format=bmp3",
        "BMP3:" + out)
    return out


# --- bBut.bmp ---------------------------------------------------------------------------

def make_button():
    s = 4
    w, h = 160 * s, 40 * s
    base = os.path.join(TMP, "button_base.png")
    run("-size", "%dx%d" % (w, h), "gradient:#fffdf2-#ffd98a", base)
    shapes = [
        # A glossy light over the upper half.
        "stroke none", "fill #ffffff", "fill-opacity 0.55",
        "roundrectangle %d,%d %d,%d %d,%d" % (10, 6, w - 10, h * 0.48, 40, 30),
        "fill-opacity 1",
        # A rim: darker gold outside, a light line inside.
        "fill none", "stroke #c98a1a", "stroke-width 8",
        "roundrectangle 4,4 %d,%d 36,36" % (w - 5, h - 5),
        "stroke #fff8e0", "stroke-width 4",
        "roundrectangle 14,14 %d,%d 28,28" % (w - 15, h - 15),
    ]
    out = os.path.join(ASSETS, "bBut.bmp")
    # The corners outside the rim take the colour of the rim's outside, so the face reads
    # as one piece whatever is behind it.
    run(base, "-draw", mvg("button", shapes), "-resize", "160x40!", "-type", "TrueColor",
        "BMP3:" + out)
    return out


# --- bgnew.jpg --------------------------------------------------------------------------

def make_background():
    w, h = 1024, 768
    rng = random.Random(1024)
    base = os.path.join(TMP, "bg_base.png")
    run("-size", "%dx%d" % (w, h), "gradient:#fbf7ea-#e4effd", base)
    shapes = ["stroke none"]
    # Large, faint bubbles and stars: enough to give the page a texture, never enough to
    # fight with text.
    colours = ["#ffffff", "#dbe8fb", "#fbe6f1", "#e6f6e2", "#fdf0cf"]
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(40, 150)
        shapes += ["fill %s" % rng.choice(colours), "fill-opacity 0.55",
                   "circle %.0f,%.0f %.0f,%.0f" % (x, y, x + r, y)]
    for _ in range(18):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(18, 42)
        shapes += ["fill #ffffff", "fill-opacity 0.7",
                   "polygon " + star_points(x, y, r, r * 0.45, turn=rng.uniform(-110, -70))]
    out = os.path.join(ASSETS, "bgnew.jpg")
    run(base, "-draw", mvg("bg", shapes), "-blur", "0x3", "-quality", "88", out)
    return out


# --- StarMap.jpg and StarMap.gif --------------------------------------------------------

def make_starmap():
    w, h = 1024, 768
    rng = random.Random(1440)
    base = os.path.join(TMP, "sky_base.png")
    run("-size", "%dx%d" % (w, h), "gradient:#040824-#24165a", base)

    # A faint band of the galaxy across the sky: blurred noise, tinted and masked by a
    # soft diagonal stripe.
    band = os.path.join(TMP, "sky_band.png")
    run("-size", "%dx%d" % (w // 4, h // 4), "xc:", "-seed", "1440", "+noise", "Random", "-colorspace", "Gray",
        "-blur", "0x2", "-resize", "%dx%d!" % (w, h), "-blur", "0x6",
        "-fill", "#8a7cff", "-tint", "100", band)
    stripe = os.path.join(TMP, "sky_stripe.png")
    run("-size", "%dx%d" % (w, h), "xc:black", "-fill", "white",
        "-draw", "polygon 0,%d %d,0 %d,%d 0,%d" % (h * 0.55, w * 0.75, w, h * 0.18, h),
        "-blur", "0x90", "-evaluate", "multiply", "0.38", stripe)
    sky = os.path.join(TMP, "sky.png")
    run(base, band, stripe, "-compose", "Over", "-composite", sky)
    # Stars: many faint ones, fewer bright ones with a glow, a few in colour; none in front
    # of the moon.
    def clear_of_moon(x, y):
        return math.hypot(x - 880, y - 120) > 85

    faint, bright, glow = [], [], []
    for _ in range(900):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if not clear_of_moon(x, y):
            continue
        r = rng.choice([0.5, 0.6, 0.8, 1.0])
        g = rng.randint(120, 230)
        faint += ["fill rgb(%d,%d,%d)" % (g, g, min(255, g + 20)),
                  "circle %.1f,%.1f %.1f,%.1f" % (x, y, x + r, y)]
    for _ in range(90):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if not clear_of_moon(x, y):
            continue
        r = rng.uniform(1.2, 2.2)
        colour = rng.choice(["#ffffff", "#ffffff", "#fff4c8", "#cfe0ff", "#ffd9d9"])
        bright += ["fill %s" % colour, "circle %.1f,%.1f %.1f,%.1f" % (x, y, x + r, y)]
        glow += ["fill %s" % colour, "circle %.1f,%.1f %.1f,%.1f" % (x, y, x + r * 3.5, y)]
    for _ in range(9):
        x, y = rng.uniform(40, w - 40), rng.uniform(40, h - 40)
        if not clear_of_moon(x, y):
            continue
        r = rng.uniform(7, 12)
        bright += ["fill #ffffff", sparkle(x, y, r)]
        glow += ["fill #cfe0ff", "circle %.1f,%.1f %.1f,%.1f" % (x, y, x + r * 1.6, y)]
    glow_layer = os.path.join(TMP, "sky_glow.png")
    run("-size", "%dx%d" % (w, h), "xc:black", "-draw", mvg("glow", ["stroke none"] + glow),
        "-blur", "0x5", glow_layer)
    # A crescent moon in the upper corner: a disc with a second disc cut out of it, and a
    # soft glow around it.
    moon = os.path.join(TMP, "sky_moon.png")
    run("-size", "%dx%d" % (w, h), "xc:none",
        "-fill", "#fff3c4", "-draw", "circle 880,120 880,170",
        "(", "-size", "%dx%d" % (w, h), "xc:none", "-fill", "black",
        "-draw", "circle 902,106 902,152", ")",
        "-compose", "DstOut", "-composite",
        "(", "+clone", "-background", "#fff3c4", "-shadow", "70x14+0+0", ")",
        "+swap", "-background", "none", "-compose", "Over", "-layers", "merge",
        "+repage", "-crop", "%dx%d+0+0" % (w, h), "+repage", moon)
    out = os.path.join(ASSETS, "StarMap.jpg")
    run(sky, glow_layer, "-compose", "Screen", "-composite",
        "-draw", mvg("stars", ["stroke none"] + faint + bright),
        moon, "-compose", "Over", "-composite",
        "-quality", "90", out)
    gif = os.path.join(ASSETS, "StarMap.gif")
    run(out, "-dither", "FloydSteinberg", "-colors", "256", gif)
    return out, gif


# --- Answer1.png to Answer4.png ---------------------------------------------------------

def make_answer_numbers():
    """Round badges with the numbers 1 to 4, one bright colour each, a white rim and a soft
    shine; drawn at four times the size and scaled down to 128 pixels with their
    transparency, so the game can show them small or large and keep them sharp."""
    s = 4
    side = 128 * s
    c = side / 2
    colours = [("#ff4a4a", "#b80f2a"), ("#2f9bff", "#0b4fb5"),
               ("#2fc94f", "#0f7a2a"), ("#ffa21f", "#c25a00")]
    made = []
    for k, (light, dark) in enumerate(colours, start=1):
        r = side * 0.46
        shapes = ["stroke none",
                  # a soft shadow below the badge
                  "fill #00000055", "circle %.0f,%.0f %.0f,%.0f" % (c, c + 10, c + r, c + 10),
                  # white rim, then the coloured face with a darker edge
                  "fill #ffffff", "circle %.0f,%.0f %.0f,%.0f" % (c, c, c + r, c),
                  "fill %s" % dark, "circle %.0f,%.0f %.0f,%.0f" % (c, c, c + r * 0.86, c),
                  "fill %s" % light, "circle %.0f,%.0f %.0f,%.0f" % (c, c - 6, c + r * 0.78, c - 6),
                  # the shine across the top
                  "fill #ffffff50",
                  "ellipse %.0f,%.0f %.0f,%.0f 180,360" % (c, c - r * 0.22, r * 0.62, r * 0.40)]
        out = os.path.join(ASSETS, "Answer%d.png" % k)
        run("-size", "%dx%d" % (side, side), "xc:none", "-draw", mvg("badge", shapes),
            "-font", "Comic-Neue-Bold", "-pointsize", int(side * 0.62), "-gravity", "center",
            "-fill", "#00000060", "-annotate", "+6+14", str(k),
            "-fill", "#ffffff", "-stroke", dark, "-strokewidth", 10, "-annotate", "+0+4", str(k),
            "-stroke", "none", "-annotate", "+0+4", str(k),
            "-resize", "128x128", "-strip", "PNG32:" + out)
        made.append(out)
    return made


def main():
    try:
        made = [make_logo(), make_button(), make_background(), *make_starmap(),
                *make_answer_numbers()]
    finally:
        shutil.rmtree(TMP, ignore_errors=True)
    for path in made:
        print("wrote", path)


if __name__ == "__main__":
    sys.exit(main())
