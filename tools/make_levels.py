#!/usr/bin/env python3
"""Writes the level maps assets/levels/levelNN.tmj (Tiled JSON, editable in Tiled) and a draft
replay levelNN.replay for each, from the per-level descriptions at the end of this file.

A level is described left to right as a run of pieces (flat ground, a gap, a step, a pit
of crumbling platforms, ...). Each piece lays tiles and objects and leaves the key points
of the main path (jump here, stop and wait there, strike there) from which the replay is
timed at the hero's pace. The layout is checked to be fair for the hero's tuning before
anything is written.

World units: 1 tile = 1 unit = 64 px. The descriptions use y up with the map's bottom row
at y = 0; Tiled stores y down, converted on writing. Python standard library only; the
output is the same on every run.

Usage (from anywhere): tools/make_levels.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "levels")
TILE_PX = 64
MAP_HEIGHT = 24

# The hero the levels are designed for.
WALK_SPEED = 6.0       # units per second
RUN_SPEED = 6.0 * 1.6  # inside a ForceRun auto-movement zone
MAX_GAP = 3            # a single jump at full speed clears 4; keep a margin
MAX_STEP = 2           # single-jump climb
MAX_CLIMB = 5          # double-jump climb
HERO_HALF_WIDTH = 0.35
LEVER_REACH = 0.5      # the lever's trigger, either side of its middle
# What kills the hero: a death there sends him back to the last checkpoint reached.
HAZARDS = ("KillZone", "Spikes", "Walker", "Bat", "Skeleton", "Boulder")
# What hangs over the path (a boulder before it falls) stays between a held jump's reach
# (the hero's head at 3.2 + 1.5) and the top of the view: the camera shows 8 units above the
# ground under the hero, the top bar hides the upper 1.33 of them.
OVERHEAD_LOW = 4.75
OVERHEAD_HIGH = 6.5

# Tile ids of the one tileset (first gid 1); the loader knows the same numbers.
GRASS, STONE, BRICK, PLANK = 1, 2, 3, 4
TILESET = [
    (GRASS, "grass_top"),
    (STONE, "stone_top"),
    (BRICK, "brick"),
    (PLANK, "platform_wood"),
]

# When the replay's first press comes: the level's intro fade has played.
START_DELAY = 1.0


class Level:
    """A level being laid out from left to right. `x` is the next free column and `top`
    the height of the ground's top surface at the cursor."""

    def __init__(self, number, title, end, theme=GRASS, start_top=4, backdrop="day"):
        self.number = number
        self.title = title
        self.backdrop = backdrop  # "day", "dusk" or "castle": the sky and the dressing
        self.end = end  # "gate" or "cage"
        self.theme = theme
        self.x = 0
        self.top = start_top
        self.columns = {}  # x -> ground top (exclusive) of that column
        self.plank_tiles = set()  # (x, y) one-way tiles
        self.objects = []  # (layer, type, name, x, y, w, h, props) in world units, y up
        self.keys = []  # replay key points: (x, action, arg)
        self.gaps = []  # (x, width) of gaps on the main path, for the fairness check
        self.steps = []  # (x, rise, double) of climbs on the main path
        self.auto = False  # the hero runs on its own (no right press in the replay)
        self.speed_changes = []  # (x, speed) where the pace changes

    # --- pieces -------------------------------------------------------------------------
    def start(self, flat=6, sign=None):
        """The start: flat ground with the PlayerStart two tiles in."""
        self.ground(flat)
        self.put("Start", "PlayerStart", 2, self.top, 1, 2, name="PlayerStart")
        if sign:
            self.sign(3, sign)
        return self

    def ground(self, n, coins=0, coin_height=1, coin_shift=0.0):
        """n columns of ground at the current height, with a row of coins over the middle
        (moved coin_shift to the right: clear of the key's halo just before them)."""
        first = self.x
        for i in range(n):
            self.columns[self.x + i] = self.top
        self.x += n
        if coins:
            self.coin_row(first + (n - coins) / 2.0 + coin_shift, self.top + coin_height, coins)
        return self

    def gap(self, n, coins=0):
        """A pit n wide: a kill zone at its bottom and an arc of coins over it."""
        self.gaps.append((self.x, n))
        self.put("Zones", "KillZone", self.x, 0, n, 2)
        self.jump_at(self.x)
        if coins:
            self.coin_arc(self.x - 0.5, n + 1, self.top + 1.5, coins)
        self.x += n
        return self

    def up(self, rise, double=False):
        """A step up by rise (a wall to jump, a double jump when double)."""
        self.steps.append((self.x, rise, double))
        if double:
            self.keys.append((self.x - 1.2, "double", None))
        else:
            self.keys.append((self.x - 1.5, "jump", None))
        self.top += rise
        return self

    def down(self, drop):
        """A drop: the hero walks off the edge."""
        self.top -= drop
        return self

    def sign(self, dx, art):
        """A signpost teaching a control ("move", "jump", "double", "attack" or "high"), behind the
        path: the game shows the control's key, button or on-screen button on it."""
        self.put("Props", "Signpost", self.x - dx, self.top, 1, 1.5, art=art)
        return self

    def checkpoint(self, flat=4):
        self.ground(flat)
        self.put("Start", "Checkpoint", self.x - flat + 1, self.top, 1, 2)
        return self

    def lever(self, x, target, checkpoint, step):
        """A lever at x toggling target. Every walk through it toggles again, so with
        checkpoint a checkpoint stands step past it (clear of the pulled handle): a hero who
        dies further on comes back on its far side instead of walking through it once more."""
        self.put("Traps", "Lever", x, self.top, 1, 1, target=target)
        if checkpoint:
            self.put("Start", "Checkpoint", x + step, self.top, 1, 2)

    def walker(self, flat=8, coins=0):
        """A walker patrolling a short beat of flat ground; the hero jumps over it or onto
        it, collecting the coins above."""
        self.ground(flat, coins=coins, coin_height=2.5)
        wx = self.x - flat + flat * 0.6
        self.put("Enemies", "Walker", wx, self.top, 1, 1)
        self.keys.append((wx - 3.0, "jump", None))
        return self

    def skeleton(self, flat=10):
        """A skeleton that switches between sword and bow; the hero strikes it twice or
        leaps over it."""
        self.ground(flat)
        sx = self.x - flat + flat * 0.6
        self.put("Enemies", "Skeleton", sx, self.top, 1, 2)
        self.keys.append((sx - 3.2, "double", None))
        return self

    def bat(self, flat=10, height=5, coins=0):
        """A bat sweeping over flat ground, dropping bombs; the hero keeps running."""
        self.ground(flat, coins=coins)
        self.put("Enemies", "Bat", self.x - flat + 2, self.top + height, 1, 1, flyX=float(flat - 4), flyY=0.0)
        return self

    def spikes(self, width=2, flat_after=3):
        """Spikes in the path: jumped like a gap."""
        self.gaps.append((self.x, width))
        for i in range(width):
            self.columns[self.x + i] = self.top
        self.put("Traps", "Spikes", self.x, self.top, width, 0.5)
        self.jump_at(self.x)
        self.x += width
        self.ground(flat_after)
        return self

    def plate_door(self, flat=8):
        """A pressure plate on the way opens the door just after it."""
        self.ground(flat)
        name = "Door%d" % (len(self.find("Door")) + 1)
        px = self.x - flat + 2
        self.put("Traps", "PressurePlate", px, self.top, 1, 0.25, target=name)
        self.put("Traps", "Door", self.x - 2, self.top, 1, 3, name=name)
        self.keys.append((px + 0.5, "wait", 1.8))
        return self

    def lever_door(self, flat=8, checkpoint=False):
        """A lever the hero runs through flips and opens the door ahead."""
        self.ground(flat)
        name = "Door%d" % (len(self.find("Door")) + 1)
        lx = self.x - flat + 2
        self.lever(lx, name, checkpoint, step=2)
        self.put("Traps", "Door", self.x - 2, self.top, 1, 3, name=name)
        self.keys.append((lx + 0.5, "wait", 2.4))
        return self

    def lever_lift(self, rise=6, flat_top=6, coins=0, checkpoint=False):
        """A lever starts a lift that carries the hero up to a ledge rise higher. The lift
        rises half a tile past the ledge so the hero steps down onto it; once started it
        goes on up and down, so a hero back at the checkpoint waits for it."""
        name = "Lift%d" % (len(self.find("MovingPlatform")) + 1)
        self.ground(3)
        self.lever(self.x - 3, name, checkpoint, step=2)
        # The lift's surface starts level with the ground; a shaft below it.
        lift_x = self.x
        travel = rise + 0.5
        self.put("Traps", "MovingPlatform", lift_x, self.top - 0.5, 3, 0.5, name=name,
                 toX=0.0, toY=float(travel), speed=2.0, moveOnStart=False)
        self.put("Zones", "KillZone", lift_x, 0, 3, 2)
        # The lever turns for a second from the moment the hero passes it; walk off
        # just before the top.
        self.keys.append((lift_x + 1.5, "wait", 0.7 + travel / 2.0 - 0.3))
        self.x += 3
        self.top += rise
        self.ground(flat_top, coins=coins)
        return self

    def shuttle(self, width=7, coins=0, checkpoint=False):
        """A lever sends a platform across a wide pit and back; the hero rides it over."""
        name = "Shuttle%d" % (len(self.find("MovingPlatform")) + 1)
        self.ground(3)
        self.lever(self.x - 3, name, checkpoint, step=2)
        self.put("Zones", "KillZone", self.x, 0, width, 2)
        self.put("Traps", "MovingPlatform", self.x, self.top - 0.5, 2, 0.5, name=name,
                 toX=float(width - 2), toY=0.0, speed=2.0, moveOnStart=False)
        if coins:
            self.coin_row(self.x + 1, self.top + 2, coins)
        self.keys.append((self.x + 1, "wait", 0.7 + (width - 2) / 2.0))
        self.x += width
        return self

    def jump_pad(self, rise=5, boost=7.0, flat_top=6, coins=0):
        """A jump pad in a hollow one tile deep: a hero walking in falls onto it and is
        thrown up onto the ledge rise higher (a pad throws only a falling hero)."""
        self.ground(2)
        self.top -= 1
        px = self.x
        self.ground(2)
        self.put("Traps", "JumpPad", px, self.top, 2, 1, boost=boost, fromBelow=False)
        self.top += 1
        self.ground(2)
        self.top += rise
        self.steps.append((self.x, rise, "pad"))
        self.ground(flat_top, coins=coins)
        return self

    def crumble_pit(self, platforms=3, width=3, gap=2, coins_each=2):
        """Crumbling platforms over a pit, a gap between each."""
        start = self.x
        self.gaps.append((self.x, gap))
        for i in range(platforms):
            self.jump_at(self.x)
            self.x += gap
            self.put("Traps", "CrumblingPlatform", self.x, self.top - 0.5, width, 0.5, width=width)
            if coins_each:
                self.coin_row(self.x + (width - coins_each) / 2.0, self.top + 1, coins_each)
            self.x += width
            self.gaps.append((self.x, gap))
        self.jump_at(self.x)
        self.x += gap
        self.put("Zones", "KillZone", start, 0, self.x - start, 2)
        return self

    def boulders(self, flat=12, count=2, height=5):
        """Boulders over flat ground: they shake when the hero passes and drop behind it."""
        self.ground(flat)
        for i in range(count):
            bx = self.x - flat + 3 + i * (flat - 4) / max(1, count)
            self.put("Traps", "Boulder", bx, self.top + height, 1, 1)
        return self

    def planks(self, n, height):
        """A one-way plank row over the cursor, height over the ground."""
        for i in range(n):
            self.plank_tiles.add((self.x + i, self.top + height - 1))
        return self

    def offer(self, kind, height=3):
        """A video offer on a side plank above the path, out of the main path's way."""
        self.planks(3, height)
        self.put("Pickups", kind, self.x + 1, self.top + height, 1, 1)
        self.ground(4)
        return self

    def heart(self, height=1):
        self.put("Pickups", "Heart", self.x, self.top + height, 1, 1)
        return self

    def key(self, height=1):
        self.put("Pickups", "Key", self.x, self.top + height, 1, 1)
        return self

    def zone(self, width, height=4, direction="None", run="None", dy=0):
        self.put("Zones", "AutoMoveZone", self.x, self.top + dy, width, height, direction=direction, run=run)
        return self

    def zoom(self, width, zoom, height=8):
        self.put("Zones", "ZoomZone", self.x, self.top, width, height, zoom=float(zoom))
        return self

    def pace(self, speed):
        """The hero's pace changes here (auto-movement run or walk)."""
        self.speed_changes.append((self.x, speed))
        return self

    def stop_and_go(self, flat=6):
        """An auto-movement stop: the hero halts until the player jumps into the zone above,
        which sends it on. The stop is thin so that the hero, moving again in the air,
        lands past it."""
        # A jump sign stands over the stop: a hero halted on his own shows what sends him on.
        self.sign(0, "jump")
        self.put("Zones", "AutoMoveZone", self.x, self.top, 0.5, 1.5, direction="ForceStop", run="None")
        self.put("Zones", "AutoMoveZone", self.x - 1, self.top + 2.2, 3, 2, direction="ForceRight", run="ForceWalk")
        self.keys.append((self.x + 0.5, "stopjump", 0.8))
        self.pace(WALK_SPEED)
        self.ground(flat)
        return self

    def turn_wall(self, approach=10, coins=0):
        """A wall twice a jump high with a turning zone at its foot: a hero that runs into
        it turns round. The plank over the approach is the way on: onto it, then up."""
        self.ground(2)
        self.planks(approach, 2)
        self.steps.append((self.x, 2, False))
        self.keys.append((self.x - 1.5, "jump", None))
        self.ground(approach, coins=coins)
        self.put("Zones", "AutoMoveZone", self.x - 2, self.top, 2, 1.5, direction="Toggle", run="None")
        self.steps.append((self.x, 2, False))
        self.keys.append((self.x - 1.5, "jump", None))
        self.top += 4
        return self

    def finish(self, flat=8):
        """The end: a gate, or the cage that the level's key opens."""
        self.ground(flat)
        if self.end == "gate":
            self.put("Finish", "FinishGate", self.x - 4, self.top, 2, 3)
        else:
            self.put("Finish", "Cage", self.x - 4, self.top, 2, 2)
        self.keys.append((self.x - 3, "end", None))
        self.ground(4)
        return self

    # --- helpers -------------------------------------------------------------------------
    def jump_at(self, edge):
        self.keys.append((edge - 0.6, "jump", None))

    def coin_row(self, x, y, n):
        for i in range(n):
            self.put("Pickups", "Coin", x + i, y, 1, 1)

    def coin_arc(self, x, span, y, n):
        for i in range(n):
            t = (i + 0.5) / n
            self.put("Pickups", "Coin", x + span * t, y + 2.0 * (1 - (2 * t - 1) ** 2), 1, 1)

    def put(self, layer, kind, x, y, w, h, name="", **props):
        self.objects.append((layer, kind, name, float(x), float(y), float(w), float(h), props))

    def find(self, kind):
        return [o for o in self.objects if o[1] == kind]

    # --- checks ------------------------------------------------------------------------
    def check(self):
        def fail(what):
            raise SystemExit("level%02d: %s" % (self.number, what))

        length = self.x
        if not 120 <= length <= 250:
            fail("is %d units long; the plan wants 120 to 250" % length)
        coins = len(self.find("Coin"))
        if not 40 <= coins <= 80:
            fail("holds %d coins; the plan wants 40 to 80" % coins)
        checkpoints = len(self.find("Checkpoint"))
        if not 2 <= checkpoints <= 4:
            fail("has %d checkpoints; the plan wants 2 or 3, one more where levers need it" % checkpoints)
        self.check_levers(fail)
        for x, width in self.gaps:
            if width > MAX_GAP:
                fail("the gap at x=%d is %d wide (at most %d)" % (x, width, MAX_GAP))
        for x, rise, how in self.steps:
            limit = MAX_CLIMB if how else MAX_STEP
            if how != "pad" and rise > limit:
                fail("the step at x=%d rises %d (at most %d)" % (x, rise, limit))
        for o in self.find("Boulder"):
            ground = self.columns.get(int(o[3]), 0)
            if not (o[4] - ground >= OVERHEAD_LOW and o[4] + o[6] - ground <= OVERHEAD_HIGH):
                fail("the boulder at x=%g hangs %g to %g over the ground; keep it between %g and %g"
                     % (o[3], o[4] - ground, o[4] + o[6] - ground, OVERHEAD_LOW, OVERHEAD_HIGH))
        if self.end == "cage" and not self.find("Key"):
            fail("a rescue level needs its key")
        for o in self.objects:
            if o[4] + o[6] > MAP_HEIGHT:
                fail("%s at x=%g is above the map" % (o[1], o[3]))

    def check_levers(self, fail):
        """A hero who dies past a lever must not come back on its near side: walking on
        would turn it back (stop the shuttle, close the door)."""
        respawns = [o[3] + o[5] / 2 for o in self.objects if o[1] in ("PlayerStart", "Checkpoint")]
        for lever in self.find("Lever"):
            x = lever[3] + lever[5] / 2
            clear = x + LEVER_REACH + HERO_HALF_WIDTH
            ahead = min([r for r in respawns if r >= clear] + [self.x])
            if not any(r < clear for r in respawns):
                continue
            for o in self.objects:
                reach = o[3] + o[5] + (o[7].get("flyX", 0.0) if o[1] == "Bat" else 0.0)
                if o[1] in HAZARDS and reach > x and o[3] < ahead:
                    fail("a hero who dies at the %s at x=%g comes back before the lever at x=%g; "
                         "put a checkpoint just past the lever" % (o[1], o[3], lever[3]))

    # --- output ------------------------------------------------------------------------
    def tmj(self):
        width = self.x
        ground = [0] * (width * MAP_HEIGHT)
        platforms = [0] * (width * MAP_HEIGHT)

        def index(x, y):  # y up -> Tiled row-major from the top
            return (MAP_HEIGHT - 1 - y) * width + x

        for x, top in self.columns.items():
            for y in range(top):
                ground[index(x, y)] = self.theme if self.theme != STONE or y >= top - 1 else BRICK
        for x, y in self.plank_tiles:
            if 0 <= x < width:
                platforms[index(x, y)] = PLANK

        layers = [
            {"id": 1, "name": "Ground", "type": "tilelayer", "width": width, "height": MAP_HEIGHT,
             "x": 0, "y": 0, "opacity": 1, "visible": True, "data": ground},
            {"id": 2, "name": "Platforms", "type": "tilelayer", "width": width, "height": MAP_HEIGHT,
             "x": 0, "y": 0, "opacity": 1, "visible": True, "data": platforms},
        ]
        next_id = 1
        order = ["Start", "Finish", "Pickups", "Enemies", "Traps", "Zones", "Props"]
        for layer_index, layer in enumerate(order):
            objects = []
            for (lay, kind, name, x, y, w, h, props) in self.objects:
                if lay != layer:
                    continue
                objects.append({
                    "id": next_id, "name": name, "type": kind,
                    "x": round(x * TILE_PX, 2), "y": round((MAP_HEIGHT - y - h) * TILE_PX, 2),
                    "width": round(w * TILE_PX, 2), "height": round(h * TILE_PX, 2),
                    "rotation": 0, "visible": True,
                    "properties": [prop(k, v) for k, v in sorted(props.items())],
                })
                next_id += 1
            layers.append({"id": 3 + layer_index, "name": layer, "type": "objectgroup", "draworder": "topdown",
                           "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": objects})
        return {
            "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "compressionlevel": -1,
            "width": width, "height": MAP_HEIGHT, "tilewidth": TILE_PX, "tileheight": TILE_PX,
            "nextlayerid": 3 + len(order), "nextobjectid": next_id,
            "properties": [prop("title", self.title), prop("backdrop", self.backdrop)],
            "tilesets": [{
                "firstgid": 1, "name": "world", "tilewidth": TILE_PX, "tileheight": TILE_PX,
                "tilecount": len(TILESET), "columns": 0, "margin": 0, "spacing": 0,
                "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
                "tiles": [{"id": gid - 1, "image": "../world/tiles/%s.svg" % art,
                           "imagewidth": TILE_PX, "imageheight": TILE_PX} for gid, art in TILESET],
            }],
            "layers": layers,
        }

    def replay(self):
        """The draft replay: the main path at the hero's pace, pressing at the key points."""
        start_x = self.find("PlayerStart")[0][3] + 0.5
        changes = sorted(self.speed_changes)
        lines = ["# Level %d, %s: a draft computed from the layout by tools/make_levels.py." % (self.number, self.title),
                 "# Tune the times in the game; the key points live in the level's description.",
                 "wait scene Game Play"]
        waited = 0.0
        # A runner sets off as it spawns; otherwise the first press waits for the intro.
        delay = 0.1 if self.auto else START_DELAY

        def at(x):
            # Time to walk from the start to x with the pace changes on the way.
            t, pos, speed = 0.0, start_x, WALK_SPEED
            for cx, cspeed in changes:
                if cx >= x:
                    break
                if cx > pos:
                    t += (cx - pos) / speed
                    pos = cx
                speed = cspeed
            return delay + max(0.0, x - pos) / speed + t + waited

        events = []
        if not self.auto:
            events.append((START_DELAY, "press right"))
        for x, action, arg in sorted(self.keys, key=lambda k: k[0]):
            t = at(x)
            if action == "jump":
                events += [(t, "press jump"), (t + 0.35, "release jump")]
            elif action == "double":
                events += [(t, "press jump"), (t + 0.25, "release jump"), (t + 0.4, "press jump"),
                           (t + 0.7, "release jump")]
            elif action == "attack":
                events += [(t, "press attack"), (t + 0.1, "release attack")]
            elif action == "wait":
                if not self.auto:
                    events += [(t, "release right"), (t + arg, "press right")]
                waited += arg
            elif action == "stopjump":
                events += [(t + arg, "press jump"), (t + arg + 0.35, "release jump")]
                waited += arg + 0.5
            elif action == "end":
                if not self.auto:
                    events.append((t, "release right"))
        events = untangle(sorted(events, key=lambda e: e[0]))
        lines += ["%.2f %s" % (t, what) for t, what in events]
        return "\n".join(lines) + "\n"


