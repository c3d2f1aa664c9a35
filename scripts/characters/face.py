"""Eyes and eyelids. The lids are drawn in the skin's colour over the eye whites (and the
pupils beneath them), so a blink is just a change of the lids' state."""

import math

from kit import INK, Svg, fmt


def ellipse_poly(cx, cy, rx, ry, n=48):
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def clip(poly, a, b, c):
    """Keeps the part of a polygon where a*x + b*y + c <= 0."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp, fq = a * p[0] + b * p[1] + c, a * q[0] + b * q[1] + c
        if fp <= 0:
            out.append(p)
        if (fp <= 0) != (fq <= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def poly_path(poly):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in poly) + " Z"


def eye_set(eye_r, eye_l, rx, ry, white="#ffffff"):
    states = {}
    for name, k in (("normal", 1.0), ("wide", 1.18)):
        s = Svg()
        g = s.radial([(0, "#ffffff"), (0.8, white), (1, "#dfe3f0")], cx=0.45, cy=0.4)
        for (cx, cy) in (eye_r, eye_l):
            s.ellipse(cx, cy, rx * k, ry * k, fill=g, width=1.7)
        states[name] = s
    return states


def lid_states(eye_r, eye_l, rx, ry, skin, lash=INK):
    """none, half, closed, happy, sad, squint; eye_r is the character's right (screen left)."""
    states = {"none": None}
    big_rx, big_ry = rx + 1.3, ry + 1.3

    def both(draw):
        s = Svg()
        for side, (cx, cy) in ((-1, eye_r), (1, eye_l)):
            draw(s, side, cx, cy)
        return s

    def half(s, side, cx, cy):
        poly = clip(ellipse_poly(cx, cy, big_rx, big_ry), 0, 1, -(cy + 0.6))
        s.path(poly_path(poly), fill=skin, stroke=None)
        s.path(f"M{fmt(cx - rx - 0.6)},{fmt(cy + 0.6)} Q{fmt(cx)},{fmt(cy + 1.6)} {fmt(cx + rx + 0.6)},{fmt(cy + 0.6)}",
               stroke=lash, width=1.8)
        s.path(f"M{fmt(cx - rx)},{fmt(cy - 1)} A{fmt(rx)},{fmt(ry)} 0 0 1 {fmt(cx + rx)},{fmt(cy - 1)}",
               stroke=lash, width=1.5)

    def closed(s, side, cx, cy):
        s.ellipse(cx, cy, big_rx, big_ry, fill=skin, stroke=None)
        s.path(f"M{fmt(cx - rx)},{fmt(cy + 0.5)} Q{fmt(cx)},{fmt(cy + 5)} {fmt(cx + rx)},{fmt(cy + 0.5)}",
               stroke=lash, width=2)
        ox = cx - side * (rx + 0.5)
        s.path(f"M{fmt(ox)},{fmt(cy + 0.8)} l{fmt(-side * 2.2)},1.2", stroke=lash, width=1.5)

    def happy(s, side, cx, cy):
        s.ellipse(cx, cy, big_rx, big_ry, fill=skin, stroke=None)
        s.path(f"M{fmt(cx - rx)},{fmt(cy + 2.5)} Q{fmt(cx)},{fmt(cy - 5)} {fmt(cx + rx)},{fmt(cy + 2.5)}",
               stroke=lash, width=2.2)

    def sad(s, side, cx, cy):
        # the lid droops towards the outside of the face
        outer_x = cx - side * rx
        inner_x = cx + side * rx
        y_outer, y_inner = cy + 1.5, cy - ry * 0.55
        a = y_inner - y_outer
        b = -(inner_x - outer_x)
        c = -(a * outer_x + b * y_outer)
        # keep the side above the line (towards the top of the eye)
        test = a * cx + b * (cy - ry * 2) + c
        if test > 0:
            a, b, c = -a, -b, -c
        poly = clip(ellipse_poly(cx, cy, big_rx, big_ry), a, b, c)
        s.path(poly_path(poly), fill=skin, stroke=None)
        s.path(f"M{fmt(outer_x)},{fmt(y_outer)} L{fmt(inner_x)},{fmt(y_inner)}", stroke=lash, width=1.8)

    def squint(s, side, cx, cy):
        top = clip(ellipse_poly(cx, cy, big_rx, big_ry), 0, 1, -(cy - ry * 0.15))
        bottom = clip(ellipse_poly(cx, cy, big_rx, big_ry), 0, -1, cy + ry * 0.45)
        s.path(poly_path(top), fill=skin, stroke=None)
        s.path(poly_path(bottom), fill=skin, stroke=None)
        s.path(f"M{fmt(cx - rx)},{fmt(cy - ry * 0.15)} L{fmt(cx + rx)},{fmt(cy - ry * 0.15)}", stroke=lash,
               width=1.8)

    for name, fn in (("half", half), ("closed", closed), ("happy", happy), ("sad", sad), ("squint", squint)):
        states[name] = both(fn)
    return states
