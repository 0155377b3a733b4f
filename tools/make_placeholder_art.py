#!/usr/bin/env python3
"""Writes the placeholder SVG art that the design tables name, so every resource name
resolves until the final art lands. Run from the repository root; it overwrites only the
files it generates. Usage: tools/make_placeholder_art.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def hue_colour(index, count, light=55):
    return f"hsl({int(360 * index / max(count, 1))}, 70%, {light}%)"


HATS = [
    "",
    '<path d="M34 22 L64 2 L94 22 Z" fill="{accent}"/>',
    '<rect x="36" y="10" width="56" height="12" rx="4" fill="{accent}"/>',
    '<circle cx="64" cy="12" r="10" fill="{accent}"/>',
    '<path d="M30 30 Q64 -6 98 30 Z" fill="{accent}"/>',
    '<rect x="40" y="36" width="48" height="10" fill="{accent}"/>',
]


def skin_svg(i, count, name):
    body = hue_colour(i, count)
    accent = hue_colour(i + count // 2, count, 40)
    hat = HATS[i % len(HATS)].format(accent=accent)
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="128" height="192" viewBox="0 0 128 192">
  <title>{name}</title>
  <g id="leg_back"><rect x="48" y="140" width="14" height="44" rx="6" fill="{accent}"/></g>
  <g id="leg_front"><rect x="68" y="140" width="14" height="44" rx="6" fill="{accent}"/></g>
  <g id="body"><rect x="38" y="80" width="52" height="68" rx="14" fill="{body}"/></g>
  <g id="arm"><rect x="84" y="88" width="12" height="40" rx="6" fill="{body}"/></g>
  <g id="head"><circle cx="64" cy="48" r="30" fill="#f6d7b0"/>
    <circle cx="74" cy="46" r="4" fill="#222"/>{hat}</g>
</svg>
"""


def icon_svg(i, count, name, head_only):
    body = hue_colour(i, count)
    accent = hue_colour(i + count // 2, count, 40)
    hat = HATS[i % len(HATS)].format(accent=accent)
    if head_only:
        inner = f'<circle cx="64" cy="56" r="40" fill="#f6d7b0"/><circle cx="78" cy="52" r="5" fill="#222"/>{hat}'
    else:
        inner = (f'<rect x="8" y="8" width="112" height="112" rx="18" fill="{body}"/>'
                 f'<circle cx="64" cy="54" r="30" fill="#f6d7b0"/>{hat}')
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <title>{name}</title>{inner}
</svg>
"""


def weapon_svg(i, count, part):
    colour = hue_colour(i, count, 60)
    shapes = {
        "weapon": f'<rect x="58" y="8" width="12" height="88" rx="3" fill="{colour}"/><rect x="44" y="92" width="40" height="10" fill="#6b4f2a"/><rect x="59" y="100" width="10" height="22" fill="#6b4f2a"/>',
        "fx": f'<path d="M10 100 Q64 0 118 100" stroke="{colour}" stroke-width="10" fill="none" opacity="0.8"/>',
        "fx_end": f'<path d="M20 100 Q64 30 108 100" stroke="{colour}" stroke-width="5" fill="none" opacity="0.5"/>',
        "fx_smash": f'<circle cx="64" cy="64" r="50" fill="none" stroke="{colour}" stroke-width="12" opacity="0.8"/>',
        "fx_smash_end": f'<circle cx="64" cy="64" r="58" fill="none" stroke="{colour}" stroke-width="4" opacity="0.4"/>',
        "icon": f'<rect x="4" y="4" width="120" height="120" rx="18" fill="#2b3245"/><rect x="58" y="16" width="12" height="70" rx="3" fill="{colour}"/><rect x="44" y="84" width="40" height="10" fill="#c9a15a"/>',
    }
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  {shapes[part]}
</svg>
"""


def main():
    with open(os.path.join(ROOT, "data", "skins.json")) as f:
        skins = json.load(f)["skins"]
    for i, s in enumerate(skins):
        write(f"skins/{s['assetName']}.svg", skin_svg(i, len(skins), s["assetName"]))
        write(f"skins/ic_shop/{s['iconShopCharacterName']}.svg", icon_svg(i, len(skins), s["assetName"], False))
        write(f"skins/ic_head/{s['iconHeadCharacterName']}.svg", icon_svg(i, len(skins), s["assetName"], True))
    with open(os.path.join(ROOT, "data", "weapons.json")) as f:
        weapons = json.load(f)["weapons"]
    for i, w in enumerate(weapons):
        prefix = "Equipment/Weapon/"
        write(w["iconWeapon"][len(prefix):].join(["weapons/", ".svg"]), weapon_svg(i, len(weapons), "icon"))
        for part, path in w["sprWeapon"].items():
            write(path[len(prefix):].join(["weapons/", ".svg"]), weapon_svg(i, len(weapons), part))
    with open(os.path.join(ROOT, "data", "levels.json")) as f:
        levels = json.load(f)["levels"]
    for i, level in enumerate(levels):
        number = i + 1
        write(level["mIcon"][len("UI/"):].join(["ui/", ".svg"]),
              f"""<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
  <rect x="6" y="6" width="148" height="148" rx="24" fill="{hue_colour(i, len(levels), 50)}"/>
  <text x="80" y="104" font-family="sans-serif" font-size="72" font-weight="bold" text-anchor="middle" fill="#fff">{number}</text>
</svg>
""")


if __name__ == "__main__":
    main()