def untangle(events):
    """Keeps each button's presses and releases alternating when key points crowd together:
    a press that comes before the last release is moved just after it."""
    out, down_until = [], {}
    for t, what in events:
        verb, button = what.split()
        if verb == "press" and t < down_until.get(button, -1) + 0.05:
            t = down_until[button] + 0.05
        if verb == "release":
            t = max(t, down_until.get(button, -1))
            down_until[button] = t
        out.append((t, what))
    return sorted(out, key=lambda e: e[0])


def prop(name, value):
    kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(value)]
    return {"name": name, "type": kind, "value": value}


# -------------------------------------------------------------------------------------------
# The levels (LEVELS.md). Each teaches one new thing alone, then under a little pressure,
# then mixed with what came before.

def level01():
    lv = Level(1, "First Steps", "gate")
    lv.start(8, sign="move").ground(10, coins=6)
    lv.sign(2, "jump").ground(4).up(1).ground(8, coins=5).down(1).ground(8, coins=5)
    # The first step higher than a tapped jump climbs: the sign shows to hold the jump.
    lv.gap(2, coins=3).ground(10, coins=6).sign(3, "high").checkpoint()
    lv.up(2).ground(8, coins=4).gap(2, coins=3).ground(8, coins=5).down(2).ground(6)
    lv.checkpoint().ground(6, coins=4).gap(3, coins=3).ground(8, coins=5)
    lv.planks(4, 3).ground(6, coins=0).ground(6, coins=4)
    return lv.finish()


