"""The wardrobe's interface art, in the look of the main menu: grid cells and their
highlight, the lock and in-use badges, the price tag, the tab plates and tab icons, the
stage the hero is shown on. Called by make_art.py with its helpers."""


def draw(m):
    """Writes every wardrobe SVG under ui/wardrobe/ with the helpers of make_art (m)."""
    P = "ui/wardrobe/"
    OUT, WHITE, ACCENT, GOLD = m["OUT"], m["WHITE"], m["ACCENT"], m["GOLD"]
    rect, circle, path, line, group, outlined, document, shade = (
        m["rect"], m["circle"], m["path"], m["line"], m["group"], m["outlined"], m["document"], m["shade"])
    write, star, sparkle = m["write"], m["star"], m["sparkle"]
    CELL = "#3D405B"
    CHECK = m["BUTTON"]["green"]

    # A cell: a lighter rounded tile on the dark panel, a soft top light, the outline.
    write(P + "cell.svg", document(220, 220, [
        rect(-110, -110, 220, 220, shade(CELL, 0.8), rx=24),
        rect(-110, -110, 220, 212, CELL, rx=24),
        rect(-92, -98, 184, 10, WHITE, rx=5, opacity=0.12),
        rect(-110, -110, 220, 220, "none", rx=24, stroke=OUT, stroke_width=3)],
        title="wardrobe cell", stretch=True, slice=(30, 30, 30, 34)))
    # The highlight of the cell picked last: a glowing accent ring inside the edge.
    write(P + "cell_highlight.svg", document(220, 220, [
        rect(-104, -104, 208, 208, "none", rx=22, stroke=ACCENT, stroke_width=10),
        rect(-96, -96, 192, 192, "none", rx=18, stroke=WHITE, stroke_width=3, opacity=0.6)],
        title="cell highlight", stretch=True, slice=(30, 30, 30, 30)))
    # In use: a green disc with a white check.
    write(P + "check_badge.svg", document(64, 64, [outlined([
        circle(0, 0, 28, CHECK), path("M-15 1L-7 -7L-2 -2L11 -15L18 -8L-2 12Z", WHITE, stroke="none")],
        width=3)], title="in use"))
    # Not owned: a padlock on a dark disc.
    write(P + "lock_badge.svg", document(96, 96, [
        circle(0, 0, 44, OUT, opacity=0.75),
        outlined([path("M-14 -4V-14Q-14 -28 0 -28Q14 -28 14 -14V-4", "none", stroke="#ADB5BD", stroke_width=7),
                  rect(-22, -6, 44, 34, GOLD, rx=7), circle(0, 7, 5, OUT, stroke="none"),
                  rect(-2, 7, 4, 11, OUT, stroke="none")], width=2.5)], title="lock"))
    # A price tag (also the coin box of the popup): a dark pill, sliced.
    write(P + "price_tag.svg", document(176, 52, [
        rect(-88, -26, 176, 52, OUT, rx=26, opacity=0.85),
        rect(-88, -26, 176, 52, "none", rx=26, stroke=shade(GOLD, 0.8), stroke_width=2.5)],
        title="price tag", stretch=True, slice=(28, 24, 28, 24)))
    # Tabs: the open one in the accent colour with its lip, the others dark.
    for name, face, ring in (("tab_on", ACCENT, OUT), ("tab_off", "#4A4E69", OUT)):
        write(P + f"{name}.svg", document(240, 112, [
            rect(-120, -56, 240, 112, shade(face, 0.78), rx=24),
            rect(-120, -56, 240, 102, face, rx=24),
            rect(-100, -46, 200, 10, WHITE, rx=5, opacity=0.25),
            rect(-120, -56, 240, 112, "none", rx=24, stroke=ring, stroke_width=3)],
            title=name.replace("_", " "), stretch=True, slice=(30, 30, 30, 36)))
    # Tab icons: a crown (premium), a cage (rescue), crossed blades (weapon).
    write(P + "tab_premium.svg", document(96, 96, [outlined([
        path("M-34 18L-38 -18L-18 0L0 -30L18 0L38 -18L34 18Z", GOLD),
        rect(-34, 16, 68, 12, m["GOLD_DARK"], rx=4),
        circle(0, -30, 5, "#FF4D6D"), circle(-38, -18, 4, "#4CC9F0"), circle(38, -18, 4, "#4CC9F0")])],
        title="premium"))
    bars = [line([(x, -22), (x, 24)], m["BARS"], 5) for x in (-18, -6, 6, 18)]
    write(P + "tab_rescue.svg", document(96, 96, [outlined([
        path("M-28 26V-10Q-28 -34 0 -34Q28 -34 28 -10V26", "none", stroke=m["BARS"], stroke_width=6)] + bars + [
        rect(-34, 22, 68, 10, m["STONE_DARK"], rx=3), star(0, 2, 10, m["KEY"], stroke="none")])],
        title="rescue"))
    blade = [path("M-4 -36L4 -36L5 14L-5 14Z", "#E9EEF5"), rect(-14, 12, 28, 6, "#FFB703", rx=3),
             rect(-3, 18, 6, 16, "#A0703F", rx=2)]
    write(P + "tab_weapon.svg", document(96, 96, [
        outlined(group(blade, transform="rotate(35)")), outlined(group(blade, transform="rotate(-35)"))],
        title="weapons"))
    # The stage the hero stands on: a soft sky disc with a spotlight floor and sparkles.
    defs = ('<radialGradient id="glow" cx="0" cy="-20" r="260" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{m["SKY_BOTTOM"]}"/><stop offset="1" stop-color="{m["SKY_TOP"]}"/>'
            '</radialGradient>')
    write(P + "stage.svg", document(560, 560, [
        rect(-280, -280, 560, 560, "url(#glow)", rx=36),
        path("M-280 150Q0 120 280 150V244Q280 280 244 280H-244Q-280 280 -280 244Z", m["GRASS"]),
        path("M-280 150Q0 120 280 150V166Q0 136 -280 166Z", m["GRASS_DARK"], stroke="none", opacity=0.5),
        m["ellipse"](0, 160, 150, 24, OUT, opacity=0.18),
        sparkle(-190, -180, 14, stroke=OUT, stroke_width=1.5), sparkle(200, -120, 10, stroke=OUT, stroke_width=1.5),
        sparkle(170, -220, 7, stroke=OUT, stroke_width=1.5),
        rect(-280, -280, 560, 560, "none", rx=36, stroke=OUT, stroke_width=4)], defs=defs, title="stage"))
