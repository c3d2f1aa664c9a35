"""Merlin: a kindly old wizard in a starry violet robe and a tall floppy hat, with a white
beard he is rather proud of. Props: wand, spell book, quill, trumpet, trophy, crystal ball,
cauldron and ladle, and the odd lightbulb."""

import math

import props as P
from kit import (INK, LINE, Arm, Rig, Svg, capsule, fmt, smooth_closed, smooth_open,
                 star_points)
from face import eye_set, lid_states

SKIN = "#ffdcc2"
SKIN_SHADE = "#f1b997"
ROBE = "#6b5ce7"
ROBE_DARK = "#4936b3"
ROBE_LIGHT = "#8f84f5"
BEARD = "#ffffff"
BEARD_SHADE = "#d9deeb"
TRIM = "#ffc83d"

SHOULDER_R, ELBOW_R, WRIST_R = (80, 128), (71, 147), (68, 163)
SHOULDER_L, ELBOW_L, WRIST_L = (120, 128), (129, 147), (132, 163)
EYE_R, EYE_L = (88.5, 89), (111.5, 89)
EYE_RX, EYE_RY = 7.6, 9.2
FACE = (100, 93, 28.5, 27)


def star_path(cx, cy, r, inner=0.45, rot=-90):
    p = star_points(cx, cy, r, r * inner, 5, rot)
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in p) + " Z"


def moon_path(cx, cy, r):
    return (f"M{fmt(cx)},{fmt(cy - r)} A{fmt(r)},{fmt(r)} 0 1 0 {fmt(cx)},{fmt(cy + r)} "
            f"A{fmt(r * 0.75)},{fmt(r * 0.75)} 0 1 1 {fmt(cx)},{fmt(cy - r)} Z")


def robe():
    s = Svg()
    g = s.linear([(0, ROBE_LIGHT), (0.35, ROBE), (1, ROBE_DARK)], 0, 0, 1, 0.2)
    d = ("M86,118 C72,121 66,134 64,150 C62,166 56,178 52,186 "
         "Q58,193 66,189 Q74,195 83,189 Q92,195 100,189 Q108,195 117,189 Q126,195 134,189 Q142,193 148,186 "
         "C144,178 138,166 136,150 C134,134 128,121 114,118 Z")
    s.path(d, fill=g)
    s.path("M82,162 C80,172 78,181 76,189", stroke=ROBE_DARK, width=1.6, opacity=0.6)
    s.path("M118,162 C120,172 122,181 125,189", stroke=ROBE_DARK, width=1.6, opacity=0.6)
    for cx, cy, r in ((74, 176, 4.4), (126, 178, 3.8), (92, 182, 2.8), (110, 168, 3.0), (66, 158, 2.6),
                      (134, 160, 2.4)):
        s.path(star_path(cx, cy, r), fill=TRIM, stroke="#c9871d", width=0.8)
    s.path(moon_path(118, 181, 4.2), fill="#fff3b0", stroke="#c9871d", width=0.8)
    # rope belt, mostly hidden by the beard
    s.path("M66,156 Q100,164 134,156", stroke=INK, width=5.4)
    s.path("M66,156 Q100,164 134,156", stroke="#f0b64a", width=3.4)
    return s


def shoes():
    s = Svg()
    g = s.linear([(0, "#9a5bb0"), (1, "#5d2f74")])
    s.path("M94,185 C91,192 82,195 72,193 C67,192 65,187 68,186 C71,188 75,187 78,185 Z", fill=g)
    s.path("M106,185 C109,192 118,195 128,193 C133,192 135,187 132,186 C129,188 125,187 122,185 Z", fill=g)
    s.circle(67.5, 185.5, 2, fill=TRIM, width=1)
    s.circle(132.5, 185.5, 2, fill=TRIM, width=1)
    return s


def face():
    s = Svg()
    cx, cy, rx, ry = FACE
    g = s.radial([(0, "#fff0e2"), (0.65, SKIN), (1, SKIN_SHADE)], cx=0.45, cy=0.4, r=0.6)
    s.ellipse(cx, cy, rx, ry, fill=g)
    return s