def level02():
    lv = Level(2, "Hop Along", "gate")
    lv.start(8, sign="attack").ground(6, coins=4)
    lv.walker(10, coins=3).ground(6, coins=4).gap(2, coins=3).ground(6)
    lv.walker(10, coins=3).checkpoint().up(1).ground(6, coins=4)
    lv.heart().ground(4).walker(10).gap(3, coins=3).ground(8, coins=5)
    lv.checkpoint().walker(8, coins=3).down(1).ground(6, coins=4).walker(10, coins=3)
    lv.up(2).ground(8, coins=5).gap(2, coins=3).ground(6)
    return lv.finish()


def level03():
    lv = Level(3, "The Key", "cage")
    lv.start(8).ground(6, coins=4).plate_door(10).ground(6, coins=5)
    lv.gap(2, coins=3).ground(8, coins=5).walker(10, coins=3).checkpoint()
    lv.up(2).ground(8, coins=5).plate_door(10).ground(4).key().ground(6, coins=4, coin_shift=0.5)
    lv.checkpoint().gap(3, coins=3).ground(8, coins=5).walker(10, coins=3).down(2).ground(8, coins=5)
    return lv.finish()


def level04():
    lv = Level(4, "Switchback", "gate")
    lv.start(8).ground(6, coins=4).lever_door(10, checkpoint=True).ground(6, coins=5)
    lv.walker(10, coins=3).ground(4).lever_lift(rise=5, flat_top=8, coins=5, checkpoint=True)
    lv.gap(2, coins=3).ground(6).walker(10, coins=3).down(2).ground(6, coins=4)
    lv.sign(3, "double").up(4, double=True).ground(6, coins=4).down(4)
    lv.ground(4).shuttle(7, coins=3, checkpoint=True).ground(8, coins=5)
    lv.lever_door(10, checkpoint=True).ground(6, coins=4)
    lv.gap(3, coins=3).ground(8, coins=4)
    return lv.finish()


