#!/usr/bin/env python3
"""Writes every SVG of the game under assets/: the skins (one sprite library each, with its
shop and head icon), the weapons (blade, four slash effects, icon), the world art (tiles,
parallax background, props, pickups, traps, enemies, gate, cage) and the interface (icons,
panels, buttons, level icons). One look for all of it: flat shapes, a #2B2D42 outline,
bright colours. Python standard library only; the output is the same on every run.

Frames: art is drawn in reference pixels (1920x1080 screen, 64 px = 1 world unit) and every
document's viewBox is centred on its origin, so the document centre is the pivot. A skin's
parts are top-level groups whose translate() is the joint the part turns around; the hero
rig in src/game/art/hero_rig.cpp uses the same joints (kept equal to JOINTS below, and
checked by the art tests). A weapon's grip is the origin, the blade points up.

Usage (from anywhere): tools/make_art.py"""
import colorsys
import json
import math
import os
import re
import sys
import zlib

import art_signs
import art_wheel

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---------------------------------------------------------------------------------------
# Palette (ART.md)
OUT = "#2B2D42"
WHITE = "#FFFFFF"
GOLD = "#FFC83D"
GOLD_DARK = "#E89B12"
DANGER = "#E63946"
SKY_TOP, SKY_BOTTOM = "#7EC8F2", "#D4F0FC"
HILLS_FAR, HILLS_NEAR = "#9AD1B5", "#6FBF8E"
GRASS, GRASS_DARK = "#5CC24A", "#3E9A35"
SOIL, SOIL_DARK = "#8B5A3C", "#6B4329"
STONE, STONE_DARK = "#8C94A3", "#5E6573"
SPIKE = "#D9D9E0"
HEART, HEART_LIGHT = "#FF4D6D", "#FF8FA3"
KEY = "#FFD166"
BARS = "#6C757D"
ACCENT = "#FFB703"
BUTTON = {"green": "#3CB371", "purple": "#8338EC", "blue": "#3A86FF", "red": "#E63946"}

written = []


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    written.append(path)


# ---------------------------------------------------------------------------------------
# Small SVG helpers


def n(v):
    """A number written short: 3, 2.5, -0.25."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def shade(colour, factor):
    """The colour darkened (factor < 1) or lightened towards white (factor > 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{min(r, 255):02X}{min(g, 255):02X}{min(b, 255):02X}"


def shape_attrs(kw):
    """Attributes of one shape. Opacity on a single shape becomes fill and stroke opacity:
    the same look without an offscreen group, which keeps rasterizing fast."""
    if "opacity" in kw:
        v = kw.pop("opacity")
        kw.setdefault("fill_opacity", v)
        kw.setdefault("stroke_opacity", v)
    return attrs(kw)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, (int, float)) else v}"')
    return (" " + " ".join(out)) if out else ""


def circle(cx, cy, r, fill, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{fill}"{shape_attrs(kw)}/>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}"{shape_attrs(kw)}/>'


def rect(x, y, w, h, fill, rx=0, **kw):
    r = f' rx="{n(rx)}"' if rx else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r} fill="{fill}"{shape_attrs(kw)}/>'


def path(d, fill, **kw):
    return f'<path d="{d}" fill="{fill}"{shape_attrs(kw)}/>'


def poly(points, fill, **kw):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{shape_attrs(kw)}/>'


def line(points, stroke, width, **kw):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polyline points="{pts}" fill="none" stroke="{stroke}" stroke-width="{n(width)}"{shape_attrs(kw)}/>'


def group(content, id=None, transform=None, **kw):
    i = f' id="{id}"' if id else ""
    t = f' transform="{transform}"' if transform else ""
    body = "".join(content) if isinstance(content, (list, tuple)) else content
    return f"<g{i}{t}{attrs(kw)}>{body}</g>"


def outlined(content, width=3, id=None, transform=None, **kw):
    """A group whose shapes get the dark outline unless they say stroke="none"."""
    return group(content, id=id, transform=transform, stroke=OUT, stroke_width=width,
                 stroke_linejoin="round", stroke_linecap="round", **kw)


def document(w, h, content, defs="", title=None, stretch=False, slice=None):
    """A document w x h reference pixels whose viewBox is centred on the origin. slice is
    (left, top, right, bottom): the edges a sliced interface image keeps at their own size
    on any rect (written as data-slice); choose them so that everything between them is
    the same all along, because that part stretches."""
    t = f"<title>{title}</title>" if title else ""
    d = f"<defs>{defs}</defs>" if defs else ""
    p = ' preserveAspectRatio="none"' if stretch else ""
    c = f' data-slice="{" ".join(n(v) for v in slice)}"' if slice else ""
    body = "".join(content) if isinstance(content, (list, tuple)) else content
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(w)}" height="{n(h)}" '
            f'viewBox="{n(-w / 2)} {n(-h / 2)} {n(w)} {n(h)}"{p}{c}>{t}{d}{body}</svg>\n')


def star(cx, cy, r, fill, points=5, inner=0.45, **kw):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, **kw)


def sparkle(cx, cy, r, fill="#FFE066", **kw):
    """A four-pointed twinkle."""
    k = r * 0.28
    d = (f"M{n(cx)} {n(cy - r)}Q{n(cx + k)} {n(cy - k)} {n(cx + r)} {n(cy)}"
         f"Q{n(cx + k)} {n(cy + k)} {n(cx)} {n(cy + r)}Q{n(cx - k)} {n(cy + k)} {n(cx - r)} {n(cy)}"
         f"Q{n(cx - k)} {n(cy - k)} {n(cx)} {n(cy - r)}Z")
    return path(d, fill, **kw)


