"""Peedy: a round little green parrot with a sunny belly, a flame-coloured crest, big eyes
in white eye patches and a big curved beak that opens to talk. His wings do what hands do
for the others, and he flies wherever he goes."""

import math

import props as P
from face import eye_set, lid_states
from kit import INK, Arm, Rig, Svg, capsule, fmt, smooth_closed
from merlin import add_effects, book, crystal_ball, crystal_glow, star_path

GREEN = "#4cc35a"
GREEN_LIGHT = "#8fe37a"
GREEN_DARK = "#2e8f45"
BELLY = "#dff58a"
BLUE = "#3f8cff"
RED = "#ff5a4e"
ORANGE = "#ff9f2e"
YELLOW = "#ffd84a"
BEAK = "#ffb938"
BEAK_DARK = "#d9801a"
PATCH = "#ffffff"

SHOULDER_R, ELBOW_R, WRIST_R = (76, 130), (66, 146), (62, 161)
SHOULDER_L, ELBOW_L, WRIST_L = (124, 130), (134, 146), (138, 161)
EYE_R, EYE_L = (87, 86), (113, 86)
EYE_RX, EYE_RY = 7.8, 9.2


def body():
    s = Svg()
    g = s.radial([(0, GREEN_LIGHT), (0.65, GREEN), (1, GREEN_DARK)], cx=0.4, cy=0.35, r=0.65)
    s.path(smooth_closed([(100, 112), (122, 120), (134, 142), (132, 166), (120, 182), (100, 187), (80, 182),
                          (68, 166), (66, 142), (78, 120)], 0.5), fill=g)
    belly = s.radial([(0, "#fbffd8"), (1, BELLY)], cx=0.5, cy=0.4)
    s.path(smooth_closed([(100, 128), (114, 136), (120, 154), (114, 174), (100, 181), (86, 174), (80, 154),
                          (86, 136)], 0.5), fill=belly, stroke=None)
    for y in (146, 158, 170):
        s.path(f"M{fmt(92)},{fmt(y)} q4,3 8,0 q4,3 8,0", stroke="#c4de6a", width=1.3)
    return s


def tail_feathers():
    s = Svg()
    # long tail feathers that stick out behind him, low on the right
    for ang, colour, length in ((62, YELLOW, 27), (44, RED, 32), (26, BLUE, 30)):
        cx, cy = 112, 165
        a = math.radians(90 - ang)
        tip = (cx + length * math.cos(a), cy + length * math.sin(a))
        s.path(capsule(cx, cy, tip[0], tip[1], 11, 5.5), fill=colour, width=1.8)
    return s


def feet():
    s = Svg()
    for cx in (90, 110):
        for dx in (-4, 0, 4):
            s.path(capsule(cx, 184, cx + dx * 1.3, 192, 4, 3.4), fill=ORANGE, width=1.5)
    return s


def head():
    s = Svg()
    g = s.radial([(0, GREEN_LIGHT), (0.7, GREEN), (1, GREEN_DARK)], cx=0.45, cy=0.35, r=0.62)
    s.ellipse(100, 88, 32, 30, fill=g)
    # white patches round the eyes, as parrots have
    for (ex, ey) in (EYE_R, EYE_L):
        s.ellipse(ex, ey + 1, 11.5, 12.5, fill=PATCH, stroke=None)
    return s


def crest():
    s = Svg()
    for ang, colour, length, w in ((-28, ORANGE, 22, 9), (0, RED, 28, 10), (26, YELLOW, 20, 8)):
        base = (100 + ang * 0.25, 62)
        a = math.radians(-90 + ang)
        tip = (base[0] + length * math.cos(a), base[1] + length * math.sin(a))
        ctrl = (base[0] + length * 0.6 * math.cos(a) - 5, base[1] + length * 0.6 * math.sin(a))
        s.path(f"M{fmt(base[0] - w / 2)},{fmt(base[1] + 2)} Q{fmt(ctrl[0] - w / 2)},{fmt(ctrl[1])} {fmt(tip[0])},{fmt(tip[1])} "
               f"Q{fmt(ctrl[0] + w / 2)},{fmt(ctrl[1] + 3)} {fmt(base[0] + w / 2)},{fmt(base[1] + 2)} Z", fill=colour,
               width=1.8)
    return s


