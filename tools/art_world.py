"""The level's world art: the auto-tiles of the ground (grass over soil, castle floor slabs,
castle wall), the dressing placed on the ground (tufts, flowers, rocks, bushes, fences, trees,
torches, banners), the pit falloff and the three backdrops (day hills, dusk, castle interior),
each in three parallax layers. Called by make_art.py with its own module: draw(art).

Tiles: one document per material and per set of open sides, named <material>_<sides> where
sides lists the open ones in the order t, l, r, b ("grass_tl": nothing above nor left) and
"fill" means none (src/game/levels/tile_variants.cpp picks them the same way). A tile's
document is 72 reference pixels for a 64-pixel cell: on a closed side its fill runs 4 pixels
into the neighbour, so two tiles overlap instead of leaving a seam at any zoom; on an open
side it stops at the cell's edge with the outline, and only grass lips and blades reach out."""
import math

CELL = 64
DOC = 72          # tile document size: the cell and a 4-pixel margin all round
H = CELL // 2     # 32: the cell's half size
E = DOC // 2      # 36: the document's half size
SIDES = "tlrb"

# Castle colours, from the stone of the palette
WALL, WALL_DARK, WALL_LIGHT = "#7A8292", "#5E6573", "#98A0AE"
MORTAR = "#4A505D"
BANNER = "#E63946"
FLAME, FLAME_CORE = "#FF9F1C", "#FFC83D"
PIT_DARK = "#1B1C29"


def side_name(material, t, l, r, b):
    sides = "".join(c for c, open_ in zip(SIDES, (t, l, r, b)) if open_)
    return f"{material}_{sides or 'fill'}"


def masks():
    for i in range(16):
        yield tuple(bool(i >> k & 1) for k in range(4))


def body_path(art, t, l, r, b, radius):
    """The tile's body: flush with the cell on open sides, out to the document's edge (and
    past it, so its outline is clipped away) on closed ones; corners between two open sides
    are rounded."""
    n = art.n
    x0 = -H if l else -E - 4
    x1 = H if r else E + 4
    y0 = -H if t else -E - 4
    y1 = H if b else E + 4
    rtl = radius if (t and l) else 0
    rtr = radius if (t and r) else 0
    rbr = radius if (b and r) else 0
    rbl = radius if (b and l) else 0
    d = f"M{n(x0 + rtl)} {n(y0)}H{n(x1 - rtr)}"
    if rtr:
        d += f"Q{n(x1)} {n(y0)} {n(x1)} {n(y0 + rtr)}"
    d += f"V{n(y1 - rbr)}"
    if rbr:
        d += f"Q{n(x1)} {n(y1)} {n(x1 - rbr)} {n(y1)}"
    d += f"H{n(x0 + rbl)}"
    if rbl:
        d += f"Q{n(x0)} {n(y1)} {n(x0)} {n(y1 - rbl)}"
    d += f"V{n(y0 + rtl)}"
    if rtl:
        d += f"Q{n(x0)} {n(y0)} {n(x0 + rtl)} {n(y0)}"
    return d + "Z"


def soil_specks(art, seed, colour, light):
    s = []
    spots = [(-18, 10, 4), (8, 22, 3), (20, 2, 3.5), (-4, -4, 2.5), (-22, -16, 3), (14, -18, 2.5), (-10, 24, 2)]
    for i, (x, y, r) in enumerate(spots):
        if (i + seed) % 3 == 2:
            continue
        s.append(art.ellipse(x, y, r * 1.4, r, colour, stroke="none"))
    s.append(art.ellipse(4 - seed * 6, 8, 2.6, 1.8, light, stroke="none"))
    return s


def edge_shading(art, t, l, r, b, colour, width, top_too=False):
    """A band of darker fill inside each open side (depth where the ground ends)."""
    s = []
    y0 = -H if t else -E  # the band stops where the tile's body does
    y1 = H if b else E
    x0 = -H if l else -E
    x1 = H if r else E
    if l:
        s.append(art.rect(-H, y0, width, y1 - y0, colour, stroke="none"))
    if r:
        s.append(art.rect(H - width, y0, width, y1 - y0, colour, stroke="none"))
    if b:
        s.append(art.rect(x0, H - width - 2, x1 - x0, width + 2, colour, stroke="none"))
    if t and top_too:
        s.append(art.rect(x0, -H, x1 - x0, width, colour, stroke="none"))
    return s