def level05():
    lv = Level(5, "Spring Fields", "gate")
    lv.start(8).ground(6, coins=4).jump_pad(rise=3, boost=6.0, flat_top=8, coins=4)
    lv.down(3).ground(6, coins=4).offer("AdsMagnet").ground(8, coins=6).checkpoint()
    lv.jump_pad(rise=5, boost=7.0, flat_top=6, coins=4).jump_pad(rise=5, boost=7.0, flat_top=8, coins=5)
    lv.gap(2, coins=3).ground(6).walker(10, coins=3).checkpoint()
    lv.down(4).ground(6, coins=4).jump_pad(rise=4, boost=7.0, flat_top=6, coins=3).down(4)
    lv.ground(6, coins=4).gap(2, coins=3).ground(6)
    return lv.finish()


def level06():
    lv = Level(6, "Crumble", "cage")
    lv.start(8).ground(6, coins=4).crumble_pit(platforms=1, width=4, coins_each=3).ground(8, coins=5)
    lv.crumble_pit(platforms=3, width=3, coins_each=2).ground(6).checkpoint()
    lv.bat(14, coins=6).gap(2, coins=3).ground(6).key().ground(6, coins=4, coin_shift=0.5)
    lv.checkpoint().crumble_pit(platforms=3, width=3, coins_each=2).ground(6)
    lv.walker(10, coins=3).bat(12, coins=4).ground(4)
    return lv.finish()