def ear(cx, side):
    s = Svg()
    s.ellipse(cx, 96, 5.5, 8.5, fill=SKIN, rot=side * 10)
    s.path(f"M{fmt(cx + side * 1)},{fmt(91)} q{fmt(-side * 2.8)},5 0,10", stroke=SKIN_SHADE, width=1.6)
    return s


def cheeks():
    s = Svg()
    s.ellipse(81, 101, 6, 3.6, fill="#ff8fa3", stroke=None, opacity=0.6)
    s.ellipse(119, 101, 6, 3.6, fill="#ff8fa3", stroke=None, opacity=0.6)
    return s


def nose():
    s = Svg()
    s.ellipse(100, 101, 7, 6, fill=s.radial([(0, "#ffc3a8"), (1, "#ee9a7c")], cx=0.4, cy=0.35))
    s.ellipse(97.8, 99, 2, 1.4, fill="#ffffff", stroke=None, opacity=0.8)
    return s


def beard():
    """A big soft beard from ear to ear, ending in a curl on his chest."""
    s = Svg()
    g = s.linear([(0, BEARD), (0.6, "#f3f5fa"), (1, BEARD_SHADE)])
    outline = []
    # down the left cheek, round the bottom, up the right cheek
    n = 40
    for i in range(n + 1):
        t = i / n
        a = math.pi * (1.0 + t)  # from the left (pi) under the bottom to the right (2pi)
        a = math.pi - math.pi * t
        x = 100 - 33 * math.cos(math.pi * t)
        depth = math.sin(math.pi * t)
        y = 98 + 66 * depth ** 1.6
        bump = 2.2 * math.sin(t * math.pi * 9) ** 2
        nx = -math.cos(math.pi * t)
        outline.append((x + nx * bump * 0.6, y + bump * depth))
    # back across under the mouth
    outline += [(130, 99), (124, 107), (112, 110), (100, 111), (88, 110), (76, 107), (70, 99)]
    s.path(smooth_closed(outline, 0.35), fill=g)
    for dd in ("M80,118 q3,12 10,20", "M120,118 q-3,12 -10,20", "M92,132 q4,10 5,20", "M108,132 q-4,10 -5,20",
               "M100,122 q1,14 0,26", "M76,104 q0,8 4,14", "M124,104 q0,8 -4,14"):
        s.path(dd, stroke=BEARD_SHADE, width=1.6)
    return s


def mustache():
    s = Svg()
    g = s.linear([(0, "#ffffff"), (1, "#e6e9f2")])
    s.path("M100,106 C94,100 83,100 76,108 C73,112 75,116 79,113 C85,109 93,111 100,109.5 Z", fill=g)
    s.path("M100,106 C106,100 117,100 124,108 C127,112 125,116 121,113 C115,109 107,111 100,109.5 Z", fill=g)
    return s


def mouth_states():
    dark = "#7a2334"
    tongue = "#ff8a8a"
    st = {}

    def m(draw):
        s = Svg()
        draw(s)
        return s

    st["rest"] = m(lambda s: s.path("M94,112 Q100,116 106,112", width=1.9))
    st["smile"] = m(lambda s: (s.path("M91.5,111 Q100,121 108.5,111 Q100,113.5 91.5,111 Z", fill=dark, width=1.7),
                               s.path("M95.5,116.5 Q100,114.5 104.5,116.5 Q100,119 95.5,116.5 Z", fill=tongue,
                                      stroke=None)))
    st["grin"] = m(lambda s: (s.path("M89.5,110 Q100,123 110.5,110 Q100,113 89.5,110 Z", fill=dark, width=1.7),
                              s.path("M91.5,110.8 Q100,113.4 108.5,110.8 L107.5,113 Q100,115.4 92.5,113 Z",
                                     fill="#ffffff", stroke=None),
                              s.path("M95,118 Q100,115.5 105,118 Q100,120.6 95,118 Z", fill=tongue,
                                     stroke=None)))
    for name, rx, ry in (("open1", 4, 2.6), ("open2", 5, 4.2), ("open3", 6, 6)):
        def draw(s, rx=rx, ry=ry):
            s.ellipse(100, 111.5 + ry * 0.35, rx, ry, fill=dark, width=1.7)
            if ry > 3:
                s.ellipse(100, 111.5 + ry * 0.95, rx * 0.6, ry * 0.38, fill=tongue, stroke=None)
        st[name] = m(draw)
    st["o"] = m(lambda s: s.ellipse(100, 113.5, 3.6, 4.6, fill=dark, width=1.7))
    st["small"] = m(lambda s: s.ellipse(100, 112.5, 2.1, 2.1, fill=dark, width=1.4))
    st["frown"] = m(lambda s: s.path("M94,115 Q100,110 106,115", width=1.9))
    st["flat"] = m(lambda s: s.path("M94.5,113 Q97.5,112 100,113 Q102.5,114 105.5,113", width=1.9))
    st["yawn"] = m(lambda s: (s.ellipse(100, 115, 7.2, 9, fill=dark, width=1.7),
                              s.ellipse(100, 120.5, 4.4, 3, fill=tongue, stroke=None)))
    st["puff"] = m(lambda s: s.ellipse(100, 112, 2.4, 2, fill=dark, width=1.4))
    return st


