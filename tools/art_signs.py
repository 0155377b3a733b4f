"""The signposts that teach the controls: a board per control (its picture on the top
row), and the caps the game lays on the bottom row for the input in use: key caps, gamepad
buttons, the stick and the d-pad, and the backing of an on-screen button's icon. Labels
(key names, button letters) are drawn by the game over the caps, so a rebinding shows.
Called by make_art.py with its own module: make(art)."""

# Key caps and dark pad parts: the interface's panel colour (the outline's), a little
# lighter so the outline still shows; a cap's top face lighter again.
CAP_SHADE, CAP_FACE_SHADE = 1.12, 1.3
WOOD, WOOD_DARK = "#C08552", "#8C5A34"
PAD_FACE = {"a": "#3CB371", "b": "#E63946", "x": "#3A86FF", "y": "#FFB703"}

# Where the two rows sit on the board, in document pixels from the document's centre
# (y down). The board stands on posts tall enough that its caps clear a row of coins one
# tile over the ground and the hero's head. The game places the caps at the same height:
# keep both in step (kSignCapRowHeight in src/level/vonk_control_sign.h, world units:
# (BOARD_H / 2 - CAP_ROW_Y) / 64).
BOARD_W, BOARD_H = 208, 240
BOARD_TOP, BOARD_BOTTOM = -110, -5
PICTURE_Y = -78
CAP_ROW_Y = -33.6


def cap(art):
    return art.shade(art.OUT, CAP_SHADE)


def cap_face(art):
    return art.shade(art.OUT, CAP_FACE_SHADE)


def picture(art, kind):
    W = art.WHITE
    if kind == "move":
        return [art.poly([(-30, 0), (-16, -12), (-16, 12)], W, stroke_width=2.5),
                art.poly([(30, 0), (16, -12), (16, 12)], W, stroke_width=2.5),
                art.rect(-12, -5, 24, 10, W, rx=3, stroke_width=2.5)]
    up = [(0, -16), (-14, -2), (-6, -2), (-6, 14), (6, 14), (6, -2), (14, -2)]
    if kind == "jump":
        return [art.poly(up, W, stroke_width=2.5)]
    if kind == "high":
        # A jump arcing high up onto a step: held, the jump climbs it.
        arc = "M-30 11Q-18 -40 14 -12"
        return [art.path("M-38 14H8V-4H38V14", "none", stroke=art.OUT, stroke_width=7.5),
                art.path("M-38 14H8V-4H38V14Z", W, stroke="none"),
                art.rect(-40, 12, 80, 4, W, rx=2, stroke="none"),
                art.path(arc, "none", stroke=art.OUT, stroke_width=8),
                art.path(arc, "none", stroke=W, stroke_width=3.5),
                art.poly([(20, -6), (7, -8), (17, -19)], W, stroke_width=2.5)]
    if kind == "double":
        return [art.group([art.poly(up, W, stroke_width=2.5)], transform="translate(-13,4)"),
                art.group([art.poly(up, W, stroke_width=2.5)], transform="translate(13,-4)")]
    return [art.group(art.outlined(art.weapon_shapes("sword", "#4CC9F0"), width=2),
                      transform="rotate(45) scale(0.5) translate(0,26)")]


def board(art, kind):
    top, bottom, foot = BOARD_TOP, BOARD_BOTTOM, BOARD_H / 2
    shapes = [art.rect(-66, bottom - 8, 12, foot - bottom + 6, art.SOIL, rx=3),
              art.rect(54, bottom - 8, 12, foot - bottom + 6, art.SOIL, rx=3),
              art.rect(-98, top, 196, bottom - top, WOOD, rx=12)]
    for y in (top + 50, bottom - 4):
        shapes.append(art.line([(-90, y), (90, y)], WOOD_DARK, 1.5))
    # A darker well under the caps, so light and dark caps both stand out from the wood.
    shapes.append(art.rect(-88, CAP_ROW_Y - 24, 176, 48, art.shade(WOOD, 0.8), rx=10, stroke="none"))
    shapes.append(art.group(picture(art, kind), transform=f"translate(0,{PICTURE_Y})"))
    return art.document(BOARD_W, BOARD_H, art.outlined(shapes, width=2.5), title=f"signpost {kind}")


def key(art, w):
    h = 40
    return art.document(w + 4, h + 4, art.outlined([
        art.rect(-w / 2, -h / 2, w, h, cap(art), rx=8),
        art.rect(-w / 2 + 4, -h / 2 + 3, w - 8, h - 11, cap_face(art), rx=6, stroke="none")], width=2.5))


def pad_face(art, colour):
    return art.document(44, 44, art.outlined([
        art.circle(0, 0, 19, colour),
        art.path("M-12 -8Q-8 -14 0 -15", "none", stroke=art.WHITE, stroke_width=3, opacity=0.6)], width=2.5))


def dpad(art, lit):
    arms = {"up": (-7, -20, 14, 16), "down": (-7, 4, 14, 16),
            "left": (-20, -7, 16, 14), "right": (4, -7, 16, 14)}
    shapes = [art.path("M-7 -20H7V-7H20V7H7V20H-7V7H-20V-7H-7Z", cap(art))]
    for name in lit:
        x, y, w, h = arms[name]
        shapes.append(art.rect(x + 2, y + 2, w - 4, h - 4, art.WHITE, rx=2, stroke="none"))
    return art.document(44, 44, art.outlined(shapes, width=2.5))


def stick(art):
    W = art.WHITE
    return art.document(44, 44, art.outlined([
        art.circle(0, 0, 20, cap(art)), art.circle(0, 0, 11, cap_face(art)),
        art.poly([(-19, 0), (-13, -5), (-13, 5)], W, stroke="none"),
        art.poly([(19, 0), (13, -5), (13, 5)], W, stroke="none")], width=2.5))


def make(art):
    S = "world/signs/"
    for kind in ("move", "jump", "double", "attack", "high"):
        art.write(S + f"board_{kind}.svg", board(art, kind))
    art.write(S + "key.svg", key(art, 40))
    art.write(S + "key_wide.svg", key(art, 92))
    for name, colour in PAD_FACE.items():
        art.write(S + f"pad_{name}.svg", pad_face(art, colour))
    art.write(S + "pad_other.svg", key(art, 56))
    art.write(S + "pad_dpad.svg", dpad(art, ("left", "right")))
    for arm in ("left", "right", "up", "down"):
        art.write(S + f"pad_dpad_{arm}.svg", dpad(art, (arm,)))
    art.write(S + "pad_stick.svg", stick(art))
    # An on-screen button's round backing; the button's own icon is drawn on it.
    art.write(S + "touch.svg", art.document(48, 48, art.outlined([
        art.circle(0, 0, 22, cap(art)), art.circle(0, 0, 17, "none", stroke=art.WHITE, stroke_width=2, opacity=0.5)],
        width=2.5)))