def level07():
    lv = Level(7, "Rockfall", "gate")
    lv.start(8).ground(6, coins=4).boulders(12, count=1).ground(6, coins=4)
    lv.boulders(14, count=2).gap(2, coins=3).ground(6, coins=4).offer("AdsTrySkin").checkpoint()
    lv.up(2).boulders(16, count=3).ground(4, coins=3).walker(10, coins=3)
    lv.crumble_pit(platforms=2, width=3, coins_each=2).ground(6).checkpoint()
    lv.boulders(14, count=2).down(2).ground(8, coins=5).gap(3, coins=3).ground(6, coins=4)
    lv.boulders(10, count=1).ground(4, coins=3)
    return lv.finish()


def level08():
    lv = Level(8, "Bone Yard", "gate")
    lv.start(8).ground(6, coins=4).skeleton(12).ground(6, coins=5)
    lv.gap(2, coins=3).ground(6, coins=3).skeleton(12).checkpoint()
    lv.offer("AdsHeart").ground(6, coins=4).walker(10, coins=3).skeleton(12)
    lv.up(2).ground(6, coins=4).spikes(2).ground(6, coins=3).checkpoint()
    lv.boulders(12, count=2).skeleton(12).gap(3, coins=3).ground(8, coins=5)
    lv.down(2).ground(6, coins=4)
    return lv.finish()


