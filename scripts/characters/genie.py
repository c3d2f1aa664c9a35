"""Genie: a big-hearted blue genie in a plum turban with a ruby and a plume, a curly
moustache, gold bracelets, and a tail of smoke where his legs would be. His own props: a
magic orb, a scroll, a golden horn, a magic lamp and a golden pot."""

import math

import props as P
from face import eye_set, lid_states
from kit import INK, Rig, Svg, capsule, fmt, smooth_closed, Arm
from merlin import add_effects, hand_states, moon_path, star_path

SKIN = "#5ab0ff"
SKIN_LIGHT = "#9ad4ff"
SKIN_SHADE = "#2f80e0"
TURBAN = "#8e3fd1"
TURBAN_DARK = "#5e2396"
TURBAN_LIGHT = "#b775ec"
VEST = "#e8454f"
VEST_DARK = "#a82633"
GOLD = "#ffc83d"
GOLD_DARK = "#c9871d"
HAIR = "#1f1a3a"
SMOKE = "#bfe6ff"
SMOKE_DARK = "#6fb8f0"

SHOULDER_R, ELBOW_R, WRIST_R = (76, 128), (66, 147), (63, 163)
SHOULDER_L, ELBOW_L, WRIST_L = (124, 128), (134, 147), (137, 163)
EYE_R, EYE_L = (88.5, 88), (111.5, 88)
EYE_RX, EYE_RY = 7.6, 9.0


def tail():
    """The smoke tail from the waist down: full at the top, narrowing as it sweeps round."""
    s = Svg()
    g = s.linear([(0, SKIN_LIGHT), (0.35, SMOKE), (1, "#eef9ff")])
    left = [(80, 146), (76, 158), (79, 170), (88, 179), (100, 183), (111, 182)]
    right = [(116, 176), (110, 174), (102, 172), (96, 166), (104, 160), (114, 154), (121, 146)]
    pts_ = left + right
    # a soft, puffy edge on the outer side
    s.path(smooth_closed(pts_, 0.5), fill=g)
    for cx, cy, r in ((84, 166, 5), (94, 177, 4.5)):
        s.path(f"M{fmt(cx - r)},{fmt(cy)} a{fmt(r)},{fmt(r)} 0 0 0 {fmt(r * 1.6)},{fmt(r * 0.9)}", stroke=SMOKE_DARK,
               width=1.3, opacity=0.6)
    s.path("M102,158 q6,-2 10,-6", stroke=SMOKE_DARK, width=1.3, opacity=0.6)
    return s


def tail_tip():
    s = Svg()
    g = s.radial([(0, "#ffffff"), (1, SMOKE)], cx=0.4, cy=0.4)
    s.path(smooth_closed([(108, 181), (116, 175), (124, 178), (127, 186), (121, 192), (113, 190), (114, 184),
                          (119, 185)], 0.5), fill=g, width=1.8)
    return s