def brow(cx, cy, side):
    s = Svg()
    pts_ = []
    for i in range(13):
        t = i / 12
        x = cx - 8 + 16 * t
        top = cy - 3.4 - 1.8 * math.sin(math.pi * t) - 1.0 * math.sin(3 * math.pi * t) ** 2
        pts_.append((x, top))
    for i in range(12, -1, -1):
        t = i / 12
        x = cx - 8 + 16 * t
        pts_.append((x, cy + 1.8 + 0.6 * math.sin(2 * math.pi * t)))
    s.path(smooth_closed(pts_, 0.3), fill="#fbfbfd", width=1.6)
    s.path(f"M{fmt(cx - 5)},{fmt(cy - 0.5)} q5,-2 10,0", stroke="#cdd2e0", width=1)
    return s


def hat():
    s = Svg()
    g = s.linear([(0, ROBE_LIGHT), (0.4, ROBE), (1, ROBE_DARK)], 0, 0, 1, 0.3)
    cone = ("M68,70 C74,50 88,28 103,14 C109,8 118,4 125,9 C130,13 128,21 122,21 C117,21 117,16 119,15 "
            "C115,27 122,48 132,70 Z")
    s.path(cone, fill=g)
    s.path("M69,65 C88,72 112,72 131,65 L132,70 C112,77 88,77 68,70 Z", fill=TRIM, width=1.6)
    brim = s.linear([(0, ROBE_LIGHT), (1, ROBE_DARK)], 0, 0, 0, 1)
    s.path("M52,72 C52,63 148,63 148,72 C148,81 52,81 52,72 Z", fill=brim)
    s.path("M70,69.5 C88,75 112,75 130,69.5", stroke=ROBE_DARK, width=1.2, opacity=0.6)
    s.path(star_path(94, 46, 6.5), fill=TRIM, stroke="#c9871d", width=0.9)
    s.path(star_path(112, 30, 4.2), fill=TRIM, stroke="#c9871d", width=0.8)
    s.path(moon_path(112, 55, 5.2), fill="#fff3b0", stroke="#c9871d", width=0.9)
    s.circle(123.5, 17, 3, fill=TRIM, width=1)
    return s


def upper_arm(sh, el):
    s = Svg()
    g = s.linear([(0, ROBE_LIGHT), (1, ROBE)], 0, 0, 1, 0)
    s.path(capsule(sh[0], sh[1], el[0], el[1], 15, 14), fill=g)
    return s


def sleeve(el, wr, side):
    """The forearm's sleeve, a little wider at the wrist, with a gold cuff."""
    s = Svg()
    g = s.linear([(0, ROBE), (1, ROBE_DARK)], 0, 0, 1, 0)
    ang = math.atan2(wr[1] - el[1], wr[0] - el[0])
    wx, wy = wr[0] + math.cos(ang) * 1.5, wr[1] + math.sin(ang) * 1.5
    s.path(capsule(el[0], el[1], wx, wy, 14, 17), fill=g)
    nx, ny = -math.sin(ang), math.cos(ang)
    cx, cy = wx - math.cos(ang) * 2.5, wy - math.sin(ang) * 2.5
    s.path(f"M{fmt(cx + nx * 8.2)},{fmt(cy + ny * 8.2)} L{fmt(cx - nx * 8.2)},{fmt(cy - ny * 8.2)}", stroke=INK,
           width=4.6)
    s.path(f"M{fmt(cx + nx * 7.6)},{fmt(cy + ny * 7.6)} L{fmt(cx - nx * 7.6)},{fmt(cy - ny * 7.6)}", stroke=TRIM,
           width=2.6)
    return s


