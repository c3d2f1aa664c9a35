"""Props and effects that more than one character uses: sparkles, clouds, the lightbulb,
the trophy, music notes, question and exclamation marks, sleep Zs, hearts, tears, sweat,
sound waves. Each returns an Svg drawn at the given place."""

import math

from kit import INK, LINE, Svg, fmt, pts, smooth_closed, star_points

GOLD = "#ffc83d"
GOLD_DARK = "#d9901a"
GOLD_LIGHT = "#fff1a8"


def sparkle(cx, cy, r=7, colour=GOLD):
    s = Svg()
    p = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.28
        a = math.radians(-90 + i * 45)
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    fill = s.radial([(0, "#ffffff"), (0.45, GOLD_LIGHT), (1, colour)])
    s.path("M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in p) + " Z", fill=fill, stroke=GOLD_DARK,
           width=1.1)
    s.circle(cx, cy, r * 0.18, fill="#ffffff", stroke=None)
    return s


def cloud(cx, cy, w=34, h=20, tint="#ffffff", shade="#cfd6ea"):
    s = Svg()
    bumps = [(-0.42, 0.15, 0.32), (-0.18, -0.18, 0.38), (0.16, -0.22, 0.36), (0.4, 0.08, 0.3),
             (0.1, 0.22, 0.34), (-0.2, 0.25, 0.3)]
    fill = s.radial([(0, tint), (0.7, tint), (1, shade)], cy=0.35, r=0.7)
    outline = []
    for i in range(36):
        a = 2 * math.pi * i / 36
        x, y = math.cos(a), math.sin(a)
        wob = 1 + 0.12 * math.sin(a * 5)
        outline.append((cx + x * w / 2 * wob, cy + y * h / 2 * wob))
    s.path(smooth_closed(outline), fill=fill, stroke=INK, width=1.6)
    for bx, by, br in bumps[:3]:
        s.path(f"M{fmt(cx + bx * w - br * 6)},{fmt(cy + by * h + 2)} q{fmt(br * 6)},{fmt(-br * 7)} "
               f"{fmt(br * 12)},0", stroke=shade, width=1.2)
    return s


def poof(cx, cy, r=46):
    """A big round puff of magic smoke that hides a character while it comes or goes."""
    s = Svg()
    fill = s.radial([(0, "#ffffff"), (0.6, "#f1ecff"), (1, "#c9bdf2")], r=0.6)
    outline = []
    n = 11
    for i in range(n):
        a0 = 2 * math.pi * i / n
        for j in range(6):
            a = a0 + (2 * math.pi / n) * j / 6
            bump = math.sin(math.pi * j / 6)
            rr = r * (0.82 + 0.18 * bump)
            outline.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.92))
    s.path(smooth_closed(outline, 0.4), fill=fill, stroke="#7d6cc4", width=1.8)
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.4
        s.circle(cx + r * 0.45 * math.cos(a), cy + r * 0.4 * math.sin(a), r * 0.16, fill="#ffffff",
                 stroke=None, opacity=0.7)
    return s


def bulb(cx, cy, lit=True):
    s = Svg()
    if lit:
        for i in range(10):
            a = math.radians(i * 36 - 90)
            x1, y1 = cx + 17 * math.cos(a), cy - 3 + 17 * math.sin(a)
            x2, y2 = cx + 25 * math.cos(a), cy - 3 + 25 * math.sin(a)
            if 20 < (i * 36) % 360 < 160 and i * 36 > 90:
                continue
            s.path(f"M{fmt(x1)},{fmt(y1)} L{fmt(x2)},{fmt(y2)}", stroke=GOLD_DARK, width=2.4)
    glass = s.radial([(0, "#ffffff"), (0.5, "#fff6b0" if lit else "#f2f2f2"),
                      (1, "#ffd84a" if lit else "#cfd3dc")], cx=0.4, cy=0.35, r=0.65)
    s.path(f"M{fmt(cx - 6)},{fmt(cy + 9)} C{fmt(cx - 6)},{fmt(cy + 3)} {fmt(cx - 13)},{fmt(cy)} "
           f"{fmt(cx - 13)},{fmt(cy - 8)} C{fmt(cx - 13)},{fmt(cy - 17)} {fmt(cx - 6)},{fmt(cy - 21)} "
           f"{fmt(cx)},{fmt(cy - 21)} C{fmt(cx + 6)},{fmt(cy - 21)} {fmt(cx + 13)},{fmt(cy - 17)} "
           f"{fmt(cx + 13)},{fmt(cy - 8)} C{fmt(cx + 13)},{fmt(cy)} {fmt(cx + 6)},{fmt(cy + 3)} "
           f"{fmt(cx + 6)},{fmt(cy + 9)} Z", fill=glass)
    s.path(f"M{fmt(cx - 3)},{fmt(cy + 8)} L{fmt(cx - 4)},{fmt(cy - 6)} L{fmt(cx)},{fmt(cy - 2)} "
           f"L{fmt(cx + 4)},{fmt(cy - 6)} L{fmt(cx + 3)},{fmt(cy + 8)}", stroke="#c07a10", width=1.2)
    s.path(f"M{fmt(cx - 7)},{fmt(cy + 9)} h14 v3 h-14 Z M{fmt(cx - 6.5)},{fmt(cy + 12)} h13 v3 h-13 Z",
           fill="#b8bcc8", width=1.4)
    s.path(f"M{fmt(cx - 4)},{fmt(cy + 15)} h8 l-2,3 h-4 Z", fill="#6d7180", width=1.2)
    s.path(f"M{fmt(cx - 8)},{fmt(cy - 14)} q-2,5 0,9", stroke="#ffffff", width=2.2)
    return s


