"""Building blocks for the characters: SVG parts, the rig, keyframed animations, arm IK.

Every part is an SVG drawn in the whole canvas's coordinates (viewBox 0 0 200 200), so
parts line up at rest by construction; the engine only has to turn and move them about
their pivots.
"""

import json
import math
import os

CANVAS = 200
INK = "#2b2140"      # outline colour shared by all three characters
LINE = 2.2           # outline width in canvas units


# ---------------------------------------------------------------- SVG helpers

def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


class Svg:
    """One SVG file: defs (gradients) and body elements."""

    def __init__(self):
        self.defs = []
        self.body = []
        self._ids = 0
        self.offset = None

    def moved(self, dx, dy):
        """Draws everything dx, dy further on (a drawing reused in another place)."""
        self.offset = (dx, dy)
        return self

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" '
                         f'x2="{fmt(x2)}" y2="{fmt(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        st = ""
        for stop in stops:
            o, c = stop[0], stop[1]
            a = f' stop-opacity="{fmt(stop[2])}"' if len(stop) > 2 else ""
            st += f'<stop offset="{fmt(o)}" stop-color="{c}"{a}/>'

        fxy = ""
        if fx is not None:
            fxy = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" '
                         f'r="{fmt(r)}"{fxy}>{st}</radialGradient>')
        return f"url(#{gid})"

    def add(self, element):
        self.body.append(element)
        return self

    def path(self, d, fill="none", stroke=INK, width=LINE, opacity=None, extra=""):
        op = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
        st = (f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" '
              f'stroke-linecap="round"') if stroke else ""
        return self.add(f'<path d="{d}" fill="{fill}"{st}{op}{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=INK, width=LINE, opacity=None, rot=0):
        op = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
        st = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
        tr = f' transform="rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"' if rot else ""
        return self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                        f'fill="{fill}"{st}{op}{tr}/>')

    def circle(self, cx, cy, r, **kw):
        return self.ellipse(cx, cy, r, r, **kw)

    def text(self, headroom=0):
        h = CANVAS + headroom
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 {fmt(-headroom)} {CANVAS} {fmt(h)}" '
                f'width="{CANVAS}" height="{fmt(h)}">'
                + (("<defs>" + "".join(self.defs) + "</defs>") if self.defs else "")
                + (f'<g transform="translate({fmt(self.offset[0])},{fmt(self.offset[1])})">' if self.offset else "")
                + "".join(self.body) + ("</g>" if self.offset else "") + "</svg>\n")


def smooth_closed(points, tension=0.5):
    """A closed Catmull-Rom curve through the points, as an SVG path."""
    n = len(points)
    d = f"M{fmt(points[0][0])},{fmt(points[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}"
    return d + " Z"


def smooth_open(points, tension=0.5):
    n = len(points)
    d = f"M{fmt(points[0][0])},{fmt(points[0][1])}"
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}"
    return d


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def capsule(x1, y1, x2, y2, w1, w2):
    """A limb from (x1,y1) to (x2,y2), w1 wide at the start and w2 at the end, round ends."""
    ang = math.atan2(y2 - y1, x2 - x1)
    nx, ny = -math.sin(ang), math.cos(ang)
    a = (x1 + nx * w1 / 2, y1 + ny * w1 / 2)
    b = (x2 + nx * w2 / 2, y2 + ny * w2 / 2)
    c = (x2 - nx * w2 / 2, y2 - ny * w2 / 2)
    e = (x1 - nx * w1 / 2, y1 - ny * w1 / 2)
    return (f"M{fmt(a[0])},{fmt(a[1])} L{fmt(b[0])},{fmt(b[1])} "
            f"A{fmt(w2 / 2)},{fmt(w2 / 2)} 0 0 0 {fmt(c[0])},{fmt(c[1])} "
            f"L{fmt(e[0])},{fmt(e[1])} A{fmt(w1 / 2)},{fmt(w1 / 2)} 0 0 0 {fmt(a[0])},{fmt(a[1])} Z")