def level09():
    lv = Level(9, "Runner", "cage")
    lv.auto = True
    # The hero sets off on its own from the start; the player only jumps.
    lv.zone(4, direction="ForceRight", run="ForceWalk")
    lv.start(8).ground(6, coins=4).gap(2, coins=3).ground(8, coins=5)
    lv.up(1).ground(8, coins=4).gap(2, coins=3).ground(6).checkpoint()
    # Speed: running, the gaps come quicker.
    lv.zone(2, direction="None", run="ForceRun").pace(RUN_SPEED).zoom(40, 7)
    lv.ground(8, coins=5).gap(3, coins=3).ground(8, coins=4).gap(3, coins=3).ground(8, coins=4)
    lv.zone(2, direction="None", run="ForceWalk").pace(WALK_SPEED).zoom(2, 5.5)
    # Turn: a wall with a turning zone; the plank above is the way on.
    lv.ground(3).turn_wall(10, coins=4).ground(6)
    lv.checkpoint().down(4).ground(4)
    # Stop: the hero halts until the player jumps into the zone above.
    lv.stop_and_go(8)
    lv.gap(2, coins=3).ground(6, coins=4).key().ground(6, coins=4, coin_shift=0.5)
    return lv.finish()


def level10():
    lv = Level(10, "Night Bats", "gate", backdrop="dusk")
    lv.start(8).ground(6, coins=4).bat(12, coins=5).crumble_pit(platforms=2, width=3, coins_each=2)
    lv.ground(6).jump_pad(rise=5, boost=7.0, flat_top=8, coins=4).bat(12, coins=4).checkpoint()
    lv.down(5).ground(4).crumble_pit(platforms=3, width=3, coins_each=2).ground(4)
    lv.walker(10, coins=3).bat(12, coins=4).checkpoint()
    lv.jump_pad(rise=4, boost=7.0, flat_top=6, coins=3).lever_door(10, checkpoint=True).down(4).ground(6, coins=4)
    lv.bat(10).gap(3, coins=3).ground(6, coins=3)
    return lv.finish()


