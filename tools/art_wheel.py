"""The fortune wheel, the daily-reward tiles and the congratulation art, in the look of the
main menu. Called by make_art.py with its own module, so the shapes, palette and file list
are shared: make(art)."""
import math

# Sector colours around the wheel, sector 0 first (at the pointer when the wheel rests at 0).
SECTOR_COLOURS = ["#3A86FF", "#8338EC", "#3CB371", "#E63946", "#3A86FF", "#8338EC", "#3CB371", "#F77F00"]
WHEEL = 760          # document size of the wheel, reference pixels
WHEEL_RADIUS = 340   # the coloured disc; the rim lies outside it


def point(r, degrees):
    """A point at a mathematical angle (counter-clockwise from +x), y down as SVG has it."""
    a = math.radians(degrees)
    return r * math.cos(a), -r * math.sin(a)


def wedge(art, r, start, end, fill):
    x0, y0 = point(r, start)
    x1, y1 = point(r, end)
    d = f"M0 0L{art.n(x0)} {art.n(y0)}A{art.n(r)} {art.n(r)} 0 0 0 {art.n(x1)} {art.n(y1)}Z"
    return art.path(d, fill, stroke="none")


def wheel(art):
    s = [art.circle(0, 0, WHEEL_RADIUS + 30, art.OUT),
         art.circle(0, 0, WHEEL_RADIUS + 22, art.GOLD_DARK, stroke="none"),
         art.circle(0, 0, WHEEL_RADIUS + 14, art.GOLD, stroke="none")]
    for r, colour in enumerate(SECTOR_COLOURS):
        centre = 90 - 45 * r  # sector r sits under the pointer at a rest angle of 45 r
        s.append(wedge(art, WHEEL_RADIUS, centre - 22.5, centre + 22.5, colour))
        # A lighter band near the rim gives each sector depth.
        s.append(wedge(art, WHEEL_RADIUS, centre - 22.5, centre + 22.5, art.shade(colour, 1.25)))
        s.append(wedge(art, WHEEL_RADIUS - 40, centre - 22.5, centre + 22.5, colour))
    for r in range(8):
        x, y = point(WHEEL_RADIUS, 90 - 45 * r + 22.5)
        s.append(art.line([(0, 0), (x, y)], art.WHITE, 6))
    s.append(art.circle(0, 0, WHEEL_RADIUS, "none", stroke=art.OUT, stroke_width=4))
    for i in range(16):
        x, y = point(WHEEL_RADIUS + 15, i * 22.5 + 11.25)
        s.append(art.circle(x, y, 7, art.WHITE if i % 2 else "#FFF3B0", stroke=art.OUT, stroke_width=2))
    return art.document(WHEEL, WHEEL, art.outlined(s), title="fortune wheel")


def pointer(art):
    s = [art.path("M0 60L-44 -22Q-50 -52 -20 -58H20Q50 -52 44 -22Z", art.DANGER),
         art.path("M-28 -30Q-30 -46 -14 -48", "none", stroke=art.WHITE, stroke_width=6, opacity=0.5),
         art.circle(0, -22, 14, art.GOLD)]
    return art.document(120, 140, art.outlined(s, width=4), title="wheel pointer")


def hub(art):
    s = [art.circle(0, 0, 64, art.GOLD_DARK), art.circle(0, 0, 54, art.GOLD, stroke="none"),
         art.star(0, 2, 34, art.WHITE, stroke_width=3),
         art.path("M-40 -24Q-28 -44 -6 -48", "none", stroke=art.WHITE, stroke_width=6, opacity=0.5)]
    return art.document(140, 140, art.outlined(s, width=4), title="wheel hub")


def rays(art):
    s = []
    for i in range(16):
        a = i * 22.5
        x0, y0 = point(400, a - 6)
        x1, y1 = point(400, a + 6)
        s.append(art.poly([(0, 0), (x0, y0), (x1, y1)], "#FFE066", opacity=0.35 if i % 2 else 0.22))
    s.append(art.circle(0, 0, 150, "#FFF3B0", opacity=0.35))
    return art.document(800, 800, s, title="prize rays")


def tile(art, name, face, lip, glow=None, opacity=None):
    """A day tile 200 x 260 with rounded corners, sliced so it fits any tile size."""
    s = []
    if glow:
        s.append(art.rect(-100, -130, 200, 260, glow, rx=30, opacity=0.5))
    s += [art.rect(-92, -122, 184, 244, art.shade(face, 0.75), rx=24, opacity=opacity),
          art.rect(-92, -122, 184, 232, face, rx=24, opacity=opacity),
          art.rect(-76, -112, 152, 10, art.WHITE, rx=5, opacity=0.25),
          art.rect(-92, -122, 184, 244, "none", rx=24, stroke=lip, stroke_width=4)]
    art.write(f"ui/daily/{name}.svg", art.document(200, 260, s, title=name.replace("_", " "), stretch=True,
                                                   slice=(36, 36, 36, 40)))


def icons(art):
    spokes = [art.line([(0, 0), point(30, 90 - 45 * i)], art.WHITE, 4) for i in range(8)]
    wedges = [wedge(art, 30, 90 - 45 * i - 22.5, 90 - 45 * i + 22.5, SECTOR_COLOURS[i]) for i in range(8)]
    art.icon("wheel", [art.circle(0, 4, 38, art.GOLD)] + wedges + spokes +
             [art.circle(0, 0, 30, "none", stroke_width=3), art.circle(0, 0, 8, art.GOLD),
              art.path("M0 -24L-10 -42H10Z", art.DANGER)])
    art.icon("calendar", [art.rect(-34, -28, 68, 62, art.WHITE, rx=10),
                          art.rect(-34, -28, 68, 20, art.DANGER, rx=10),
                          art.rect(-34, -16, 68, 8, art.DANGER, stroke="none"),
                          art.rect(-22, -38, 8, 18, art.OUT, rx=4, stroke="none"),
                          art.rect(14, -38, 8, 18, art.OUT, rx=4, stroke="none"),
                          art.star(0, 14, 15, art.GOLD, stroke_width=2.5)])


def make(art):
    P = "ui/wheel/"
    art.write(P + "wheel.svg", wheel(art))
    art.write(P + "pointer.svg", pointer(art))
    art.write(P + "hub.svg", hub(art))
    art.write(P + "rays.svg", rays(art))
    tile(art, "tile_future", art.BUTTON["blue"], art.OUT)
    tile(art, "tile_due", art.ACCENT, art.OUT, glow="#FFE066")
    tile(art, "tile_claimed", art.STONE_DARK, art.OUT, opacity=0.7)
    icons(art)