def trophy(cx, base_y):
    s = Svg()
    g = s.linear([(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DARK)], 0, 0, 1, 0)
    top = base_y - 34
    s.path(f"M{fmt(cx - 13)},{fmt(top + 4)} C{fmt(cx - 25)},{fmt(top + 2)} {fmt(cx - 24)},{fmt(top + 18)} "
           f"{fmt(cx - 9)},{fmt(top + 18)}", stroke=INK, width=4.2)
    s.path(f"M{fmt(cx - 13)},{fmt(top + 4)} C{fmt(cx - 25)},{fmt(top + 2)} {fmt(cx - 24)},{fmt(top + 18)} "
           f"{fmt(cx - 9)},{fmt(top + 18)}", stroke=GOLD, width=2)
    s.path(f"M{fmt(cx + 13)},{fmt(top + 4)} C{fmt(cx + 25)},{fmt(top + 2)} {fmt(cx + 24)},{fmt(top + 18)} "
           f"{fmt(cx + 9)},{fmt(top + 18)}", stroke=INK, width=4.2)
    s.path(f"M{fmt(cx + 13)},{fmt(top + 4)} C{fmt(cx + 25)},{fmt(top + 2)} {fmt(cx + 24)},{fmt(top + 18)} "
           f"{fmt(cx + 9)},{fmt(top + 18)}", stroke=GOLD, width=2)
    s.path(f"M{fmt(cx - 15)},{fmt(top)} h30 C{fmt(cx + 15)},{fmt(top + 16)} {fmt(cx + 8)},{fmt(top + 22)} "
           f"{fmt(cx + 3)},{fmt(top + 24)} v5 h-6 v-5 C{fmt(cx - 8)},{fmt(top + 22)} "
           f"{fmt(cx - 15)},{fmt(top + 16)} {fmt(cx - 15)},{fmt(top)} Z", fill=g)
    s.path(f"M{fmt(cx - 10)},{fmt(base_y - 5)} h20 l2,5 h-24 Z", fill="#8a4f2a")
    s.path(f"M{fmt(cx - 7)},{fmt(top + 29)} h14 v-0.5 l2,6 h-18 Z", fill=g, width=1.6)
    st = star_points(cx, top + 10, 6, 2.6)
    s.path("M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in st) + " Z", fill="#fff8d0",
           stroke=GOLD_DARK, width=1)
    s.path(f"M{fmt(cx - 11)},{fmt(top + 3)} q0,9 5,15", stroke="#ffffff", width=1.6, opacity=0.8)
    return s


def note(cx, cy, double=False, colour="#5b3fc4"):
    s = Svg()
    if double:
        s.path(f"M{fmt(cx - 4)},{fmt(cy)} V{fmt(cy - 13)} L{fmt(cx + 8)},{fmt(cy - 16)} V{fmt(cy - 3)}",
               stroke=colour, width=2)
        s.ellipse(cx - 6.5, cy + 0.5, 3.6, 2.7, fill=colour, stroke=None, rot=-20)
        s.ellipse(cx + 5.5, cy - 2.5, 3.6, 2.7, fill=colour, stroke=None, rot=-20)
    else:
        s.path(f"M{fmt(cx + 2)},{fmt(cy)} V{fmt(cy - 14)} q5,3 6,8", stroke=colour, width=2)
        s.ellipse(cx - 0.5, cy + 0.5, 3.8, 2.8, fill=colour, stroke=None, rot=-20)
    return s