def level11():
    lv = Level(11, "Gauntlet", "gate")
    lv.start(8).ground(4, coins=3).walker(10, coins=3).gap(3, coins=3).ground(4).checkpoint()
    lv.spikes(2).plate_door(10).crumble_pit(platforms=2, width=3, coins_each=2).ground(4)
    lv.offer("AdsMagnet").checkpoint().boulders(12, count=2).bat(10, coins=4)
    lv.jump_pad(rise=5, boost=7.0, flat_top=6, coins=3).skeleton(12).down(5).ground(4, coins=3)
    lv.ground(4).shuttle(7, coins=3, checkpoint=True).ground(4)
    lv.lever_door(10, checkpoint=True).walker(8, coins=3)
    lv.up(2).ground(4, coins=3).spikes(3).ground(4, coins=3).gap(2, coins=3).ground(4, coins=3)
    return lv.finish()


def level12():
    lv = Level(12, "Castle Cage", "cage", theme=STONE, backdrop="castle")
    lv.start(8).ground(6, coins=4).skeleton(12).plate_door(10).ground(6, coins=5)
    lv.crumble_pit(platforms=2, width=3, coins_each=2).ground(4).bat(12, coins=4).checkpoint()
    lv.offer("AdsHeart").boulders(12, count=2).lever_lift(rise=5, flat_top=6, coins=3, checkpoint=True)
    lv.spikes(2).walker(10, coins=3).down(5).ground(4, coins=3).ground(4)
    lv.jump_pad(rise=4, boost=7.0, flat_top=6, coins=3).lever_door(10, checkpoint=True)
    lv.skeleton(12).ground(3).key().down(4).ground(4, coins=3).shuttle(7, coins=3, checkpoint=True)
    lv.ground(4, coins=3).gap(3, coins=3).ground(4)
    return lv.finish()


LEVELS = [level01, level02, level03, level04, level05, level06, level07, level08, level09,
          level10, level11, level12]


def main():
    os.makedirs(ROOT, exist_ok=True)
    for make in LEVELS:
        level = make()
        level.check()
        name = "level%02d" % level.number
        with open(os.path.join(ROOT, name + ".tmj"), "w") as out:
            json.dump(level.tmj(), out, indent=1)
            out.write("\n")
        with open(os.path.join(ROOT, name + ".replay"), "w") as out:
            out.write(level.replay())
        print("%s: %d units, %d coins, %d checkpoints, ends at %s" % (
            name, level.x, len(level.find("Coin")), len(level.find("Checkpoint")), level.end))


if __name__ == "__main__":
    main()