def torso():
    s = Svg()
    skin = s.linear([(0, SKIN_LIGHT), (0.5, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0.3)
    d = ("M88,118 C76,120 66,124 66,134 C66,142 76,146 82,150 C86,154 114,154 118,150 "
         "C124,146 134,142 134,134 C134,124 124,120 112,118 Z")
    s.path(d, fill=skin)
    # chest lines and a friendly belly
    s.path("M92,130 q8,4 16,0", stroke=SKIN_SHADE, width=1.3)
    s.path("M100,134 v8", stroke=SKIN_SHADE, width=1.1, opacity=0.6)
    # the vest
    vest = s.linear([(0, VEST), (1, VEST_DARK)], 0, 0, 1, 0)
    s.path("M88,119 C78,121 68,125 67,134 C67,141 74,146 82,149 L86,150 C88,140 90,128 94,120 Z", fill=vest)
    s.path("M112,119 C122,121 132,125 133,134 C133,141 126,146 118,149 L114,150 C112,140 110,128 106,120 Z",
           fill=vest)
    s.path("M94,120 C90,128 88,140 86,150", stroke=GOLD, width=2)
    s.path("M106,120 C110,128 112,140 114,150", stroke=GOLD, width=2)
    # sash at the waist
    sash = s.linear([(0, GOLD), (1, GOLD_DARK)])
    s.path("M80,146 C92,152 108,152 120,146 L120,154 C108,159 92,159 80,154 Z", fill=sash)
    s.circle(100, 153, 3.2, fill="#ff3d6e", width=1.2)
    return s


def head_shape():
    s = Svg()
    g = s.radial([(0, SKIN_LIGHT), (0.7, SKIN), (1, SKIN_SHADE)], cx=0.45, cy=0.4, r=0.62)
    s.path(smooth_closed([(100, 62), (120, 66), (128, 82), (126, 100), (116, 114), (100, 118), (84, 114),
                          (74, 100), (72, 82), (80, 66)], 0.55), fill=g)
    return s


def ear(side):
    s = Svg()
    cx = 100 + side * 27
    g = s.linear([(0, SKIN_LIGHT), (1, SKIN_SHADE)])
    s.path(f"M{fmt(cx - side * 2)},{fmt(84)} L{fmt(cx + side * 12)},{fmt(74)} "
           f"C{fmt(cx + side * 10)},{fmt(86)} {fmt(cx + side * 6)},{fmt(96)} {fmt(cx - side * 1)},{fmt(98)} Z",
           fill=g)
    s.circle(cx + side * 2, 101, 3.6, fill="none", stroke=GOLD, width=2)
    return s


def turban():
    s = Svg()
    g = s.radial([(0, TURBAN_LIGHT), (0.6, TURBAN), (1, TURBAN_DARK)], cx=0.4, cy=0.3)
    s.path("M70,72 C66,56 78,40 100,40 C122,40 134,56 130,72 C122,78 78,78 70,72 Z", fill=g)
    for d in ("M72,66 C86,56 104,52 126,58", "M74,72 C90,62 112,60 129,66", "M78,50 C92,58 112,58 124,50"):
        s.path(d, stroke=TURBAN_DARK, width=1.5, opacity=0.8)
    # the jewel and its plume
    s.path("M104,42 C108,28 114,18 122,12 C118,22 116,32 110,44 Z",
           fill=s.linear([(0, "#ffffff"), (1, "#ffc4e6")]), width=1.5)
    s.path("M108,40 q4,-12 10,-22", stroke="#ff9fd0", width=1)
    s.path("M100,44 l6,7 l-6,8 l-6,-8 Z", fill=GOLD, width=1.4)
    s.path("M100,46.5 l3.6,4.5 l-3.6,5 l-3.6,-5 Z", fill=s.radial([(0, "#ffb3c6"), (1, "#ff2d5e")]),
           width=1)
    return s


def brows():
    out = {}
    for side, cx in ((-1, 88), (1, 112)):
        s = Svg()
        s.path(f"M{fmt(cx - 8)},{fmt(78)} C{fmt(cx - 4)},{fmt(73)} {fmt(cx + 4)},{fmt(72.5)} {fmt(cx + 8)},{fmt(76)} "
               f"C{fmt(cx + 4)},{fmt(75.5)} {fmt(cx - 4)},{fmt(76.5)} {fmt(cx - 8)},{fmt(79.5)} Z", fill=HAIR, width=1.6)
        out[side] = s
    return out


def mustache():
    s = Svg()
    for side in (-1, 1):
        s.path(f"M100,105 C{fmt(100 + side * 6)},{fmt(100)} {fmt(100 + side * 14)},{fmt(100)} {fmt(100 + side * 20)},{fmt(104)} "
               f"C{fmt(100 + side * 25)},{fmt(107)} {fmt(100 + side * 27)},{fmt(101)} {fmt(100 + side * 24)},{fmt(98)} "
               f"C{fmt(100 + side * 28)},{fmt(99)} {fmt(100 + side * 28)},{fmt(108)} {fmt(100 + side * 20)},{fmt(108)} "
               f"C{fmt(100 + side * 13)},{fmt(108)} {fmt(100 + side * 6)},{fmt(108)} 100,108 Z", fill=HAIR, width=1.4)
    return s


def goatee():
    s = Svg()
    s.path("M95,117 C97,120 98,126 100,129 C102,126 103,120 105,117 C102,118 98,118 95,117 Z", fill=HAIR,
           width=1.4)
    return s


def nose():
    s = Svg()
    s.ellipse(100, 98, 6.5, 5.6, fill=s.radial([(0, SKIN_LIGHT), (1, SKIN_SHADE)], cx=0.4, cy=0.35))
    s.ellipse(98, 96.5, 1.8, 1.2, fill="#ffffff", stroke=None, opacity=0.7)
    return s


def cheeks():
    s = Svg()
    s.ellipse(80, 101, 5.5, 3.4, fill="#c78bff", stroke=None, opacity=0.6)
    s.ellipse(120, 101, 5.5, 3.4, fill="#c78bff", stroke=None, opacity=0.6)
    return s


def mouth_states():
    dark = "#4a1530"
    tongue = "#ff7a9a"
    cy = 112
    st = {}

    def m(draw):
        s = Svg()
        draw(s)
        return s

    st["rest"] = m(lambda s: s.path(f"M91,{cy} Q100,{cy + 5} 109,{cy}", width=2))
    st["smile"] = m(lambda s: (s.path(f"M89,{cy - 1} Q100,{cy + 10} 111,{cy - 1} Q100,{cy + 2} 89,{cy - 1} Z",
                                      fill=dark, width=1.8),
                               s.path(f"M95,{cy + 4.5} Q100,{cy + 2.5} 105,{cy + 4.5} Q100,{cy + 7} 95,{cy + 4.5} Z",
                                      fill=tongue, stroke=None)))
    st["grin"] = m(lambda s: (s.path(f"M86,{cy - 2} Q100,{cy + 14} 114,{cy - 2} Q100,{cy + 1} 86,{cy - 2} Z",
                                     fill=dark, width=1.8),
                              s.path(f"M88,{cy - 1.2} Q100,{cy + 1.8} 112,{cy - 1.2} L111,{cy + 1.4} Q100,{cy + 4} 89,{cy + 1.4} Z",
                                     fill="#ffffff", stroke=None),
                              s.path(f"M94,{cy + 7} Q100,{cy + 4} 106,{cy + 7} Q100,{cy + 10} 94,{cy + 7} Z",
                                     fill=tongue, stroke=None)))
    for name, rx, ry in (("open1", 5, 2.8), ("open2", 6.2, 4.4), ("open3", 7.2, 6.4)):
        def draw(s, rx=rx, ry=ry):
            s.ellipse(100, cy + ry * 0.4, rx, ry, fill=dark, width=1.8)
            s.path(f"M{fmt(100 - rx * 0.7)},{fmt(cy - ry * 0.45)} h{fmt(rx * 1.4)}", stroke="#ffffff",
                   width=min(2.2, ry * 0.5))
            if ry > 3:
                s.ellipse(100, cy + ry, rx * 0.6, ry * 0.38, fill=tongue, stroke=None)
        st[name] = m(draw)
    st["o"] = m(lambda s: s.ellipse(100, cy + 2, 4, 5, fill=dark, width=1.8))
    st["small"] = m(lambda s: s.ellipse(100, cy + 1, 2.4, 2.2, fill=dark, width=1.5))
    st["frown"] = m(lambda s: s.path(f"M92,{cy + 3} Q100,{cy - 2} 108,{cy + 3}", width=2))
    st["flat"] = m(lambda s: s.path(f"M92,{cy + 1} Q96,{cy} 100,{cy + 1} Q104,{cy + 2} 108,{cy + 1}", width=2))
    st["yawn"] = m(lambda s: (s.ellipse(100, cy + 4, 8, 9.5, fill=dark, width=1.8),
                              s.ellipse(100, cy + 10, 5, 3.2, fill=tongue, stroke=None)))
    st["puff"] = m(lambda s: s.ellipse(100, cy + 0.5, 2.6, 2.2, fill=dark, width=1.5))
    return st


def upper_arm(sh, el):
    s = Svg()
    g = s.linear([(0, SKIN_LIGHT), (1, SKIN)], 0, 0, 1, 0)
    s.path(capsule(sh[0], sh[1], el[0], el[1], 16, 13), fill=g)
    # gold armband
    mx, my = (sh[0] + el[0]) / 2, (sh[1] + el[1]) / 2
    ang = math.atan2(el[1] - sh[1], el[0] - sh[0])
    nx, ny = -math.sin(ang), math.cos(ang)
    s.path(f"M{fmt(mx + nx * 7.4)},{fmt(my + ny * 7.4)} L{fmt(mx - nx * 7.4)},{fmt(my - ny * 7.4)}", stroke=INK,
           width=4.4)
    s.path(f"M{fmt(mx + nx * 6.8)},{fmt(my + ny * 6.8)} L{fmt(mx - nx * 6.8)},{fmt(my - ny * 6.8)}", stroke=GOLD,
           width=2.6)
    return s


def forearm(el, wr):
    s = Svg()
    g = s.linear([(0, SKIN), (1, SKIN_SHADE)], 0, 0, 1, 0)
    s.path(capsule(el[0], el[1], wr[0], wr[1], 13, 11), fill=g)
    ang = math.atan2(wr[1] - el[1], wr[0] - el[0])
    nx, ny = -math.sin(ang), math.cos(ang)
    cx, cy = wr[0] - math.cos(ang) * 3, wr[1] - math.sin(ang) * 3
    s.path(capsule(cx + nx * 6.5, cy + ny * 6.5, cx - nx * 6.5, cy - ny * 6.5, 5, 5),
           fill=s.linear([(0, "#fff1a8"), (1, GOLD)]), width=1.4)
    return s


def orb(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 14
    s.circle(x, y + 6, 11, fill=s.radial([(0, "#ffffff", 0.9), (0.5, "#e7c9ff", 0.6), (1, "#b57bff", 0)]),
             stroke=None)
    s.circle(x, y + 6, 6.5, fill=s.radial([(0, "#ffffff"), (0.6, "#dcb8ff"), (1, "#9a5cf0")], cx=0.4, cy=0.35),
             stroke="#6d3fc4", width=1.4)
    return s


def scroll(state):
    s = Svg()
    paper = s.linear([(0, "#fff8e3"), (1, "#ecd9a8")])
    if state == "closed":
        s.path(capsule(88, 150, 112, 150, 12, 12), fill=paper)
        s.path("M88,144 v12 M112,144 v12", stroke="#b08b4a", width=1.4)
        s.path("M98,144 v12 h4 v-12 Z", fill="#ff3d6e", width=1)
    else:
        s.path("M76,138 h48 v26 h-48 Z", fill=paper)
        s.path(capsule(74, 136, 74, 166, 6, 6), fill="#f3e2b3")
        s.path(capsule(126, 136, 126, 166, 6, 6), fill="#f3e2b3")
        for i in range(5):
            y = 143 + i * 4
            s.path(f"M82,{y} q8,-1.5 16,0.5 q8,1.5 16,-0.5", stroke="#8a6d3a", width=0.9)
    return s


def horn():
    s = Svg()
    g = s.linear([(0, "#fff1a8"), (0.5, GOLD), (1, "#d9901a")])
    s.path("M100,112 C92,108 82,100 74,92", stroke=INK, width=5)
    s.path("M100,112 C92,108 82,100 74,92", stroke=GOLD, width=3)
    s.path("M76,94 C70,88 62,78 60,68 C57,73 55,84 52,90 C60,92 68,95 72,97 Z", fill=g)
    s.ellipse(56, 79, 4, 11, fill="#d9901a", rot=22)
    s.path("M82,101 q0,6 -6,8 q-6,2 -8,-4", stroke="#d9901a", width=2)
    return s


def lamp():
    """A magic lamp, for gazing into."""
    s = Svg()
    g = s.linear([(0, "#fff1a8"), (0.45, GOLD), (1, "#b9730f")])
    s.path("M78,172 C78,160 90,156 100,156 C110,156 122,160 122,172 C114,178 86,178 78,172 Z", fill=g)
    s.path("M121,166 C130,164 136,158 142,154 C140,160 134,168 124,172 Z", fill=g)
    s.path("M80,166 C72,162 70,172 78,174", stroke=INK, width=3.4)
    s.path("M80,166 C72,162 70,172 78,174", stroke=GOLD, width=1.8)
    s.path("M94,156 C94,150 106,150 106,156 Z", fill=g, width=1.6)
    s.circle(100, 149, 2.6, fill=GOLD, width=1.2)
    s.path("M90,176 h20 l3,6 h-26 Z", fill="#b9730f", width=1.4)
    s.path("M86,164 q4,-4 10,-5", stroke="#ffffff", width=1.8, opacity=0.8)
    return s


def lamp_glow():
    s = Svg()
    s.circle(140, 146, 18, fill=s.radial([(0, "#f6e6ff", 0.95), (0.6, "#d3a8ff", 0.55), (1, "#d3a8ff", 0)]),
             stroke=None)
    s.path("M142,152 C146,144 138,140 142,132 C146,126 140,122 144,116", stroke="#c49bff", width=3, opacity=0.9)
    return s


def pot():
    s = Svg()
    g = s.linear([(0, "#fff1a8"), (0.4, GOLD), (1, "#b9730f")], 0, 0, 1, 0)
    s.path("M72,168 C68,182 80,194 100,194 C120,194 132,182 128,168 Z", fill=g)
    s.ellipse(100, 168, 30, 6.2, fill="#e0a93a")
    s.ellipse(100, 168.5, 25, 4.4, fill=s.radial([(0, "#f2d4ff"), (1, "#a75ef0")]), stroke="#6d3fc4", width=1.2)
    s.path("M80,178 q4,-2 8,0", stroke="#fff3c0", width=1.4)
    return s


def steam():
    s = Svg()
    for x, h in ((90, 14), (101, 18), (112, 13)):
        s.path(f"M{x},166 q-4,-{h / 3} 0,-{h / 2} q4,-{h / 3} 0,-{h}", stroke="#e6d2ff", width=2.6, opacity=0.8)
    return s


def ladle(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 7
    s.path(capsule(x, y - 4, x + 2, y + 30, 3.2, 3.2), fill="#c78b2a", width=1.4)
    s.ellipse(x + 2.4, y + 33, 5.6, 3.6, fill="#e0a93a", width=1.4)
    return s


def quill(wr):
    s = Svg()
    x, y = wr[0], wr[1] + 8
    s.path(f"M{fmt(x)},{fmt(y)} C{fmt(x + 8)},{fmt(y + 6)} {fmt(x + 10)},{fmt(y + 18)} {fmt(x + 3)},{fmt(y + 26)} "
           f"C{fmt(x + 2)},{fmt(y + 16)} {fmt(x - 2)},{fmt(y + 8)} {fmt(x)},{fmt(y)} Z",
           fill=s.linear([(0, "#ffffff"), (1, "#ffc4e6")]), width=1.4)
    s.path(f"M{fmt(x + 1)},{fmt(y + 2)} L{fmt(x - 3)},{fmt(y - 6)}", stroke=INK, width=1.6)
    return s


def build():
    r = Rig("Genie", headroom=13)
    r.part("shadow", pivot=(100, 194), art=P.shadow(104, 193.5, 30, 4))
    r.part("root", pivot=(100, 190), states={"default": None})
    r.part("tail", "root", (100, 150), art=tail())
    r.part("tail2", "tail", (112, 180), art=tail_tip())
    r.part("cauldronBack", "root", (100, 190), art=steam(), o=0)
    r.part("body", "root", (100, 152), art=torso())
    r.part("head", "body", (100, 118), states={"default": None})
    r.part("earR", "head", (73, 88), art=ear(-1))
    r.part("earL", "head", (127, 88), art=ear(1))
    r.part("face", "head", (100, 90), art=head_shape())
    r.part("cheeks", "head", (100, 101), art=cheeks(), o=0.7)
    r.part("eyes", "head", (100, 88), states=eye_set(EYE_R, EYE_L, EYE_RX, EYE_RY))
    pupils = {}
    for name, rr in (("normal", 4.4), ("small", 2.8), ("big", 5.3)):
        s = Svg()
        for (ex, ey) in (EYE_R, EYE_L):
            s.circle(ex + 0.4, ey + 1.2, rr, fill=HAIR, stroke=None)
            s.circle(ex + 0.4 + rr * 0.35, ey + 1.2 - rr * 0.4, rr * 0.34, fill="#ffffff", stroke=None)
        pupils[name] = s
    r.part("pupils", "head", (100, 89), states=pupils, state="normal")
    r.part("lids", "head", (100, 88), states=lid_states(EYE_R, EYE_L, EYE_RX, EYE_RY, SKIN), state="none")
    b = brows()
    r.part("browR", "head", (88, 76), art=b[-1])
    r.part("browL", "head", (112, 76), art=b[1])
    r.part("beard", "head", (100, 118), art=goatee())
    r.part("mouth", "head", (100, 112), states=mouth_states(), state="rest")
    r.part("mustache", "head", (100, 104), art=mustache())
    r.part("nose", "head", (100, 98), art=nose())
    r.part("hat", "head", (100, 66), art=turban())
    r.part("book", "root", (100, 150), states={"closed": scroll("closed"), "open": scroll("open")}, state="closed",
           o=0)
    r.part("crystalGlow", "root", (140, 146), art=lamp_glow(), o=0)
    r.part("crystal", "root", (100, 182), art=lamp(), o=0)
    r.part("trophy", "root", (100, 150), art=P.trophy(100, 150), o=0)
    r.part("trumpet", "root", (100, 112), art=horn(), o=0)
    for side, sh, el, wr in (("R", SHOULDER_R, ELBOW_R, WRIST_R), ("L", SHOULDER_L, ELBOW_L, WRIST_L)):
        sign = -1 if side == "R" else 1
        r.part("arm" + side, "body", sh, art=upper_arm(sh, el))
        r.part("fore" + side, "arm" + side, el, art=forearm(el, wr))
        r.part("hand" + side, "fore" + side, (wr[0], wr[1] + 2),
               states=hand_states(wr, sign, SKIN, SKIN_SHADE), state="open")
        if side == "R":
            r.part("wand", "handR", (wr[0], wr[1] + 7), art=orb(wr), o=0)
            r.part("ladle", "handR", (wr[0], wr[1] + 7), art=ladle(wr), o=0)
            r.part("quill", "handR", (wr[0], wr[1] + 8), art=quill(wr), o=0)
    r.part("cauldron", "root", (100, 194), art=pot(), o=0)
    for i, (x, y) in enumerate(((92, 164), (104, 162), (112, 165))):
        r.part(f"bubble{i}", "root", (x, y), art=P.bubble(x, y, 3.2, "#d9b0ff"), o=0)
    r.part("bulb", "root", (150, 38), art=P.bulb(150, 38), o=0)
    add_effects(r)
    return r


def profile():
    return {
        "arms": {"R": Arm("R", SHOULDER_R, ELBOW_R, WRIST_R, -1), "L": Arm("L", SHOULDER_L, ELBOW_L, WRIST_L, 1)},
        "chin": (100, 120), "mouth": (100, 112), "earR": (72, 90), "earL": (128, 90), "headTop": (100, 66),
        "chest": (100, 136), "eyes": (100, 88),
        "voice": {"name": "rms", "pitch": 1.0, "stretch": 1.02},
        "home": [0.70, 0.28],
        "style": "float",
        "trumpetGrip": (84, 112), "trophyBase": (100, 150), "stir": (96, 134), "book": (100, 150),
        "crystal": (100, 164),
        "breath": {"body": {"sy": 0.016}, "head": {"y": -1.0}, "tail": {"r": 1.5}, "tail2": {"r": -4}},
    }