def beak_top():
    s = Svg()
    g = s.linear([(0, "#ffe08a"), (0.6, BEAK), (1, BEAK_DARK)])
    s.path("M88,96 C90,88 110,88 112,96 C114,104 108,112 102,116 C101,112 98,108 92,106 C88,104 87,100 88,96 Z",
           fill=g)
    s.path("M95,94 q2,-2 4,0 M101,94 q2,-2 4,0", stroke=BEAK_DARK, width=1.2)
    s.path("M92,98 q3,-4 8,-5", stroke="#ffffff", width=1.6, opacity=0.8)
    return s


def mouth_states():
    """The lower half of the beak: shut, smiling, or open to talk."""
    dark = "#6a1c2a"
    tongue = "#ff7a8a"
    st = {}

    def lower(s, drop, smile=0.0, inner=True):
        g = s.linear([(0, BEAK), (1, BEAK_DARK)])
        if inner and drop > 1:
            s.path(f"M91,105 C94,{fmt(106 + drop)} 106,{fmt(106 + drop)} 109,105 Z", fill=dark, width=1.4)
            if drop > 3:
                s.ellipse(100, 104 + drop * 0.75, 4, 2.2, fill=tongue, stroke=None)
        s.path(f"M91,{fmt(105 + drop * 0.5)} C94,{fmt(108 + drop - smile)} 106,{fmt(108 + drop - smile)} "
               f"109,{fmt(105 + drop * 0.5)} C106,{fmt(113 + drop - smile)} 94,{fmt(113 + drop - smile)} "
               f"91,{fmt(105 + drop * 0.5)} Z", fill=g, width=1.6)

    def m(draw):
        s = Svg()
        draw(s)
        return s

    st["rest"] = m(lambda s: lower(s, 0, 0, False))
    st["smile"] = m(lambda s: lower(s, 2.5, 1))
    st["grin"] = m(lambda s: lower(s, 5, 1))
    st["open1"] = m(lambda s: lower(s, 3))
    st["open2"] = m(lambda s: lower(s, 5.5))
    st["open3"] = m(lambda s: lower(s, 8))
    st["o"] = m(lambda s: lower(s, 6))
    st["small"] = m(lambda s: lower(s, 1.8))
    st["frown"] = m(lambda s: lower(s, 0, -1.5, False))
    st["flat"] = m(lambda s: lower(s, 0.5, 0, False))
    st["yawn"] = m(lambda s: lower(s, 11))
    st["puff"] = m(lambda s: lower(s, 1.2))
    return st


def cheeks():
    s = Svg()
    s.ellipse(78, 102, 5.5, 3.6, fill="#ff9f7a", stroke=None, opacity=0.65)
    s.ellipse(122, 102, 5.5, 3.6, fill="#ff9f7a", stroke=None, opacity=0.65)
    return s


def brows():
    out = {}
    for side, cx in ((-1, 87), (1, 113)):
        s = Svg()
        s.path(f"M{fmt(cx - 7)},{fmt(75)} Q{fmt(cx)},{fmt(70)} {fmt(cx + 7)},{fmt(74)}", stroke=GREEN_DARK, width=3)
        out[side] = s
    return out


def upper_wing(sh, el):
    s = Svg()
    g = s.linear([(0, GREEN_LIGHT), (1, GREEN)], 0, 0, 1, 0)
    s.path(capsule(sh[0], sh[1], el[0], el[1], 17, 15), fill=g)
    return s


def fore_wing(el, wr):
    s = Svg()
    g = s.linear([(0, GREEN), (1, GREEN_DARK)], 0, 0, 1, 0)
    ang = math.atan2(wr[1] - el[1], wr[0] - el[0])
    s.path(capsule(el[0], el[1], wr[0], wr[1], 15, 14), fill=g)
    nx, ny = -math.sin(ang), math.cos(ang)
    for k, colour in ((-0.45, BLUE), (0.0, BLUE), (0.45, RED)):
        bx, by = wr[0] + nx * k * 12, wr[1] + ny * k * 12
        s.path(f"M{fmt(bx - math.cos(ang) * 6)},{fmt(by - math.sin(ang) * 6)} L{fmt(bx)},{fmt(by)}", stroke=colour,
               width=2.2)
    return s