def grass_tile(art, t, l, r, b):
    n = art.n
    body = body_path(art, t, l, r, b, 12)
    s = [art.path(body, art.SOIL, stroke="none")]
    s += soil_specks(art, 0 if (l or r) else 1, art.SOIL_DARK, "#A9744F")
    s += edge_shading(art, t, l, r, b, art.SOIL_DARK, 6)
    if b:
        # Roots hanging from the underside.
        for x, length in ((-14, 7), (6, 5), (18, 8)):
            s.append(art.path(f"M{x} {H - 1}q2 {length / 2} -1 {length}", "none", stroke=art.SOIL_DARK,
                              stroke_width=2))
    if t:
        # The grass cap: a dark band, scallops of light grass over it, blades and highlights,
        # with a lip over each open side.
        x0 = -H - 3 if l else -E
        x1 = H + 3 if r else E
        s.append(art.path(cap_path(art, x0, x1, -8, l, r), art.GRASS_DARK, stroke="none"))
        light = f"M{n(x0)} -{H}H{n(x1)}V-13"
        x = x1 - ((x1 - 4) % 8)  # scallop points on the grid every 8 px, 4 px off the cell edge
        prev = x1
        while x > x0:
            light += f"L{n(x)} -13" if prev == x1 and x != x1 else ""
            if x - 8 >= x0:
                light += f"Q{n(x - 4)} -6 {n(x - 8)} -13"
            prev = x
            x -= 8
        light += f"L{n(x0)} -13Z"
        s.append(art.path(light, art.GRASS, stroke="none"))
        # Blades above the top edge (every 8 px, the same on every tile, so neighbours match).
        blades = "".join(f"M{n(x - 3)} -{H}L{n(x - 1)} -{H + 3}L{n(x + 1)} -{H}Z" for x in range(-H + 4, H, 8))
        s.append(art.path(blades, art.GRASS, stroke="none"))
        s.append(art.line([(x0, -H), (x1, -H)], art.OUT, 2.5))
        if l:
            s.append(art.path(f"M{n(x0)} -{H}V-12Q{n(x0)} -8 {n(x0 + 4)} -8H-{H}", "none", stroke=art.OUT,
                              stroke_width=2.5))
        if r:
            s.append(art.path(f"M{n(x1)} -{H}V-12Q{n(x1)} -8 {n(x1 - 4)} -8H{H}", "none", stroke=art.OUT,
                              stroke_width=2.5))
        for x in (-20, 4, 20):
            s.append(art.path(f"M{x} -25Q{x + 2} -29 {x + 4} -25", "none", stroke=art.shade(art.GRASS, 1.3),
                              stroke_width=1.5))
    s.append(outline_open(art, t, l, r, b, 12, skip_top=t))
    return s


def cap_path(art, x0, x1, bottom, round_l, round_r):
    """A band from the cell's top down to bottom between x0 and x1, its lower corners
    rounded on the open sides only (a rounded corner on a closed side would notch the
    neighbour it overlaps)."""
    n = art.n
    d = f"M{n(x0)} -{H}H{n(x1)}"
    d += f"V{n(bottom - 4)}Q{n(x1)} {n(bottom)} {n(x1 - 4)} {n(bottom)}" if round_r else f"V{n(bottom)}"
    d += f"H{n(x0 + 4)}Q{n(x0)} {n(bottom)} {n(x0)} {n(bottom - 4)}Z" if round_l else f"H{n(x0)}Z"
    return d


