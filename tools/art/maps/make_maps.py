#!/usr/bin/python3
"""Draws the battle maps' pictures and dresses the maps with their tile layers.

From the one-line looks of scenes.txt it draws, into res/scene/:
  <scene>_back.png   the far background (narrower than the map: the battle scrolls it slower)
  <scene>_mid.png    the scenery standing on the ground behind the fighters
  <scene>_front.png  what hangs from the top in front of them
  terrain.png        the ground and wall tiles, one row of 32 x 32 tiles per scene
and then rewrites each battle map's tilesets and tile layers ("ground", "walls") and the sizes and
places of its "map" objects, keeping every other line of the file as it is, so the objects that
tools/content/make_battle_content.py writes (doors, traps, locks, waves) stay untouched. A second run
gives the same bytes: no clock, random numbers only from seeds.

    /usr/bin/python3 tools/art/maps/make_maps.py            # writes into res/
    /usr/bin/python3 tools/art/maps/make_maps.py --check    # fails when a file in res/ differs
    /usr/bin/python3 tools/art/maps/make_maps.py --maps     # only dresses the .tmx files

The look: flat shaded bands with dark ink outlines, warm light from the top, in the palettes of
tools/art (dark, main, light, ink); every colour is named in scenes.txt. Drawing needs python3-cairo
(Debian's /usr/bin/python3); dressing the maps alone needs nothing more than Python.
"""
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
WINDOW_W, MAP_H = 960, 640
TILE = 32
ROWS = MAP_H // TILE
GROUND_ROW = 16        # the ground's top tiles: their surface is the fighters' line, 120 up
SURFACE = 8            # pixels of air above the surface in a top tile (640 - 16 * 32 - 8 = 120)
GROUND_Y = 120
MID_H, FRONT_H = 400, 160
INK = 0x1e1410         # outlines, as the hall's ink

# Which scene each battle map shows (the protect and escort fields share their chapter's).
MAPS = {
    "rainwood": "rainwood", "ashen_fort": "ashen_fort", "ashen_fort_protect": "ashen_fort",
    "crystal_deep": "crystal_deep", "crystal_deep_escort": "crystal_deep", "abyss": "abyss",
    "tower": "tower", "arena": "arena",
}
# Tile kinds: the columns of terrain.png.
KINDS = ["top", "top2", "fill", "fill2", "deep", "wall", "wall2", "cap", "left", "right", "window", "foot"]


# ---- looks ---------------------------------------------------------------------------------------
def read_scenes():
    scenes = {}
    with open(os.path.join(HERE, "scenes.txt")) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, *pairs = line.split()
            look = dict(p.split("=", 1) for p in pairs)
            top, bottom, *extra = look["sky"].split(",")
            gkind, gcols = look["ground"].split(":")
            wkind, wcol = look["wall"].split(":")
            scenes[name] = {
                "sky": (int(top, 16), int(bottom, 16), extra[0] if extra else ""),
                "far": [(k, int(c, 16)) for k, c in (p.split(":") for p in look["far"].split(","))],
                "mid": look["mid"], "front": look["front"],
                "ground": (gkind,) + tuple(int(c, 16) for c in gcols.split(",")),
                "wall": (wkind, int(wcol, 16)),
                "accent": int(look["accent"], 16),
                "walls": [tuple(int(v) for v in w.split(":")) for w in look["walls"].split(",") if w],
                "scenery": [int(v) for v in look["scenery"].split(",") if v],
                "seed": sum(ord(ch) * (i + 1) for i, ch in enumerate(name)),
            }
    return scenes


def rgb(c, a=1.0):
    return ((c >> 16) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, a)


def mix(c1, c2, t):
    r = [int(round(((c1 >> s) & 255) * (1 - t) + ((c2 >> s) & 255) * t)) for s in (16, 8, 0)]
    return (r[0] << 16) | (r[1] << 8) | r[2]


def darker(c, t):
    return mix(c, 0x000000, t)


def lighter(c, t):
    return mix(c, 0xffffff, t)


def fill(cr, c, a=1.0):
    cr.set_source_rgba(*rgb(c, a))
    cr.fill()


def fill_ink(cr, c, width=2.0, a=1.0):
    cr.set_source_rgba(*rgb(c, a))
    cr.fill_preserve()
    cr.set_source_rgba(*rgb(INK, a))
    cr.set_line_width(width)
    cr.stroke()


def surface(w, h):
    import cairo  # only for drawing: dressing the maps (--maps) needs no more than Python
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(s)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, cr


