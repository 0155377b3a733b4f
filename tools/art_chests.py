"""The lottery chests (closed and open, the question badge) and the gift cards (card, yellow
highlight, take buttons, premium ribbon) in the look of the rest of the interface. Called by
make_art.py, whose shape helpers and palette it uses; write is make_art's writer, so the files
are counted with the rest."""

WOOD, WOOD_DARK, WOOD_LIGHT = "#B5703A", "#8A4F24", "#D08A4C"
BAND, BAND_DARK = "#FFC83D", "#E89B12"
CARD, CARD_LIGHT = "#3D4160", "#4B5077"
GREY, GREY_DARK = "#9AA0AE", "#6E7486"


def draw(write):
    from make_art import (OUT, WHITE, GOLD, GOLD_DARK, ACCENT, HEART, circle, document, ellipse, group,
                          outlined, path, poly, rect, shade, sparkle, star)

    def chest_body():
        """The box of the chest (y 0..90 below the lid line), bands and lock plate."""
        return [
            rect(-130, -10, 260, 110, WOOD_DARK, rx=16),
            rect(-130, -10, 260, 100, WOOD, rx=16),
            rect(-116, 4, 232, 10, WOOD_LIGHT, rx=5, stroke="none", opacity=0.6),
            path("M-130 40H130", "none", stroke=WOOD_DARK, stroke_width=3),
            rect(-96, -10, 26, 110, BAND, rx=6), rect(70, -10, 26, 110, BAND, rx=6),
            rect(-92, 70, 18, 26, BAND_DARK, rx=4, stroke="none"),
            rect(74, 70, 18, 26, BAND_DARK, rx=4, stroke="none"),
        ]

    def lock_plate(y):
        return [rect(-26, y, 52, 56, BAND, rx=10), circle(0, y + 22, 8, OUT, stroke="none"),
                rect(-3.5, y + 24, 7, 18, OUT, rx=3, stroke="none")]

    closed = outlined([
        ellipse(0, 106, 140, 14, OUT, stroke="none", opacity=0.25),
        *chest_body(),
        # The domed lid, resting on the box.
        path("M-134 -10V-52Q-134 -110 0 -110Q134 -110 134 -52V-10Z", WOOD),
        path("M-118 -58Q-112 -94 0 -96Q112 -94 118 -58", "none", stroke=WOOD_LIGHT, stroke_width=8,
             opacity=0.55),
        path("M-100 -10V-72Q-100 -102 -70 -106H-66V-10Z", BAND),
        path("M100 -10V-72Q100 -102 70 -106H66V-10Z", BAND),
        rect(-138, -20, 276, 18, WOOD_DARK, rx=8),
        *lock_plate(-30),
        sparkle(112, -86, 12, stroke=OUT, stroke_width=1.5),
    ], width=4)
    write("ui/chests/chest_closed.svg", document(300, 240, closed, title="closed chest"))

    # A warm glow rising out of the open box, fading to nothing at its edge.
    glow_defs = ('<radialGradient id="glow" cx="0.5" cy="0.62" r="0.5">'
                 '<stop offset="0" stop-color="#FFF3B0" stop-opacity="0.95"/>'
                 '<stop offset="0.55" stop-color="#FFD166" stop-opacity="0.45"/>'
                 '<stop offset="1" stop-color="#FFD166" stop-opacity="0"/></radialGradient>')
    glow = ellipse(0, -40, 150, 84, "url(#glow)")
    coins = [circle(x, y, 16, GOLD_DARK) for x, y in ((-52, -22), (-18, -32), (20, -28), (54, -20), (0, -16))]
    coins += [circle(x, y, 11, GOLD, stroke="none") for x, y in ((-52, -22), (-18, -32), (20, -28), (54, -20),
                                                                  (0, -16))]
    opened = [glow, outlined([
        ellipse(0, 106, 140, 14, OUT, stroke="none", opacity=0.25),
        # The lid thrown back, seen from inside.
        path("M-128 -52Q-128 -112 0 -112Q128 -112 128 -52Z", WOOD_DARK),
        path("M-110 -56Q-108 -98 0 -100Q108 -98 110 -56Z", shade(WOOD_DARK, 0.8), stroke="none"),
        path("M-100 -52V-80Q-98 -104 -70 -108H-64V-52Z", BAND_DARK),
        path("M100 -52V-80Q98 -104 70 -108H64V-52Z", BAND_DARK),
        # Treasure shining out of the box.
        ellipse(0, -10, 124, 26, "#FFE066"),
        *coins,
        *chest_body(),
        *lock_plate(-6),
        sparkle(-96, -70, 16, stroke=OUT, stroke_width=1.5),
        sparkle(104, -60, 11, stroke=OUT, stroke_width=1.5),
        sparkle(16, -74, 9, stroke=OUT, stroke_width=1.5),
    ], width=4)]
    write("ui/chests/chest_open.svg", document(300, 240, opened, defs=glow_defs, title="open chest"))

    question = outlined([
        circle(0, 0, 40, ACCENT), circle(0, -4, 34, shade(ACCENT, 1.25), stroke="none"),
        path("M-14 -12Q-14 -28 0 -28Q15 -28 15 -14Q15 -4 4 2Q0 5 0 12", "none", stroke=OUT, stroke_width=10),
        path("M-14 -12Q-14 -28 0 -28Q15 -28 15 -14Q15 -4 4 2Q0 5 0 12", "none", stroke=WHITE, stroke_width=5),
        circle(0, 25, 6, WHITE, stroke_width=2.5),
    ])
    write("ui/chests/question.svg", document(96, 96, question, title="question mark"))

    # Gift cards: a tall rounded card, drawn sliced (the corners keep their size).
    write("ui/gifts/card.svg", document(320, 480, [
        rect(-160, -240, 320, 480, OUT, rx=24),
        rect(-154, -234, 308, 468, CARD, rx=20, stroke="none"),
        rect(-140, -220, 280, 12, CARD_LIGHT, rx=6, stroke="none"),
    ], title="gift card", stretch=True, slice=(30, 30, 30, 30)))
    write("ui/gifts/border_yellow.svg", document(320, 480, [
        rect(-156, -236, 312, 472, "none", rx=22, stroke=GOLD, stroke_width=8),
        rect(-150, -230, 300, 460, "none", rx=18, stroke="#FFE89A", stroke_width=3),
    ], title="gift highlight", stretch=True, slice=(32, 32, 32, 32)))
    for name, c in (("yellow", GOLD), ("gray", GREY)):
        s = [rect(-160, -48, 320, 96, shade(c, 0.72), rx=24),
             rect(-160, -48, 320, 86, c, rx=24),
             rect(-140, -38, 280, 10, WHITE, rx=5, opacity=0.3),
             rect(-160, -48, 320, 96, "none", rx=24, stroke=OUT, stroke_width=3)]
        write(f"ui/gifts/button_{name}.svg", document(320, 96, s, title=f"{name} take button", stretch=True,
                                                      slice=(32, 28, 32, 36)))
    write("ui/gifts/ribbon_premium.svg", document(240, 56, outlined([
        path("M-116 -22H116L104 0L116 22H-116L-104 0Z", HEART),
        star(-86, 0, 12, GOLD, stroke_width=2), star(86, 0, 12, GOLD, stroke_width=2),
    ]), title="premium ribbon"))