def hand_states(wr, side, skin=SKIN, shade=SKIN_SHADE, ink=INK):
    """Hands hanging down from the wrist at wr. side -1 for the character's right (screen
    left): its thumb is on the inside (larger x)."""
    cx, cy = wr[0], wr[1] + 8
    inner = -side  # direction of the thumb
    st = {}

    def base(s):
        return s.radial([(0, "#fff1e4"), (1, skin)], cx=0.4, cy=0.35)

    s = Svg()
    s.path(f"M{fmt(cx - 5.5)},{fmt(cy - 6)} C{fmt(cx - 7)},{fmt(cy + 2)} {fmt(cx - 5)},{fmt(cy + 8)} "
           f"{fmt(cx)},{fmt(cy + 8.5)} C{fmt(cx + 5)},{fmt(cy + 8)} {fmt(cx + 7)},{fmt(cy + 2)} "
           f"{fmt(cx + 5.5)},{fmt(cy - 6)} Z", fill=base(s))
    s.path(f"M{fmt(cx + inner * 5)},{fmt(cy - 3)} C{fmt(cx + inner * 10)},{fmt(cy - 1)} "
           f"{fmt(cx + inner * 10)},{fmt(cy + 4)} {fmt(cx + inner * 6.5)},{fmt(cy + 4)}", fill=skin)
    s.path(f"M{fmt(cx - 2)},{fmt(cy + 3)} v4 M{fmt(cx + 1)},{fmt(cy + 3.5)} v4", stroke=shade, width=1.2)
    st["open"] = s

    s = Svg()
    s.circle(cx, cy + 0.5, 6.8, fill=base(s))
    s.path(f"M{fmt(cx - 4)},{fmt(cy + 3)} q4,2 8,0 M{fmt(cx - 3.5)},{fmt(cy)} q3.5,1.6 7,0",
           stroke=shade, width=1.2)
    s.path(f"M{fmt(cx + inner * 4)},{fmt(cy - 4)} q{fmt(inner * 4)},3 {fmt(inner * 2)},7", stroke=ink,
           width=1.4)
    st["fist"] = s

    s = Svg()
    s.circle(cx, cy - 1, 6.4, fill=base(s))
    s.path(capsule(cx - inner * 1.5, cy + 2, cx - inner * 1.5, cy + 13, 4.2, 4.2), fill=skin, width=1.6)
    s.path(f"M{fmt(cx + inner * 4)},{fmt(cy - 5)} q{fmt(inner * 4)},3 {fmt(inner * 2)},7", stroke=ink,
           width=1.4)
    st["point"] = s

    s = Svg()
    s.ellipse(cx, cy, 6.8, 6, fill=base(s))
    for i, a in enumerate((-38, -13, 12, 37)):
        r = math.radians(90 + a)
        x2, y2 = cx + 13 * math.cos(r), cy + 13 * math.sin(r)
        s.path(capsule(cx + 4 * math.cos(r), cy + 4 * math.sin(r), x2, y2, 3.6, 3.2), fill=skin, width=1.4)
    s.path(capsule(cx + inner * 4, cy - 2, cx + inner * 11, cy - 4, 3.8, 3.4), fill=skin, width=1.4)
    s.ellipse(cx, cy, 5.4, 4.6, fill=base(s), stroke=None)
    st["spread"] = s
    return st