# ---- the far background ----------------------------------------------------------------------------
def sky(cr, w, h, look, rng):
    top, bottom, extra = look["sky"]
    bands = 14
    for i in range(bands):
        y0 = h * i / bands
        cr.rectangle(0, y0, w, h / bands + 1)
        fill(cr, mix(top, bottom, (i / (bands - 1)) ** 1.3))
    accent = look["accent"]
    if extra == "sun":
        for r, a in ((120, 0.15), (80, 0.25), (46, 1.0)):
            cr.arc(w * 0.72, h * 0.22, r, 0, 2 * math.pi)
            fill(cr, 0xfff4c0, a)
    elif extra == "moon":
        cr.arc(w * 0.5, h * 0.2, 40, 0, 2 * math.pi)
        fill(cr, 0xf6ecd2)
        cr.arc(w * 0.5 + 14, h * 0.2 - 8, 34, 0, 2 * math.pi)
        fill(cr, mix(top, bottom, 0.2))
    elif extra == "glow":
        for i in range(6):
            cr.arc(w * 0.5, h * 0.62, w * (0.5 - i * 0.07), 0, 2 * math.pi)
            fill(cr, accent, 0.05)
    if extra in ("stars", "moon", "glow"):
        for _ in range(int(w / 12)):
            cr.arc(rng.uniform(0, w), rng.uniform(0, h * 0.55), rng.uniform(0.7, 1.8), 0, 2 * math.pi)
            fill(cr, 0xffffff if extra != "glow" else accent, rng.uniform(0.3, 0.8))
    if extra == "embers":
        for _ in range(int(w / 10)):
            cr.arc(rng.uniform(0, w), rng.uniform(h * 0.1, h * 0.8), rng.uniform(0.8, 2.2), 0, 2 * math.pi)
            fill(cr, mix(accent, 0xffe08a, rng.uniform(0, 1)), rng.uniform(0.4, 0.9))


def ridge(cr, w, base, amp, rng, step, jag):
    """A closed outline from the bottom up to a skyline around base (y down), amp high."""
    cr.move_to(0, MAP_H)
    x = -step
    phase = rng.uniform(0, 6.28)
    while x <= w + step:
        wave = math.sin(x / (step * 3.1) + phase) * 0.5 + 0.5
        y = base - amp * (0.35 + 0.65 * wave) - (rng.uniform(0, amp * 0.5) if jag else 0)
        cr.line_to(x, y)
        x += step * (rng.uniform(0.6, 1.4) if jag else 1)
    cr.line_to(w + step, MAP_H)
    cr.close_path()