def wing_tips(wr, side):
    """The flight feathers at the end of a wing: Peedy's fingers."""
    st = {}
    cx, cy = wr[0], wr[1] + 2
    inner = -side

    def fan(spread, lengths, colours):
        s = Svg()
        n = len(lengths)
        for i, (length, colour) in enumerate(zip(lengths, colours)):
            a = math.radians(90 + (i - (n - 1) / 2) * spread)
            tip = (cx + length * math.cos(a), cy + length * math.sin(a))
            s.path(capsule(cx, cy, tip[0], tip[1], 7, 4.4), fill=colour, width=1.5)
        return s

    st["open"] = fan(16, (13, 15, 13), (BLUE, "#2f6fd8", RED))
    st["spread"] = fan(26, (13, 15, 16, 13), (BLUE, "#2f6fd8", BLUE, RED))
    st["fist"] = fan(8, (9, 10, 9), (BLUE, "#2f6fd8", RED))
    s = fan(10, (9, 9), (BLUE, RED))
    a = math.radians(90 - inner * 6)
    s.path(capsule(cx, cy, cx + 17 * math.cos(a), cy + 17 * math.sin(a), 5.5, 3.6), fill="#2f6fd8", width=1.5)
    st["point"] = s
    return st


def horn():
    """A party horn."""
    s = Svg()
    s.path("M100,108 L70,90 L64,98 Z", fill=s.linear([(0, "#ff9fd0"), (1, "#ff4fa0")]), width=1.6)
    for t in (0.3, 0.6):
        x1, y1 = 100 + (70 - 100) * t, 108 + (90 - 108) * t
        s.path(f"M{fmt(x1)},{fmt(y1)} l{fmt(-3 * t)},{fmt(8 * t)}", stroke="#ffffff", width=1.6)
    s.path("M67,94 C58,86 52,96 58,100 C62,103 64,98 60,96", stroke=YELLOW, width=2.4)
    return s


def seed_pot():
    s = Svg()
    g = s.linear([(0, "#ff8a6a"), (1, "#c04a30")], 0, 0, 1, 0)
    s.path("M74,168 L80,194 H120 L126,168 Z", fill=g)
    s.path("M70,164 h60 v6 h-60 Z", fill="#e0654a", width=1.6)
    s.ellipse(100, 166, 26, 3.6, fill=s.radial([(0, "#fff2b0"), (1, "#e8c060")]), stroke="#b08b4a", width=1)
    return s


def steam():
    s = Svg()
    for x, h in ((90, 12), (101, 16), (112, 11)):
        s.path(f"M{x},162 q-4,-{h / 3} 0,-{h / 2} q4,-{h / 3} 0,-{h}", stroke="#ffe7b0", width=2.4, opacity=0.8)
    return s