def wand(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 7
    s.path(capsule(x, y - 4, x - 1.5, y + 26, 3.4, 2.8), fill="#6b4226", width=1.4)
    s.path(star_path(x - 1.6, y + 30, 6.5), fill=s.radial([(0, "#ffffff"), (0.5, "#fff4a8"), (1, TRIM)]),
           stroke="#c9871d", width=1.1)
    return s


def quill(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 8
    s.path(f"M{fmt(x)},{fmt(y)} C{fmt(x + 8)},{fmt(y + 6)} {fmt(x + 10)},{fmt(y + 18)} {fmt(x + 3)},{fmt(y + 26)} "
           f"C{fmt(x + 2)},{fmt(y + 16)} {fmt(x - 2)},{fmt(y + 8)} {fmt(x)},{fmt(y)} Z",
           fill=s.linear([(0, "#ffffff"), (1, "#c7d7ff")]), width=1.4)
    s.path(f"M{fmt(x + 1)},{fmt(y + 2)} L{fmt(x - 3)},{fmt(y - 6)}", stroke=INK, width=1.6)
    return s


def ladle(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 7
    s.path(capsule(x, y - 4, x + 2, y + 30, 3.2, 3.2), fill="#9a6a3c", width=1.4)
    s.ellipse(x + 2.4, y + 33, 5.6, 3.6, fill="#9a6a3c", width=1.4)
    return s


def book(state):
    s = Svg()
    cover = s.linear([(0, "#b0452f"), (1, "#7c2a1c")])
    if state == "closed":
        s.path("M86,122 h28 a2,2 0 0 1 2,2 v20 a2,2 0 0 1 -2,2 h-28 a2,2 0 0 1 -2,-2 v-20 a2,2 0 0 1 2,-2 Z",
               fill=cover)
        s.path("M86,144 h28 v2 h-28 Z", fill="#fff6df", width=1.2)
        s.path(star_path(100, 133, 5), fill=TRIM, stroke="#c9871d", width=0.8)
        s.path("M87,125 v18", stroke="#d86c52", width=1.2)
    else:
        s.path("M100,126 C92,122 82,122 74,125 V146 C82,143 92,143 100,147 C108,143 118,143 126,146 V125 "
               "C118,122 108,122 100,126 Z", fill=cover)
        s.path("M100,125 C92,121 83,121 76,123 V143 C83,141 92,141 100,145 C108,141 117,141 124,143 V123 "
               "C117,121 108,121 100,125 Z", fill="#fff6df", width=1.5)
        s.path("M100,125 V145", stroke="#c9b89a", width=1.2)
        for i in range(5):
            y = 128 + i * 3.2
            s.path(f"M80,{fmt(y)} q9,-1.5 17,0.6", stroke="#9a8f7a", width=0.9)
            s.path(f"M103,{fmt(y + 0.6)} q8,-2 17,-0.6", stroke="#9a8f7a", width=0.9)
    return s


def trumpet():
    s = Svg()
    g = s.linear([(0, "#fff1a8"), (0.5, "#ffc83d"), (1, "#d9901a")])
    s.path("M100,101 L74,86", stroke=INK, width=5)
    s.path("M100,101 L74,86", stroke="#ffc83d", width=3)
    s.path("M86,93 q-2,-7 -8,-6", stroke="#d9901a", width=2)
    s.path("M76,88 C70,84 62,74 58,66 C56,71 58,80 56,84 C62,86 70,89 73,90 Z", fill=g)
    s.ellipse(57.5, 75, 3.6, 9.6, fill="#d9901a", rot=28)
    s.path("M88,96 h2 v3 h-2 Z M92,98 h2 v3 h-2 Z", fill="#d9901a", width=0.8)
    return s


def crystal_ball():
    s = Svg()
    s.path("M88,170 C88,164 94,160 100,160 C106,160 112,164 112,170 L116,174 H84 Z",
           fill=s.linear([(0, "#b88a4b"), (1, "#6d4a22")]))
    g = s.radial([(0, "#ffffff"), (0.35, "#cfeaff"), (0.8, "#7aa7ff"), (1, "#5a5fd6")], cx=0.38, cy=0.35)
    s.circle(100, 146, 15, fill=g)
    s.path("M91,139 q3,-5 8,-6", stroke="#ffffff", width=2.4)
    return s


def crystal_glow():
    s = Svg()
    s.circle(100, 146, 24, fill=s.radial([(0, "#e6f6ff", 0.9), (0.6, "#9fd0ff", 0.5), (1, "#9fd0ff", 0)]),
             stroke=None)
    for i in range(3):
        a = i * 2.1
        s.path(f"M{fmt(100 + 6 * math.cos(a))},{fmt(146 + 6 * math.sin(a))} q4,-3 7,2", stroke="#ffffff",
               width=1.3)
    return s


def cauldron():
    s = Svg()
    g = s.radial([(0, "#5b5670"), (1, "#221d33")], cx=0.35, cy=0.3)
    s.path("M70,164 C66,178 78,192 100,192 C122,192 134,178 130,164 Z", fill=g)
    s.path("M72,193 l-4,2.5 M128,193 l4,2.5", stroke=INK, width=3)
    s.ellipse(100, 164, 32, 6.5, fill="#3d3650")
    s.ellipse(100, 164.5, 27, 4.6, fill=s.radial([(0, "#d8ff9a"), (1, "#5fd04a")]), stroke="#2e7d2a",
              width=1.2)
    s.path("M78,172 q4,-2 8,0", stroke="#8d86a8", width=1.4)
    return s


def steam():
    s = Svg()
    for x, h in ((90, 14), (101, 18), (112, 13)):
        s.path(f"M{x},160 q-4,-{h / 3} 0,-{h / 2} q4,-{h / 3} 0,-{h}", stroke="#d9e8dd", width=2.6,
               opacity=0.8)
    return s


def build():
    r = Rig("Merlin", headroom=20)
    r.part("shadow", pivot=(100, 194), art=P.shadow(100, 193, 46, 4.8))
    r.part("root", pivot=(100, 192), states={"default": None})
    r.part("feet", "root", (100, 190), art=shoes())
    r.part("cauldronBack", "root", (100, 190), art=steam().moved(0, 6), o=0)
    r.part("body", "root", (100, 190), art=robe())
    r.part("head", "body", (100, 120), states={"default": None})
    r.part("earR", "head", (75, 96), art=ear(71.5, 1))
    r.part("earL", "head", (125, 96), art=ear(128.5, -1))
    r.part("face", "head", (100, 93), art=face())
    r.part("cheeks", "head", (100, 101), art=cheeks(), o=0.7)
    r.part("eyes", "head", (100, 89), states=eye_set(EYE_R, EYE_L, EYE_RX, EYE_RY))
    pupils = {}
    for name, rr in (("normal", 4.5), ("small", 2.8), ("big", 5.4)):
        s = Svg()
        for (ex, ey) in (EYE_R, EYE_L):
            s.circle(ex + 0.5, ey + 1.4, rr, fill=INK, stroke=None)
            s.circle(ex + 0.5 + rr * 0.35, ey + 1.4 - rr * 0.4, rr * 0.34, fill="#ffffff", stroke=None)
            s.circle(ex + 0.5 - rr * 0.35, ey + 1.4 + rr * 0.4, rr * 0.14, fill="#ffffff", stroke=None)
        pupils[name] = s
    r.part("pupils", "head", (100, 90), states=pupils, state="normal")
    r.part("lids", "head", (100, 89), states=lid_states(EYE_R, EYE_L, EYE_RX, EYE_RY, SKIN), state="none")
    r.part("beard", "head", (100, 106), art=beard())
    r.part("mouth", "head", (100, 112), states=mouth_states(), state="rest")
    r.part("mustache", "head", (100, 107), art=mustache())
    r.part("nose", "head", (100, 101), art=nose())
    r.part("hat", "head", (100, 72), art=hat())
    # bushy brows that spill over the brim
    r.part("browR", "head", (87, 79.5), art=brow(87, 79.5, -1))
    r.part("browL", "head", (113, 79.5), art=brow(113, 79.5, 1))
    r.part("book", "root", (100, 150), states={"closed": book("closed").moved(0, 16),
                                               "open": book("open").moved(0, 16)}, state="closed", o=0)
    r.part("crystalGlow", "root", (100, 158), art=crystal_glow().moved(0, 12), o=0)
    r.part("crystal", "root", (100, 186), art=crystal_ball().moved(0, 12), o=0)
    r.part("trophy", "root", (100, 150), art=P.trophy(100, 150), o=0)
    r.part("trumpet", "root", (100, 112), art=trumpet().moved(0, 11), o=0)
    for side, sh, el, wr in (("R", SHOULDER_R, ELBOW_R, WRIST_R), ("L", SHOULDER_L, ELBOW_L, WRIST_L)):
        sign = -1 if side == "R" else 1
        r.part("arm" + side, "body", sh, art=upper_arm(sh, el))
        r.part("fore" + side, "arm" + side, el, art=sleeve(el, wr, sign))
        r.part("hand" + side, "fore" + side, (wr[0], wr[1] + 2), states=hand_states(wr, sign), state="open")
        if side == "R":
            r.part("wand", "handR", (wr[0], wr[1] + 7), art=wand(wr), o=0)
            r.part("ladle", "handR", (wr[0], wr[1] + 7), art=ladle(wr), o=0)
            r.part("quill", "handR", (wr[0], wr[1] + 8), art=quill(wr), o=0)
    r.part("cauldron", "root", (100, 194), art=cauldron().moved(0, 1), o=0)
    for i, (x, y) in enumerate(((92, 166), (104, 164), (112, 167))):
        r.part(f"bubble{i}", "root", (x, y), art=P.bubble(x, y), o=0)
    r.part("bulb", "root", (150, 40), art=P.bulb(150, 40), o=0)
    add_effects(r)
    return r


def add_effects(r, head_top=40):
    """Effects every character shares, placed around a character of the usual size."""
    for i, (x, y, s) in enumerate(((46, 70, 8), (154, 58, 7), (52, 132, 6), (150, 124, 8), (100, 22, 6))):
        r.part(f"spark{i}", None, (x, y), art=P.sparkle(x, y, s), o=0)
    for i, (x, y, w, h) in enumerate(((54, 84, 36, 22), (146, 76, 38, 22), (100, 40, 44, 24), (62, 150, 34, 18),
                                      (140, 152, 34, 18))):
        r.part(f"cloud{i}", None, (x, y), art=P.cloud(x, y, w, h), o=0)
    r.part("poof", None, (100, 118), art=P.poof(100, 118, 50), o=0)
    for i, (x, y, dbl) in enumerate(((52, 62, False), (40, 48, True), (58, 36, False))):
        r.part(f"note{i}", None, (x, y), art=P.note(x, y, dbl), o=0)
    r.part("question", None, (140, 34), art=P.question(140, 34), o=0)
    r.part("exclaim", None, (142, 36), art=P.exclaim(142, 36), o=0)
    for i, (x, y, s) in enumerate(((130, 54, 9), (142, 40, 12), (156, 24, 15))):
        r.part(f"zed{i}", None, (x, y), art=P.zed(x, y, s), o=0)
    for i, (x, y) in enumerate(((60, 60), (142, 54), (150, 80))):
        r.part(f"heart{i}", None, (x, y), art=P.heart(x, y, 8 + i), o=0)
    r.part("tear", "head", (84, 101), art=P.tear(84, 101), o=0)
    r.part("sweat", "head", (130, 82), art=P.sweat(130, 82), o=0)
    r.part("wavesR", None, (56, 96), art=P.waves(56, 96, -1), o=0)
    r.part("wavesL", None, (144, 96), art=P.waves(144, 96, 1), o=0)
    r.part("knock", None, (92, 146), art=P.knock(92, 146), o=0)


def profile():
    return {
        "arms": {"R": Arm("R", SHOULDER_R, ELBOW_R, WRIST_R, -1), "L": Arm("L", SHOULDER_L, ELBOW_L, WRIST_L, 1)},
        "chin": (100, 117), "mouth": (100, 112), "earR": (72, 96), "earL": (128, 96), "headTop": (100, 72),
        "chest": (100, 140), "eyes": (100, 89), "hatTip": (124, 14),
        "voice": {"name": "awb", "pitch": 0.95, "stretch": 1.08},
        "home": [0.58, 0.32],
        "style": "walk",
        "trumpetGrip": (86, 112), "trumpetHand": 0, "trophyBase": (100, 150), "stir": (96, 136),
        "book": (100, 150), "crystal": (100, 158),
    }