def far_layer(cr, w, kind, colour, depth, look, rng):
    base = MAP_H * (0.5 + 0.1 * depth)
    accent = look["accent"]
    if kind == "hills":
        ridge(cr, w, base, 90, rng, 60, False)
        fill(cr, colour)
    elif kind == "mountains":
        ridge(cr, w, base - 40, 200, rng, 90, True)
        fill(cr, colour)
    elif kind == "forest":
        cr.move_to(0, MAP_H)
        x = 0
        while x < w + 40:
            r = rng.uniform(18, 36) * (1 + depth * 0.3)
            y = base - rng.uniform(20, 70) * (1 + depth * 0.4)
            cr.line_to(x, y + r)
            cr.arc(x + r, y + r, r, math.pi, 2 * math.pi)
            x += 2 * r * rng.uniform(0.7, 1.0)
        cr.line_to(w + 40, MAP_H)
        cr.close_path()
        fill(cr, colour)
        for _ in range(int(w / 140)):  # tall firs above the crowns
            x, top = rng.uniform(0, w), base - rng.uniform(110, 170) * (1 + depth * 0.3)
            cr.move_to(x, top)
            cr.line_to(x - 26, base)
            cr.line_to(x + 26, base)
            cr.close_path()
            fill(cr, colour)
    elif kind == "fort":
        cr.rectangle(0, base, w, MAP_H - base)
        fill(cr, colour)
        x = rng.uniform(-40, 0)
        while x < w:
            bw, bh = rng.uniform(60, 140), rng.uniform(40, 120) * (1 + depth * 0.3)
            cr.rectangle(x, base - bh, bw, bh + 1)
            for m in range(int(bw // 20)):  # battlements
                cr.rectangle(x + m * 20 + 3, base - bh - 10, 10, 11)
            fill(cr, colour)
            if rng.random() < 0.5:  # a lit window
                cr.rectangle(x + bw * 0.4, base - bh * 0.7, 8, 14)
                fill(cr, accent, 0.8)
            if rng.random() < 0.35:  # a tower with a pointed roof
                tx = x + bw * 0.5
                cr.rectangle(tx - 16, base - bh - 70, 32, 71)
                cr.move_to(tx - 22, base - bh - 70)
                cr.line_to(tx, base - bh - 110)
                cr.line_to(tx + 22, base - bh - 70)
                cr.close_path()
                fill(cr, colour)
            x += bw + rng.uniform(10, 60)
    elif kind == "crystals":
        cr.rectangle(0, base, w, MAP_H - base)
        fill(cr, colour)
        x = 0
        while x < w:
            hgt, half = rng.uniform(60, 200) * (1 + depth * 0.2), rng.uniform(14, 34)
            cr.move_to(x - half, base + 2)
            cr.line_to(x, base - hgt)
            cr.line_to(x + half, base + 2)
            cr.close_path()
            fill(cr, colour)
            cr.move_to(x, base - hgt)
            cr.line_to(x + half, base + 2)
            cr.line_to(x + half * 0.3, base + 2)
            cr.close_path()
            fill(cr, mix(colour, accent, 0.35))
            x += rng.uniform(40, 110)
    elif kind == "spires":
        cr.rectangle(0, base + 40, w, MAP_H - base)
        fill(cr, colour)
        x = rng.uniform(0, 80)
        while x < w:
            hgt, half = rng.uniform(120, 300), rng.uniform(16, 40)
            cr.move_to(x - half, base + 41)
            cr.line_to(x - half * 0.4, base - hgt)
            cr.line_to(x + half * 0.3, base - hgt - 20)
            cr.line_to(x + half, base + 41)
            cr.close_path()
            fill(cr, colour)
            if depth == 0 and rng.random() < 0.6:  # a floating rock
                fx, fy = x + rng.uniform(40, 90), base - rng.uniform(160, 300)
                cr.move_to(fx - 30, fy)
                cr.line_to(fx + 30, fy)
                cr.line_to(fx, fy + 34)
                cr.close_path()
                fill(cr, colour)
                cr.rectangle(fx - 30, fy - 3, 60, 3)
                fill(cr, accent, 0.5)
            x += rng.uniform(90, 200)
    elif kind == "arches":
        # The tower's inner wall with tall arched windows onto the night.
        wall = colour
        cr.rectangle(0, 0, w, MAP_H)
        fill(cr, darker(wall, 0.25))
        for x in range(80, w, 240):
            cr.move_to(x, 470)
            cr.line_to(x, 170)
            cr.arc(x + 50, 170, 50, math.pi, 2 * math.pi)
            cr.line_to(x + 100, 470)
            cr.close_path()
            cr.save()
            cr.clip_preserve()
            cr.set_source_rgba(*rgb(look["sky"][0]))
            cr.fill()
            cr.rectangle(x, 120, 100, 350)
            cr.set_source_rgba(*rgb(look["sky"][1], 0.5))
            cr.fill()
            for _ in range(8):
                cr.arc(x + rng.uniform(5, 95), rng.uniform(130, 460), rng.uniform(0.8, 1.6), 0, 2 * math.pi)
                fill(cr, 0xffffff, 0.8)
            cr.restore()
            cr.move_to(x, 470)
            cr.line_to(x, 170)
            cr.arc(x + 50, 170, 50, math.pi, 2 * math.pi)
            cr.line_to(x + 100, 470)
            cr.set_source_rgba(*rgb(INK))
            cr.set_line_width(6)
            cr.stroke()
            cr.rectangle(x + 47, 120, 6, 350)  # the window's bar
            fill(cr, INK)
            cr.rectangle(x - 10, 470, 120, 14)  # the sill
            fill_ink(cr, lighter(wall, 0.15), 2)
        for y in range(20, MAP_H, 48):  # courses of stone between the windows
            cr.rectangle(0, y, w, 2)
            fill(cr, darker(wall, 0.45), 0.5)
    elif kind == "stands":
        top = base - 60 - depth * 30
        cr.rectangle(0, top, w, MAP_H - top)
        fill(cr, colour)
        for row in range(6):  # the crowd: heads along each tier
            y = top + 12 + row * 22
            cr.rectangle(0, y + 10, w, 3)
            fill(cr, darker(colour, 0.3))
            for x in range(int(rng.uniform(0, 12)), w, 14):
                cr.arc(x, y + 4, 5, 0, 2 * math.pi)
                fill(cr, mix(colour, [0xc8382e, 0x3d7fd1, 0xe0a526, 0xf6ecd2][rng.randrange(4)], 0.45))
        for x in range(60, w, 300):  # flags on the rim
            cr.rectangle(x, top - 60, 4, 60)
            fill(cr, INK)
            cr.move_to(x + 4, top - 60)
            cr.line_to(x + 44, top - 50)
            cr.line_to(x + 4, top - 40)
            cr.close_path()
            fill(cr, look["accent"])


def draw_back(look, width):
    s, cr = surface(width, MAP_H)
    rng = random.Random(look["seed"])
    sky(cr, width, MAP_H, look, rng)
    far = look["far"]
    for depth, (kind, colour) in enumerate(far):
        far_layer(cr, width, kind, colour, depth + (3 - len(far)), look, rng)
        if look["sky"][2] == "rain" and depth < len(far) - 1:  # rain haze between the layers
            cr.rectangle(0, 0, width, MAP_H)
            fill(cr, look["sky"][1], 0.18)
    if look["sky"][2] == "rain":
        cr.set_line_width(1.2)
        for _ in range(int(width / 4)):
            x, y = rng.uniform(0, width), rng.uniform(0, MAP_H)
            cr.move_to(x, y)
            cr.line_to(x - 6, y + 22)
            cr.set_source_rgba(*rgb(0xd8e8f0, 0.25))
            cr.stroke()
    return s


# ---- scenery behind the fighters ---------------------------------------------------------------------
def tree(cr, x, g, rng, look):
    leaf = look["ground"][1]
    h = rng.uniform(200, 270)
    cr.move_to(x - 16, g + 2)
    cr.curve_to(x - 10, g - h * 0.4, x - 8, g - h * 0.6, x - 6, g - h * 0.75)
    cr.line_to(x + 6, g - h * 0.75)
    cr.curve_to(x + 8, g - h * 0.6, x + 10, g - h * 0.4, x + 16, g + 2)
    cr.close_path()
    fill_ink(cr, 0x6b4a2c, 3)
    blobs = [(x + rng.uniform(-70, 70), g - h * rng.uniform(0.7, 1.0), rng.uniform(34, 56)) for _ in range(7)]
    for bx, by, r in blobs:
        cr.arc(bx, by, r + 3, 0, 2 * math.pi)
        fill(cr, INK)
    for i, (bx, by, r) in enumerate(blobs):
        cr.arc(bx, by, r, 0, 2 * math.pi)
        fill(cr, mix(darker(leaf, 0.35), leaf, i / 7))
    for bx, by, r in blobs[-3:]:
        cr.arc(bx - r * 0.3, by - r * 0.3, r * 0.45, 0, 2 * math.pi)
        fill(cr, lighter(leaf, 0.25), 0.7)


def broken_tower(cr, x, g, rng, look):
    stone = look["wall"][1]
    w, h = rng.uniform(90, 120), rng.uniform(190, 260)
    cr.move_to(x - w / 2, g + 2)
    cr.line_to(x - w / 2, g - h)
    cr.line_to(x - w / 4, g - h - 24)
    cr.line_to(x, g - h + 10)
    cr.line_to(x + w / 5, g - h - 30)
    cr.line_to(x + w / 2, g - h + 20)
    cr.line_to(x + w / 2, g + 2)
    cr.close_path()
    fill_ink(cr, darker(stone, 0.3), 3)
    for y in range(int(g - 24), int(g - h), -26):
        cr.rectangle(x - w / 2 + 2, y, w - 4, 2)
        fill(cr, darker(stone, 0.55), 0.7)
    cr.arc(x, g - h * 0.55, 12, math.pi, 2 * math.pi)
    cr.rectangle(x - 12, g - h * 0.55, 24, 26)
    fill(cr, look["accent"], 0.9)
    cr.rectangle(x + w / 2 - 6, g - h + 24, 4, 110)  # a torn banner
    fill(cr, INK)
    cr.move_to(x + w / 2 - 2, g - h + 30)
    cr.line_to(x + w / 2 + 36, g - h + 30)
    cr.line_to(x + w / 2 + 30, g - h + 100)
    cr.line_to(x + w / 2 + 18, g - h + 84)
    cr.line_to(x + w / 2 - 2, g - h + 96)
    cr.close_path()
    fill_ink(cr, 0xc8382e, 2)


def crystal_cluster(cr, x, g, rng, look):
    accent = look["accent"]
    for i in range(rng.randint(3, 5)):
        h, half = rng.uniform(60, 170), rng.uniform(14, 26)
        cx, tilt = x + rng.uniform(-50, 50), rng.uniform(-25, 25)
        cr.move_to(cx - half, g + 2)
        cr.line_to(cx - half * 0.8 + tilt, g - h)
        cr.line_to(cx + tilt, g - h - 24)
        cr.line_to(cx + half * 0.8 + tilt, g - h)
        cr.line_to(cx + half, g + 2)
        cr.close_path()
        fill_ink(cr, mix(0x3d3a7a, accent, 0.55 + 0.1 * (i % 3)), 2.5)
        cr.move_to(cx + tilt, g - h - 24)
        cr.line_to(cx + half * 0.8 + tilt, g - h)
        cr.line_to(cx + half, g + 2)
        cr.line_to(cx + 2, g + 2)
        cr.close_path()
        fill(cr, lighter(accent, 0.5), 0.45)


def rock_spire(cr, x, g, rng, look):
    rock = look["wall"][1]
    h, half = rng.uniform(180, 300), rng.uniform(30, 46)
    cr.move_to(x - half, g + 2)
    cr.line_to(x - half * 0.5, g - h * 0.6)
    cr.line_to(x - half * 0.2, g - h)
    cr.line_to(x + half * 0.4, g - h * 0.7)
    cr.line_to(x + half, g + 2)
    cr.close_path()
    fill_ink(cr, lighter(rock, 0.1), 3)
    for i in range(3):  # glowing veins
        y = g - h * (0.2 + 0.22 * i)
        cr.move_to(x - half * 0.4, y)
        cr.line_to(x, y - 14)
        cr.line_to(x + half * 0.3, y - 4)
        cr.set_source_rgba(*rgb(look["accent"], 0.8))
        cr.set_line_width(2.5)
        cr.stroke()


def pillar(cr, x, g, rng, look):
    stone = look["wall"][1]
    h = MID_H - 8 - (MID_H - g)
    cr.rectangle(x - 26, g - h, 52, h + 2)
    fill_ink(cr, lighter(stone, 0.2), 3)
    for k in (-13, 0, 13):  # flutes
        cr.rectangle(x + k - 2, g - h + 24, 4, h - 44)
        fill(cr, darker(stone, 0.2), 0.8)
    for y, ww in ((g - h, 70), (g - 22, 66)):
        cr.rectangle(x - ww / 2, y, ww, 22)
        fill_ink(cr, lighter(stone, 0.35), 3)
    cr.rectangle(x + 26, g - 190, 16, 8)  # a torch bracket
    fill(cr, INK)
    cr.move_to(x + 34, g - 232)
    cr.curve_to(x + 22, g - 206, x + 46, g - 206, x + 34, g - 190)
    fill(cr, look["accent"], 0.9)


def column(cr, x, g, rng, look):
    stone = look["wall"][1]
    h = rng.uniform(220, 280)
    cr.rectangle(x - 22, g - h, 44, h + 2)
    fill_ink(cr, lighter(stone, 0.15), 3)
    cr.rectangle(x - 30, g - h - 16, 60, 18)
    fill_ink(cr, lighter(stone, 0.3), 3)
    cr.rectangle(x - 28, g - 18, 56, 20)
    fill_ink(cr, lighter(stone, 0.3), 3)
    if rng.random() < 0.6:  # a statue on top
        cr.arc(x, g - h - 60, 12, 0, 2 * math.pi)
        fill_ink(cr, lighter(stone, 0.4), 2.5)
        cr.rectangle(x - 14, g - h - 48, 28, 32)
        fill_ink(cr, lighter(stone, 0.4), 2.5)
        cr.rectangle(x + 14, g - h - 80, 5, 62)
        fill(cr, INK)


SCENERY = {"trees": tree, "towers": broken_tower, "crystals": crystal_cluster, "spires": rock_spire,
           "pillars": pillar, "columns": column}


def draw_mid(look, width):
    s, cr = surface(width, MID_H)
    rng = random.Random(look["seed"] + 1)
    ground = MID_H - GROUND_Y - 4  # standing just behind the grass
    for x in look["scenery"]:
        SCENERY[look["mid"]](cr, x, ground, rng, look)
    return s


# ---- what hangs in front -------------------------------------------------------------------------------
def draw_front(look, width):
    s, cr = surface(width, FRONT_H)
    rng = random.Random(look["seed"] + 2)
    kind, accent = look["front"], look["accent"]
    x = rng.uniform(20, 120)
    while x < width:
        if kind == "vines":
            leaf = look["ground"][1]
            length = rng.uniform(60, 140)
            cr.move_to(x, -2)
            cr.curve_to(x + 14, length * 0.3, x - 14, length * 0.6, x + 4, length)
            cr.set_source_rgba(*rgb(darker(leaf, 0.5)))
            cr.set_line_width(4)
            cr.stroke()
            for t in range(4):
                ly = length * (0.2 + 0.22 * t)
                cr.save()
                cr.translate(x + (8 if t % 2 else -8), ly)
                cr.scale(1.0, 0.55)
                cr.arc(0, 0, 11, 0, 2 * math.pi)
                cr.restore()
                fill_ink(cr, leaf, 1.5)
            x += rng.uniform(90, 260)
        elif kind == "chains":
            length = rng.uniform(60, 130)
            for y in range(0, int(length), 12):
                cr.save()
                cr.translate(x, y + 6)
                cr.scale(0.6 if (y // 12) % 2 else 1.0, 1.0)
                cr.arc(0, 0, 6, 0, 2 * math.pi)
                cr.restore()
                cr.set_source_rgba(*rgb(0x3a4450))
                cr.set_line_width(3)
                cr.stroke()
            cr.arc(x, length + 10, 8, 0, 2 * math.pi)
            fill(cr, accent, 0.9)
            x += rng.uniform(160, 340)
        elif kind in ("stalactites", "roots"):
            length, half = rng.uniform(40, 130), rng.uniform(10, 24)
            colour = look["wall"][1]
            if kind == "stalactites":
                cr.move_to(x - half, -2)
                cr.line_to(x, length)
                cr.line_to(x + half, -2)
                cr.close_path()
                fill_ink(cr, colour, 2.5)
                cr.arc(x, length + 8, 3, 0, 2 * math.pi)
                fill(cr, accent, 0.8)
            else:
                cr.move_to(x, -2)
                cr.curve_to(x - 20, length * 0.4, x + 20, length * 0.7, x - 4, length)
                cr.set_source_rgba(*rgb(colour))
                cr.set_line_width(6)
                cr.stroke()
                cr.arc(x - 4, length + 4, 4, 0, 2 * math.pi)
                fill(cr, accent, 0.9)
            x += rng.uniform(50, 180)
        elif kind in ("banners", "pennants"):
            if kind == "banners":
                length = rng.uniform(100, 140)
                cr.rectangle(x - 30, 0, 60, 8)
                fill(cr, INK)
                cr.move_to(x - 24, 6)
                cr.line_to(x + 24, 6)
                cr.line_to(x + 24, length)
                cr.line_to(x, length - 18)
                cr.line_to(x - 24, length)
                cr.close_path()
                fill_ink(cr, 0x8a2a24, 2.5)
                cr.arc(x, length * 0.45, 10, 0, 2 * math.pi)
                fill(cr, accent)
                x += rng.uniform(300, 420)
            else:
                sag = 30
                cr.move_to(x, 4)
                cr.curve_to(x + 100, 4 + sag, x + 200, 4 + sag, x + 300, 4)
                cr.set_source_rgba(*rgb(INK))
                cr.set_line_width(2)
                cr.stroke()
                for k in range(1, 10):
                    t = k / 10
                    px = x + 300 * t
                    py = 4 + sag * 4 * t * (1 - t) * 0.75
                    cr.move_to(px - 9, py)
                    cr.line_to(px + 9, py)
                    cr.line_to(px, py + 26)
                    cr.close_path()
                    fill_ink(cr, [accent, 0xe0a526, 0x3d7fd1][k % 3], 1.5)
                x += rng.uniform(420, 560)
    return s


# ---- tiles -----------------------------------------------------------------------------------------------
def tile_ground(cr, kind, look, rng, x0, part):
    gkind, top, soil = look["ground"]
    y0 = SURFACE if part.startswith("top") else 0
    base = darker(soil, 0.35) if part == "deep" else soil
    cr.rectangle(x0, y0, TILE, TILE - y0)
    fill(cr, base)
    # The ground's pattern: stones in the soil, cobbles, planks, grains.
    if gkind == "planks":
        for y in range(y0, TILE, 8):
            cr.rectangle(x0, y + 7, TILE, 1)
            fill(cr, darker(base, 0.45))
        cr.rectangle(x0 + (11 if part.endswith("2") else 23), y0, 1, TILE - y0)
        fill(cr, darker(base, 0.45))
    elif gkind == "ash":
        for (cx, cy) in ((4, 14), (18, 12), (10, 24), (25, 26)):
            cr.rectangle(x0 + cx - 5, cy - 4 + (0 if y0 == 0 else 2), 11, 7)
            fill(cr, lighter(base, 0.12))
    else:
        for _ in range(3 if part != "deep" else 2):
            cx, cy = x0 + rng.uniform(4, 28), rng.uniform(y0 + 10, TILE - 4)
            cr.arc(cx, cy, rng.uniform(1.5, 3.5) if gkind != "sand" else 1.0, 0, 2 * math.pi)
            fill(cr, lighter(base, 0.2) if gkind != "obsidian" else look["accent"], 0.8)
    if part == "fill2" and gkind != "planks":  # a buried stone, lit from above
        cr.save()
        cr.translate(x0 + 16, 19)
        cr.scale(1.0, 0.6)
        cr.arc(0, 0, 9, 0, 2 * math.pi)
        cr.restore()
        fill(cr, darker(look["wall"][1], 0.25))
        cr.save()
        cr.translate(x0 + 15, 17)
        cr.scale(1.0, 0.45)
        cr.arc(0, 0, 6, math.pi, 2 * math.pi)
        cr.restore()
        fill(cr, look["wall"][1], 0.8)
    if part.startswith("top"):
        # The surface band, lit from above, and what grows on it.
        cr.rectangle(x0, y0, TILE, 7)
        fill(cr, top)
        cr.rectangle(x0, y0, TILE, 2)
        fill(cr, lighter(top, 0.3))
        cr.rectangle(x0, y0 + 7, TILE, 2)
        fill(cr, darker(top, 0.4))
        tufts = {"grass": top, "ash": 0x6a6058, "rock": look["accent"], "obsidian": look["accent"]}.get(gkind)
        if tufts is not None:
            for tx in ((6, 20) if part == "top" else (12, 27)):
                cr.move_to(x0 + tx - 4, y0 + 1)
                cr.line_to(x0 + tx - 1, y0 - 6)
                cr.line_to(x0 + tx + 1, y0 + 1)
                cr.line_to(x0 + tx + 4, y0 - 4)
                cr.line_to(x0 + tx + 5, y0 + 1)
                cr.close_path()
                fill(cr, tufts)


def tile_wall(cr, look, x0, part, rng):
    wkind, stone = look["wall"]
    mortar = darker(stone, 0.5)
    y_top = 10 if part == "cap" else 0
    bottom = 12 if part == "foot" else TILE
    cr.rectangle(x0, y_top, TILE, bottom - y_top)
    fill(cr, mortar)
    bw, bh = {"brick": (16, 8), "fort": (32, 16), "sandstone": (32, 16)}.get(wkind, (16, 16))
    for row, y in enumerate(range(y_top, bottom, bh)):
        shift = (bw // 2) * (row % 2)
        for x in range(-shift, TILE, bw):
            cr.rectangle(x0 + max(0, x) + 1, y + 1, min(bw, TILE - x, x + bw) - 2, min(bh, bottom - y) - 2)
            fill(cr, mix(stone, lighter(stone, 0.2), rng.uniform(0, 1)) if wkind != "dark" else stone)
    if wkind in ("cave", "dark"):
        for _ in range(2):
            cr.arc(x0 + rng.uniform(6, 26), rng.uniform(y_top + 6, bottom - 2), rng.uniform(2, 4), 0, 2 * math.pi)
            fill(cr, look["accent"] if wkind == "dark" else darker(stone, 0.3), 0.7)
    if part == "wall2":
        if wkind == "ruin":  # moss
            for (cx, cy, r) in ((8, 6, 6), (15, 4, 5), (24, 9, 6)):
                cr.arc(x0 + cx, cy, r, 0, 2 * math.pi)
                fill(cr, look["ground"][1], 0.85)
        else:  # a crack
            cr.move_to(x0 + 10, 4)
            cr.line_to(x0 + 16, 14)
            cr.line_to(x0 + 12, 22)
            cr.line_to(x0 + 19, 30)
            cr.set_source_rgba(*rgb(INK))
            cr.set_line_width(1.5)
            cr.stroke()
    if part == "window":
        cr.move_to(x0 + 8, 28)
        cr.line_to(x0 + 8, 14)
        cr.arc(x0 + 16, 14, 8, math.pi, 2 * math.pi)
        cr.line_to(x0 + 24, 28)
        cr.close_path()
        fill_ink(cr, look["accent"] if wkind != "sandstone" else 0x2a1a10, 2)
    if part == "left":
        cr.rectangle(x0, 0, 3, TILE)
        fill(cr, INK)
        cr.rectangle(x0 + 3, 0, 3, TILE)
        fill(cr, lighter(stone, 0.3))
    if part == "right":
        cr.rectangle(x0 + TILE - 3, 0, 3, TILE)
        fill(cr, INK)
        cr.rectangle(x0 + TILE - 7, 0, 4, TILE)
        fill(cr, darker(stone, 0.3))
    if part == "cap":
        if wkind in ("fort", "brick"):  # battlements
            for bx in (2, 18):
                cr.rectangle(x0 + bx, 0, 12, 11)
                fill_ink(cr, lighter(stone, 0.15), 2)
        cr.rectangle(x0, y_top, TILE, 5)
        fill(cr, lighter(stone, 0.3))
        cr.rectangle(x0, y_top - 1, TILE, 2)
        fill(cr, INK)
    if part == "foot":
        cr.rectangle(x0, bottom - 3, TILE, 3)
        fill(cr, INK, 0.6)


def draw_terrain(scenes, order):
    s, cr = surface(TILE * len(KINDS), TILE * len(order))
    for row, name in enumerate(order):
        look = scenes[name]
        rng = random.Random(look["seed"] + 3)
        cr.save()
        cr.translate(0, row * TILE)
        cr.rectangle(0, 0, TILE * len(KINDS), TILE)
        cr.clip()
        for col, part in enumerate(KINDS):
            cr.save()
            cr.rectangle(col * TILE, 0, TILE, TILE)
            cr.clip()
            if part in ("top", "top2", "fill", "fill2", "deep"):
                tile_ground(cr, look["ground"][0], look, rng, col * TILE, part)
            else:
                tile_wall(cr, look, col * TILE, part, rng)
            cr.restore()
        cr.restore()
    return s


# ---- the maps ----------------------------------------------------------------------------------------------
def back_width(width):
    """Wider than the window, narrower than the map: the battle scrolls it at half the speed."""
    return WINDOW_W + (width - WINDOW_W) // 2


def layers(look, cols, row_of_scene):
    first = 4  # after the back, mid and front pictures' sets (gids 1 to 3)
    gid = lambda kind: first + row_of_scene * len(KINDS) + KINDS.index(kind)
    ground = [[0] * cols for _ in range(ROWS)]
    for c in range(cols):
        h = (c * 7919 + look["seed"]) % 5
        ground[GROUND_ROW][c] = gid("top2" if h == 0 else "top")
        ground[GROUND_ROW + 1][c] = gid("fill2" if h == 3 else "fill")
        for r in range(GROUND_ROW + 2, ROWS):
            ground[r][c] = gid("fill" if r == GROUND_ROW + 2 else "deep")
    walls = [[0] * cols for _ in range(ROWS)]
    for col, width, height in look["walls"]:
        for c in range(col, min(cols, col + width)):
            edge = "left" if c == col and c > 0 else "right" if c == col + width - 1 and c < cols - 1 else None
            for r in range(GROUND_ROW - height, GROUND_ROW):
                h = (c * 31 + r * 17 + look["seed"]) % 7
                kind = edge or ("window" if h == 0 and r > GROUND_ROW - height else "wall2" if h < 3 else "wall")
                walls[r][c] = gid("cap" if r == GROUND_ROW - height else kind)
            walls[GROUND_ROW][c] = gid("foot")
    return ground, walls


def csv(cells):
    return ",\n".join(",".join(str(v) for v in row) for row in cells)


def dress(text, name, look, row_of_scene, order):
    """The map's text with our tilesets, layers and picture objects; everything else kept."""
    m = re.search(r'<map [^>]*>', text)
    head = m.group(0)
    width = int(re.search(r' width="(\d+)"', head).group(1)) * int(re.search(r' tilewidth="(\d+)"', head).group(1))
    cols = width // TILE
    # Everything between the <map> line and the first object group is ours.
    start = m.end() + 1
    first_group = text.index(" <objectgroup", start)
    # And so are the tile and image layers among the groups (a second run finds its own there).
    body = re.sub(r' <(layer|imagelayer) [^>]*>\n.*?</\1>\n', "", text[first_group:], flags=re.S)
    layer_ids = [int(v) for v in re.findall(r'<(?:objectgroup|group) id="(\d+)"', body)]
    ground_id, walls_id = 1, max(layer_ids + [1]) + 1
    if ground_id in layer_ids:
        ground_id = walls_id + 1
    scene = MAPS[name]
    parts = [("back", back_width(width), MAP_H, 0, MAP_H), ("mid", width, MID_H, 0, MAP_H),
             ("front", width, FRONT_H, 0, FRONT_H)]
    sets = "".join(
        ' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="1" columns="1">\n'
        '  <image source="%s_%s.png" width="%d" height="%d"/>\n </tileset>\n' % (gid, part, w, h, scene, part, w, h)
        for gid, (part, w, h, _, _) in enumerate(parts, 1))
    sets += (' <tileset firstgid="4" name="terrain" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">\n'
             '  <image source="terrain.png" width="%d" height="%d"/>\n </tileset>\n'
             % (TILE, TILE, len(KINDS) * len(order), len(KINDS), TILE * len(KINDS), TILE * len(order)))
    ground, walls = layers(look, cols, row_of_scene)
    tiles = ''.join(' <layer id="%d" name="%s" width="%d" height="%d">\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
                    % (lid, lname, cols, ROWS, csv(cells)) for lid, lname, cells in
                    ((ground_id, "ground", ground), (walls_id, "walls", walls)))
    # The tile layers go right after the "map" group: Tiled draws the pictures first, as the battle
    # puts the back and mid pictures behind the ground.
    gm = re.search(r' <objectgroup id="\d+" name="map"(?: draworder="\w+")?(?:/>\n|>\n.*?</objectgroup>\n)', body, re.S)
    # In file order (back, mid, front), as the battle stacks them, not by their bottom edges.
    group = re.sub(r'^( <objectgroup id="\d+" name="map")(?: draworder="\w+")?', r'\1 draworder="index"', gm.group(0))
    for part, w, h, x, y in parts:
        group = re.sub(r'(<object id="\d+" name="%s" gid="\d+") x="[^"]*" y="[^"]*" width="[^"]*" height="[^"]*"' % part,
                       r'\1 x="%d" y="%d" width="%d" height="%d"' % (x, y, w, h), group)
    body = body[:gm.start()] + group + tiles + body[gm.end():]
    head = re.sub(r' width="\d+" height="\d+" tilewidth="\d+" tileheight="\d+"',
                  ' width="%d" height="%d" tilewidth="%d" tileheight="%d"' % (cols, ROWS, TILE, TILE), head)
    head = re.sub(r' nextlayerid="\d+"', ' nextlayerid="%d"' % (max(layer_ids + [ground_id, walls_id]) + 1), head)
    return text[:m.start()] + head + "\n" + sets + body


def png_bytes(s):
    import io
    out = io.BytesIO()
    s.write_to_png(out)
    return out.getvalue()


def outputs(only_maps=False):
    """Every file this tool writes: path under res/ -> bytes."""
    scenes = read_scenes()
    order = [n for n in scenes if n != "sample"] + ["sample"]
    files = {}
    for name in sorted(MAPS):
        path = os.path.join("scene", name + ".tmx")
        with open(os.path.join(ROOT, "res", path)) as f:
            text = f.read()
        scene = MAPS[name]
        files[path] = dress(text, name, scenes[scene], order.index(scene), order).encode()
    if only_maps:
        return files
    widths = {MAPS[n]: None for n in MAPS}
    for name in sorted(MAPS):
        with open(os.path.join(ROOT, "res", "scene", name + ".tmx")) as f:
            head = re.search(r'<map [^>]*>', f.read()).group(0)
        widths[MAPS[name]] = int(re.search(r' width="(\d+)"', head).group(1)) * int(
            re.search(r' tilewidth="(\d+)"', head).group(1))
    widths["sample"] = 1920  # the sample map keeps its own sizes (a test reads them)
    for scene, width in sorted(widths.items()):
        look = scenes[scene]
        back = draw_back(look, width if scene == "sample" else back_width(width))
        files[os.path.join("scene", scene + "_back.png")] = png_bytes(back)
        files[os.path.join("scene", scene + "_mid.png")] = png_bytes(draw_mid(look, width))
        files[os.path.join("scene", scene + "_front.png")] = png_bytes(draw_front(look, width))
    files[os.path.join("scene", "terrain.png")] = png_bytes(draw_terrain(scenes, order))
    return files


def main(argv):
    check = "--check" in argv
    files = outputs(only_maps="--maps" in argv)
    differ = []
    for path, data in sorted(files.items()):
        full = os.path.join(ROOT, "res", path)
        old = open(full, "rb").read() if os.path.exists(full) else None
        if old == data:
            continue
        if check:
            differ.append(path)
        else:
            with open(full, "wb") as f:
                f.write(data)
    if differ:
        print("make_maps.py: these files differ from what the tool draws (run it):\n  " + "\n  ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
