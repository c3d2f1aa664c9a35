"""The acting: every animation the game names, written once against the rig's shared
vocabulary (root, body, head, face parts, two arms, props and effects) and played out by
each character with its own props and proportions.

Directions are the character's own, as it faces us: its right is the left of the screen.
So "LookLeft" and "GestureLeft" turn to the screen's right, "MoveLeft" walks that way.
"""

import math

from kit import IN, INOUT, LINEAR, OUT, STEP, Anim, merge

FPS = 30


class Actor:
    def __init__(self, rig, prof):
        self.rig = rig
        self.p = prof
        self.arms = prof["arms"]
        self.props = prof.get("props", {})
        self.anims = []

    # ------------------------------------------------------------ pose pieces
    def prop(self, logical):
        return self.props.get(logical, logical)

    def has(self, part):
        return self.rig.has(part)

    def arm(self, side, target, hand=None, hr=0, bend=1):
        up, fore = self.arms[side].reach(target, bend)
        out = {"arm" + side: {"r": up}, "fore" + side: {"r": fore}, "hand" + side: {"r": hr}}
        if hand:
            out["hand" + side]["state"] = hand
        return out

    def arma(self, side, up, fore=0, hand=None, hr=0):
        """Arm by outward angles: up raises it out to the side (90 level, 170 up high),
        fore bends the forearm further out (negative: back in)."""
        a, b = self.arms[side].angles(up, fore)
        out = {"arm" + side: {"r": a}, "fore" + side: {"r": b}, "hand" + side: {"r": self.arms[side].angles(hr, 0)[0]}}
        if hand:
            out["hand" + side]["state"] = hand
        return out

    def raised(self, side, up, fore, hand=None, hr=0):
        """Arm by absolute directions: up and fore are how far the upper arm and the forearm
        point out from straight down (90 level, 180 straight up). Keeps raised arms out at
        the side, clear of the face."""
        a, b = self.arms[side].absolute(up, fore)
        out = {"arm" + side: {"r": a}, "fore" + side: {"r": b}, "hand" + side: {"r": self.arms[side].angles(hr, 0)[0]}}
        if hand:
            out["hand" + side]["state"] = hand
        return out

    def rest_arm(self, side, hand="open"):
        return {"arm" + side: {"r": 0}, "fore" + side: {"r": 0}, "hand" + side: {"r": 0, "state": hand}}

    def face(self, lids=None, mouth=None, eyes=None, pupils=None, look=None, brows=None, tilt=None,
             browR=None, browL=None):
        out = {}
        if lids:
            out["lids"] = {"state": lids}
        if mouth:
            out["mouth"] = {"state": mouth}
        if eyes:
            out["eyes"] = {"state": eyes}
        if pupils:
            out.setdefault("pupils", {})["state"] = pupils
        if look is not None:
            out.setdefault("pupils", {}).update({"x": look[0], "y": look[1]})
        if brows is not None or tilt is not None:
            dy = brows or 0
            t = tilt or 0
            out["browR"] = {"y": dy, "r": -t}
            out["browL"] = {"y": dy, "r": t}
        if browR is not None:
            out["browR"] = {"y": browR[0], "r": browR[1]}
        if browL is not None:
            out["browL"] = {"y": browL[0], "r": browL[1]}
        return out

    def neutral(self, hands=True):
        pose = {
            "root": {"x": 0, "y": 0, "r": 0, "sx": 1, "sy": 1, "o": 1},
            "body": {"r": 0, "sx": 1, "sy": 1, "y": 0},
            "head": {"r": 0, "x": 0, "y": 0, "sx": 1, "sy": 1},
            "hat": {"r": 0, "x": 0, "y": 0},
            "pupils": {"x": 0, "y": 0, "state": "normal"},
            "lids": {"state": "none"},
            "eyes": {"state": "normal"},
            "mouth": {"state": "rest"},
            "browR": {"y": 0, "r": 0},
            "browL": {"y": 0, "r": 0},
            "cheeks": {"o": 0.7, "sx": 1, "sy": 1},
            "shadow": {"sx": 1, "sy": 1, "o": 1},
            "feet": {"x": 0, "y": 0, "r": 0},
            "tail": {"r": 0, "sx": 1, "sy": 1},
            "tail2": {"r": 0},
        }
        if hands:
            pose = merge(pose, self.rest_arm("R"), self.rest_arm("L"))
        return pose

    def anim(self, name, frames, **kw):
        a = Anim(self.rig, name, frames, **kw)
        self.anims.append(a)
        return a

    def blink(self, sec, at, held=None):
        """A blink starting at frame `at`; held: lids state to come back to."""
        back = held or "none"
        sec.key(at, {}, STEP)
        sec.state(at, "lids", "half")
        sec.state(at + 2, "lids", "closed")
        sec.state(at + 4, "lids", "half")
        sec.state(at + 6, "lids", back)

    def fx_pop(self, sec, part, start, end, scale=1.0, rise=0.0, spin=0.0):
        """An effect that pops in, floats and fades."""
        if not self.has(part):
            return
        mid = start + max(3, (end - start) // 3)
        sec.key(start, {part: {"o": 0, "sx": 0.3 * scale, "sy": 0.3 * scale, "y": 0, "r": 0}}, LINEAR)
        sec.key(start + 4, {part: {"o": 1, "sx": 1.15 * scale, "sy": 1.15 * scale}}, OUT)
        sec.key(mid, {part: {"sx": scale, "sy": scale}})
        sec.key(end - 4, {part: {"o": 1}})
        sec.key(end, {part: {"o": 0, "y": rise, "r": spin}}, IN if rise else INOUT)

    # ------------------------------------------------------------ the repertoire
    def build(self):
        for fn in (self.show_hide, self.simple_faces, self.looks, self.gestures, self.hands, self.props_play,
                   self.idles, self.moves):
            fn()
        return self.anims

    def show_hide(self):
        style = self.p["style"]
        a = self.anim("Show", 36)
        a.key(0, merge(self.neutral(), {"root": {"o": 0, "sx": 0.2, "sy": 0.2, "y": 0},
                                        "shadow": {"sx": 0.2, "sy": 0.2, "o": 0}, "poof": {"o": 0, "sx": 0.4, "sy": 0.4}}))
        if style == "fly":
            # flutters down from a little above, fading in, then lands with a bounce; starting
            # any higher would have him cut off by the top of his frame
            a.key(0, {"root": {"o": 0, "sx": 1, "sy": 1, "y": -26}})
            a.key(8, {"root": {"o": 1}}, LINEAR)
            for f in range(0, 24, 4):
                a.key(f, self.arma("R", 80 if f % 8 == 0 else 30, 20))
                a.key(f, self.arma("L", 80 if f % 8 == 0 else 30, 20))
            a.key(22, {"root": {"y": 0, "sx": 1.08, "sy": 0.9}}, IN)
            a.key(22, {"shadow": {"sx": 1, "sy": 1, "o": 1}})
            a.key(28, {"root": {"sx": 0.96, "sy": 1.05, "y": -4}}, OUT)
            a.key(34, {"root": {"sx": 1, "sy": 1, "y": 0}})
            a.key(26, merge(self.rest_arm("R"), self.rest_arm("L")))
            a.state(0, "lids", "none")
            a.state(22, "lids", "happy")
            a.state(30, "lids", "none")
            a.state(22, "mouth", "smile")
            a.state(34, "mouth", "rest")
            for i, f in ((0, 20), (3, 22)):
                self.fx_pop(a, f"spark{i}", f, f + 14)
        elif style == "float":
            # a swirl of smoke, then the genie pours up out of it
            self.fx_pop(a, "poof", 0, 30, 1.1)
            a.key(6, {"root": {"o": 0, "sx": 0.1, "sy": 0.1}}, LINEAR)
            a.key(10, {"root": {"o": 1}}, LINEAR)
            a.key(20, {"root": {"sx": 0.94, "sy": 1.1}}, OUT)
            a.key(27, {"root": {"sx": 1.06, "sy": 0.95}})
            a.key(33, {"root": {"sx": 1, "sy": 1}})
            a.key(22, {"shadow": {"sx": 1, "sy": 1, "o": 1}})
            a.key(16, self.arma("R", 120, 30, "spread"))
            a.key(16, self.arma("L", 120, 30, "spread"))
            a.key(32, merge(self.rest_arm("R"), self.rest_arm("L")))
            a.state(18, "mouth", "grin")
            a.state(34, "mouth", "rest")
            for i in range(4):
                self.fx_pop(a, f"spark{i}", 12 + i * 3, 30 + i * 2)
        else:
            # a puff of magic smoke and out he pops
            self.fx_pop(a, "poof", 0, 30, 1.1)
            a.key(8, {"root": {"o": 0, "sx": 0.3, "sy": 0.3}}, LINEAR)
            a.key(11, {"root": {"o": 1}}, LINEAR)
            a.key(18, {"root": {"sx": 1.06, "sy": 1.06}}, OUT)
            a.key(25, {"root": {"sx": 0.97, "sy": 0.97}})
            a.key(31, {"root": {"sx": 1, "sy": 1}})
            a.key(18, {"shadow": {"sx": 1, "sy": 1, "o": 1}})
            a.key(14, self.arma("R", 100, 40, "spread"))
            a.key(30, self.rest_arm("R"))
            a.state(14, "mouth", "smile")
            a.state(33, "mouth", "rest")
            for i in range(4):
                self.fx_pop(a, f"spark{i}", 10 + i * 3, 30 + i)
        a.key(36, self.neutral())

        h = self.anim("Hide", 30)
        h.key(0, self.neutral())
        if style == "fly":
            for f in range(0, 30, 4):
                h.key(f, self.arma("R", 80 if f % 8 == 0 else 30, 20))
                h.key(f, self.arma("L", 80 if f % 8 == 0 else 30, 20))
            h.key(6, {"root": {"y": 2, "sx": 1.06, "sy": 0.92}})
            h.key(26, {"root": {"y": -26, "sx": 1, "sy": 1}}, IN)
            h.key(16, {"root": {"o": 1}})
            h.key(26, {"root": {"o": 0}}, LINEAR)
            h.key(20, {"shadow": {"sx": 0.2, "sy": 0.2, "o": 0}})
        else:
            self.fx_pop(h, "poof", 6, 30, 1.1)
            h.key(4, self.arma("R", 110, 30, "spread"))
            h.key(10, {"root": {"sx": 1.04, "sy": 1.04}})
            h.key(20, {"root": {"sx": 0.1, "sy": 0.1 if style != "float" else 0.2, "o": 1}}, IN)
            h.key(22, {"root": {"o": 0}}, LINEAR)
            h.key(20, {"shadow": {"sx": 0.2, "sy": 0.2, "o": 0}})
            for i in range(4):
                self.fx_pop(h, f"spark{i}", 12 + i * 2, 28)
        h.state(4, "mouth", "smile")

    def simple_faces(self):
        n = self.neutral()
        # Acknowledge: nods
        a = self.anim("Acknowledge", 32)
        a.key(0, n)
        for f0 in (4, 16):
            a.key(f0 + 5, {"head": {"y": 3.5, "r": 0}, "hat": {"r": 2}})
            a.key(f0 + 11, {"head": {"y": -0.5}, "hat": {"r": 0}})
        a.state(6, "lids", "happy")
        a.state(6, "mouth", "smile")
        a.state(26, "lids", "none")
        a.key(32, n)
        a.state(30, "mouth", "rest")

        # Alert: straightens, eyebrows up
        a = self.anim("Alert", 36)
        a.key(0, n)
        a.key(6, merge({"body": {"sy": 1.05}, "head": {"y": -3}, "root": {"y": -2}},
                       self.face(brows=-4, look=(0, -0.5)), self.arma("R", 12, 0), self.arma("L", 12, 0)))
        a.state(5, "eyes", "wide")
        a.state(5, "pupils", "small")
        a.state(5, "mouth", "o")
        self.fx_pop(a, "exclaim", 4, 30, rise=-6)
        a.key(26, {"body": {"sy": 1.04}, "head": {"y": -2.5}})
        a.key(36, n)
        a.state(30, "eyes", "normal")
        a.state(30, "pupils", "normal")
        a.state(30, "mouth", "rest")

        # Blink
        a = self.anim("Blink", 9)
        a.key(0, n)
        self.blink(a, 1)
        a.key(9, n)

        # Sad
        a = self.anim("Sad", 70)
        a.key(0, n)
        a.key(12, merge({"head": {"y": 3, "r": -4}, "body": {"sy": 0.97}, "hat": {"r": -4, "y": 1}},
                        self.face(brows=-1.5, tilt=-14, look=(0, 2)), self.arma("R", -4, -6), self.arma("L", -4, -6)))
        a.state(10, "lids", "sad")
        a.state(10, "mouth", "frown")
        a.state(10, "eyes", "normal")
        if self.has("tear"):
            a.key(24, {"tear": {"o": 0, "y": 0}}, STEP)
            a.key(28, {"tear": {"o": 1}})
            a.key(52, {"tear": {"o": 1, "y": 14}}, IN)
            a.key(56, {"tear": {"o": 0, "y": 16}})
        a.key(58, merge({"head": {"y": 3, "r": -4}}, self.face(brows=-1.5, tilt=-14)))
        a.key(70, n)
        a.state(64, "lids", "none")
        a.state(64, "mouth", "rest")

        # Surprised
        a = self.anim("Surprised", 40)
        a.key(0, n)
        a.key(4, {"root": {"y": 2, "sx": 1.06, "sy": 0.92}}, IN)
        a.key(10, merge({"root": {"y": -6, "sx": 0.96, "sy": 1.05}, "hat": {"y": -3, "r": -8}},
                        self.face(brows=-5, look=(0, -0.5)), self.arma("R", 40, 40, "spread"),
                        self.arma("L", 40, 40, "spread")), OUT)
        a.key(10, {"shadow": {"sx": 0.75, "sy": 0.75}})
        a.key(17, {"root": {"y": 0, "sx": 1.05, "sy": 0.95}, "hat": {"y": 0, "r": 3}, "shadow": {"sx": 1, "sy": 1}}, IN)
        a.key(22, {"root": {"sx": 1, "sy": 1}, "hat": {"r": 0}})
        a.state(4, "eyes", "wide")
        a.state(4, "pupils", "small")
        a.state(4, "mouth", "o")
        self.fx_pop(a, "exclaim", 6, 34, rise=-4)
        a.key(30, merge(self.face(brows=-4), self.arma("R", 25, 25, "spread"), self.arma("L", 25, 25, "spread")))
        a.key(40, n)
        a.state(34, "eyes", "normal")
        a.state(34, "pupils", "normal")
        a.state(36, "mouth", "rest")

        # Uncertain: leans in and raises one eyebrow
        a = self.anim("Uncertain", 56)
        a.key(0, n)
        a.key(12, merge({"root": {"sx": 1.05, "sy": 1.05, "y": 1.5}, "head": {"r": 5, "y": 1}},
                        self.face(browR=(1.5, 8), browL=(-4.5, 6), look=(1.2, 0.5))))
        a.state(10, "mouth", "flat")
        a.state(10, "lids", "squint")
        a.state(24, "lids", "none")
        if self.has("sweat"):
            self.fx_pop(a, "sweat", 18, 46, rise=6)
        a.key(44, merge({"root": {"sx": 1.05, "sy": 1.05, "y": 1.5}, "head": {"r": 5}},
                        self.face(browR=(1.5, 8), browL=(-4.5, 6), look=(1.2, 0.5))))
        a.key(56, n)
        a.state(50, "mouth", "rest")

        # Pleased: smiles and holds hands together
        chest = self.p["chest"]
        a = self.anim("Pleased", 54)
        a.key(0, n)
        a.key(10, merge(self.arm("R", (chest[0] - 3, chest[1] + 4), "fist", bend=1),
                        self.arm("L", (chest[0] + 3, chest[1] + 4), "fist", bend=1),
                        {"cheeks": {"o": 1, "sx": 1.25, "sy": 1.2}}, self.face(brows=-2)))
        a.state(8, "lids", "happy")
        a.state(8, "mouth", "smile")
        for i, f in enumerate((10, 22)):
            a.key(f + 4, {"root": {"y": -4}}, OUT)
            a.key(f + 10, {"root": {"y": 0}}, IN)
        for i in range(2):
            self.fx_pop(a, f"heart{i}", 12 + i * 8, 44 + i * 4, rise=-10)
        a.key(42, merge(self.arm("R", (chest[0] - 3, chest[1] + 4), "fist"),
                        self.arm("L", (chest[0] + 3, chest[1] + 4), "fist"), {"cheeks": {"o": 1, "sx": 1.25, "sy": 1.2}}))
        a.key(54, n)
        a.state(48, "lids", "none")
        a.state(50, "mouth", "rest")

        # RestPose: settles back to the neutral pose with an easy breath
        a = self.anim("RestPose", 20)
        a.key(0, merge(n, {"body": {"sy": 0.985}}))
        a.key(10, {"body": {"sy": 1.015}, "head": {"y": -0.8}})
        a.key(20, n)

    def looks(self):
        n = self.neutral()
        looks = {
            "Down": dict(look=(0, 3), head={"y": 2.5, "r": 0}, hat={"r": 0, "y": 1}),
            "Left": dict(look=(3.2, 0.3), head={"r": 5, "x": 2}, hat={"r": 2}),
            "Right": dict(look=(-3.2, 0.3), head={"r": -5, "x": -2}, hat={"r": -2}),
            "Up": dict(look=(0.3, -3.2), head={"y": -2.5, "r": 0}, hat={"r": -3, "y": -1}),
        }
        for d, spec in looks.items():
            tag = "look" + d.lower()
            pose = merge({"head": spec["head"], "hat": spec["hat"]}, self.face(look=spec["look"]))
            if d == "Up":
                pose = merge(pose, self.face(brows=-2))
            a = self.anim("Look" + d, 16, pose=tag)
            a.key(0, n)
            a.key(10, pose)
            a.key(16, pose)
            r = a.ret(12)

            b = self.anim("Look" + d + "Blink", 14, pose=tag, from_pose=tag)
            b.key(0, pose)
            b.key(14, pose)
            self.blink(b, 3)
            b.ret(12)

            c = self.anim("Look" + d + "Return", 14, from_pose=tag)
            c.key(0, pose)
            c.key(14, n)

        # Hearing: listens for something
        a = self.anim("Hearing_1", 48)
        a.key(0, n)
        for ear, sign in (("earR", 1), ("earL", -1)):
            a.key(8, {ear: {"sx": 1.55, "sy": 1.35, "r": sign * -10}}, OUT)
            a.key(14, {ear: {"r": sign * -4}})
            a.key(20, {ear: {"r": sign * -12}})
            a.key(26, {ear: {"r": sign * -4}})
            a.key(40, {ear: {"sx": 1.55, "sy": 1.35}})
            a.key(48, {ear: {"sx": 1, "sy": 1, "r": 0}})
        if self.p.get("crestHears"):
            # no ears to speak of: the crest stands up instead
            a.key(8, {"hat": {"sy": 1.35, "sx": 1.1, "y": -2}}, OUT)
            for f, r in ((14, -6), (20, 6), (26, -4), (32, 4)):
                a.key(f, {"hat": {"r": r}})
            a.key(40, {"hat": {"sy": 1.35, "sx": 1.1, "r": 0}})
            a.key(48, {"hat": {"sy": 1, "sx": 1, "y": 0}})
        a.key(10, self.face(brows=-2.5, look=(-2.5, 0)))
        a.key(24, self.face(look=(2.5, 0)))
        a.key(36, self.face(look=(0, 0)))
        self.fx_pop(a, "wavesR", 8, 26)
        self.fx_pop(a, "wavesL", 20, 40)
        a.state(6, "mouth", "small")
        a.key(48, n)
        a.state(44, "mouth", "rest")

        for name, head, look, waves in (("Hearing_2", {"r": 12, "y": 1}, (2.2, 0.5), "wavesL"),
                                        ("Hearing_3", {"x": 3.5, "sx": 0.93, "r": 3}, (3.2, 0), "wavesL"),
                                        ("Hearing_4", {"x": -3.5, "sx": 0.93, "r": -3}, (-3.2, 0), "wavesR")):
            a = self.anim(name, 44)
            a.key(0, n)
            a.key(10, merge({"head": head}, self.face(look=look, brows=-1.5)))
            a.key(32, merge({"head": head}, self.face(look=look, brows=-1.5)))
            a.state(12, "mouth", "small")
            self.fx_pop(a, waves, 10, 34)
            self.blink(a, 22)
            a.key(44, n)
            a.state(38, "mouth", "rest")

    def gestures(self):
        n = self.neutral()
        specs = {
            # the character's right is the screen's left
            "Right": (self.arma("R", 92, 4, "point", 0), (-3.2, 0), {"r": -4, "x": -1.5}, {"root": {"r": -2}}),
            "Left": (self.arma("L", 92, 4, "point", 0), (3.2, 0), {"r": 4, "x": 1.5}, {"root": {"r": 2}}),
            "Up": (self.raised("R", 108, 168, "point", 0), (-2, -3), {"y": -2, "r": -3}, {"body": {"sy": 1.03}}),
            "Down": (self.arma("L", 28, -40, "point", 0), (1.8, 3), {"y": 2, "r": 3}, {}),
        }
        for d, (arm, look, head, extra) in specs.items():
            pose = merge(arm, self.face(look=look, brows=-1.5), {"head": head}, extra)
            a = self.anim("Gesture" + d, 18, pose="gesture" + d.lower(), auto_return=True)
            a.key(0, n)
            a.key(7, pose, OUT)
            a.key(18, pose)
            a.state(5, "mouth", "smile")
            r = a.ret(12)
            r.state(8, "mouth", "rest")

    def hands(self):
        n = self.neutral()
        p = self.p
        chest = p["chest"]

        # Congratulate_2: applauds
        a = self.anim("Congratulate_2", 56)
        a.key(0, n)
        apart = merge(self.arm("R", (chest[0] - 14, chest[1] + 2), "spread", -30),
                      self.arm("L", (chest[0] + 14, chest[1] + 2), "spread", 30))
        together = merge(self.arm("R", (chest[0] - 4, chest[1] - 1), "spread", -50),
                         self.arm("L", (chest[0] + 4, chest[1] - 1), "spread", 50))
        a.key(6, apart)
        for i in range(5):
            f = 8 + i * 8
            a.key(f, together, IN)
            a.key(f + 4, apart, OUT)
            if self.has(f"spark{i % 4}"):
                self.fx_pop(a, f"spark{i % 4}", f, f + 12, 0.7)
        a.state(4, "lids", "happy")
        a.state(4, "mouth", "grin")
        a.key(4, {"cheeks": {"o": 1}})
        a.key(48, apart)
        a.key(56, n)
        a.state(50, "lids", "none")
        a.state(52, "mouth", "rest")

        # Decline: hands up, shakes head
        a = self.anim("Decline", 60)
        a.key(0, n)
        up = merge(self.arm("R", (p["arms"]["R"].shoulder[0] - 18, p["arms"]["R"].shoulder[1] - 12), "spread", 0),
                   self.arm("L", (p["arms"]["L"].shoulder[0] + 18, p["arms"]["L"].shoulder[1] - 12), "spread", 0))
        a.key(10, merge(up, self.face(tilt=-8, brows=-1)))
        for i, f in enumerate(range(12, 44, 8)):
            a.key(f, {"head": {"r": 9 if i % 2 == 0 else -9}})
        a.key(46, {"head": {"r": 0}})
        a.state(8, "lids", "closed")
        a.state(8, "mouth", "frown")
        a.state(46, "lids", "none")
        a.key(48, up)
        a.key(60, n)
        a.state(54, "mouth", "rest")

        # DontRecognize: hand to ear
        ear = p["earL"]
        a = self.anim("DontRecognize", 54)
        a.key(0, n)
        pose = merge(self.arm("L", (ear[0] + 7, ear[1] + 12), "open", 12),
                     {"head": {"r": 7, "x": 1}}, self.face(browR=(-3.5, -6), browL=(1, 4), look=(2, 0)))
        a.key(12, pose)
        a.key(40, pose)
        a.state(10, "lids", "squint")
        a.state(10, "mouth", "flat")
        a.state(26, "mouth", "small")
        a.state(40, "lids", "none")
        self.fx_pop(a, "wavesL", 14, 38)
        a.key(54, n)
        a.state(48, "mouth", "rest")

        # Explain: arms out to the sides
        a = self.anim("Explain", 48)
        a.key(0, n)
        pose = merge(self.arma("R", 58, 42, "spread", 20), self.arma("L", 58, 42, "spread", 20),
                     self.face(brows=-2.5), {"head": {"r": -3}})
        a.key(10, pose, OUT)
        a.key(24, merge(self.arma("R", 52, 36, "spread", 14), self.arma("L", 62, 46, "spread", 24), {"head": {"r": 3}}))
        a.key(36, pose)
        a.state(8, "mouth", "smile")
        a.key(48, n)
        a.state(44, "mouth", "rest")

        # GetAttention: leans in and knocks on the glass, and stays leaning in
        knock_at = (chest[0] - 5, chest[1] + 2)
        lean = merge({"root": {"sx": 1.1, "sy": 1.1, "y": 2}, "head": {"y": -1}}, self.face(brows=-3, look=(0, 0.5)))
        a = self.anim("GetAttention", 44, pose="attention")
        a.key(0, n)
        a.key(8, merge(lean, self.arm("R", knock_at, "fist", 0)), OUT)
        a.state(6, "eyes", "wide")
        a.state(6, "mouth", "smile")
        for i in range(3):
            f = 12 + i * 8
            a.key(f, merge(self.arm("R", (knock_at[0], knock_at[1] - 5), "fist"), {"handR": {"sx": 1.1, "sy": 1.1}}), OUT)
            a.key(f + 4, merge(self.arm("R", knock_at, "fist"), {"handR": {"sx": 1.3, "sy": 1.3}}), IN)
            if self.has("knock"):
                a.key(f + 4, {"knock": {"o": 0, "sx": 0.6, "sy": 0.6}}, STEP)
                a.key(f + 5, {"knock": {"o": 1, "sx": 1, "sy": 1}}, LINEAR)
                a.key(f + 8, {"knock": {"o": 0, "sx": 1.3, "sy": 1.3}}, LINEAR)
        a.key(40, merge(lean, self.arm("R", (chest[0] - 14, chest[1] + 10), "open"), {"handR": {"sx": 1, "sy": 1}}))
        a.key(44, merge(lean, self.arm("R", (chest[0] - 14, chest[1] + 10), "open")))
        r = a.ret(14)
        r.state(6, "eyes", "normal")
        r.state(8, "mouth", "rest")
        b = self.anim("GetAttentionReturn", 16, from_pose="attention")
        b.key(0, merge(lean, self.arm("R", (chest[0] - 14, chest[1] + 10), "open")))
        b.state(0, "eyes", "wide")
        b.state(0, "mouth", "smile")
        b.key(16, n)
        b.state(10, "eyes", "normal")
        b.state(12, "mouth", "rest")

        # Greet: a bow, hand on heart
        a = self.anim("Greet", 60)
        a.key(0, n)
        bow = merge({"body": {"sy": 0.9}, "head": {"y": 7, "r": 0}, "hat": {"r": -6, "y": 1}, "root": {"y": 2}},
                    self.arm("R", (chest[0] - 4, chest[1] + 2), "open", -40), self.arma("L", 50, 20, "spread", 10),
                    self.face(look=(0, 2)))
        a.key(8, merge(self.arma("L", 70, 20, "spread", 10), self.face(brows=-2)))
        a.state(6, "mouth", "smile")
        a.key(20, bow)
        a.state(18, "lids", "closed")
        a.key(34, bow)
        a.state(38, "lids", "happy")
        a.key(44, merge(self.arma("L", 30, 10, "open"), self.arm("R", (chest[0] - 8, chest[1] + 6), "open"),
                        {"body": {"sy": 1.02}, "head": {"y": -1}, "hat": {"r": 2}, "root": {"y": 0}}, self.face(look=(0, 0))))
        a.key(60, n)
        a.state(54, "lids", "none")
        a.state(56, "mouth", "rest")

        # Wave
        a = self.anim("Wave", 60)
        a.key(0, n)
        a.key(10, merge(self.arma("L", 128, 20, "spread", 0), self.face(brows=-2), {"head": {"r": 3}}), OUT)
        for i, f in enumerate(range(14, 48, 6)):
            a.key(f, self.arma("L", 128, 42 if i % 2 == 0 else 0, "spread", 0))
        a.state(8, "mouth", "grin")
        a.state(8, "lids", "happy")
        a.key(50, self.arma("L", 120, 20, "spread"))
        a.key(60, n)
        a.state(52, "lids", "none")
        a.state(56, "mouth", "rest")

        # Think: hand on chin, eyes up
        chin = p["chin"]
        a = self.anim("Think", 64)
        a.key(0, n)
        think = merge(self.arm("R", (chin[0] - 3, chin[1] + 9), "fist", 0),
                      self.arm("L", (chest[0] + 2, chest[1] + 10), "open", 0),
                      {"head": {"r": -5}}, self.face(look=(-2.3, -2.6), browR=(-3.5, -6), browL=(0, 2)))
        a.key(12, think)
        a.state(10, "mouth", "flat")
        self.blink(a, 30)
        a.key(50, merge(think, self.face(look=(-2.3, -2.6))))
        a.key(64, n)
        a.state(58, "mouth", "rest")

        # Confused: scratches its head
        top = p["headTop"]
        a = self.anim("Confused", 62)
        a.key(0, n)
        scratch = merge(self.arm("R", (top[0] - 22, top[1] + 14), "fist"), {"head": {"r": -7}},
                        self.face(browR=(-3, -10), browL=(1.5, 8), look=(1.5, -1.5)))
        a.key(12, scratch)
        for i, f in enumerate(range(14, 44, 5)):
            a.key(f, self.arm("R", (top[0] - 22 + (2.5 if i % 2 else -1.5), top[1] + 14 - (2 if i % 2 else 0)), "fist"))
        a.state(10, "mouth", "flat")
        a.state(28, "mouth", "small")
        self.fx_pop(a, "question", 10, 52, rise=-4)
        a.key(48, scratch)
        a.key(62, n)
        a.state(56, "mouth", "rest")

        # StartListening: hand cupped to ear, held
        earR = p["earR"]
        listen = merge(self.arm("R", (earR[0] - 7, earR[1] + 12), "open", -12), {"head": {"r": -6}},
                       self.face(brows=-2, look=(-2, -0.5)))
        a = self.anim("StartListening", 20, pose="listening", auto_return=True)
        a.key(0, n)
        a.key(12, listen)
        a.key(20, listen)
        a.state(10, "mouth", "small")
        r = a.ret(12)
        r.state(6, "mouth", "rest")

        # StopListening: hands over ears
        a = self.anim("StopListening", 48)
        a.key(0, n)
        covered = merge(self.arm("R", (earR[0] - 4, earR[1] + 10), "open", -8),
                        self.arm("L", (p["earL"][0] + 4, p["earL"][1] + 10), "open", 8))
        a.key(10, covered)
        a.state(8, "lids", "closed")
        a.state(8, "mouth", "frown")
        for i, f in enumerate(range(12, 36, 6)):
            a.key(f, {"head": {"r": 5 if i % 2 == 0 else -5}})
        a.key(38, merge(covered, {"head": {"r": 0}}))
        a.key(48, n)
        a.state(40, "lids", "none")
        a.state(44, "mouth", "rest")

    def props_play(self):
        n = self.neutral()
        p = self.p
        chest = p["chest"]
        wand = self.prop("wand")

        # DoMagic1: raises the wand, and holds it up
        up = merge(self.raised("R", 112, 172, "fist", 0), self.face(brows=-3, look=(-2, -2.6)), {"head": {"r": -4}},
                   {"body": {"sy": 1.03}})
        a = self.anim("DoMagic1", 30, pose="wandup")
        a.key(0, merge(n, {wand: {"o": 0, "sx": 0.2, "sy": 0.2}}))
        a.key(6, {wand: {"o": 1, "sx": 1.1, "sy": 1.1}}, OUT)
        a.key(10, {wand: {"sx": 1, "sy": 1}})
        a.key(16, up, OUT)
        a.key(30, up)
        a.state(14, "mouth", "smile")
        a.state(14, "eyes", "wide")
        for i in (0, 4):
            self.fx_pop(a, f"spark{i}", 14 + i, 30, 0.8)
        h = a.hold(24)
        for i, f in ((0, 0), (4, 10)):
            if self.has(f"spark{i}"):
                h.key(f, {f"spark{i}": {"o": 0, "sx": 0.4, "sy": 0.4}}, STEP)
                h.key(f + 6, {f"spark{i}": {"o": 1, "sx": 0.9, "sy": 0.9}})
                h.key(f + 14, {f"spark{i}": {"o": 0, "sx": 0.5, "sy": 0.5, "r": 40}})
        r = a.ret(16)
        r.key(8, {wand: {"o": 1}})
        r.key(16, {wand: {"o": 0}})

        # DoMagic2: brings the wand down, and clouds billow up
        a = self.anim("DoMagic2", 64, from_pose="wandup")
        a.key(0, merge(up, {wand: {"o": 1, "sx": 1, "sy": 1}}))
        a.state(0, "mouth", "smile")
        a.state(0, "eyes", "wide")
        a.key(6, self.raised("R", 122, 188, "fist"), OUT)
        a.key(14, merge(self.arma("R", 40, -10, "fist"), self.face(look=(0, 1), brows=-1), {"head": {"r": 0}},
                        {"body": {"sy": 0.98}}), IN)
        a.state(13, "mouth", "grin")
        a.state(13, "eyes", "normal")
        for i in range(5):
            part = f"cloud{i}"
            if self.has(part):
                f = 14 + i * 3
                a.key(f, {part: {"o": 0, "sx": 0.2, "sy": 0.2, "y": 6}}, STEP)
                a.key(f + 8, {part: {"o": 1, "sx": 1.15, "sy": 1.15, "y": 0}}, OUT)
                a.key(f + 30, {part: {"o": 1, "sx": 1.0, "sy": 1.0, "y": -4}})
                a.key(f + 42, {part: {"o": 0, "sx": 1.25, "sy": 1.25, "y": -10}})
        for i in range(4):
            self.fx_pop(a, f"spark{i}", 16 + i * 4, 44 + i * 3, 0.9, spin=60)
        a.key(40, {wand: {"o": 1}})
        a.key(50, merge(self.arma("R", 20, 0, "fist"), {wand: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        a.key(64, n)
        a.state(56, "mouth", "rest")

        # Announce: raises a trumpet and plays
        tr = self.prop("trumpet")
        a = self.anim("Announce", 78)
        a.key(0, merge(n, {tr: {"o": 0, "sx": 0.4, "sy": 0.4, "r": 20}}))
        hold_tr = merge(self.arm("R", p["trumpetGrip"], "fist", p.get("trumpetHand", 0)), {tr: {"o": 1, "sx": 1, "sy": 1, "r": 0}},
                        self.arm("L", (chest[0] + 4, chest[1] - 6), "fist", 30))
        a.key(12, hold_tr, OUT)
        a.state(12, "mouth", "puff")
        for f in range(16, 62, 6):
            a.key(f, {"cheeks": {"o": 1, "sx": 1.5, "sy": 1.4}, tr: {"r": -4}, "head": {"r": -2}}, OUT)
            a.key(f + 3, {"cheeks": {"o": 1, "sx": 1.3, "sy": 1.25}, tr: {"r": 0}, "head": {"r": 0}})
        a.state(14, "lids", "closed")
        a.state(56, "lids", "none")
        for i in range(3):
            self.fx_pop(a, f"note{i}", 18 + i * 10, 46 + i * 10, rise=-10)
        a.key(62, hold_tr)
        a.key(70, merge(self.rest_arm("R", "fist"), {tr: {"o": 0, "sx": 0.5, "sy": 0.5, "r": 20}}))
        a.state(64, "mouth", "smile")
        a.key(78, n)
        a.state(74, "mouth", "rest")

        # Congratulate: shows off a trophy
        tp = self.prop("trophy")
        a = self.anim("Congratulate", 70)
        base = p["trophyBase"]
        a.key(0, merge(n, {tp: {"o": 0, "sx": 0.2, "sy": 0.2, "y": 0}}))
        lift = 20
        holdp = merge(self.arm("R", (base[0] - 9, base[1] - lift + 2), "fist", 0, bend=1),
                      self.arm("L", (base[0] + 9, base[1] - lift + 2), "fist", 0, bend=1))
        low = merge(self.arm("R", (base[0] - 9, base[1] + 2), "fist"), self.arm("L", (base[0] + 9, base[1] + 2), "fist"))
        a.key(8, merge(low, {tp: {"o": 1, "sx": 1.1, "sy": 1.1}}), OUT)
        a.key(12, {tp: {"sx": 1, "sy": 1, "y": 0}})
        a.key(24, merge(holdp, {tp: {"y": -lift}}, {"root": {"y": -3}}, self.face(brows=-3)), OUT)
        a.state(10, "mouth", "grin")
        a.state(10, "lids", "happy")
        a.key(30, {tp: {"r": -5}})
        a.key(36, {tp: {"r": 5}})
        a.key(42, {tp: {"r": 0}})
        a.key(48, merge(holdp, {tp: {"y": -lift}, "root": {"y": 0}}))
        for i in range(4):
            self.fx_pop(a, f"spark{i}", 20 + i * 4, 50 + i * 3, 0.9, spin=45)
        a.key(58, merge(low, {tp: {"y": 0, "o": 1, "sx": 1, "sy": 1}}))
        a.key(64, {tp: {"o": 0, "sx": 0.3, "sy": 0.3}})
        a.key(70, n)
        a.state(62, "lids", "none")
        a.state(66, "mouth", "rest")

        # Idle2_1: looks at the wand and blinks
        a = self.anim("Idle2_1", 64)
        a.key(0, merge(n, {wand: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        look = merge(self.arm("R", (chest[0] - 10, chest[1] + 4), "fist", -150, bend=1),
                     self.face(look=(-1.6, 1.6), brows=-1), {"head": {"r": -3}})
        a.key(10, merge(look, {wand: {"o": 1, "sx": 1, "sy": 1}}))
        self.blink(a, 26)
        if self.has("spark4"):
            self.fx_pop(a, "spark4", 30, 44, 0.6)
        a.state(12, "mouth", "smile")
        a.key(48, look)
        a.key(56, merge(self.rest_arm("R", "fist"), {wand: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        a.key(64, n)
        a.state(58, "mouth", "rest")

        # Process: stirs the cauldron
        ca = self.prop("cauldron")
        ld = self.prop("ladle")
        a = self.anim("Process", 96)
        a.key(0, merge(n, {ca: {"o": 0, "sx": 0.2, "sy": 0.2}, ld: {"o": 0}}))
        a.key(10, {ca: {"o": 1, "sx": 1.08, "sy": 1.08}}, OUT)
        a.key(14, {ca: {"sx": 1, "sy": 1}})
        stir_c = p["stir"]
        a.key(12, {ld: {"o": 1}})
        a.state(12, "handR", "fist")
        a.state(12, "mouth", "grin")
        a.key(12, merge(self.face(look=(0, 2.6), brows=-2), {"head": {"y": 1.5}}))
        for i in range(25):
            f = 14 + i * 2.5
            ang = i * 2 * math.pi / 8
            a.key(f, self.arm("R", (stir_c[0] + 8 * math.cos(ang), stir_c[1] + 3 * math.sin(ang)), "fist", -150),
                  LINEAR)
        for i in range(3):
            part = f"bubble{i}"
            if self.has(part):
                for cycle in range(2):
                    f = 18 + i * 9 + cycle * 30
                    a.key(f, {part: {"o": 0, "y": 0, "sx": 0.4, "sy": 0.4}}, STEP)
                    a.key(f + 4, {part: {"o": 1, "sx": 1, "sy": 1}})
                    a.key(f + 16, {part: {"o": 1, "y": -14, "sx": 1.2, "sy": 1.2}}, LINEAR)
                    a.key(f + 18, {part: {"o": 0, "y": -15, "sx": 1.6, "sy": 1.6}})
        if self.has("cauldronBack"):
            a.key(16, {"cauldronBack": {"o": 0, "y": 6}}, STEP)
            a.key(30, {"cauldronBack": {"o": 0.9, "y": 0}})
            a.key(74, {"cauldronBack": {"o": 0.9, "y": -4}})
            a.key(84, {"cauldronBack": {"o": 0, "y": -10}})
        a.key(76, self.arm("R", (stir_c[0], stir_c[1] - 10), "fist", -150))
        a.key(78, merge(self.face(look=(0, 0)), {"head": {"y": 0}}))
        a.key(84, merge(self.rest_arm("R"), {ld: {"o": 0}, ca: {"o": 1, "sx": 1, "sy": 1}}))
        a.key(92, {ca: {"o": 0, "sx": 0.3, "sy": 0.3}})
        a.key(96, n)
        a.state(88, "mouth", "rest")

        # Read: opens a book, reads, looks up; holds the book
        bk = self.prop("book")
        bx, by = p["book"]
        hold_closed = merge(self.arm("R", (bx - 16, by + 2), "fist", -20), self.arm("L", (bx + 16, by + 2), "fist", 20))
        hold_open = merge(self.arm("R", (bx - 24, by), "fist", -20), self.arm("L", (bx + 24, by), "fist", 20))
        reading_end = merge(hold_open, {bk: {"o": 1, "sx": 1, "sy": 1}}, self.face(look=(0, 0)))
        a = self.anim("Read", 76, pose="book")
        a.key(0, merge(n, {bk: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        a.state(0, bk, "closed")
        a.key(10, merge(hold_closed, {bk: {"o": 1, "sx": 1, "sy": 1}}, self.face(look=(0, 2.8))), OUT)
        a.key(16, {bk: {"sx": 0.4}}, IN)
        a.state(17, bk, "open")
        a.key(22, merge(hold_open, {bk: {"sx": 1}}), OUT)
        for i, f in enumerate(range(24, 56, 8)):
            a.key(f, self.face(look=(-2.2 if i % 2 == 0 else 2.2, 2.8)))
        a.key(24, {"head": {"y": 2}})
        a.state(24, "mouth", "small")
        a.key(62, merge(self.face(look=(0, 0), brows=-2.5), {"head": {"y": 0}}))
        a.state(62, "mouth", "smile")
        a.key(76, merge(reading_end, self.face(brows=-1)))
        r = a.ret(20)
        r.key(6, {bk: {"sx": 0.4}}, IN)
        r.state(7, bk, "closed")
        r.key(10, {bk: {"sx": 1}}, OUT)
        r.key(16, {bk: {"o": 0}})
        r.state(10, "mouth", "rest")
        b = self.anim("ReadReturn", 22, from_pose="book")
        b.key(0, merge(reading_end, self.face(brows=-1)))
        b.state(0, bk, "open")
        b.state(0, "mouth", "smile")
        b.key(6, {bk: {"sx": 0.4}}, IN)
        b.state(7, bk, "closed")
        b.key(10, merge(hold_closed, {bk: {"sx": 1, "o": 1}}), OUT)
        b.key(18, merge(self.rest_arm("R"), self.rest_arm("L"), {bk: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        b.key(22, n)
        b.state(14, "mouth", "rest")

        # Write: book open, writes with a quill, looks up; holds
        q = self.prop("quill")
        write_book = merge(self.arm("L", (bx + 24, by), "fist", 20), {bk: {"o": 1, "sx": 1, "sy": 1, "r": 0}})
        a = self.anim("Write", 84, pose="write")
        a.key(0, merge(n, {bk: {"o": 0, "sx": 0.3, "sy": 0.3}, q: {"o": 0}}))
        a.state(0, bk, "open")
        a.key(10, merge(write_book, self.arm("R", (bx - 12, by - 4), "fist", -40), {q: {"o": 1}},
                        self.face(look=(-1.5, 2.8)), {"head": {"y": 2}}), OUT)
        for line in range(3):
            for i in range(6):
                f = 14 + line * 16 + i * 2.5
                a.key(f, self.arm("R", (bx - 16 + i * 2.2, by - 6 + line * 3 + (1 if i % 2 else -1)), "fist", -40), LINEAR)
                a.key(f, self.face(look=(-2.4 + i * 0.4, 2.8)), LINEAR)
        a.state(12, "mouth", "small")
        a.key(66, merge(self.face(look=(0, 0), brows=-2.5), {"head": {"y": 0}}))
        a.state(66, "mouth", "smile")
        write_end = merge(write_book, self.arm("R", (bx - 12, by - 2), "fist", -40), {q: {"o": 1}}, self.face(look=(0, 0)))
        a.key(84, write_end)
        r = a.ret(18)
        r.key(10, {q: {"o": 0}, bk: {"o": 0.6}})
        r.key(16, {bk: {"o": 0}})
        r.state(10, "mouth", "rest")
        b = self.anim("WriteReturn", 22, from_pose="write")
        b.key(0, write_end)
        b.state(0, bk, "open")
        b.state(0, "mouth", "smile")
        b.key(8, merge({q: {"o": 0}}, self.arm("R", (bx - 16, by + 2), "fist", -20)))
        b.key(16, merge(self.rest_arm("R"), self.rest_arm("L"), {bk: {"o": 0, "sx": 0.3, "sy": 0.3}}))
        b.key(22, n)
        b.state(14, "mouth", "rest")

        # Search: gazes into a crystal ball
        cb = self.prop("crystal")
        gl = self.prop("crystalGlow")
        cx_, cy_ = p["crystal"]
        a = self.anim("Search", 92)
        a.key(0, merge(n, {cb: {"o": 0, "sx": 0.2, "sy": 0.2}, gl: {"o": 0}}))
        a.key(10, {cb: {"o": 1, "sx": 1.08, "sy": 1.08}}, OUT)
        a.key(14, {cb: {"sx": 1, "sy": 1}})
        hover = merge(self.arm("R", (cx_ - 22, cy_ - 8), "spread", -60), self.arm("L", (cx_ + 22, cy_ - 8), "spread", 60))
        a.key(18, merge(hover, self.face(look=(0, 3), brows=-2.5), {"head": {"y": 2}}))
        a.state(18, "eyes", "wide")
        a.state(18, "mouth", "o")
        for i, f in enumerate(range(18, 70, 8)):
            a.key(f, {gl: {"o": 0.4 if i % 2 else 1, "sx": 0.9 if i % 2 else 1.12, "sy": 0.9 if i % 2 else 1.12}})
            a.key(f, merge(self.arm("R", (cx_ - 22 + (2 if i % 2 else -2), cy_ - 8 - (2 if i % 2 else 0)), "spread", -60),
                           self.arm("L", (cx_ + 22 - (2 if i % 2 else -2), cy_ - 8 - (0 if i % 2 else 2)), "spread", 60)))
        self.fx_pop(a, "spark1", 34, 50, 0.6)
        self.fx_pop(a, "spark3", 48, 64, 0.6)
        a.key(70, merge(self.face(look=(0, 0), brows=-2), {"head": {"y": 0}}))
        a.state(70, "eyes", "normal")
        a.state(70, "mouth", "smile")
        a.key(76, merge(self.rest_arm("R"), self.rest_arm("L"), {gl: {"o": 0}, cb: {"o": 1, "sx": 1, "sy": 1}}))
        a.key(86, {cb: {"o": 0, "sx": 0.3, "sy": 0.3}})
        a.key(92, n)
        a.state(86, "mouth", "rest")

        # Suggest: a lightbulb lights up
        bl = self.prop("bulb")
        a = self.anim("Suggest", 62)
        a.key(0, merge(n, {bl: {"o": 0, "sx": 0.2, "sy": 0.2, "r": -20}}))
        idea = merge(self.arm("L", (p["arms"]["L"].shoulder[0] + 6, p["arms"]["L"].shoulder[1] - 16), "point", 0),
                     self.face(brows=-4, look=(1.5, -1.5)), {"head": {"r": 3}})
        a.key(10, idea, OUT)
        a.state(8, "eyes", "wide")
        a.state(8, "mouth", "grin")
        a.key(8, {bl: {"o": 0}}, STEP)
        a.key(13, {bl: {"o": 1, "sx": 1.3, "sy": 1.3, "r": 8}}, OUT)
        a.key(18, {bl: {"sx": 1, "sy": 1, "r": 0}})
        a.key(28, {bl: {"r": -4}})
        a.key(36, {bl: {"r": 4}})
        a.key(44, {bl: {"r": 0, "o": 1, "sx": 1, "sy": 1}})
        a.key(46, idea)
        a.key(54, {bl: {"o": 0, "sx": 0.4, "sy": 0.4}})
        a.key(62, n)
        a.state(50, "eyes", "normal")
        a.state(56, "mouth", "rest")

    def idles(self):
        n = self.neutral()
        chest = self.p["chest"]
        a = self.anim("Idle1_1", 48)  # takes a breath
        a.key(0, n)
        a.key(18, merge({"body": {"sy": 1.04, "sx": 1.01}, "head": {"y": -2}},
                        self.arma("R", 4, 0), self.arma("L", 4, 0)), INOUT)
        a.state(16, "mouth", "small")
        a.key(34, merge(n, {"body": {"sy": 0.985}, "head": {"y": 0.8}}))
        a.state(30, "lids", "half")
        a.state(30, "mouth", "rest")
        a.state(40, "lids", "none")
        a.key(48, n)

        for name, look in (("Idle1_2", (3, 0.3)), ("Idle1_3", (-3, 0.3)), ("Idle1_4", (-2.4, -2.6))):
            a = self.anim(name, 42)
            a.key(0, n)
            pose = merge(self.face(look=look), {"head": {"r": 2.5 if look[0] > 0 else -2.5}})
            a.key(8, pose)
            if name != "Idle1_3":
                self.blink(a, 16)
            a.key(30, pose)
            a.key(42, n)

        a = self.anim("Idle2_2", 62)  # holds hands and blinks
        a.key(0, n)
        clasp = merge(self.arm("R", (chest[0] - 4, chest[1] + 10), "fist", bend=1),
                      self.arm("L", (chest[0] + 4, chest[1] + 10), "fist", bend=1))
        a.key(12, clasp)
        for i, f in enumerate(range(16, 44, 6)):
            a.key(f, {"handR": {"r": -8 if i % 2 else 8}, "handL": {"r": 8 if i % 2 else -8}})
        self.blink(a, 24)
        a.state(14, "mouth", "smile")
        a.key(48, merge(clasp, {"handR": {"r": 0}, "handL": {"r": 0}}))
        a.key(62, n)
        a.state(56, "mouth", "rest")

        a = self.anim("Idle3_1", 64)  # yawns
        a.key(0, n)
        stretch = merge(self.raised("R", 118, 172, "fist"), self.raised("L", 118, 172, "fist"),
                        {"body": {"sy": 1.06}, "head": {"y": -3, "r": 0}, "hat": {"r": -5}})
        a.key(18, stretch)
        a.state(12, "lids", "closed")
        a.state(12, "mouth", "yawn")
        a.key(40, merge(stretch, {"head": {"r": 3}}))
        a.key(50, merge(self.rest_arm("R"), self.rest_arm("L"), {"body": {"sy": 0.98}, "head": {"y": 0.5}, "hat": {"r": 0}}))
        a.state(46, "mouth", "small")
        a.state(50, "lids", "half")
        a.state(58, "lids", "none")
        a.state(54, "mouth", "rest")
        a.key(64, n)

        # Idle3_2: nods off, and stays asleep until something else is asked
        asleep = merge({"head": {"r": 9, "y": 3.5}, "body": {"sy": 0.97}, "hat": {"r": 8}},
                       self.arma("R", -3, -4), self.arma("L", -3, -4))
        a = self.anim("Idle3_2", 56, pose="asleep")
        a.key(0, n)
        a.state(8, "lids", "half")
        a.key(20, {"head": {"r": 4, "y": 2}})
        a.key(26, {"head": {"r": 0, "y": 0}})
        a.state(24, "lids", "none")
        a.state(32, "lids", "half")
        a.state(40, "lids", "closed")
        a.key(50, asleep)
        a.key(56, asleep)
        a.state(44, "mouth", "small")
        h = a.hold(60)
        h.key(0, {"body": {"sy": 0.97}, "head": {"y": 3.5}})
        h.key(30, {"body": {"sy": 0.995}, "head": {"y": 2.5}})
        h.key(60, {"body": {"sy": 0.97}, "head": {"y": 3.5}})
        for i in range(3):
            part = f"zed{i}"
            if self.has(part):
                f = i * 18
                h.key(f, {part: {"o": 0, "y": 4, "x": 0, "sx": 0.5, "sy": 0.5}}, STEP)
                h.key(f + 8, {part: {"o": 1, "y": 0, "sx": 1, "sy": 1}})
                h.key(min(60, f + 34), {part: {"o": 0, "y": -10, "x": 6}})
        r = a.ret(20)
        r.key(0, {"root": {"y": 0}})
        r.key(5, {"root": {"y": -8}}, OUT)
        r.key(10, {"root": {"y": 0}}, IN)
        r.state(3, "lids", "none")
        r.state(3, "eyes", "wide")
        r.state(3, "mouth", "o")
        r.state(14, "eyes", "normal")
        r.state(16, "mouth", "rest")

    def moves(self):
        style = self.p["style"]
        n = self.neutral()
        dirs = {"Left": 1, "Right": -1, "Up": 0, "Down": 0}
        for d, sx in dirs.items():
            a = self.anim("Move" + d, 8, pose="move")
            vertical = sx == 0
            look = (3 * sx, 0) if not vertical else (0, -3 if d == "Up" else 3)
            lean = 6 * sx
            if style == "fly":
                base = merge({"root": {"r": lean, "y": -10}, "feet": {"y": -4}}, self.face(look=look, brows=-1.5),
                             self.arma("R", 70, 20, "spread"), self.arma("L", 70, 20, "spread"))
            elif style == "float":
                base = merge({"root": {"r": lean, "y": -4}, "tail": {"r": -lean * 3}}, self.face(look=look, brows=-1.5),
                             self.arma("R", 30 if sx <= 0 else 10, 10), self.arma("L", 30 if sx >= 0 else 10, 10))
            else:
                base = merge({"root": {"r": lean * 0.6}}, self.face(look=look, brows=-1),
                             {"root": {"y": -6 if vertical else 0}})
                if vertical:
                    base = merge(base, self.arma("R", 45, 20, "spread"), self.arma("L", 45, 20, "spread"))
            a.key(0, n)
            a.key(8, base)
            a.state(4, "mouth", "smile")
            h = a.hold(16)
            h.key(0, base)
            if style == "fly":
                for f in range(0, 17, 4):
                    up = f % 8 == 0
                    h.key(f, merge(self.arma("R", 95 if up else 35, 30 if up else 0, "spread"),
                                   self.arma("L", 95 if up else 35, 30 if up else 0, "spread"),
                                   {"body": {"sy": 1.03 if up else 0.98}, "root": {"y": -12 if up else -9}}))
            elif style == "float":
                for f in (0, 8, 16):
                    h.key(f, {"tail": {"r": -lean * 3 + (6 if f == 8 else -2)}, "tail2": {"r": 10 if f == 8 else -10},
                              "root": {"y": -6 if f == 8 else -4}})
            else:
                if vertical:
                    for f in (0, 8, 16):
                        h.key(f, {"root": {"y": -8 if f == 8 else -6}, "body": {"sx": 1.02 if f == 8 else 0.99}})
                    for i in (2, 3):
                        if self.has(f"spark{i}"):
                            h.key(0 + (i - 2) * 8, {f"spark{i}": {"o": 0, "sx": 0.4, "sy": 0.4}}, STEP)
                            h.key(4 + (i - 2) * 8, {f"spark{i}": {"o": 1, "sx": 0.8, "sy": 0.8}})
                            h.key(8 + (i - 2) * 8, {f"spark{i}": {"o": 0, "sx": 0.5, "sy": 0.5}})
                else:
                    for f in (0, 4, 8, 12, 16):
                        step = (f // 4) % 2
                        h.key(f, {"body": {"y": -2 if f % 8 == 4 else 0, "r": 2 * sx if step else -1 * sx},
                                  "feet": {"y": -2 if step else 0, "x": 1.5 * sx if step else -1.5 * sx},
                                  "armR": {"r": 12 if step else -12}, "armL": {"r": 12 if step else -12},
                                  "head": {"y": -1 if f % 8 == 4 else 0}})
            r = a.ret(8)
            r.key(3, {"root": {"sx": 1.05, "sy": 0.95}})
            r.key(8, {"root": {"sx": 1, "sy": 1}})
            r.state(6, "mouth", "rest")