def outline_open(art, t, l, r, b, radius, skip_top=False):
    """The dark outline along the open sides (the closed ones lie outside the document)."""
    n = art.n
    segs = []
    if l:
        top = (-8 if skip_top else (-H + (radius if t else 0))) if t else -E
        bottom = (H - (radius if b else 0)) if b else E
        segs.append(f"M-{H} {n(top)}V{n(bottom)}")
        if b:
            segs.append(f"Q-{H} {H} {n(-H + radius)} {H}")
    if b:
        x0 = (-H + radius) if l else -E
        x1 = (H - radius) if r else E
        segs.append(f"M{n(x0)} {H}H{n(x1)}")
        if r:
            segs.append(f"Q{H} {H} {H} {n(H - radius)}")
    if r:
        top = (-8 if skip_top else (-H + (radius if t else 0))) if t else -E
        bottom = (H - (radius if b else 0)) if b else E
        segs.append(f"M{H} {n(bottom)}V{n(top)}")
    if t and not skip_top:
        x0 = (-H + radius) if l else -E
        x1 = (H - radius) if r else E
        d = f"M{n(x0)} -{H}H{n(x1)}"
        if l:
            d = f"M-{H} {n(-H + radius)}Q-{H} -{H} {n(x0)} -{H}H{n(x1)}"
        if r:
            d += f"Q{H} -{H} {H} {n(-H + radius)}"
        segs.append(d)
    if not segs:
        return ""
    return art.path("".join(segs), "none", stroke=art.OUT, stroke_width=2.5, stroke_linejoin="round")


def stone_tile(art, t, l, r, b):
    """Castle floor: slabs a cell wide, their joints in the cells' middles, a lit top face."""
    body = body_path(art, t, l, r, b, 6)
    s = [art.path(body, art.STONE_DARK, stroke="none")]
    for x in (-64, 0):
        s.append(art.rect(x + 2, -28, 60, 56, art.STONE, rx=4, stroke="none"))
        s.append(art.rect(x + 6, -24, 48, 3, art.shade(art.STONE, 1.25), rx=1.5, stroke="none"))
        s.append(art.ellipse(x + 18, 10, 6, 3, art.shade(art.STONE, 0.9), stroke="none"))
    s += edge_shading(art, t, l, r, b, art.STONE_DARK, 5)
    if t:
        x0 = -H if l else -E
        x1 = H if r else E
        s.append(art.rect(x0, -H, x1 - x0, 7, art.shade(art.STONE, 1.2), stroke="none"))
        s.append(art.rect(x0, -H + 7, x1 - x0, 2, art.STONE_DARK, stroke="none"))
    s.append(outline_open(art, t, l, r, b, 6))
    return s


def brick_tile(art, t, l, r, b):
    """Castle wall: big blocks in a running bond, two courses to a cell, the same pattern on
    every tile so the wall runs on without a joint at the cells' edges."""
    body = body_path(art, t, l, r, b, 4)
    s = [art.path(body, MORTAR, stroke="none")]
    for i, y in enumerate((-64, -32, 0, 32)):
        off = 0 if i % 2 == 0 else 32
        for x in (-96 + off, -32 + off, 32 + off):
            s.append(art.rect(x + 2, y + 2, 60, 28, WALL, rx=3, stroke="none"))
            s.append(art.rect(x + 5, y + 5, 50, 3, WALL_LIGHT, rx=1.5, stroke="none"))
            s.append(art.rect(x + 5, y + 25, 54, 3, WALL_DARK, rx=1.5, stroke="none"))
    s += edge_shading(art, t, l, r, b, WALL_DARK, 5, top_too=True)
    s.append(outline_open(art, t, l, r, b, 4))
    return s


def tiles(art):
    for material, draw in (("grass", grass_tile), ("stone", stone_tile), ("brick", brick_tile)):
        for t, l, r, b in masks():
            name = side_name(material, t, l, r, b)
            art.write(f"world/tiles/{name}.svg", art.document(DOC, DOC, draw(art, t, l, r, b), title=name))


# ---------------------------------------------------------------------------------------
# Dressing and pits