def question(cx, cy, colour="#3b7be0"):
    s = Svg()
    d = (f"M{fmt(cx - 7)},{fmt(cy - 8)} C{fmt(cx - 7)},{fmt(cy - 17)} {fmt(cx + 8)},{fmt(cy - 18)} "
         f"{fmt(cx + 8)},{fmt(cy - 9)} C{fmt(cx + 8)},{fmt(cy - 3)} {fmt(cx)},{fmt(cy - 2)} {fmt(cx)},{fmt(cy + 4)}")
    s.path(d, stroke=INK, width=7)
    s.path(d, stroke=colour, width=4.2)
    s.circle(cx, cy + 11, 3.2, fill=colour, width=1.5)
    return s


def exclaim(cx, cy, colour="#ff5a4e"):
    s = Svg()
    s.path(f"M{fmt(cx - 3.5)},{fmt(cy - 16)} h7 l-2,18 h-3 Z", fill=colour, width=1.6)
    s.circle(cx, cy + 8, 3.2, fill=colour, width=1.5)
    return s


def zed(cx, cy, size=9, colour="#6b8cff"):
    s = Svg()
    h = size
    d = f"M{fmt(cx - h / 2)},{fmt(cy - h / 2)} h{fmt(h)} l{fmt(-h)},{fmt(h)} h{fmt(h)}"
    s.path(d, stroke=INK, width=h * 0.42)
    s.path(d, stroke=colour, width=h * 0.22)
    return s


def heart(cx, cy, size=9, colour="#ff6f91"):
    s = Svg()
    k = size / 10
    d = (f"M{fmt(cx)},{fmt(cy + 8 * k)} C{fmt(cx - 12 * k)},{fmt(cy)} {fmt(cx - 9 * k)},{fmt(cy - 10 * k)} "
         f"{fmt(cx)},{fmt(cy - 4 * k)} C{fmt(cx + 9 * k)},{fmt(cy - 10 * k)} {fmt(cx + 12 * k)},{fmt(cy)} "
         f"{fmt(cx)},{fmt(cy + 8 * k)} Z")
    s.path(d, fill=s.radial([(0, "#ffd0dc"), (1, colour)], cx=0.35, cy=0.3), width=1.4)
    return s


def tear(cx, cy, colour="#6fc3ff"):
    s = Svg()
    s.path(f"M{fmt(cx)},{fmt(cy - 5)} C{fmt(cx + 3)},{fmt(cy)} {fmt(cx + 4)},{fmt(cy + 3)} {fmt(cx)},{fmt(cy + 5)} "
           f"C{fmt(cx - 4)},{fmt(cy + 3)} {fmt(cx - 3)},{fmt(cy)} {fmt(cx)},{fmt(cy - 5)} Z",
           fill=s.radial([(0, "#e8f7ff"), (1, colour)], cx=0.4, cy=0.6), width=1.2)
    return s


def sweat(cx, cy):
    return tear(cx, cy, "#8fd8ff")


def waves(cx, cy, facing):
    """Sound arcs coming towards an ear; facing -1 when they spread to the left."""
    s = Svg()
    for i, r in enumerate((6, 11, 16)):
        a0, a1 = math.radians(-40), math.radians(40)
        if facing < 0:
            a0, a1 = math.radians(140), math.radians(220)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        s.path(f"M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x1)},{fmt(y1)}", stroke="#4aa3ff",
               width=2.4 - i * 0.4)
    return s


def knock(cx, cy):
    """Little strokes that show a knock on the glass."""
    s = Svg()
    for a in (-60, -20, 20, 60):
        r = math.radians(a - 90)
        s.path(f"M{fmt(cx + 6 * math.cos(r))},{fmt(cy + 6 * math.sin(r))} "
               f"L{fmt(cx + 12 * math.cos(r))},{fmt(cy + 12 * math.sin(r))}", stroke=INK, width=1.8)
    return s


def shadow(cx=100, cy=194, rx=36, ry=5):
    s = Svg()
    s.ellipse(cx, cy, rx, ry, fill="#1b1230", stroke=None, opacity=0.2)
    return s


def bubble(cx, cy, r=3.2, colour="#9cf07a"):
    s = Svg()
    s.circle(cx, cy, r, fill=s.radial([(0, "#ffffff"), (1, colour)], cx=0.35, cy=0.35), width=1.1)
    return s


def swirl(cx, cy, r=12, colour="#c9a8ff"):
    """A curl of magic, for a genie's tricks."""
    s = Svg()
    d = ""
    n = 40
    for i in range(n):
        t = i / (n - 1)
        a = t * 4.4 * math.pi
        rr = r * (1 - t * 0.85)
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.8
        d += ("M" if i == 0 else " L") + f"{fmt(x)},{fmt(y)}"
    s.path(d, stroke=colour, width=2.6)
    s.path(d, stroke="#ffffff", width=0.9, opacity=0.8)
    return s
