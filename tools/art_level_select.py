"""The level-selection art: the slot under each level button, the glow of an unlocked
level, the cover of a locked one, the frame of the current one (the level Play starts) and
the page dots. Drawn with make_art's helpers and palette (build() is given that module), in
the same look: flat shapes, the dark outline, the accent yellow.

Sizes: the level's own picture is drawn 180 units wide with its tile 171 across; every
document below is drawn at its own size, centred on that tile."""

P = "ui/level_select/"


def build(art):
    out, accent, white = art.OUT, art.ACCENT, art.WHITE
    rect, circle, path, group, document = art.rect, art.circle, art.path, art.group, art.document

    # A recessed plate the tile sits in; it is also what takes the taps.
    art.write(P + "slot.svg", document(200, 200, [
        rect(-98, -98, 196, 196, out, rx=30, opacity=0.55),
        rect(-92, -92, 184, 184, "none", rx=27, stroke=white, stroke_width=2, opacity=0.12)],
        title="level slot"))

    # Unlocked: a warm glow behind the tile, a sparkle at two corners.
    glow = ('<radialGradient id="g" cx="0" cy="0" r="124" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0.55" stop-color="{art.KEY}" stop-opacity="0.95"/>'
            f'<stop offset="1" stop-color="{art.KEY}" stop-opacity="0"/></radialGradient>')
    art.write(P + "glow.svg", document(248, 248, [
        circle(0, 0, 124, "url(#g)"),
        group([art.sparkle(-96, -96, 20), art.sparkle(98, 94, 15)], stroke=out, stroke_width=2)],
        defs=glow, title="unlocked glow"))

    # Locked: the tile veiled in slate, so that its picture and number still tell which level
    # it is, with a padlock on its lower right corner.
    shackle = "M-22 -4V-20Q-22 -44 0 -44Q22 -44 22 -20V-4"
    art.write(P + "locked.svg", document(200, 200, [
        rect(-87, -87, 174, 174, "#3D405B", rx=26, opacity=0.62),
        rect(-72, -76, 144, 12, art.WHITE, rx=6, opacity=0.08),
        group([path(shackle, "none", stroke=out, stroke_width=16),
               path(shackle, "none", stroke="#ADB5BD", stroke_width=8),
               rect(-36, -8, 72, 56, art.GOLD, rx=12, stroke=out, stroke_width=4),
               rect(-28, -2, 56, 8, white, rx=4, opacity=0.35),
               circle(0, 16, 8, out), rect(-3.5, 16, 7, 18, out)],
              transform="translate(56,50) scale(0.6)")],
        title="locked level"))

    # Current: an accent frame and a play badge at the bottom edge.
    art.write(P + "current.svg", document(224, 224, [
        rect(-96, -96, 192, 192, "none", rx=30, stroke=out, stroke_width=14),
        rect(-96, -96, 192, 192, "none", rx=30, stroke=accent, stroke_width=8),
        circle(0, 84, 24, art.BUTTON["green"], stroke=out, stroke_width=4),
        path("M-7 72L13 84L-7 96Z", white, stroke=out, stroke_width=2.5, stroke_linejoin="round")],
        title="current level"))

    art.write(P + "dot_on.svg", document(28, 28, [circle(0, 0, 12, accent, stroke=out, stroke_width=3)],
                                        title="page dot, shown"))
    art.write(P + "dot_off.svg", document(28, 28, [circle(0, 0, 10, white, opacity=0.35)],
                                         title="page dot"))