def dressing(art):
    P = "world/props/"
    o = art.outlined
    # A low fence section, one cell wide, posts at both ends (neighbours share the line).
    art.write(P + "fence.svg", art.document(72, 64, o([
        art.rect(-34, -10, 68, 7, "#C08552", rx=3), art.rect(-34, 8, 68, 7, "#C08552", rx=3),
        art.rect(-30, -24, 10, 54, "#D08A4C", rx=3), art.rect(20, -24, 10, 54, "#D08A4C", rx=3),
        art.path("M-30 -22L-25 -29L-20 -22", "#D08A4C"), art.path("M20 -22L25 -29L30 -22", "#D08A4C")],
        width=2), title="fence"))
    # A round tree, its trunk's foot at the document's bottom.
    crown = art.shade(art.GRASS, 0.9)
    art.write(P + "tree.svg", art.document(160, 224, o([
        art.path("M-10 108Q-8 60 -9 10H9Q8 60 10 108Z", "#8B5A3C"),
        art.path("M-6 44Q-18 30 -28 26", "none", stroke="#8B5A3C", stroke_width=6),
        art.circle(-34, -30, 40, crown), art.circle(34, -26, 42, crown), art.circle(0, -62, 48, crown),
        art.circle(0, -20, 44, art.GRASS),
        art.path("M-22 -70Q-8 -86 12 -82", "none", stroke=art.shade(art.GRASS, 1.3), stroke_width=4),
        art.circle(-26, -8, 5, art.DANGER, stroke_width=1.5), art.circle(22, -40, 5, art.DANGER, stroke_width=1.5),
        art.circle(10, 4, 5, art.DANGER, stroke_width=1.5)], width=3), title="tree"))
    art.write(P + "mushroom.svg", art.document(40, 40, o([
        art.rect(-5, 0, 10, 18, "#FFF1D6", rx=3),
        art.path("M-16 2Q-16 -16 0 -16Q16 -16 16 2Z", art.DANGER),
        art.circle(-7, -6, 2.5, art.WHITE, stroke="none"), art.circle(5, -10, 2, art.WHITE, stroke="none"),
        art.circle(8, -2, 2, art.WHITE, stroke="none")], width=2), title="mushroom"))
    art.write(P + "pebbles.svg", art.document(48, 24, o([
        art.ellipse(-12, 4, 9, 6, art.STONE), art.ellipse(6, 6, 7, 5, art.STONE_DARK),
        art.ellipse(16, 2, 5, 4, art.STONE)], width=2), title="pebbles"))
    # Castle: a wall torch with its glow, a hanging banner, a chain.
    art.write(P + "wall_torch.svg", art.document(64, 112, [
        art.circle(0, -22, 30, FLAME_CORE, opacity=0.18), art.circle(0, -22, 18, FLAME_CORE, opacity=0.22),
        o([art.path("M-10 8H10L5 30H-5Z", "#7A4B2A"), art.rect(-12, 2, 24, 8, art.STONE_DARK, rx=2),
           art.path("M0 -36Q14 -20 7 -4H-7Q-14 -20 0 -36Z", FLAME),
           art.path("M0 -24Q6 -16 3 -6H-3Q-6 -16 0 -24Z", FLAME_CORE, stroke="none")], width=2)],
        title="wall torch"))
    art.write(P + "banner.svg", art.document(64, 160, o([
        art.rect(-26, -74, 52, 8, art.GOLD_DARK, rx=3),
        art.path("M-20 -66H20V56L0 42L-20 56Z", BANNER),
        art.path("M-14 -66V48M14 -66V48", "none", stroke=art.shade(BANNER, 0.8), stroke_width=2),
        art.path("M0 -34L10 -20L0 -6L-10 -20Z", art.GOLD, stroke_width=1.5)], width=2), title="banner"))
    art.write(P + "bones.svg", art.document(56, 24, o([
        art.path("M-20 4H8", "none", stroke="#F1F1F1", stroke_width=5),
        art.circle(-22, 2, 3.5, "#F1F1F1", stroke_width=1.5), art.circle(-22, 7, 3.5, "#F1F1F1", stroke_width=1.5),
        art.circle(10, 2, 3.5, "#F1F1F1", stroke_width=1.5), art.circle(10, 7, 3.5, "#F1F1F1", stroke_width=1.5),
        art.circle(20, 2, 7, "#F1F1F1"), art.circle(18, 1, 1.6, art.OUT, stroke="none"),
        art.circle(23, 1, 1.6, art.OUT, stroke="none")], width=2), title="bones"))

    # A pit: its upper three units fade into the dark, below that it is dark all through,
    # and spikes bristle on its floor. Pieces of one size each, so every pit shares them.
    defs = ('<linearGradient id="fall" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{art.OUT}" stop-opacity="0"/>'
            f'<stop offset="0.6" stop-color="{art.OUT}" stop-opacity="0.6"/>'
            f'<stop offset="1" stop-color="{PIT_DARK}"/></linearGradient>')
    art.write("world/tiles/pit_falloff.svg", art.document(64, 192, [art.rect(-32, -96, 64, 192, "url(#fall)")],
                                                         defs=defs, title="pit falloff"))
    art.write("world/tiles/pit_dark.svg", art.document(DOC, DOC, [art.rect(-E, -E, DOC, DOC, PIT_DARK)],
                                                      title="pit dark"))
    spikes = []
    for i in range(4):
        x = -24 + i * 16
        spikes.append(art.poly([(x - 8, 14), (x, -14), (x + 8, 14)], art.SPIKE))
        spikes.append(art.poly([(x - 2.5, -6), (x, -14), (x + 2.5, -6)], art.DANGER, stroke="none"))
    art.write("world/tiles/pit_spikes.svg", art.document(64, 40, art.outlined(
        [art.rect(-32, 12, 64, 10, art.STONE_DARK)] + spikes, width=2), title="pit spikes"))