def rotate_pt(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


# ---------------------------------------------------------------- rig

class Part:
    def __init__(self, name, parent=None, pivot=(100, 100), states=None, state=None, **rest):
        self.name = name
        self.parent = parent
        self.pivot = pivot
        self.states = states or {}   # state name -> Svg or None (draws nothing)
        self.state = state
        self.rest = rest             # r x y sx sy o


class Rig:
    def __init__(self, name, headroom=0):
        """headroom: empty canvas kept above the drawing (canvas units), for a character that
        reaches up (a tall hat, a jump) further than the art's 200 x 200 leaves room for. The
        parts keep their drawing coordinates; only the written canvas grows upwards, so the
        character still stands on the bottom edge, centred, just drawn a little smaller."""
        self.name = name
        self.headroom = headroom
        self.parts = []
        self.by_name = {}

    def part(self, name, parent=None, pivot=(100, 100), art=None, states=None, state=None, **rest):
        if art is not None:
            states = {"default": art}
        p = Part(name, parent, pivot, states, state, **rest)
        self.parts.append(p)
        self.by_name[name] = p
        return p

    def has(self, name):
        return name in self.by_name

    def write(self, folder, meta):
        os.makedirs(os.path.join(folder, "parts"), exist_ok=True)
        for f in os.listdir(os.path.join(folder, "parts")):
            if f.endswith(".svg"):
                os.remove(os.path.join(folder, "parts", f))
        parts = []
        for p in self.parts:
            entry = {"name": p.name,
                     "pivot": [round(p.pivot[0], 2), round(p.pivot[1] + self.headroom, 2)]}
            if p.parent:
                entry["parent"] = p.parent
            files = {}
            order = []
            for sname, svg in p.states.items():
                order.append(sname)
                if svg is None:
                    files[sname] = ""
                else:
                    fname = f"parts/{p.name}" + ("" if sname == "default" else f"-{sname}") + ".svg"
                    with open(os.path.join(folder, fname), "w") as fh:
                        fh.write(svg.text(self.headroom))
                    files[sname] = fname
            if list(files.keys()) == ["default"]:
                entry["file"] = files["default"]
            elif files:
                entry["states"] = files
                entry["order"] = order
            else:
                entry["file"] = ""
            if p.state:
                entry["state"] = p.state
            for k, v in p.rest.items():
                entry[k] = v
            parts.append(entry)
        data = dict(meta)
        data["name"] = self.name
        data["canvas"] = [CANVAS, CANVAS + self.headroom]
        data["fps"] = 30
        data["parts"] = parts
        with open(os.path.join(folder, "character.json"), "w") as fh:
            json.dump(data, fh, indent=1)
            fh.write("\n")


# ---------------------------------------------------------------- animations

LINEAR, INOUT, OUT, IN, STEP = 0, 1, 2, 3, 4
PROPS = ("r", "x", "y", "sx", "sy", "o")


class Section:
    def __init__(self, rig, frames):
        self.rig = rig
        self.frames = frames
        self.tracks = {}   # part -> prop -> [(frame, value, ease)]
        self.states = {}   # part -> [(frame, state)]

    def key(self, frame, pose, ease=INOUT):
        """pose: {part: {prop: value, "state": name}}; parts the rig lacks are skipped."""
        frame = max(0, min(self.frames, frame))
        for part, props in pose.items():
            if not self.rig.has(part):
                continue
            for prop, value in props.items():
                if prop == "state":
                    self.state(frame, part, value)
                    continue
                assert prop in PROPS, prop
                keys = self.tracks.setdefault(part, {}).setdefault(prop, [])
                keys[:] = [k for k in keys if abs(k[0] - frame) > 1e-6]
                keys.append((frame, float(value), ease))
                keys.sort(key=lambda k: k[0])
        return self

    def state(self, frame, part, state):
        if not self.rig.has(part):
            return self
        if state not in self.rig.by_name[part].states:
            raise KeyError(f"{part} has no state {state}")
        frame = max(0, min(self.frames, int(round(frame))))
        lst = self.states.setdefault(part, [])
        lst[:] = [s for s in lst if s[0] != frame]
        lst.append((frame, state))
        lst.sort(key=lambda s: s[0])
        return self

    def to_json(self):
        out = {"frames": self.frames}
        tracks = {}
        for part, props in self.tracks.items():
            tp = {}
            for prop, keys in props.items():
                tp[prop] = [[round(f, 2), round(v, 3)] + ([e] if e != INOUT else []) for f, v, e in keys]
            tracks[part] = tp
        if tracks:
            out["tracks"] = tracks
        if self.states:
            out["states"] = {p: [[f, s] for f, s in lst] for p, lst in self.states.items()}
        return out


class Anim(Section):
    def __init__(self, rig, name, frames, pose=None, from_pose=None, auto_return=False):
        super().__init__(rig, frames)
        self.name = name
        self.hold_section = None
        self.ret_section = None
        self.pose = pose
        self.from_pose = from_pose
        self.auto_return = auto_return

    def hold(self, frames):
        self.hold_section = Section(self.rig, frames)
        return self.hold_section

    def ret(self, frames):
        self.ret_section = Section(self.rig, frames)
        return self.ret_section

    def to_json(self):
        out = super().to_json()
        if self.hold_section:
            out["hold"] = self.hold_section.to_json()
        if self.ret_section:
            out["return"] = self.ret_section.to_json()
        if self.pose:
            out["pose"] = self.pose
        if self.from_pose:
            out["from"] = self.from_pose
        if self.auto_return:
            out["autoReturn"] = True
        return out


def merge(*poses):
    out = {}
    for p in poses:
        for part, props in p.items():
            out.setdefault(part, {}).update(props)
    return out


def write_animations(folder, anims):
    data = {"order": [a.name for a in anims], "animations": {a.name: a.to_json() for a in anims}}
    with open(os.path.join(folder, "animations.json"), "w") as fh:
        json.dump(data, fh, separators=(",", ":"))
        fh.write("\n")


# ---------------------------------------------------------------- arms

class Arm:
    """A two-bone arm: shoulder, elbow and wrist as drawn at rest. r for the upper part
    and the forearm come from where the hand should be."""

    def __init__(self, side, shoulder, elbow, wrist, outward):
        self.side = side          # "R" (screen left) or "L"
        self.shoulder = shoulder
        self.elbow = elbow
        self.wrist = wrist
        self.outward = outward    # -1 when outward is towards smaller x
        self.l1 = math.dist(shoulder, elbow)
        self.l2 = math.dist(elbow, wrist)
        self.a_up = math.atan2(elbow[1] - shoulder[1], elbow[0] - shoulder[0])
        self.a_fore = math.atan2(wrist[1] - elbow[1], wrist[0] - elbow[0])

    def reach(self, target, bend=1):
        """Angles (upper r, fore r, in degrees) that put the wrist at target. bend=1 keeps
        the elbow out from the body, -1 in towards it."""
        sx, sy = self.shoulder
        dx, dy = target[0] - sx, target[1] - sy
        d = math.hypot(dx, dy)
        d = max(abs(self.l1 - self.l2) + 0.01, min(self.l1 + self.l2 - 0.01, d))
        phi = math.atan2(dy, dx)
        cos_a = (self.l1 ** 2 + d ** 2 - self.l2 ** 2) / (2 * self.l1 * d)
        alpha = math.acos(max(-1, min(1, cos_a)))
        best = None
        for sign in (1, -1):
            th = phi + sign * alpha
            ex = sx + self.l1 * math.cos(th)
            score = (ex - sx) * self.outward * bend
            if best is None or score > best[0]:
                best = (score, th)
        th_u = best[1]
        ex, ey = sx + self.l1 * math.cos(th_u), sy + self.l1 * math.sin(th_u)
        th_f = math.atan2(target[1] - ey, target[0] - ex)
        r_up = math.degrees(th_u - self.a_up)
        r_fore = math.degrees(th_f - self.a_fore) - r_up
        return norm_deg(r_up), norm_deg(r_fore)

    def absolute(self, up_deg, fore_deg):
        """r for both parts from absolute directions: up_deg and fore_deg are how far the
        upper arm and the forearm point out from straight down (90 level, 180 straight up)."""
        def screen(a):
            t = math.radians(a)
            return math.atan2(math.cos(t), self.outward * math.sin(t))
        r_up = math.degrees(screen(up_deg) - self.a_up)
        r_fore = math.degrees(screen(fore_deg) - self.a_fore) - r_up
        return norm_deg(r_up), norm_deg(r_fore)

    def angles(self, up_deg, fore_deg):
        """From 'outward' angles: up_deg raises the arm out to the side (90 level, 180 up),
        fore_deg bends the forearm further out (negative bends it in)."""
        return (-self.outward * up_deg, -self.outward * fore_deg)


def norm_deg(a):
    while a > 180:
        a -= 360
    while a < -180:
        a += 360
    return a