def arc_point(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def crescent(cx, cy, r_out, r_in, start, end, shift=0.0):
    """A slash arc between two angles (degrees, counter-clockwise, y up on screen): the outer
    edge on radius r_out, the inner edge on a circle r_in moved by shift so the ends taper."""
    ox, oy = arc_point(cx, cy, r_out, start)
    ex, ey = arc_point(cx, cy, r_out, end)
    large = 1 if abs(end - start) > 180 else 0
    sweep = 0 if end > start else 1
    mid = math.radians((start + end) / 2)
    icx, icy = cx + shift * math.cos(mid), cy - shift * math.sin(mid)
    ix1, iy1 = arc_point(icx, icy, r_in, end)
    ix2, iy2 = arc_point(icx, icy, r_in, start)
    return (f"M{n(ox)} {n(oy)}A{n(r_out)} {n(r_out)} 0 {large} {sweep} {n(ex)} {n(ey)}"
            f"Q{n((ex + ix1) / 2)} {n((ey + iy1) / 2)} {n(ix1)} {n(iy1)}"
            f"A{n(r_in)} {n(r_in)} 0 {large} {1 - sweep} {n(ix2)} {n(iy2)}Z")


# Rounded stroke digits on a 10 x 16 box, so numbers never depend on installed fonts.
DIGITS = {
    "0": "M5 0C11 0 11 16 5 16C-1 16 -1 0 5 0Z",
    "1": "M1.5 3.5L6 0L6 16",
    "2": "M0.5 4C0.5 -1.2 9.5 -1.2 9.5 4C9.5 8.5 0 11.5 0 16L10 16",
    "3": "M0.5 2C3 -0.8 9.5 -0.3 9.2 3.8C9 7 6 7.6 4 7.6C6.5 7.6 10 8.6 9.7 12C9.4 16.6 2.5 17 0 14",
    "4": "M7 16L7 0L0 11L10 11",
    "5": "M9 0L1.5 0L0.6 7.2C4.5 5.2 10 6.4 9.8 11.2C9.6 16.6 2.2 17 0 14",
    "6": "M8.6 1C4 -1.4 0 3 0 10C0 17.4 10 17.4 10 11C10 6 2 5.4 0.3 10",
    "7": "M0 0L10 0L3.8 16",
    "8": "M5 7.6C1 7.6 1 0 5 0C9 0 9 7.6 5 7.6C0 7.6 0 16 5 16C10 16 10 7.6 5 7.6Z",
    "9": "M9.7 6C8 10.6 0 10.2 0 5.2C0 -1.4 10 -1.4 10 6C10 13 6.2 17 1.4 15.2",
}


def digits(text, cx, cy, height, colour=WHITE, outline=OUT):
    """Digits centred on (cx, cy): a dark outline stroke under a coloured stroke."""
    s = height / 16
    advance = 13
    width = advance * len(text) - 3
    parts = []
    for i, ch in enumerate(text):
        x0 = cx - width * s / 2 + i * advance * s
        parts.append(f'<path d="{DIGITS[ch]}" transform="translate({n(x0)},{n(cy - height / 2)}) scale({n(s)})"/>')
    inner = "".join(parts)
    return (group(inner, fill="none", stroke=outline, stroke_width=n(5.6), stroke_linecap="round",
                  stroke_linejoin="round") +
            group(inner, fill="none", stroke=colour, stroke_width=n(2.6), stroke_linecap="round",
                  stroke_linejoin="round"))


# ---------------------------------------------------------------------------------------
# The hero: joints of the rig, in document pixels (y down, origin = document centre).
# Keep equal to HeroJoints() in src/game/art/hero_rig.cpp (the art tests compare them).
JOINTS = {
    "cape": (-4, 12),
    "arm_back": (-8, 13),
    "leg_back": (-4, 34),
    "leg_front": (5, 34),
    "torso": (0, 34),
    "head": (0, 8),
    "face": (0, 8),
    "hat": (0, 8),
    "arm_front": (7, 13),
    "weapon": (7, 32),
}
# Drawing order of a skin document, back to front.
PART_ORDER = ["cape", "arm_back", "leg_back", "leg_front", "torso", "weapon", "head", "face",
              "hat", "arm_front"]
SKIN_SIZE = 168
HEAD_CENTRE = (0, -24)  # relative to the neck joint
HEAD_R = 24

SKIN_TONES = {"light": "#FFD6B0", "fair": "#FFE3CF", "medium": "#F1B98A", "tan": "#C68B59",
              "deep": "#8D5A3B"}


def base_design(**kw):
    d = dict(skin="light", tunic="#3A86FF", trim=ACCENT, sleeve=None, pants="#34495E",
             boots=SOIL, hand=None, head_fill=None, head_shape="round", gear=[], face=[],
             eyes="dot", cape=None, cape_style="cloak", emblem=None, premium=False,
             rescue=False, armour=None)
    d.update(kw)
    d["skin"] = SKIN_TONES.get(d["skin"], d["skin"])
    d["sleeve"] = d["sleeve"] or d["tunic"]
    d["hand"] = d["hand"] or d["skin"]
    d["head_fill"] = d["head_fill"] or d["skin"]
    return d


# Head gear pieces: (kind, options). Every piece draws around the neck joint.
DESIGNS = {
    "hero_classic": base_design(
        tunic="#3A86FF", trim="#FFB703", pants="#2F3E6B", boots="#8B5A3C",
        gear=[("hair_spiky", {"colour": "#7A4B2A"}), ("headband", {"colour": DANGER})],
        emblem="star"),
    "hero_forest": base_design(
        skin="medium", tunic=GRASS, trim=SOIL, pants=SOIL_DARK, boots="#4A2F1F",
        gear=[("hood", {"colour": GRASS_DARK, "tip": True}), ("leaf", {})],
        cape=GRASS_DARK, emblem="leaf"),
    "hero_ember": base_design(
        tunic="#FF6B35", trim=GOLD, pants="#7A1E1E", boots=OUT,
        gear=[("hair_flame", {}), ("horns", {"colour": "#FFF1D6", "small": True})],
        cape=DANGER, cape_style="flame", emblem="flame"),
    "hero_frost": base_design(
        skin="fair", tunic="#8ECAE6", trim=WHITE, pants="#219EBC", boots="#E8F6FF",
        gear=[("hood", {"colour": "#F4FBFF"}), ("ears", {"colour": "#F4FBFF", "inner": "#BDE0FE"})],
        face=["blush_strong"], emblem="snow"),
    "hero_desert": base_design(
        skin="tan", tunic="#E9C46A", trim="#E76F51", pants="#F4E1C1", boots=SOIL,
        gear=[("turban", {"colour": "#F4A261", "jewel": DANGER})],
        face=[("mask", {"colour": "#E76F51"})], cape="#D4A373", emblem="sun"),
    "hero_storm": base_design(
        skin="medium", tunic="#3D348B", trim="#FFD60A", pants=OUT, boots=STONE_DARK,
        gear=[("helmet", {"colour": "#7678ED", "crest": "bolt"})],
        cape="#23297A", emblem="bolt"),
    "hero_shadow": base_design(
        skin="#4B4466", tunic="#4A4063", trim="#8E7DBE", pants="#2F2A45", boots="#1F1B2E",
        gear=[("hood", {"colour": "#3B3355", "tip": True, "deep": True})],
        eyes="glow", cape="#2F2A45", cape_style="tattered"),
    "knight_gold": base_design(
        tunic="#D9DEE8", trim=GOLD, sleeve="#C3CAD6", hand="#C3CAD6", pants="#8C94A3",
        boots="#5E6573", armour="#D9DEE8",
        gear=[("helmet", {"colour": "#D9DEE8", "visor": True, "crest": "plume", "crown": True})],
        cape=DANGER, emblem="crest", premium=True),
    "ninja_violet": base_design(
        tunic="#7B2CBF", trim=GOLD, pants="#5A189A", boots=OUT, hand="#5A189A",
        gear=[("ninja_wrap", {"colour": "#5A189A", "band": GOLD})],
        face=[("mask", {"colour": "#5A189A"})], premium=True, emblem="shuriken"),
    "pirate_crimson": base_design(
        skin="medium", tunic="#B5172B", trim=GOLD, pants="#2B2D42", boots="#3A2418",
        gear=[("tricorn", {"colour": OUT, "trim": GOLD})],
        face=["eyepatch", ("moustache", {"colour": "#3A2418"})],
        cape="#8E0F20", cape_style="coat", premium=True, emblem="buttons"),
    "astro_white": base_design(
        skin="deep", tunic="#F8F9FA", trim="#FB8500", pants="#E9ECEF", boots="#ADB5BD",
        hand="#E9ECEF",
        gear=[("astro", {"rim": "#FB8500"})],
        cape="#DEE2E6", cape_style="pack", premium=True, emblem="planet"),
    "samurai_jade": base_design(
        skin="light", tunic="#2A9D8F", trim=GOLD, sleeve="#264653", pants="#264653",
        boots=OUT, armour="#2A9D8F",
        gear=[("kabuto", {"colour": "#2A9D8F", "crest": GOLD})],
        face=[("moustache", {"colour": OUT})], premium=True, emblem="scales"),
    "viking_chief": base_design(
        skin="light", tunic="#1D6FA3", trim=GOLD, pants="#6B4329", boots="#3A2418",
        gear=[("helmet", {"colour": "#ADB5BD", "horns": True})],
        face=[("beard", {"colour": "#D9480F"})], cape="#8D6E63", cape_style="fur",
        premium=True, emblem="knot"),
    "witch_star": base_design(
        skin="fair", tunic="#6A4C93", trim=GOLD, pants="#3C1F6E", boots=OUT,
        gear=[("hair_long", {"colour": "#2EC4B6"}), ("witch_hat", {"colour": "#3C1F6E", "band": GOLD})],
        cape="#4B2A7B", cape_style="stars", premium=True, emblem="moon"),
    "captive_miner": base_design(
        skin="medium", tunic="#E76F51", trim="#3A6EA5", pants="#3A6EA5", boots="#4A2F1F",
        gear=[("miner", {"colour": "#FFC300"})], face=["smudge"], rescue=True,
        emblem="overalls"),
    "captive_archer": base_design(
        skin="tan", tunic="#A47148", trim="#2A9D8F", pants="#5C4033", boots="#3A2418",
        gear=[("feather_cap", {"colour": "#2A9D8F", "feather": DANGER})],
        cape="#7F5539", cape_style="quiver", rescue=True, emblem="strap"),
    "captive_monk": base_design(
        skin="light", tunic="#F77F00", trim="#FCBF49", pants="#D65F00", boots="#8B5A3C",
        gear=[("topknot", {"colour": "#3A2418"})], face=["calm"], rescue=True,
        emblem="beads"),
    "captive_robot": base_design(
        skin="#ADB5BD", tunic="#8D99AE", trim="#4CC9F0", pants="#6C757D", boots="#495057",
        head_fill="#CED4DA", head_shape="box",
        gear=[("antenna", {"colour": "#ADB5BD", "ball": DANGER})], eyes="led",
        rescue=True, emblem="panel"),
    # Kept for tables that still name them.
    "captive_viking": base_design(
        tunic="#1D6FA3", trim="#ADB5BD", pants="#6B4329", boots="#3A2418",
        gear=[("helmet", {"colour": "#ADB5BD", "horns": True})],
        face=[("beard", {"colour": "#E9A23B"})], cape="#8D6E63", cape_style="fur",
        rescue=True, emblem="knot"),
    "captive_witch": base_design(
        skin="fair", tunic="#6A4C93", trim="#9D4EDD", pants="#3C1F6E", boots=OUT,
        gear=[("witch_hat", {"colour": "#3C1F6E", "band": "#9D4EDD"})],
        cape="#4B2A7B", rescue=True, emblem="moon"),
}


def fallback_design(name):
    """A design for a skin name this script does not know yet: colours from the name."""
    h = zlib.crc32(name.encode())
    hue = (h % 360) / 360.0
    r, g, b = colorsys.hls_to_rgb(hue, 0.55, 0.65)
    tunic = f"#{int(r * 255):02X}{int(g * 255):02X}{int(b * 255):02X}"
    gears = [("hair_spiky", {"colour": "#7A4B2A"}), ("hood", {"colour": shade(tunic, 0.7)}),
             ("helmet", {"colour": "#ADB5BD"}), ("ears", {"colour": shade(tunic, 0.8), "inner": WHITE})]
    return base_design(tunic=tunic, pants=shade(tunic, 0.5), gear=[gears[(h >> 9) % len(gears)]])


# ----- parts -----------------------------------------------------------------------------


def part_leg(d, front):
    pants = d["pants"] if front else shade(d["pants"], 0.85)
    boots = d["boots"] if front else shade(d["boots"], 0.85)
    s = [rect(-5, -3, 10, 19, pants, rx=4),
         path("M-6 13H3Q9 13 9 18V20.5Q9 22 7.5 22H-6Q-7 22 -7 21V14Q-7 13 -6 13Z", boots)]
    if d["rescue"] and not front:
        s.append(rect(-6.5, 9, 13, 4.5, "#8C94A3", rx=1.5, stroke_width=2))
    if d["premium"]:
        s.append(rect(-6, 12.5, 14, 2.5, GOLD, stroke="none"))
    return s


def part_arm(d, front):
    sleeve = d["sleeve"] if front else shade(d["sleeve"], 0.85)
    hand = d["hand"] if front else shade(d["hand"], 0.9)
    s = [rect(-4.5, -3, 9, 19, sleeve, rx=4.5)]
    if d["armour"]:
        s.append(ellipse(0, 0, 7, 6, shade(d["armour"], 1.1 if front else 0.9)))
    if d["premium"]:
        s.append(rect(-4, 11, 8, 2.5, GOLD, stroke="none"))
    s.append(circle(0, 18, 5, hand))
    if d["rescue"] and front:
        # A broken cuff with the last link of its chain: freed from the cage.
        s.append(rect(-5.5, 10.5, 11, 5, "#8C94A3", rx=1.5, stroke_width=2))
        s.append(ellipse(-6.5, 19, 2.2, 3.6, "none", stroke=BARS, stroke_width=2))
    return s


def emblem(kind, trim):
    e = {
        "star": lambda: star(2, -14, 5, trim, stroke_width=1.5),
        "leaf": lambda: path("M-2 -9Q-2 -18 7 -19Q7 -10 -2 -9Z", "#8FD46B", stroke_width=1.5),
        "flame": lambda: path("M2 -8Q-4 -12 1 -20Q2 -15 5 -15Q7 -11 2 -8Z", GOLD, stroke_width=1.5),
        "snow": lambda: line([(2, -20), (2, -8)], WHITE, 2) + line([(-3, -17), (7, -11)], WHITE, 2)
        + line([(7, -17), (-3, -11)], WHITE, 2),
        "sun": lambda: circle(2, -14, 4, "#E76F51", stroke_width=1.5),
        "bolt": lambda: poly([(4, -22), (-2, -13), (2, -13), (0, -6), (6, -15), (2, -15)], trim, stroke_width=1.2),
        "crest": lambda: path("M-4 -20H8V-13Q8 -8 2 -6Q-4 -8 -4 -13Z", DANGER, stroke_width=1.5)
        + line([(2, -19), (2, -8)], GOLD, 2),
        "shuriken": lambda: star(2, -14, 5, "#E0E1DD", points=4, inner=0.35, stroke_width=1.2),
        "buttons": lambda: circle(4, -19, 1.8, GOLD, stroke_width=1) + circle(4, -13, 1.8, GOLD, stroke_width=1),
        "planet": lambda: circle(2, -14, 4, "#FB8500", stroke_width=1.5)
        + ellipse(2, -14, 7, 2, "none", stroke="#FB8500", stroke_width=1.5),
        "scales": lambda: line([(-10, -18), (12, -18)], GOLD, 2, stroke_linecap="butt")
        + line([(-10, -12), (12, -12)], GOLD, 2, stroke_linecap="butt"),
        "knot": lambda: circle(2, -14, 4.5, "none", stroke=GOLD, stroke_width=2)
        + line([(-2.5, -14), (6.5, -14)], GOLD, 2),
        "moon": lambda: path("M4 -20A6 6 0 1 0 6 -9A5 5 0 1 1 4 -20Z", GOLD, stroke_width=1.2),
        "overalls": lambda: rect(-8, -17, 16, 15, "#3A6EA5", rx=2, stroke_width=2)
        + circle(-5, -15, 1.4, GOLD, stroke="none") + circle(5, -15, 1.4, GOLD, stroke="none"),
        "strap": lambda: line([(-10, -25), (10, -6)], "#5C4033", 3.5, stroke_linecap="butt"),
        "beads": lambda: "".join(circle(x, y, 1.8, "#8B5A3C", stroke_width=1)
                                 for x, y in [(-7, -24), (-4, -21), (0, -20), (4, -21), (7, -24)]),
        "panel": lambda: rect(-5, -20, 12, 9, "#495057", rx=2, stroke_width=1.5)
        + circle(-1.5, -15.5, 1.5, "#4CC9F0", stroke="none") + circle(3.5, -15.5, 1.5, DANGER, stroke="none"),
    }
    return e[kind]() if kind in e else ""


def part_torso(d):
    body = "M-12 -18Q-12 -28 0 -28Q12 -28 12 -18V-3Q12 3 6 3H-6Q-12 3 -12 -3Z"
    s = [path(body, d["tunic"])]
    inner = [rect(-12, -8, 24, 4.5, d["trim"], stroke="none"),
             rect(-2.5, -8, 5, 4.5, shade(d["trim"], 0.75), stroke="none")]
    if d["armour"]:
        inner.append(path("M-10 -20Q0 -25 10 -20V-10Q0 -6 -10 -10Z", shade(d["armour"], 1.15), stroke="none"))
    if d["rescue"]:
        # A patch stitched where the cage bars tore the cloth.
        inner.append(rect(-10, -3, 6, 5, shade(d["tunic"], 1.3), rx=1, stroke="none"))
        inner.append(line([(-9, -1.5), (-5, -1.5)], shade(d["tunic"], 0.6), 1))
    if d["emblem"]:
        inner.append(emblem(d["emblem"], d["trim"]))
    s.append(group(inner, stroke_width=1.5))
    if d["premium"]:
        s.append(path(body, "none", stroke=GOLD, stroke_width=1.6, transform="scale(0.8) translate(0,-3)"))
    s.append(path(body, "none"))  # outline on top of the details
    return s


def part_head(d):
    cx, cy = HEAD_CENTRE
    fill = d["head_fill"]
    if d["head_shape"] == "box":
        return [rect(-23, -45, 44, 40, fill, rx=10), rect(-27, -31, 6, 12, shade(fill, 0.8), rx=2)]
    return [circle(-19, -23, 5.5, fill), circle(cx, cy, HEAD_R, fill),
            path("M-18 -32Q-14 -42 -4 -45", "none", stroke=WHITE, stroke_width=3, opacity=0.45)]


def part_face(d):
    s = []
    ex1, ex2, ey = 5, 15, -25
    if d["eyes"] == "glow":
        for x in (ex1, ex2):
            s.append(circle(x, ey, 6, "#FFE066", stroke="none", opacity=0.35))
            s.append(ellipse(x, ey, 3, 2.2, "#FFE066", stroke="none"))
    elif d["eyes"] == "led":
        for x in (ex1 - 1, ex2):
            s.append(rect(x - 3.5, ey - 3, 7, 6, "#4CC9F0", rx=1.5, stroke_width=1.5))
        s.append(rect(4, -16, 13, 3, "#495057", rx=1.5, stroke="none"))
    else:
        for x in (ex1, ex2):
            s.append(circle(x, ey, 3.4, OUT, stroke="none"))
            s.append(circle(x + 1.1, ey - 1.3, 1.2, WHITE, stroke="none"))
    extras = [e if isinstance(e, tuple) else (e, {}) for e in d["face"]]
    kinds = [k for k, _ in extras]
    if d["eyes"] == "dot" and "mask" not in kinds and "beard" not in kinds and "calm" not in kinds:
        s.append(path("M7 -15Q10.5 -12 14 -15", "none", stroke_width=2))
    if d["eyes"] == "dot" and "mask" not in kinds:
        s.append(ellipse(18.5, -17.5, 3.5, 2, "#FF8FA3", stroke="none",
                         opacity=0.9 if "blush_strong" in kinds else 0.6))
    for kind, o in extras:
        if kind == "mask":
            s.append(path("M-2 -20Q10 -22 24 -20Q24 -6 10 -2Q-1 -5 -2 -20Z", o["colour"], stroke_width=2))
        elif kind == "beard":
            s.append(path("M-6 -17Q4 -13 22 -17Q22 -2 10 4Q-2 2 -6 -17Z", o["colour"], stroke_width=2))
            s.append(path("M6 -14Q11 -16 16 -14", "none", stroke_width=2))
            s.append(line([(8, -4), (8, 4)], shade(o["colour"], 0.7), 2))
        elif kind == "moustache":
            s.append(path("M5 -15Q8 -18 10.5 -16Q13 -18 16 -15Q13 -14 10.5 -15Q8 -14 5 -15Z", o["colour"],
                          stroke_width=1.2))
        elif kind == "eyepatch":
            s.append(line([(-8, -38), (22, -20)], OUT, 2))
            s.append(ellipse(15, -25, 5, 4.5, OUT, stroke="none"))
        elif kind == "smudge":
            s.append(ellipse(-4, -19, 4, 2.5, "#6B4329", stroke="none", opacity=0.35))
            s.append(ellipse(13, -35, 3, 1.8, "#6B4329", stroke="none", opacity=0.35))
        elif kind == "calm":
            s.append(path("M8 -15Q10.5 -13 13 -15", "none", stroke_width=2))
    return s


def gear_piece(kind, o, d):
    """One piece of head gear around the neck joint (head centre (0,-24), radius 24)."""
    if kind == "hair_spiky":
        return [path("M-24 -22Q-27 -44 -8 -49L-4 -57L3 -49L12 -54L13 -45Q25 -42 25 -28"
                     "Q14 -40 0 -38Q-12 -36 -17 -24Z", o["colour"])]
    if kind == "headband":
        c = o["colour"]
        return [path("M-22 -36Q0 -46 24 -35L24 -30Q0 -40 -22 -30Z", c, stroke_width=2),
                path("M-21 -34L-34 -40L-31 -31Z", c, stroke_width=2),
                path("M-21 -32L-33 -26L-24 -27Z", c, stroke_width=2)]
    if kind == "hair_flame":
        return [path("M-24 -24Q-30 -40 -18 -48Q-18 -56 -10 -60Q-8 -52 -2 -52Q0 -62 8 -66Q8 -56 14 -52"
                     "Q22 -52 22 -44Q28 -38 25 -28Q14 -40 0 -38Q-12 -36 -17 -24Z", "#FF9F1C"),
                path("M-14 -44Q-10 -52 -6 -48Q2 -56 6 -54Q8 -48 14 -46Q4 -44 -14 -44Z", GOLD,
                     stroke="none")]
    if kind == "horns":
        c = o["colour"]
        return [path("M-16 -42Q-24 -52 -20 -62Q-14 -52 -8 -46Z", c, stroke_width=2.5),
                path("M10 -46Q16 -54 14 -64Q22 -54 18 -42Z", c, stroke_width=2.5)]
    if kind == "hood":
        c = o["colour"]
        tip = "Q-36 -38 -40 -22Q-30 -24 -27 -18" if o.get("tip") else "Q-30 -34 -28 -18"
        outer = f"M-24 4Q-30 -4 -28 -18{tip}Q-30 -56 4 -53Q30 -50 29 -22Q29 -6 24 2Q12 8 0 6Q-14 8 -24 4Z"
        hole = "M8 -43Q24 -41 24 -22Q24 -4 8 -4Q-6 -4 -8 -22Q-8 -41 8 -43Z"
        s = [path(outer + hole, c, fill_rule="evenodd")]
        if o.get("deep"):
            s.append(path("M8 -43Q24 -41 24 -22Q20 -36 8 -38Q-4 -37 -8 -22Q-8 -41 8 -43Z", shade(c, 0.7),
                          stroke="none"))
        return s
    if kind == "leaf":
        return [path("M-8 -52Q-6 -66 8 -66Q6 -52 -8 -52Z", "#8FD46B", stroke_width=2),
                line([(-6, -54), (4, -63)], GRASS_DARK, 1.5)]
    if kind == "ears":
        c = o["colour"]
        return [circle(-14, -48, 8, c), circle(-14, -48, 4, o["inner"], stroke="none"),
                circle(14, -50, 8, c), circle(14, -50, 4, o["inner"], stroke="none")]
    if kind == "turban":
        c = o["colour"]
        return [path("M-26 -26Q-30 -54 0 -56Q28 -56 26 -28Q14 -34 0 -34Q-14 -34 -26 -26Z", c),
                path("M-24 -36Q0 -48 24 -36", "none", stroke=shade(c, 0.75), stroke_width=2),
                path("M-20 -46Q2 -54 20 -44", "none", stroke=shade(c, 0.75), stroke_width=2),
                circle(8, -38, 4, o["jewel"], stroke_width=2),
                path("M8 -42Q4 -56 -2 -62Q10 -58 10 -42Z", WHITE, stroke_width=1.5)]
    if kind == "helmet":
        c = o["colour"]
        s = []
        if o.get("horns"):
            s += [path("M-20 -36Q-34 -40 -36 -58Q-26 -50 -16 -46Z", "#FFF1D6", stroke_width=2.5),
                  path("M20 -36Q34 -40 36 -58Q26 -50 16 -46Z", "#FFF1D6", stroke_width=2.5)]
        if o.get("crest") == "plume":
            s.append(path("M-4 -48Q-2 -68 -24 -70Q-20 -62 -22 -56Q-14 -54 -10 -46Z", DANGER))
        if o.get("crest") == "bolt":
            s.append(poly([(2, -48), (-6, -62), (2, -60), (-2, -74), (12, -56), (4, -58), (8, -48)], "#FFD60A",
                          stroke_width=2.5))
        dome = "M-27 -32Q-28 -56 0 -56Q28 -56 27 -32Z"
        s.append(path(dome, c))
        s.append(path("M-18 -48Q-10 -54 0 -54", "none", stroke=WHITE, stroke_width=2.5, opacity=0.6))
        if o.get("visor"):
            hole = "M-1 -31H23V-20H-1Z"
            s.append(path("M-6 -32H28V-6Q28 0 20 0H-6Z" + hole, c, fill_rule="evenodd"))
        s.append(rect(-28, -37, 56, 7, shade(c, 0.8), rx=3))
        if o.get("visor"):
            s += [line([(4, -14), (22, -14)], shade(c, 0.7), 2), line([(4, -8), (22, -8)], shade(c, 0.7), 2)]
        if o.get("crown"):
            s.append(path("M-12 -54L-14 -66L-6 -60L0 -70L6 -60L14 -66L12 -54Z", GOLD, stroke_width=2.5))
            s.append(circle(0, -60, 2, DANGER, stroke="none"))
        if o.get("visor") or o.get("crown"):
            s.append(rect(-27, -35, 54, 3, GOLD, stroke="none"))
        return s
    if kind == "ninja_wrap":
        c = o["colour"]
        hole = "M-4 -31Q10 -34 26 -31V-19Q10 -16 -4 -19Z"
        outer = "M-25 -20Q-28 -50 0 -50Q28 -50 26 -24V-16Q14 -14 0 -14Q-14 -14 -25 -20Z"
        return [path("M-22 -32L-38 -40L-32 -30L-40 -24L-22 -26Z", o["band"], stroke_width=2),
                path(outer + hole, c, fill_rule="evenodd"),
                path("M-25 -36Q0 -44 26 -36V-31Q0 -38 -25 -31Z", o["band"], stroke_width=2)]
    if kind == "tricorn":
        c = o["colour"]
        return [path("M-34 -34Q-20 -30 0 -34Q20 -30 36 -36Q30 -46 18 -46Q10 -62 -4 -60Q-18 -60 -22 -46"
                     "Q-32 -46 -34 -34Z", c),
                path("M-32 -35Q-16 -31 0 -35Q18 -31 34 -37", "none", stroke=o["trim"], stroke_width=2.5),
                circle(2, -48, 4.5, WHITE, stroke_width=1.5),
                circle(0.5, -48.5, 1.1, OUT, stroke="none"), circle(3.5, -48.5, 1.1, OUT, stroke="none"),
                line([(-3, -42), (7, -40)], WHITE, 2), line([(7, -42), (-3, -40)], WHITE, 2)]
    if kind == "astro":
        return [circle(0, -24, 30, "#BDE0FE", opacity=0.35, stroke="none"),
                circle(0, -24, 30, "none"),
                path("M-18 -42Q-8 -52 6 -50", "none", stroke=WHITE, stroke_width=3.5, opacity=0.85),
                circle(14, -46, 2, WHITE, stroke="none", opacity=0.85),
                path("M-20 2Q0 10 20 2L18 -3Q0 4 -18 -3Z", o["rim"]),
                line([(22, -46), (30, -60)], OUT, 2.5), circle(30, -61, 3.5, o["rim"], stroke_width=2)]
    if kind == "kabuto":
        c = o["colour"]
        return [path("M-30 -22Q-34 -30 -26 -34Q-28 -54 0 -54Q28 -54 26 -34Q34 -30 30 -22Q18 -32 0 -32"
                     "Q-18 -32 -30 -22Z", c),
                path("M-26 -34Q0 -42 26 -34", "none", stroke=shade(c, 0.7), stroke_width=2),
                path("M-2 -52Q-22 -58 -24 -76Q-12 -62 0 -62Q12 -62 24 -76Q22 -58 2 -52Z", o["crest"],
                     stroke_width=2.5),
                circle(0, -50, 4, DANGER, stroke_width=2)]
    if kind == "hair_long":
        c = o["colour"]
        return [path("M-20 -40Q-36 -30 -32 -4Q-30 8 -20 10Q-26 -6 -18 -22Z", c),
                path("M-22 -32Q-18 -44 0 -44Q18 -44 24 -30Q10 -38 0 -36Q-10 -34 -22 -32Z", c)]
    if kind == "witch_hat":
        c = o["colour"]
        return [path("M-16 -44Q-8 -62 -6 -72Q-4 -80 -24 -82Q-2 -86 6 -74Q12 -60 18 -44Z", c),
                ellipse(0, -40, 32, 7, c),
                path("M-16 -45Q0 -50 18 -45L17 -50Q0 -55 -15 -50Z", o["band"], stroke_width=2),
                star(2, -60, 4.5, GOLD, stroke_width=1.2), star(-8, -72, 2.6, GOLD, stroke="none")]
    if kind == "miner":
        c = o["colour"]
        return [path("M-27 -26Q-28 -52 0 -52Q28 -52 27 -26Z", c),
                rect(-30, -29, 60, 6, shade(c, 0.8), rx=3),
                path("M-6 -52Q0 -36 6 -52", "none", stroke=shade(c, 0.7), stroke_width=2),
                rect(10, -46, 12, 10, "#ADB5BD", rx=3, stroke_width=2),
                circle(18, -41, 4, "#FFF3B0", stroke_width=2),
                path("M22 -44L40 -50L40 -32L22 -38Z", "#FFF3B0", stroke="none", opacity=0.5)]
    if kind == "feather_cap":
        c = o["colour"]
        return [path("M-34 -30Q-26 -54 0 -52Q26 -50 28 -30Q10 -36 -6 -34Q-20 -33 -34 -30Z", c),
                path("M-6 -50Q-20 -72 -40 -70Q-30 -60 -26 -48Z", o["feather"], stroke_width=2),
                line([(-8, -50), (-34, -68)], shade(o["feather"], 0.7), 1.5),
                path("M-30 -32Q0 -40 28 -31", "none", stroke=shade(c, 0.7), stroke_width=2)]
    if kind == "topknot":
        c = o["colour"]
        return [circle(-8, -50, 7, c), rect(-14, -45, 12, 4, "#F77F00", rx=2, stroke_width=2),
                path("M-20 -38Q-16 -44 -10 -46", "none", stroke=WHITE, stroke_width=3, opacity=0.5)]
    if kind == "antenna":
        c = o["colour"]
        return [line([(0, -45), (0, -60)], OUT, 3), circle(0, -62, 4.5, o["ball"]),
                circle(-1.5, -63.5, 1.2, WHITE, stroke="none"),
                rect(-8, -49, 16, 5, c, rx=2, stroke_width=2),
                circle(-16, -40, 2, shade(c, 0.7), stroke="none"),
                circle(14, -40, 2, shade(c, 0.7), stroke="none")]
    raise ValueError(kind)


def part_hat(d):
    s = []
    for kind, o in d["gear"]:
        s += gear_piece(kind, o, d)
    if d["premium"]:
        s += [sparkle(-34, -50, 5, stroke_width=1.2), sparkle(32, -62, 4, stroke_width=1.2),
              sparkle(36, -8, 3.5, stroke_width=1.2)]
    return s


def part_cape(d):
    c = d["cape"]
    if not c:
        return None
    style = d["cape_style"]
    if style == "quiver":
        return [rect(-10, -8, 9, 28, c, rx=3, transform="rotate(-25)"),
                path("M-1 -12L-3 -22L3 -15Z", WHITE, stroke_width=1.5, transform="rotate(-25)"),
                path("M-6 -12L-9 -21L-3 -16Z", WHITE, stroke_width=1.5, transform="rotate(-25)")]
    if style == "pack":
        return [rect(-14, -4, 14, 24, c, rx=4), rect(-12, 0, 10, 6, "#FB8500", rx=2, stroke_width=2),
                circle(-7, 14, 2, "#4CC9F0", stroke="none")]
    if style == "coat":
        return [path("M-6 -4Q4 -4 8 0L8 30Q-4 34 -16 30Q-14 12 -6 -4Z", c),
                line([(-4, 18), (-12, 28)], shade(c, 0.7), 1.5)]
    edges = {
        "cloak": "Q-14 36 -22 28",
        "flame": "L-4 26L-8 34L-12 26L-18 34L-20 24L-26 28",
        "tattered": "L-2 30L-6 26L-10 34L-14 26L-18 32L-22 22L-28 26",
        "fur": "Q-14 36 -22 28",
        "stars": "Q-14 36 -22 28",
    }
    d_path = f"M-4 -4Q6 -6 10 0L4 30{edges.get(style, edges['cloak'])}Q-20 8 -4 -4Z"
    s = [path(d_path, c)]
    if style == "fur":
        s.append(path("M-10 -6Q0 -12 14 -2Q10 4 0 2Q-8 4 -10 -6Z", "#E9E3D6", stroke_width=2))
    if style == "stars":
        s += [star(-8, 14, 3, GOLD, stroke="none"), star(-2, 24, 2.2, GOLD, stroke="none")]
    if style == "flame":
        s.append(path("M-6 8Q-10 18 -8 26Q-4 18 -2 22Q0 14 -6 8Z", GOLD, stroke="none"))
    if d["premium"] and style in ("cloak", "fur", "stars", "coat"):
        s.append(path(f"M4 30{edges.get(style, edges['cloak'])}", "none", stroke=GOLD, stroke_width=2))
    return s


PART_BUILDERS = {
    "cape": part_cape,
    "arm_back": lambda d: part_arm(d, False),
    "leg_back": lambda d: part_leg(d, False),
    "leg_front": lambda d: part_leg(d, True),
    "torso": part_torso,
    "head": part_head,
    "face": part_face,
    "hat": part_hat,
    "arm_front": lambda d: part_arm(d, True),
}


def skin_parts(d, with_ids=True):
    """The parts of a skin as groups in drawing order, each translated to its joint."""
    out = []
    for part in PART_ORDER:
        x, y = JOINTS[part]
        t = f"translate({n(x)},{n(y)})"
        if part == "weapon":
            if with_ids:
                out.append(f'<g id="weapon" transform="{t}"/>')  # the socket: a mark, nothing drawn
            continue
        shapes = PART_BUILDERS[part](d)
        if shapes is None:
            continue
        out.append(outlined(shapes, id=part if with_ids else None, transform=t))
    return out


def skin_svg(name, d):
    return document(SKIN_SIZE, SKIN_SIZE, skin_parts(d), title=name)


TIER_BACK = {"start": ("#BDE0FE", "#3A86FF"), "coin": ("#BDE0FE", "#3A86FF"),
             "premium": ("#FFE8A3", "#E89B12"), "rescue": ("#C7F0D8", "#3CB371")}


def tier(entry):
    if entry.get("isPremium"):
        return "premium"
    if entry.get("isRescue"):
        return "rescue"
    return "coin" if entry.get("isCoin") else "start"


def broken_bars():
    """Bent, snapped cage bars behind a freed character."""
    s = []
    for x in (-52, -30, 30, 52):
        s.append(line([(x, -64), (x, -22)], "#98A5AE", 5, stroke_linecap="round"))
        s.append(line([(x, 30), (x * 1.1, 64)], "#98A5AE", 5, stroke_linecap="round"))
    s.append(line([(-64, -62), (64, -62)], "#98A5AE", 5))
    return group(s)


def shop_icon_svg(name, d, kind):
    back, ring = TIER_BACK[kind]
    s = [rect(-76, -76, 152, 152, back, rx=24, stroke=ring, stroke_width=6)]
    if kind == "rescue":
        s.append(broken_bars())
    if kind == "premium":
        s.append(circle(0, -4, 56, WHITE, opacity=0.35))
        s += [sparkle(-52, -50, 8, stroke=OUT, stroke_width=1.5), sparkle(54, 40, 6, stroke=OUT, stroke_width=1.5)]
    s.append(ellipse(0, 62, 34, 6, OUT, opacity=0.2))
    s.append(group(skin_parts(d, with_ids=False), transform="translate(0,4) scale(1.12)"))
    return document(160, 160, s, title=name)


def head_icon_svg(name, d, kind):
    back, ring = TIER_BACK[kind]
    head_parts = []
    for part in ("head", "face", "hat"):
        x, y = JOINTS[part]
        head_parts.append(outlined(PART_BUILDERS[part](d), transform=f"translate({n(x)},{n(y)})"))
    # Head and gear span about y -70..8 in the skin frame; centre that in the ring.
    inner = group(head_parts, transform="translate(0,4) scale(1.2) translate(0,26)")
    defs = '<clipPath id="round"><circle r="58"/></clipPath>'
    s = [circle(0, 0, 58, back), group(inner, clip_path="url(#round)"),
         circle(0, 0, 58, "none", stroke=ring, stroke_width=6), circle(0, 0, 61, "none", stroke=OUT,
                                                                       stroke_width=3)]
    return document(128, 128, s, defs=defs, title=name)


# ---------------------------------------------------------------------------------------
# Weapons: the grip at the origin, the blade up. Colours per weapon name.
WEAPON_COLOURS = {"sword": "#4CC9F0", "axe": "#FF7B00", "spear": "#80ED99", "hammer": "#FFB703",
                  "katana": "#F72585", "scythe": "#9D4EDD"}
STEEL, STEEL_DARK, WOOD = "#E9EEF5", "#AEB8C7", "#A0703F"


def weapon_shapes(kind, c):
    if kind == "sword":
        return [path("M-5 -8V-54L0 -64L5 -54V-8Z", STEEL), line([(0, -12), (0, -56)], STEEL_DARK, 2),
                rect(-13, -10, 26, 6, c, rx=3), rect(-3, -4, 6, 12, WOOD, rx=2), circle(0, 10, 4, c)]
    if kind == "axe":
        return [rect(-3, -56, 6, 66, WOOD, rx=3),
                path("M2 -52Q14 -54 22 -64Q34 -46 22 -24Q14 -32 2 -32Z", STEEL),
                path("M20 -60Q28 -46 20 -28", "none", stroke=WHITE, stroke_width=2),
                path("M-2 -48L-12 -44L-2 -38Z", STEEL_DARK),
                rect(-4, -52, 8, 24, c, rx=2), circle(0, 10, 3.5, c)]
    if kind == "spear":
        return [rect(-2.5, -50, 5, 62, WOOD, rx=2.5),
                path("M0 -72Q9 -60 5 -50L0 -46L-5 -50Q-9 -60 0 -72Z", STEEL),
                line([(0, -68), (0, -50)], STEEL_DARK, 1.5), rect(-4, -48, 8, 5, c, rx=2),
                path("M-3 -44Q-10 -34 -6 -26Q-2 -36 2 -44Z", c, stroke_width=2)]
    if kind == "hammer":
        return [rect(-3, -40, 6, 50, WOOD, rx=3), rect(-18, -58, 36, 22, STEEL_DARK, rx=5),
                rect(-18, -52, 36, 8, c, stroke_width=2.5), rect(-4, -10, 8, 4, c, rx=1.5)]
    if kind == "katana":
        return [path("M-3.5 -8Q-4 -40 2 -66Q6 -56 3.5 -40L3.5 -8Z", STEEL),
                path("M1 -14Q0 -40 3 -60", "none", stroke=STEEL_DARK, stroke_width=1.5),
                ellipse(0, -8, 9, 3.5, GOLD, stroke_width=2.5),
                rect(-3, -5, 6, 16, c, rx=2),
                line([(-3, -1), (3, 2)], OUT, 1.2), line([(-3, 4), (3, 7)], OUT, 1.2)]
    if kind == "scythe":
        return [rect(-2.5, -60, 5, 72, WOOD, rx=2.5),
                path("M0 -62Q-40 -66 -48 -36Q-34 -52 -2 -50Z", STEEL),
                path("M-8 -58Q-30 -58 -40 -44", "none", stroke=STEEL_DARK, stroke_width=1.5),
                rect(-4, -62, 8, 8, c, rx=2), circle(0, 12, 3.5, c)]
    return [rect(-4, -56, 8, 64, STEEL, rx=3)]


def weapon_svg(kind):
    c = WEAPON_COLOURS.get(kind, "#4CC9F0")
    return document(72, 144, outlined(weapon_shapes(kind, c), id="weapon"), title=kind)


def fx_svg(kind, which):
    """Slash effects around the swing centre (the shoulder): a wide arc, its fading end, a
    downward smash and its burst."""
    c = WEAPON_COLOURS.get(kind, "#4CC9F0")
    light = shade(c, 1.55)
    if which == "fx":
        s = [path(crescent(0, 0, 70, 56, 115, -35, shift=12), c, opacity=0.85),
             path(crescent(0, 0, 66, 58, 100, -25, shift=6), light, opacity=0.9),
             path(crescent(0, 0, 70, 56, 115, -35, shift=12), "none", stroke=shade(c, 0.6), stroke_width=2)]
    elif which == "fx_end":
        s = [path(crescent(0, 0, 72, 64, 70, -40, shift=6), c, opacity=0.55),
             path(crescent(0, 0, 60, 55, 40, -30, shift=3), light, opacity=0.5),
             path(crescent(0, 0, 78, 74, 20, -35, shift=2), c, opacity=0.35)]
    elif which == "fx_smash":
        s = [path(crescent(0, 0, 70, 54, 80, -80, shift=14), c, opacity=0.85),
             path(crescent(0, 0, 66, 58, 60, -70, shift=6), light, opacity=0.9),
             star(44, 52, 16, light, points=6, inner=0.4, stroke=shade(c, 0.6), stroke_width=2)]
    else:  # fx_smash_end
        s = [ellipse(40, 58, 34, 10, "none", stroke=c, stroke_width=5, opacity=0.6),
             ellipse(40, 58, 22, 6, "none", stroke=light, stroke_width=3, opacity=0.6)]
        for a in (20, 55, 90, 125, 160):
            x1, y1 = arc_point(40, 58, 16, a)
            x2, y2 = arc_point(40, 58, 28, a)
            s.append(line([(x1, y1), (x2, y2)], c, 4, stroke_linecap="round", opacity=0.7))
    return document(160, 160, group(s, id=which), title=f"{kind} {which}")


def weapon_icon_svg(kind):
    c = WEAPON_COLOURS.get(kind, "#4CC9F0")
    s = [rect(-60, -60, 120, 120, shade(c, 1.6), rx=24, stroke=c, stroke_width=6),
         circle(0, 0, 40, WHITE, opacity=0.45),
         outlined(weapon_shapes(kind, c), transform="rotate(35) translate(0,24) scale(1.15)")]
    return document(128, 128, s, title=kind)


# ---------------------------------------------------------------------------------------
# World art


def tile_grass_top(cap=None):
    s = [rect(-32, -32, 64, 64, SOIL, stroke="none")]
    for x, y, r in ((-18, 10, 4), (6, 20, 3), (20, 2, 3.5), (-4, 26, 2.5)):
        s.append(ellipse(x, y, r * 1.4, r, SOIL_DARK, stroke="none"))
    blades = "M-32 -12" + "".join(f"Q{n(x + 4)} {n(-6)} {n(x + 8)} -12" for x in range(-32, 32, 8)) + "V-32H-32Z"
    s.append(path("M-32 -32H32V-8H-32Z", GRASS_DARK, stroke="none"))
    s.append(path(blades, GRASS, stroke="none"))
    s.append(line([(-32, -31), (32, -31)], OUT, 2))
    for x in (-22, 2, 22):
        s.append(path(f"M{x} -24Q{x + 2} -29 {x + 4} -24", "none", stroke=shade(GRASS, 1.3), stroke_width=1.5))
    if cap == "left":
        s = [path("M-20 -32H32V32H-20Q-32 32 -32 20V-20Q-32 -32 -20 -32Z", SOIL, stroke="none")] + s[1:-6] + [
            path("M-20 -32H32V-8H-32V-20Q-32 -32 -20 -32Z", GRASS_DARK, stroke="none"),
            path("M-20 -32H32V-12" + "".join(f"Q{n(x - 4)} -6 {n(x - 8)} -12" for x in range(32, -24, -8))
                 + "Q-32 -14 -32 -20Q-32 -32 -20 -32Z", GRASS, stroke="none"),
            path("M32 -31H-20Q-31 -31 -31 -20V32", "none", stroke=OUT, stroke_width=2)]
    if cap == "right":
        return tile_mirror(tile_grass_top("left"))
    return s


def tile_mirror(shapes):
    return [group(shapes, transform="scale(-1,1)")]


def tile_soil():
    s = [rect(-32, -32, 64, 64, SOIL, stroke="none")]
    for x, y, r in ((-20, -16, 4), (10, -22, 3), (18, 8, 4.5), (-8, 14, 3), (-24, 24, 2.5), (24, 26, 2)):
        s.append(ellipse(x, y, r * 1.4, r, SOIL_DARK, stroke="none"))
    s.append(ellipse(2, -4, 3, 2, "#A9744F", stroke="none"))
    return s


def tile_stone(top=False):
    s = [rect(-32, -32, 64, 64, STONE_DARK, stroke="none")]
    rows = [(-32, [(-32, 30), (0, 32)]), (-10, [(-32, 14), (-16, 32), (18, 14)]), (12, [(-32, 30), (0, 32)])]
    for y, bricks in rows:
        for x, w in bricks:
            s.append(rect(x + 1.5, y + 1.5, w - 3, 19, STONE, rx=3, stroke="none"))
            s.append(rect(x + 4, y + 4, w - 12, 3, shade(STONE, 1.25), rx=1.5, stroke="none"))
    if top:
        s.append(line([(-32, -31), (32, -31)], OUT, 2))
    return s


def tile_brick():
    s = [rect(-32, -32, 64, 64, "#6D597A", stroke="none")]
    for i, y in enumerate(range(-32, 32, 16)):
        off = 0 if i % 2 == 0 else -16
        for x in range(-32 + off, 32, 32):
            x0, x1 = max(x, -32), min(x + 32, 32)
            s.append(rect(x0 + 1, y + 1, x1 - x0 - 2, 14, "#8E7DA0", rx=2, stroke="none"))
    return s


def tile_platform_wood():
    return [rect(-32, -14, 64, 20, "#C08552", rx=4, stroke=OUT, stroke_width=2),
            line([(-28, -6), (28, -6)], "#8C5A34", 1.5), circle(-24, -4, 1.6, OUT, stroke="none"),
            circle(24, -4, 1.6, OUT, stroke="none"),
            rect(-32, -14, 64, 5, GRASS, rx=2.5, stroke=OUT, stroke_width=2)]


def tile_doc(name, shapes):
    write(f"world/tiles/{name}.svg", document(64, 64, shapes, title=name))


def hills_path(w, h, base, waves, seed_shift=0.0):
    """A closed hill outline over the width: sines with whole periods, so it tiles."""
    pts = []
    steps = 48
    for i in range(steps + 1):
        x = -w / 2 + w * i / steps
        t = i / steps
        y = base
        for amp, periods, phase in waves:
            y -= amp * math.sin(2 * math.pi * (periods * t + phase + seed_shift))
        pts.append((x, y))
    d = f"M{n(pts[0][0])} {n(pts[0][1])}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f"Q{n(x0)} {n(y0)} {n((x0 + x1) / 2)} {n((y0 + y1) / 2)}"
    d += f"L{n(w / 2)} {n(pts[-1][1])}V{n(h / 2)}H{n(-w / 2)}Z"
    return d


def props():
    P = "world/props/"
    write(P + "grass_tuft.svg", document(48, 32, outlined([
        path("M-16 14Q-14 0 -10 -6Q-8 4 -6 14ZM-6 14Q-4 -6 0 -12Q4 -6 6 14ZM6 14Q8 2 12 -4Q14 4 16 14Z", GRASS)],
        width=2), title="grass tuft"))
    for name, petal in (("flower_red", DANGER), ("flower_yellow", GOLD)):
        write(P + f"{name}.svg", document(32, 48, outlined([
            line([(0, 20), (0, -4)], GRASS_DARK, 3), path("M0 8Q8 2 10 8Q4 12 0 8Z", GRASS, stroke_width=1.5),
            group([circle(x, y, 5, petal) for x, y in ((0, -14), (6, -8), (0, -2), (-6, -8))]),
            circle(0, -8, 3.5, WHITE if petal == GOLD else GOLD, stroke_width=1.5)], width=2), title=name))
    write(P + "rock.svg", document(64, 48, outlined([
        path("M-26 18Q-30 0 -14 -10Q-4 -18 10 -14Q28 -8 28 18Z", STONE),
        path("M-14 -4Q-4 -12 8 -9", "none", stroke=WHITE, stroke_width=2.5, opacity=0.5),
        path("M6 18Q8 6 20 2", "none", stroke=STONE_DARK, stroke_width=2)], width=2), title="rock"))
    write(P + "bush.svg", document(96, 64, outlined([
        path("M-40 24Q-46 6 -30 2Q-30 -16 -10 -16Q0 -28 16 -18Q34 -18 34 0Q46 6 40 24Z", GRASS),
        circle(-14, 4, 3, DANGER, stroke_width=1.5), circle(12, -4, 3, DANGER, stroke_width=1.5),
        circle(24, 12, 3, DANGER, stroke_width=1.5)], width=2), title="bush"))
    for name, up in (("checkpoint_off", False), ("checkpoint_on", True)):
        flag = (path("M2 -48L34 -40L2 -30Z", GRASS if up else "#ADB5BD") if up else
                path("M2 -16L30 -10L2 -2Z", "#ADB5BD"))
        write(P + f"{name}.svg", document(64, 112, outlined([
            rect(-12, 44, 28, 8, STONE, rx=3), rect(-2, -50, 5, 96, "#ADB5BD", rx=2), flag,
            circle(0.5, -52, 4, GOLD if up else STONE)] + ([sparkle(26, -54, 5, stroke_width=1.2)] if up else []),
            width=2), title=name))
    write(P + "door.svg", document(64, 192, outlined([
        rect(-28, -92, 56, 184, "#7A4B2A", rx=6),
        group([line([(x, -86), (x, 86)], "#5C3A20", 2) for x in (-14, 0, 14)]),
        rect(-28, -70, 56, 10, STONE_DARK), rect(-28, 60, 56, 10, STONE_DARK),
        circle(0, -2, 8, DANGER), circle(0, -2, 3, WHITE, stroke="none")], width=2), title="door"))
    write(P + "moving_platform.svg", document(192, 40, outlined([
        rect(-94, -14, 188, 26, "#C08552", rx=6),
        group([line([(x, -12), (x, 10)], "#8C5A34", 1.5) for x in (-46, 0, 46)]),
        rect(-94, -14, 188, 7, STONE_DARK, rx=3),
        circle(-84, 2, 3, GOLD, stroke_width=1.5), circle(84, 2, 3, GOLD, stroke_width=1.5)], width=2),
        title="moving platform"))
    write(P + "torch.svg", document(32, 80, outlined([
        rect(-4, -10, 8, 44, "#7A4B2A", rx=2),
        path("M0 -34Q12 -22 6 -12H-6Q-12 -22 0 -34Z", "#FF9F1C"),
        path("M0 -26Q5 -19 3 -14H-3Q-5 -19 0 -26Z", GOLD, stroke="none")], width=2), title="torch"))


def pickups():
    P = "world/pickups/"
    write(P + "coin.svg", document(48, 48, outlined([
        circle(0, 0, 20, GOLD_DARK), circle(0, 0, 15, GOLD, stroke="none"),
        circle(0, 0, 11, "none", stroke=GOLD_DARK, stroke_width=2),
        star(0, 0.5, 7, GOLD_DARK, stroke="none"),
        path("M-11 -8Q-8 -13 -2 -14", "none", stroke=WHITE, stroke_width=3)], width=2), title="coin"))
    heart = "M0 16Q-22 2 -22 -8Q-22 -18 -12 -18Q-4 -18 0 -10Q4 -18 12 -18Q22 -18 22 -8Q22 2 0 16Z"
    write(P + "heart.svg", document(48, 48, outlined([
        path(heart, HEART), path("M-15 -8Q-15 -13 -10 -13", "none", stroke=HEART_LIGHT, stroke_width=4)],
        width=2), title="heart"))
    # The level's way out: drawn larger than a coin, turned, on a warm halo with two sparkles,
    # so that it reads at a glance against sky and soil alike.
    write(P + "key.svg", document(112, 112, [
        circle(0, 0, 50, KEY, stroke="none", opacity=0.3),
        circle(0, 0, 38, "#FFF3C4", stroke="none", opacity=0.5),
        outlined([
            circle(-14, 0, 10, KEY), circle(-14, 0, 4, "#FFF3C4"),
            path("M-4 -3H22V3H18V9H13V3H9V8H4V3H-4Z", KEY),
            path("M-20 -5Q-18 -8 -14 -8", "none", stroke=WHITE, stroke_width=2)], width=2,
            transform="scale(1.8) rotate(-30)"),
        outlined([star(30, -32, 9, WHITE, points=4, inner=0.35),
                  star(-34, 30, 6, WHITE, points=4, inner=0.35)], width=1.5)], title="key"))
    write(P + "magnet.svg", document(48, 48, outlined([
        path("M-16 8V-4Q-16 -18 0 -18Q16 -18 16 -4V8H6V-4Q6 -8 0 -8Q-6 -8 -6 -4V8Z", DANGER),
        rect(-16, 8, 10, 8, "#E9EEF5"), rect(6, 8, 10, 8, "#E9EEF5")], width=2), title="magnet"))


def traps():
    P = "world/traps/"
    for name, down in (("pressure_plate_up", False), ("pressure_plate_down", True)):
        top = 6 if down else -2
        write(P + f"{name}.svg", document(64, 32, outlined([
            rect(-30, 6, 60, 10, STONE_DARK, rx=3),
            rect(-22, top, 44, 14 - top if not down else 6, "#3CB371" if down else DANGER, rx=3),
            rect(-18, top + 2, 36, 2.5, WHITE, rx=1, stroke="none", opacity=0.5)], width=2), title=name))
    # A lever in two pieces, big enough to read around the hero standing in front of it: the
    # base stands still on the ground, wider than the hero, with a lamp at each end that is
    # red while the lever is off and green once pulled; the tall handle (its hinge at the
    # document's bottom centre) swings on the base's top from one side to the other, its knob
    # beside the hero's head.
    for name, lamp in (("lever_base_off", DANGER), ("lever_base_on", BUTTON["green"])):
        lamps = []
        for x in (-28, 28):
            lamps += [circle(x, 3, 7, lamp),
                      path(f"M{x - 4} 0Q{x - 3} -2.5 {x} -3", "none", stroke=WHITE, stroke_width=2, opacity=0.8)]
        write(P + f"{name}.svg", document(92, 40, outlined([
            path("M-42 18V0Q-42 -12 -30 -12H30Q42 -12 42 0V18Z", STONE_DARK),
            rect(-9, -15, 18, 7, OUT, rx=3),
            circle(-11, 10, 2.5, STONE, stroke="none"), circle(11, 10, 2.5, STONE, stroke="none")] + lamps,
            width=2), title=name))
    write(P + "lever_handle.svg", document(36, 128, outlined([
        rect(-4, -50, 8, 112, "#ADB5BD", rx=3),
        rect(-1.5, -44, 2.5, 100, WHITE, rx=1, stroke="none", opacity=0.5),
        circle(0, -50, 12, ACCENT),
        path("M-6 -55Q-4 -59 1 -60", "none", stroke=WHITE, stroke_width=3, opacity=0.7)],
        width=2), title="lever handle"))
    for name, pressed in (("jump_pad", False), ("jump_pad_pressed", True)):
        h = 8 if pressed else 18
        coils = "".join(f"L{12 if i % 2 else -12} {n(22 - (i + 1) * h / 4)}" for i in range(4))
        write(P + f"{name}.svg", document(64, 64, outlined([
            rect(-26, 22, 52, 8, STONE_DARK, rx=3),
            path(f"M-12 22{coils}", "none", stroke="#ADB5BD", stroke_width=4),
            path(f"M-12 22{coils}", "none", stroke=OUT, stroke_width=1, opacity=0.5),
            rect(-28, 22 - h - 8, 56, 9, DANGER, rx=4),
            rect(-24, 22 - h - 7, 48, 2.5, GOLD, rx=1, stroke="none")] +
            ([] if pressed else [poly([(0, -28), (-8, -18), (8, -18)], GOLD, stroke_width=1.5)]),
            width=2), title=name))
    cracks = [line([(-20, -8), (-12, 0), (-16, 8)], OUT, 2), line([(6, -8), (10, -1), (4, 6), (8, 10)], OUT, 2),
              line([(22, -8), (18, 2)], OUT, 1.5)]
    write(P + "crumbling_platform.svg", document(64, 32, outlined([
        rect(-31, -10, 62, 22, "#B08968", rx=4), rect(-31, -10, 62, 6, "#DDB892", rx=3)] + cracks +
        [circle(-26, 12, 2, DANGER, stroke="none"), circle(26, 12, 2, DANGER, stroke="none")], width=2),
        title="crumbling platform"))
    pieces = [path("M-31 -10H-12L-8 0L-14 12H-27Q-31 12 -31 8Z", "#B08968"),
              path("M-9 -8H8L12 2L4 12H-9L-5 2Z", "#B08968", transform="translate(0,3) rotate(6)"),
              path("M11 -10H27Q31 -10 31 -6V8Q31 12 27 12H12L16 1Z", "#B08968", transform="translate(2,5) rotate(-8)")]
    write(P + "crumbling_platform_broken.svg", document(64, 40, outlined(pieces + [
        circle(-4, 16, 2, "#B08968", stroke_width=1), circle(10, 18, 1.5, "#B08968", stroke_width=1)], width=2),
        title="crumbling platform broken"))
    write(P + "boulder.svg", document(96, 96, outlined([
        circle(0, 0, 42, "#9C8F84"),
        path("M-24 -22Q-10 -36 10 -34", "none", stroke=WHITE, stroke_width=4, opacity=0.45),
        path("M-30 10Q-16 4 -10 18M12 -8Q22 -4 24 10M-4 -18L4 -8", "none", stroke="#6E645C", stroke_width=2.5),
        path("M14 30Q30 22 36 8", "none", stroke="#6E645C", stroke_width=3)], width=3), title="boulder"))
    write(P + "boulder_shadow.svg", document(96, 24, [
        ellipse(0, 0, 44, 9, OUT, opacity=0.35), ellipse(0, 0, 28, 5, DANGER, opacity=0.35)],
        title="boulder shadow"))
    spikes = []
    for i in range(4):
        x = -24 + i * 16
        spikes.append(poly([(x - 8, 8), (x, -16), (x + 8, 8)], SPIKE))
        spikes.append(line([(x - 1, -8), (x - 4, 4)], WHITE, 1.5, opacity=0.8))
    write(P + "spikes.svg", document(64, 32, outlined([rect(-32, 6, 64, 10, STONE_DARK, rx=2)] + spikes +
                                                       [rect(-32, 8, 64, 3, DANGER, stroke="none")], width=2),
                                     title="spikes"))


def silhouette(svg):
    """The same drawing all in white: shown over an enemy for a moment when it is struck."""
    return re.sub(r'(fill|stroke)="#[0-9A-Fa-f]{3,8}"', r'\1="#FFFFFF"', svg)


def enemies():
    P = "world/enemies/"
    red, belly = "#E5484D", "#FF8A8E"
    for name, lift in (("walker_a", (0, -4)), ("walker_b", (-4, 0))):
        write(P + f"{name}.svg", document(80, 80, outlined([
            ellipse(-12, 26 + lift[0], 9, 6, OUT), ellipse(12, 26 + lift[1], 9, 6, OUT),
            path("M-30 14Q-32 -26 0 -28Q32 -26 30 14Q30 24 0 24Q-30 24 -30 14Z", red),
            path("M-18 12Q0 20 18 12Q14 2 0 2Q-14 2 -18 12Z", belly, stroke="none"),
            circle(-10, -8, 7, WHITE), circle(10, -8, 7, WHITE),
            circle(-8, -6, 3.5, OUT, stroke="none"), circle(12, -6, 3.5, OUT, stroke="none"),
            line([(-18, -20), (-5, -14)], OUT, 3), line([(18, -20), (5, -14)], OUT, 3),
            path("M-6 6L-3 10L0 6L3 10L6 6", WHITE, stroke_width=1.5)]), title=name))
    purple, wing = "#5A189A", "#7B2CBF"
    for name, up in (("bat_up", True), ("bat_down", False)):
        if up:
            wings = [path("M-10 -4Q-26 -32 -44 -26Q-40 -18 -42 -10Q-32 -14 -30 -4Q-20 -10 -10 4Z", wing),
                     path("M10 -4Q26 -32 44 -26Q40 -18 42 -10Q32 -14 30 -4Q20 -10 10 4Z", wing)]
        else:
            wings = [path("M-10 -2Q-30 0 -42 20Q-32 16 -28 24Q-22 14 -14 20Q-14 8 -10 6Z", wing),
                     path("M10 -2Q30 0 42 20Q32 16 28 24Q22 14 14 20Q14 8 10 6Z", wing)]
        write(P + f"{name}.svg", document(96, 72, outlined(wings + [
            path("M-8 -16L-12 -26L-2 -18Z", purple), path("M8 -16L12 -26L2 -18Z", purple),
            ellipse(0, 0, 15, 17, purple),
            circle(-5, -4, 4, "#FFE066", stroke="none"), circle(5, -4, 4, "#FFE066", stroke="none"),
            circle(-4.5, -3.5, 1.8, DANGER, stroke="none"), circle(5.5, -3.5, 1.8, DANGER, stroke="none"),
            path("M-4 6L-2 10L0 6L2 10L4 6", WHITE, stroke_width=1.2)]), title=name))
    bone, socket = "#F1F3F5", OUT
    for name, held in (("skeleton_sword", "sword"), ("skeleton_bow", "bow")):
        if held == "sword":
            weapon = group(outlined(weapon_shapes("sword", "#8C94A3")), transform="translate(18,26) rotate(-25)")
        else:
            weapon = outlined([path("M20 -4Q40 22 20 48", "none", stroke="#8B5A3C", stroke_width=5),
                               line([(20, -4), (20, 48)], "#E9EEF5", 1.5)])
        skull = [path("M-20 -34Q-20 -56 0 -56Q22 -56 22 -34Q22 -24 14 -20V-14H-12V-20Q-20 -24 -20 -34Z", bone),
                 circle(-4, -36, 5.5, socket, stroke="none"), circle(12, -36, 5.5, socket, stroke="none"),
                 circle(-3, -36, 2, DANGER, stroke="none"), circle(13, -36, 2, DANGER, stroke="none"),
                 line([(-2, -20), (-2, -14)], OUT, 1.5), line([(4, -20), (4, -14)], OUT, 1.5),
                 line([(10, -20), (10, -14)], OUT, 1.5)]
        body = [line([(0, -12), (0, 20)], bone, 6), line([(0, -12), (0, 20)], OUT, 1.5, opacity=0.4),
                path("M-12 -6Q0 -10 12 -6M-11 2Q0 -2 11 2M-9 10Q0 6 9 10", "none", stroke=bone, stroke_width=4),
                rect(-10, 18, 20, 6, bone, rx=3)]
        limbs = [line([(-6, 22), (-8, 42), (-12, 54)], bone, 5), line([(6, 22), (8, 42), (12, 54)], bone, 5),
                 line([(-10, -6), (-18, 10), (-16, 26)], bone, 5), line([(10, -6), (16, 10), (18, 26)], bone, 5)]
        write(P + f"{name}.svg", document(128, 128, outlined([weapon] + limbs + body + skull), title=name))
    for name in ("walker_a", "walker_b", "bat_up", "bat_down", "skeleton_sword", "skeleton_bow"):
        with open(os.path.join(ROOT, P + f"{name}.svg")) as f:
            write(P + f"{name}_flash.svg", silhouette(f.read()))
    write(P + "arrow.svg", document(48, 16, outlined([
        line([(-20, 0), (14, 0)], "#8B5A3C", 3), poly([(22, 0), (12, -5), (12, 5)], STEEL),
        poly([(-22, -5), (-14, 0), (-22, 5), (-18, 0)], WHITE, stroke_width=1.5)], width=2), title="arrow"))
    write(P + "bomb.svg", document(48, 48, outlined([
        circle(0, 4, 16, OUT), rect(-5, -16, 10, 6, STONE_DARK, rx=2),
        path("M0 -16Q4 -24 10 -22", "none", stroke="#8B5A3C", stroke_width=2.5),
        star(12, -22, 5, GOLD, points=6, stroke=DANGER, stroke_width=1.5),
        path("M-8 -4Q-4 -8 2 -8", "none", stroke=WHITE, stroke_width=3, opacity=0.5)], width=2), title="bomb"))


def gate_and_cage():
    P = "world/"
    arch = "M-56 92V-40Q-56 -92 0 -92Q56 -92 56 -40V92Z"
    opening = "M-34 92V-36Q-34 -66 0 -66Q34 -66 34 -36V92Z"
    stones = group([line([(-56, y), (-34, y)], STONE_DARK, 2) for y in (-20, 20, 60)] +
                   [line([(34, y), (56, y)], STONE_DARK, 2) for y in (-20, 20, 60)])
    flag = [rect(-2, -124, 4, 36, "#ADB5BD", rx=1.5), path("M2 -122L30 -114L2 -104Z", DANGER),
            circle(0, -126, 3.5, GOLD, stroke_width=1.5)]
    for name, is_open in (("gate_closed", False), ("gate_open", True)):
        inner = []
        if is_open:
            inner.append(path(opening, "#FFF3B0"))
            inner.append(path("M-20 92V-30Q-20 -50 0 -50Q20 -50 20 -30V92Z", WHITE, stroke="none", opacity=0.8))
            # The portcullis, raised into the arch.
            inner += [sparkle(-16, -20, 7, stroke=OUT, stroke_width=1.2), sparkle(18, 24, 6, stroke=OUT, stroke_width=1.2)]
            inner.append(group([line([(x, -66), (x, -56)], "#5E6573", 4) for x in (-24, -12, 0, 12, 24)]))
        else:
            inner.append(path(opening, "#7A4B2A"))
            inner.append(group([line([(x, -60), (x, 90)], "#5C3A20", 2) for x in (-17, 0, 17)]))
            inner.append(group([line([(x, -64), (x, 90)], "#5E6573", 5) for x in (-24, -12, 0, 12, 24)]))
            inner.append(line([(-34, 10), (34, 10)], "#5E6573", 5))
        write(P + f"gate/{name}.svg", document(128, 256, outlined(
            [path(arch, STONE), stones] + inner + [path(opening, "none"), rect(-64, 84, 128, 10, STONE_DARK, rx=3),
                                                   path("M-20 -82L0 -92L20 -82", "none", stroke=GOLD, stroke_width=3)] +
            flag), title=name))
    for name, is_open in (("cage_closed", False), ("cage_open", True)):
        # Drawn 20 px low (see the group below) so the floor rests on the ground; the
        # prisoner stands on it, between two bars, the cross bar and the lock at its belt.
        s = [ellipse(0, 60, 56, 8, OUT, opacity=0.2, stroke="none"),
             rect(-54, 52, 108, 12, STONE_DARK, rx=4),
             path("M-50 52V-30Q-50 -70 0 -70Q50 -70 50 -30V52", "none", stroke=BARS, stroke_width=5)]
        bars = [-36, -18, 18, 36]
        for x in bars:
            top = -30 - math.sqrt(max(0.0, 50 ** 2 - x ** 2)) * 0.8
            if is_open and x > 0:
                continue
            s.append(line([(x, top), (x, 52)], BARS, 5))
        s.append(line([(-50, 28), (50, 28)] if not is_open else [(-50, 28), (0, 28)], BARS, 4))
        s.append(rect(-8, -82, 16, 14, BARS, rx=3))
        s.append(circle(0, -86, 8, "none", stroke=BARS, stroke_width=4))
        if is_open:
            # The door swung out to the right, the lock hanging broken.
            door = group([line([(0, -56), (0, 52)], BARS, 5), line([(22, -44), (22, 52)], BARS, 5),
                          line([(0, 28), (22, 28)], BARS, 4), path("M0 -56Q12 -66 22 -44", "none", stroke=BARS,
                                                                   stroke_width=5)],
                         transform="translate(50,0) skewY(12) scale(0.7,1)")
            s.append(door)
            s.append(group([rect(-8, -6, 16, 14, KEY, rx=3), path("M-5 -6V-11Q-5 -16 0 -16Q5 -16 5 -13", "none",
                                                                     stroke=KEY, stroke_width=3)],
                           transform="translate(60,56) rotate(30)"))
            s += [sparkle(-20, -40, 7, stroke=OUT, stroke_width=1.2), sparkle(30, -60, 5, stroke=OUT, stroke_width=1.2)]
        else:
            s.append(rect(24, 26, 20, 18, KEY, rx=4))
            s.append(path("M28 26V20Q28 14 34 14Q40 14 40 20V26", "none", stroke=KEY, stroke_width=3))
            s.append(circle(34, 34, 2.5, OUT, stroke="none"))
        s = [group(s, transform="translate(0,20)")]
        write(P + f"cage/{name}.svg", document(128, 176, outlined(s, width=2), title=name))


# ---------------------------------------------------------------------------------------
# Interface


def icon(name, shapes, size=96):
    write(f"ui/icons/{name}.svg", document(size, size, outlined(shapes), title=name))


def gear(r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def ui_icons():
    heart = "M0 30Q-40 4 -40 -14Q-40 -32 -22 -32Q-8 -32 0 -18Q8 -32 22 -32Q40 -32 40 -14Q40 4 0 30Z"
    icon("coin", [circle(0, 0, 38, GOLD_DARK), circle(0, 0, 29, GOLD, stroke="none"),
                  circle(0, 0, 21, "none", stroke=GOLD_DARK, stroke_width=3.5),
                  star(0, 1, 13, GOLD_DARK, stroke="none"),
                  path("M-21 -16Q-16 -25 -5 -27", "none", stroke=WHITE, stroke_width=5)])
    icon("heart", [path(heart, HEART), path("M-28 -14Q-28 -24 -18 -24", "none", stroke=HEART_LIGHT, stroke_width=7)])
    icon("level_flag", [rect(-26, -38, 7, 78, "#ADB5BD", rx=3), path("M-19 -36Q6 -46 30 -32V2Q6 -10 -19 0Z", DANGER),
                        path("M-12 -26Q4 -32 20 -24", "none", stroke=WHITE, stroke_width=4, opacity=0.6),
                        circle(-22.5, -40, 6, GOLD)])
    icon("pause", [rect(-22, -30, 15, 60, WHITE, rx=5), rect(7, -30, 15, 60, WHITE, rx=5)])
    icon("play", [path("M-18 -30Q-18 -36 -12 -33L28 -5Q33 0 28 5L-12 33Q-18 36 -18 30Z", WHITE)])
    icon("settings", [poly(gear(38, 29, 8), WHITE), circle(0, 0, 12, BUTTON["blue"])])
    note = [path("M-16 22V-24L26 -34V14", "none", stroke=OUT, stroke_width=9),
            path("M-16 22V-24L26 -34V14", "none", stroke=WHITE, stroke_width=4),
            ellipse(-24, 22, 12, 9, WHITE), ellipse(18, 14, 12, 9, WHITE)]
    icon("music", note)
    icon("music_off", note + [line([(-36, -36), (36, 36)], DANGER, 7)])
    speaker = [path("M-34 -12H-18L2 -30V30L-18 12H-34Z", WHITE)]
    waves = [path("M12 -14Q20 0 12 14", "none", stroke=WHITE, stroke_width=5),
             path("M20 -26Q34 0 20 26", "none", stroke=WHITE, stroke_width=5)]
    icon("sound", speaker + waves)
    icon("sound_off", speaker + [line([(14, -14), (36, 14)], DANGER, 6), line([(36, -14), (14, 14)], DANGER, 6)])
    phone = [rect(-14, -30, 28, 60, WHITE, rx=6), rect(-8, -22, 16, 36, "#BDE0FE", rx=2, stroke_width=2),
             circle(0, 22, 2.5, OUT, stroke="none")]
    shakes = [line([(-24, -14), (-28, -6), (-24, 2), (-28, 10)], WHITE, 4),
              line([(24, -14), (28, -6), (24, 2), (28, 10)], WHITE, 4)]
    icon("vibration", phone + shakes)
    icon("vibration_off", phone + [line([(-34, -34), (34, 34)], DANGER, 7)])
    icon("close", [path("M-24 -14L-14 -24L0 -10L14 -24L24 -14L10 0L24 14L14 24L0 10L-14 24L-24 14L-10 0Z", WHITE)])
    icon("video_badge", [rect(-38, -26, 76, 52, BUTTON["purple"], rx=14),
                         path("M-10 -14L16 0L-10 14Z", WHITE, stroke_width=2.5)])
    icon("arrow_left", [path("M-30 0L4 -30V-12H30V12H4V30Z", WHITE)])
    icon("arrow_right", [path("M30 0L-4 -30V-12H-30V12H-4V30Z", WHITE)])
    icon("jump", [path("M0 -32L30 0H12V30H-12V0H-30Z", WHITE)])
    icon("attack", [group(outlined(weapon_shapes("sword", "#4CC9F0")), transform="rotate(45) translate(0,24) scale(0.85)")])
    icon("lock", [path("M-16 -6V-16Q-16 -32 0 -32Q16 -32 16 -16V-6", "none", stroke=OUT, stroke_width=12),
                  path("M-16 -6V-16Q-16 -32 0 -32Q16 -32 16 -16V-6", "none", stroke="#ADB5BD", stroke_width=6),
                  rect(-26, -8, 52, 40, GOLD, rx=8), circle(0, 8, 6, OUT, stroke="none"),
                  rect(-2.5, 8, 5, 12, OUT, stroke="none")])
    # The top bar's key: the pickup's key alone, flat, as wide as the icon allows.
    icon("key", [group([
        circle(-14, 0, 10, KEY), circle(-14, 0, 4, "#FFF3C4"),
        path("M-4 -3H22V3H18V9H13V3H9V8H4V3H-4Z", KEY),
        path("M-20 -5Q-18 -8 -14 -8", "none", stroke=WHITE, stroke_width=2)],
        transform="translate(2,0) scale(1.8)", stroke_width=2)])
    icon("check", [path("M-32 2L-20 -10L-8 2L20 -26L32 -14L-8 26Z", "#3CB371")])


def ui_panels():
    P = "ui/panels/"
    # Slice borders clear the 24 px corner radius, by a few pixels where there is room, so
    # that no pixel of a curve lands in a stretched part.
    # Opaque: what a popup covers must not show through it.
    write(P + "panel.svg", document(480, 320, [rect(-240, -160, 480, 320, OUT, rx=24)],
                                    title="panel", stretch=True, slice=(28, 28, 28, 28)))
    # The lip (y 18..30) stays in the bottom border.
    write(P + "panel_header.svg", document(480, 96, [
        rect(-240, -48, 480, 96, ACCENT, rx=24), rect(-240, 18, 480, 12, shade(ACCENT, 0.8), stroke="none"),
        rect(-240, -48, 480, 96, "none", rx=24, stroke=OUT, stroke_width=3)], title="panel header", stretch=True,
        slice=(28, 28, 28, 32)))
    for name, c in BUTTON.items():
        s = [rect(-160, -48, 320, 96, shade(c, 0.75), rx=24),
             rect(-160, -48, 320, 86, c, rx=24),
             rect(-140, -38, 280, 10, WHITE, rx=5, opacity=0.25),
             rect(-160, -48, 320, 96, "none", rx=24, stroke=OUT, stroke_width=3)]
        if name == "purple":
            s.append(group([rect(-24, -16, 48, 32, WHITE, rx=9), path("M-6 -9L10 0L-6 9Z", c)],
                           transform="translate(116,-4)", stroke=OUT, stroke_width=2))
        # Top: the corners and the highlight; bottom: the face's corners (from y 14) and the
        # shade. The purple badge lies in the right and bottom borders, so it is never
        # stretched; on a taller button it keeps its place above the bottom edge.
        border = (32, 24, 72, 70) if name == "purple" else (32, 28, 32, 36)
        write(P + f"button_{name}.svg", document(320, 96, s, title=f"{name} button", stretch=True, slice=border))
        write(P + f"button_round_{name}.svg", document(112, 112, [
            circle(0, 4, 50, shade(c, 0.75)), circle(0, 0, 50, c),
            path("M-30 -26Q-16 -40 4 -42", "none", stroke=WHITE, stroke_width=6, opacity=0.3),
            circle(0, 2, 52, "none", stroke=OUT, stroke_width=3)], title=f"round {name} button"))
    write(P + "touch_button.svg", document(160, 160, [circle(0, 0, 74, OUT, opacity=0.35),
                                                      circle(0, 0, 74, "none", stroke=WHITE, stroke_width=4,
                                                             opacity=0.6)], title="touch button"))
    write(P + "bar_back.svg", document(400, 40, [rect(-200, -20, 400, 40, OUT, rx=20, opacity=0.9)],
                                       title="bar back", stretch=True))
    write(P + "bar_fill.svg", document(400, 40, [rect(-196, -16, 392, 32, ACCENT, rx=16),
                                                 rect(-186, -12, 372, 8, WHITE, rx=4, opacity=0.35)],
                                       title="bar fill", stretch=True))


LEVEL_THEMES = ["#5CC24A", "#3CB371", "#2A9D8F", "#3A86FF", "#80B918", "#B08968", "#8C94A3", "#6D597A",
                "#F77F00", "#3D348B", "#E63946", "#5E6573"]


def level_icon_svg(number, rescue):
    c = LEVEL_THEMES[(number - 1) % len(LEVEL_THEMES)]
    s = [rect(-76, -76, 152, 152, shade(c, 0.75), rx=24),
         rect(-76, -76, 152, 144, c, rx=24),
         path("M-76 20Q-40 0 0 18Q40 36 76 14V44Q76 68 52 68H-52Q-76 68 -76 44Z", shade(c, 0.85), stroke="none"),
         rect(-60, -64, 120, 12, WHITE, rx=6, opacity=0.2),
         rect(-76, -76, 152, 152, "none", rx=24, stroke=OUT, stroke_width=4),
         digits(str(number), 0, -8, 64)]
    if rescue:
        s.append(group([path("M-12 10V-4Q-12 -14 0 -14Q12 -14 12 -4V10", "none", stroke=BARS, stroke_width=3),
                        line([(-6, -12), (-6, 10)], BARS, 2.5), line([(6, -12), (6, 10)], BARS, 2.5),
                        rect(-15, 8, 30, 5, STONE_DARK, rx=2, stroke=OUT, stroke_width=1.5)],
                       transform="translate(50,46) scale(1.3)"))
    else:
        s.append(group([rect(-2, -14, 3, 26, "#ADB5BD", stroke=OUT, stroke_width=1.5),
                        path("M1 -13L16 -8L1 -2Z", DANGER, stroke=OUT, stroke_width=1.5)],
                       transform="translate(50,44) scale(1.3)"))
    return document(160, 160, s, title=f"level {number}")


# ---------------------------------------------------------------------------------------


def load(name):
    with open(os.path.join(ROOT, "data", name)) as f:
        return json.load(f)


def main():
    skins = load("skins.json")["skins"]
    for entry in skins:
        name = entry["assetName"]
        d = DESIGNS.get(name) or fallback_design(name)
        if entry.get("isPremium") and not d["premium"]:
            d = dict(d, premium=True)
        if entry.get("isRescue") and not d["rescue"]:
            d = dict(d, rescue=True)
        kind = tier(entry)
        write(f"skins/{name}.svg", skin_svg(name, d))
        shop = entry["iconShopCharacterName"]
        write(f"skins/ic_shop/{shop}.svg", shop_icon_svg(shop, DESIGNS.get(shop, d), kind))
        head = entry["iconHeadCharacterName"]
        write(f"skins/ic_head/{head}.svg", head_icon_svg(head, DESIGNS.get(head, d), kind))

    prefix = "Equipment/Weapon/"
    for w in load("weapons.json")["weapons"]:
        kind = w["iconWeapon"][len(prefix):].split("/")[-1]
        write(f"weapons/ic/{kind}.svg", weapon_icon_svg(kind))
        for part, res in w["sprWeapon"].items():
            folder = res[len(prefix):].rsplit("/", 1)[0]
            text = weapon_svg(folder) if part == "weapon" else fx_svg(folder, part)
            write(f"weapons/{res[len(prefix):]}.svg", text)

    rescue_levels = {e["levelUnlock"] for e in skins if e.get("isRescue")}
    for i, level in enumerate(load("levels.json")["levels"]):
        write(level["mIcon"][len("UI/"):].join(["ui/", ".svg"]), level_icon_svg(i + 1, (i + 1) in rescue_levels))

    for name, shapes in (("grass_top", tile_grass_top()), ("grass_left", tile_grass_top("left")),
                         ("grass_right", tile_grass_top("right")), ("soil", tile_soil()),
                         ("stone", tile_stone()), ("stone_top", tile_stone(top=True)), ("brick", tile_brick()),
                         ("platform_wood", tile_platform_wood())):
        tile_doc(name, shapes)
    __import__("art_world").draw(sys.modules[__name__])
    props()
    pickups()
    traps()
    enemies()
    gate_and_cage()
    ui_icons()
    ui_panels()
    __import__("art_chests").draw(write)
    art_wheel.make(sys.modules[__name__])
    art_signs.make(sys.modules[__name__])
    __import__("art_level_select").build(sys.modules[__name__])
    __import__("art_wardrobe").draw(globals())
    total = sum(os.path.getsize(os.path.join(ROOT, p)) for p in written)
    print(f"make_art: {len(written)} files, {total // 1024} KiB")


if __name__ == "__main__":
    main()