# ---------------------------------------------------------------------------------------
# Backdrops: a far layer that stays (sky, back wall), then two layers that drift. Each is
# 1920 wide (30 units) and tiles; the hills reach far down so no gap opens under them.


def day_backdrop(art, prefix, sky_top, sky_bottom, far, near, sun, stars):
    w, h = 1920, 1080
    n = art.n
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky_top}"/>'
            f'<stop offset="1" stop-color="{sky_bottom}"/></linearGradient>')
    sky = [art.rect(-w / 2, -h / 2, w, h, "url(#sky)")]
    if stars:
        for i in range(46):
            x = (i * 397) % w - w / 2
            y = (i * 211) % 620 - h / 2 + 20
            sky.append(art.circle(x, y, 1.5 + (i % 3) * 0.8, "#FFF6D5", opacity=0.5 + (i % 4) * 0.12))
        sky += [art.circle(600, -330, 110, sun, opacity=0.18), art.circle(600, -330, 62, sun),
                art.circle(624, -346, 52, sky_top)]
    else:
        sky += [art.circle(700, -360, 110, sun, opacity=0.25), art.circle(700, -360, 70, sun, opacity=0.9)]
        for cx, cy, sc in ((-640, -300, 1.2), (120, -380, 0.9), (660, -220, 1.0), (-180, -140, 0.7)):
            cloud = "#F4FBFE"
            sky.append(art.group([art.ellipse(0, 0, 90, 30, cloud), art.circle(-36, -16, 34, cloud),
                                  art.circle(24, -26, 42, cloud)], transform=f"translate({cx},{cy}) scale({sc})"))
    art.write(f"world/background/{prefix}sky.svg", art.document(w, h, sky, defs=defs, title=f"{prefix}sky"))

    # The hills' documents start just above their highest crest: no empty rows to keep.
    fh = 600
    far_layer = [art.path(art.hills_path(w, fh, -90, [(70, 2, 0.1), (30, 5, 0.3)]), far),
                 art.path(art.hills_path(w, fh, 10, [(40, 3, 0.6), (20, 7, 0.2)]), art.shade(far, 0.92))]
    art.write(f"world/background/{prefix}hills_far.svg", art.document(w, fh, far_layer, title=f"{prefix}far hills"))

    nh = 520
    near_layer = [art.path(art.hills_path(w, nh, -50, [(60, 3, 0.25), (25, 6, 0.1)]), near)]
    tree = art.shade(near, 0.8)
    for x in (-820, -430, -60, 330, 720):
        t = (x + w / 2) / w
        y = -50 - 60 * math.sin(2 * math.pi * (3 * t + 0.25)) - 25 * math.sin(2 * math.pi * (6 * t + 0.1)) + 10
        near_layer.append(art.group([art.rect(-5, -10, 10, 40, art.SOIL_DARK, stroke="none"),
                                     art.circle(0, -30, 34, tree), art.circle(-18, -14, 22, tree),
                                     art.circle(18, -16, 24, tree)], transform=f"translate({x},{n(y)})"))
    near_layer.append(art.path(art.hills_path(w, nh, 40, [(30, 4, 0.4), (12, 9, 0.2)]), art.shade(near, 0.9)))
    art.write(f"world/background/{prefix}hills_near.svg",
              art.document(w, nh, near_layer, title=f"{prefix}near hills"))