def spoon(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 8
    s.path(capsule(x, y - 2, x + 2, y + 26, 3, 3), fill="#c78b2a", width=1.4)
    s.ellipse(x + 2.4, y + 29, 4.6, 3.2, fill="#d89a3a", width=1.4)
    return s


def wand(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 8
    s.path(capsule(x, y - 2, x - 1, y + 22, 3, 2.6), fill="#2b2140", width=1.2)
    s.path(capsule(x - 0.8, y + 16, x - 1, y + 22, 3.4, 3), fill="#ffffff", width=1)
    s.path(star_path(x - 1, y + 26, 5.5), fill=s.radial([(0, "#ffffff"), (1, YELLOW)]), stroke="#c9871d", width=1)
    return s


def pencil(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 6
    s.path(capsule(x, y, x + 2, y + 22, 4.4, 4.4), fill=YELLOW, width=1.4)
    s.path(f"M{fmt(x - 2)},{fmt(y + 21)} L{fmt(x + 2.5)},{fmt(y + 29)} L{fmt(x + 4.2)},{fmt(y + 21)} Z", fill="#ffd9a8",
           width=1.2)
    return s


def build():
    r = Rig("Peedy")
    r.part("shadow", pivot=(100, 194), art=P.shadow(100, 194, 32, 5))
    r.part("root", pivot=(100, 190), states={"default": None})
    r.part("tail", "root", (112, 168), art=tail_feathers())
    r.part("feet", "root", (100, 188), art=feet())
    r.part("cauldronBack", "root", (100, 190), art=steam(), o=0)
    r.part("body", "root", (100, 186), art=body())
    r.part("head", "body", (100, 116), states={"default": None})
    r.part("hat", "head", (100, 62), art=crest())
    r.part("face", "head", (100, 88), art=head())
    r.part("cheeks", "head", (100, 102), art=cheeks(), o=0.7)
    r.part("eyes", "head", (100, 86), states=eye_set(EYE_R, EYE_L, EYE_RX, EYE_RY))
    pupils = {}
    for name, rr in (("normal", 4.8), ("small", 3.0), ("big", 5.6)):
        s = Svg()
        for (ex, ey) in (EYE_R, EYE_L):
            s.circle(ex + 0.4, ey + 1.2, rr, fill=INK, stroke=None)
            s.circle(ex + 0.4 + rr * 0.35, ey + 1.2 - rr * 0.4, rr * 0.36, fill="#ffffff", stroke=None)
            s.circle(ex + 0.4 - rr * 0.35, ey + 1.2 + rr * 0.4, rr * 0.15, fill="#ffffff", stroke=None)
        pupils[name] = s
    r.part("pupils", "head", (100, 87), states=pupils, state="normal")
    r.part("lids", "head", (100, 86), states=lid_states(EYE_R, EYE_L, EYE_RX, EYE_RY, PATCH), state="none")
    b = brows()
    r.part("browR", "head", (87, 73), art=b[-1])
    r.part("browL", "head", (113, 73), art=b[1])
    r.part("mouth", "head", (100, 106), states=mouth_states(), state="rest")
    r.part("nose", "head", (100, 100), art=beak_top())
    r.part("earR", "head", (70, 86), states={"default": None})
    r.part("earL", "head", (130, 86), states={"default": None})
    r.part("book", "root", (100, 150), states={"closed": book("closed").moved(0, 16),
                                               "open": book("open").moved(0, 16)}, state="closed", o=0)
    r.part("crystalGlow", "root", (100, 158), art=crystal_glow().moved(0, 12), o=0)
    r.part("crystal", "root", (100, 186), art=crystal_ball().moved(0, 12), o=0)
    r.part("trophy", "root", (100, 150), art=P.trophy(100, 150), o=0)
    r.part("trumpet", "root", (100, 108), art=horn(), o=0)
    for side, sh, el, wr in (("R", SHOULDER_R, ELBOW_R, WRIST_R), ("L", SHOULDER_L, ELBOW_L, WRIST_L)):
        sign = -1 if side == "R" else 1
        r.part("arm" + side, "body", sh, art=upper_wing(sh, el))
        r.part("fore" + side, "arm" + side, el, art=fore_wing(el, wr))
        r.part("hand" + side, "fore" + side, (wr[0], wr[1] + 2), states=wing_tips(wr, sign), state="open")
        if side == "R":
            r.part("wand", "handR", (wr[0], wr[1] + 7), art=wand(wr), o=0)
            r.part("ladle", "handR", (wr[0], wr[1] + 7), art=spoon(wr), o=0)
            r.part("quill", "handR", (wr[0], wr[1] + 8), art=pencil(wr), o=0)
    r.part("cauldron", "root", (100, 194), art=seed_pot(), o=0)
    for i, (x, y) in enumerate(((92, 160), (104, 158), (112, 161))):
        r.part(f"bubble{i}", "root", (x, y), art=P.bubble(x, y, 3, "#ffe08a"), o=0)
    r.part("bulb", "root", (150, 46), art=P.bulb(150, 46), o=0)
    add_effects(r)
    return r


def profile():
    return {
        "arms": {"R": Arm("R", SHOULDER_R, ELBOW_R, WRIST_R, -1), "L": Arm("L", SHOULDER_L, ELBOW_L, WRIST_L, 1)},
        "chin": (100, 114), "mouth": (100, 106), "earR": (70, 88), "earL": (130, 88), "headTop": (100, 60),
        "chest": (100, 138), "eyes": (100, 86),
        "voice": {"name": "slt", "pitch": 1.38, "stretch": 0.92},
        "home": [0.80, 0.42],
        "style": "fly",
        "crestHears": True,
        "trumpetGrip": (84, 110), "trophyBase": (100, 150), "stir": (96, 132), "book": (100, 150),
        "crystal": (100, 158),
        "breath": {"body": {"sy": 0.018}, "head": {"y": -1.0}, "tail": {"r": 2}},
    }