def castle_backdrop(art):
    w, h = 1920, 1080
    n = art.n
    # The back wall: large dim blocks, fixed behind everything.
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4A5168"/>'
            '<stop offset="1" stop-color="#5D6580"/></linearGradient>')
    back = [art.rect(-w / 2, -h / 2, w, h, "url(#wall)")]
    for i, y in enumerate(range(-h // 2, h // 2, 60)):
        off = 0 if i % 2 else 60
        back.append(art.path("".join(f"M{x + off} {y}v60" for x in range(-w // 2, w // 2, 120)) +
                             f"M{-w / 2} {y}H{w / 2}", "none", stroke="#3C4257", stroke_width=3))
    art.write("world/background/castle_wall.svg", art.document(w, h, back, defs=defs, title="castle wall"))

    # Far: a row of tall arched windows with the night outside, six to a width.
    fh = 900
    far = [art.rect(-w / 2, -fh / 2 + 250, w, fh - 250, "#535B73", stroke="none")]
    for i in range(6):
        cx = -w / 2 + 160 + i * 320
        arch = f"M{cx - 70} 120V-150Q{cx - 70} -240 {cx} -240Q{cx + 70} -240 {cx + 70} -150V120Z"
        far.append(art.rect(cx - 96, -270, 192, 410, "#4C536A", rx=10, stroke="none"))
        far.append(art.path(arch, "#24305A", stroke="#3A4056", stroke_width=14))
        far.append(art.circle(cx + 24, -160, 16, "#FFF3B0", opacity=0.8))
        far.append(art.path(f"M{cx} -240V120M{cx - 70} -60H{cx + 70}", "none", stroke="#3A4056", stroke_width=6))
        far.append(art.rect(cx - 86, 120, 172, 18, "#667089", stroke="none"))
    art.write("world/background/castle_windows.svg", art.document(w, fh, far, title="castle windows"))

    # Near: pillars, each with a banner, rising from the bottom, three to a width.
    nh = 1000
    near = []
    for i in range(3):
        cx = -w / 2 + 320 + i * 640
        near.append(art.rect(cx - 60, -nh / 2 + 60, 120, nh - 60, "#6A728B", stroke="none"))
        near.append(art.rect(cx - 74, -nh / 2 + 40, 148, 40, "#7A839C", stroke="none"))
        near.append(art.rect(cx - 40, -nh / 2 + 80, 16, nh - 80, "#757E97", stroke="none"))
        near.append(art.path(f"M{cx - 34} -300H{cx + 34}V-40L{cx} -70L{cx - 34} -40Z", "#9B2C35",
                             stroke="#2B2D42", stroke_width=3))
        near.append(art.path(f"M{cx} -250L{cx + 14} -200L{cx} -150L{cx - 14} -200Z", "#C9A227", stroke="none"))
    art.write("world/background/castle_pillars.svg", art.document(w, nh, near, title="castle pillars"))


def backdrops(art):
    day_backdrop(art, "", art.SKY_TOP, art.SKY_BOTTOM, art.HILLS_FAR, art.HILLS_NEAR, "#FFF3B0", False)
    day_backdrop(art, "dusk_", "#2B2D5E", "#F4A26B", "#5B6E8C", "#3E5670", "#FFE9A8", True)
    castle_backdrop(art)


def draw(art):
    tiles(art)
    dressing(art)
    backdrops(art)
