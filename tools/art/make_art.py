#!/usr/bin/python3
"""Draws every picture of res/inventory.txt from the short descriptions in tools/art/looks.txt and
makes every sound from tools/art/sounds.txt, into res/ (or another folder). The output is the same
bytes on every run: no clock, no random numbers but seeded ones, fixed font options.

    /usr/bin/python3 tools/art/make_art.py                 # writes into res/
    /usr/bin/python3 tools/art/make_art.py --out DIR       # writes into DIR instead
    /usr/bin/python3 tools/art/make_art.py --check         # fails when a file in res/ differs

Needs the Debian packages python3-cairo, python3-pil, sox and libsox-fmt-mp3 (scripts/deps.sh).
"""
import io
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

import cairo
from PIL import Image  # python3-pil

from inventory import description_lines

RES = "res"
HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "DejaVu Sans"

# ---- palettes: (dark, main, light, ink) as 0xRRGGBB -------------------------------------------------
PALETTES = {
    "gold": (0x7a4a10, 0xe0a526, 0xffe08a, 0x3a2306),
    "blue": (0x173a6e, 0x3d7fd1, 0x9fd0ff, 0x0c1f3d),
    "red": (0x6e1717, 0xc8382e, 0xff9a86, 0x3a0b0b),
    "green": (0x1d5a22, 0x4caf50, 0xb5f0a0, 0x0d2e10),
    "purple": (0x3f1a66, 0x8a4fd0, 0xd6b5ff, 0x1e0b33),
    "orange": (0x7a3208, 0xf07c1e, 0xffc88a, 0x3d1804),
    "steel": (0x3a4450, 0x8595a8, 0xdde6f0, 0x1a2028),
    "stone": (0x3e3a36, 0x857c72, 0xd2cabf, 0x1e1c1a),
    "wood": (0x4a2c14, 0x9a6434, 0xe0b380, 0x261608),
    "parchment": (0x5a4026, 0xd9c49a, 0xf6ecd2, 0x3a2a18),
    "dark": (0x10131c, 0x2a3142, 0x5d6a86, 0x05070b),
    "white": (0x9aa4b0, 0xf4f6fa, 0xffffff, 0x30343a),
    "mist": (0x6d7f8c, 0xb9cad6, 0xeef6fb, 0x2e3a42),
    "soul": (0x1a5a6e, 0x38c8e8, 0xc4f6ff, 0x0a2a33),
    "dusk": (0x1c1436, 0x6a3f7a, 0xf2a65a, 0x0a0714),
    "night": (0x0a1022, 0x1f2f56, 0x6c88c4, 0x04060e),
    "hall": (0x2b1d14, 0x6e4a2c, 0xe8b872, 0x140d08),
    "land": (0x2c4a1e, 0x5f9a3a, 0xbfe38a, 0x15240e),
}
CYCLE = ["red", "blue", "green", "gold", "purple", "orange", "steel", "soul"]
JOBS = ["blue", "red", "purple", "green"]  # knight, berserker, mage, ranger
JOB_GLYPHS = ["sword", "axe", "staff", "bow"]


def rgb(c, a=1.0):
    return ((c >> 16) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, a)


def mix(c1, c2, t):
    r = [(int(((c1 >> s) & 255) * (1 - t) + ((c2 >> s) & 255) * t)) for s in (16, 8, 0)]
    return (r[0] << 16) | (r[1] << 8) | r[2]


def last_number(name, default=1):
    m = re.findall(r"\d+", name)
    return int(m[-1]) if m else default


# ---- drawing helpers ---------------------------------------------------------------------------------
def rounded(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *(c if isinstance(c, tuple) else rgb(c)))
    return g


def text(cr, s, cx, cy, size, fill, outline=None, width=None, bold=True):
    """Centred text fitted into width, with an optional outline."""
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    ext = cr.text_extents(s)
    if width and ext.width > width:
        size = size * width / ext.width
        cr.set_font_size(size)
        ext = cr.text_extents(s)
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    cr.move_to(x, y)
    cr.text_path(s)
    if outline is not None:
        cr.set_source_rgba(*rgb(outline))
        cr.set_line_width(max(2.0, size / 7))
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
    cr.set_source_rgba(*(fill if isinstance(fill, tuple) else rgb(fill)))
    cr.fill()


def star_path(cr, cx, cy, r, points=5, inner=0.45):
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        (cr.move_to if i == 0 else cr.line_to)(cx + rr * math.cos(a), cy + rr * math.sin(a))
    cr.close_path()


def fill_stroke(cr, fill, line, lw):
    cr.set_source(fill) if isinstance(fill, cairo.Pattern) else cr.set_source_rgba(*rgb(fill))
    cr.fill_preserve()
    cr.set_source_rgba(*rgb(line))
    cr.set_line_width(lw)
    cr.stroke()


# ---- glyphs: drawn in a unit box (0..1), scaled by the caller ---------------------------------------
def glyph(cr, name, x, y, s, pal, seed=0):
    dark, main, light, ink = pal
    cr.save()
    cr.translate(x, y)
    cr.scale(s, s)
    lw = 0.06
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    shiny = vgrad(0, 1, [(0, light), (0.5, main), (1, dark)])
    if name == "star":
        star_path(cr, 0.5, 0.53, 0.47)
        fill_stroke(cr, vgrad(0, 1, [(0, 0xfff3b0), (0.6, 0xf2b81c), (1, 0xb87408)]), 0x6a3e04, lw)
    elif name == "coin":
        cr.arc(0.5, 0.5, 0.44, 0, 2 * math.pi)
        fill_stroke(cr, vgrad(0, 1, [(0, 0xfff0a0), (0.5, 0xe6b02a), (1, 0x9a6208)]), 0x5a3404, lw)
        cr.arc(0.5, 0.5, 0.3, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0x9a6208, 0.8))
        cr.set_line_width(0.05)
        cr.stroke()
        text(cr, "G", 0.5, 0.52, 0.38, 0x7a4a08)
    elif name in ("gem", "shard"):
        if name == "gem":
            pts = [(0.5, 0.06), (0.9, 0.36), (0.5, 0.95), (0.1, 0.36)]
        else:
            pts = [(0.55, 0.05), (0.8, 0.45), (0.45, 0.95), (0.25, 0.4)]
        for i, p in enumerate(pts):
            (cr.move_to if i == 0 else cr.line_to)(*p)
        cr.close_path()
        fill_stroke(cr, shiny, dark, lw)
        cr.move_to(0.1, 0.36) if name == "gem" else cr.move_to(0.25, 0.4)
        cr.line_to(0.5, 0.5)
        cr.line_to(0.9, 0.36) if name == "gem" else cr.line_to(0.8, 0.45)
        cr.move_to(0.5, 0.5)
        cr.line_to(0.5, 0.95) if name == "gem" else cr.line_to(0.45, 0.95)
        cr.set_source_rgba(*rgb(light, 0.8))
        cr.set_line_width(0.03)
        cr.stroke()
    elif name == "sword":
        cr.move_to(0.5, 0.04)
        cr.line_to(0.58, 0.16)
        cr.line_to(0.58, 0.66)
        cr.line_to(0.42, 0.66)
        cr.line_to(0.42, 0.16)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xffffff), (1, 0x9aa8b8)]), 0x2a3038, lw)
        rounded(cr, 0.24, 0.64, 0.52, 0.08, 0.04)
        fill_stroke(cr, main, dark, lw * 0.7)
        rounded(cr, 0.45, 0.72, 0.1, 0.18, 0.03)
        fill_stroke(cr, 0x5a3418, 0x2a1808, lw * 0.7)
        cr.arc(0.5, 0.93, 0.06, 0, 2 * math.pi)
        fill_stroke(cr, main, dark, lw * 0.7)
    elif name == "swords":
        for a in (-0.6, 0.6):
            cr.save()
            cr.translate(0.5, 0.5)
            cr.rotate(a)
            cr.translate(-0.5, -0.5)
            glyph(cr, "sword", 0.1, 0.05, 0.8, pal)
            cr.restore()
    elif name == "axe":
        rounded(cr, 0.46, 0.1, 0.08, 0.85, 0.03)
        fill_stroke(cr, 0x6a4020, 0x2a1808, lw * 0.7)
        cr.move_to(0.54, 0.15)
        cr.curve_to(0.95, 0.1, 0.95, 0.55, 0.54, 0.5)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xffffff), (1, 0x8a98a8)]), 0x2a3038, lw)
    elif name == "staff":
        rounded(cr, 0.46, 0.3, 0.08, 0.66, 0.03)
        fill_stroke(cr, 0x6a4020, 0x2a1808, lw * 0.7)
        cr.arc(0.5, 0.2, 0.16, 0, 2 * math.pi)
        g = cairo.RadialGradient(0.45, 0.15, 0.02, 0.5, 0.2, 0.18)
        g.add_color_stop_rgba(0, *rgb(0xffffff))
        g.add_color_stop_rgba(1, *rgb(main))
        fill_stroke(cr, g, dark, lw)
    elif name == "bow":
        cr.arc(0.3, 0.5, 0.45, -1.1, 1.1)
        cr.set_source_rgba(*rgb(0x7a4a20))
        cr.set_line_width(0.09)
        cr.stroke()
        cr.move_to(0.3 + 0.45 * math.cos(-1.1), 0.5 + 0.45 * math.sin(-1.1))
        cr.line_to(0.3 + 0.45 * math.cos(1.1), 0.5 + 0.45 * math.sin(1.1))
        cr.set_source_rgba(*rgb(0xeeeeee))
        cr.set_line_width(0.025)
        cr.stroke()
        cr.move_to(0.1, 0.5)
        cr.line_to(0.9, 0.5)
        cr.set_source_rgba(*rgb(ink))
        cr.set_line_width(0.04)
        cr.stroke()
        cr.move_to(0.95, 0.5)
        cr.line_to(0.82, 0.43)
        cr.line_to(0.82, 0.57)
        cr.close_path()
        cr.fill()
    elif name == "shield":
        cr.move_to(0.5, 0.05)
        cr.curve_to(0.7, 0.12, 0.85, 0.12, 0.9, 0.14)
        cr.curve_to(0.9, 0.6, 0.75, 0.82, 0.5, 0.96)
        cr.curve_to(0.25, 0.82, 0.1, 0.6, 0.1, 0.14)
        cr.curve_to(0.15, 0.12, 0.3, 0.12, 0.5, 0.05)
        cr.close_path()
        fill_stroke(cr, shiny, dark, lw)
        cr.move_to(0.5, 0.15)
        cr.line_to(0.5, 0.85)
        cr.move_to(0.2, 0.4)
        cr.line_to(0.8, 0.4)
        cr.set_source_rgba(*rgb(light, 0.9))
        cr.set_line_width(0.06)
        cr.stroke()
    elif name == "heart":
        cr.move_to(0.5, 0.9)
        cr.curve_to(0.05, 0.6, 0.05, 0.15, 0.3, 0.15)
        cr.curve_to(0.42, 0.15, 0.5, 0.25, 0.5, 0.3)
        cr.curve_to(0.5, 0.25, 0.58, 0.15, 0.7, 0.15)
        cr.curve_to(0.95, 0.15, 0.95, 0.6, 0.5, 0.9)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xff9a90), (1, 0xb81c1c)]), 0x4a0808, lw)
    elif name == "potion":
        cr.move_to(0.4, 0.1)
        cr.line_to(0.6, 0.1)
        cr.line_to(0.6, 0.35)
        cr.curve_to(0.92, 0.45, 0.92, 0.92, 0.5, 0.92)
        cr.curve_to(0.08, 0.92, 0.08, 0.45, 0.4, 0.35)
        cr.close_path()
        fill_stroke(cr, vgrad(0.3, 0.92, [(0, 0xffb0a8), (1, 0xc01818)]), 0x3a0808, lw)
        rounded(cr, 0.36, 0.04, 0.28, 0.1, 0.03)
        fill_stroke(cr, 0x8a5a30, 0x3a2010, lw * 0.6)
    elif name in ("plus", "minus", "cross", "check", "left", "right", "pause"):
        cr.set_source_rgba(*rgb(0xffffff))
        cr.set_line_width(0.16)
        if name == "plus":
            cr.move_to(0.5, 0.2), cr.line_to(0.5, 0.8), cr.move_to(0.2, 0.5), cr.line_to(0.8, 0.5)
        elif name == "minus":
            cr.move_to(0.2, 0.5), cr.line_to(0.8, 0.5)
        elif name == "cross":
            cr.move_to(0.25, 0.25), cr.line_to(0.75, 0.75), cr.move_to(0.75, 0.25), cr.line_to(0.25, 0.75)
        elif name == "check":
            cr.move_to(0.18, 0.52), cr.line_to(0.42, 0.76), cr.line_to(0.84, 0.26)
        elif name == "pause":
            cr.move_to(0.36, 0.25), cr.line_to(0.36, 0.75), cr.move_to(0.64, 0.25), cr.line_to(0.64, 0.75)
        else:
            d = 1 if name == "right" else -1
            cr.move_to(0.5 - 0.2 * d, 0.15), cr.line_to(0.5 + 0.2 * d, 0.5), cr.line_to(0.5 - 0.2 * d, 0.85)
        path = cr.copy_path()
        cr.set_source_rgba(*rgb(ink))
        cr.set_line_width(0.26)
        cr.stroke()
        cr.append_path(path)
        cr.set_source_rgba(*rgb(light if name in ("left", "right") else 0xffffff))
        cr.set_line_width(0.15)
        cr.stroke()
    elif name == "lock" or name == "unlock":
        cr.arc(0.5, 0.42, 0.2, math.pi, 0 if name == "lock" else -0.6)
        cr.set_source_rgba(*rgb(dark))
        cr.set_line_width(0.1)
        cr.stroke()
        rounded(cr, 0.22, 0.42, 0.56, 0.46, 0.08)
        fill_stroke(cr, shiny, dark, lw)
        cr.arc(0.5, 0.6, 0.06, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(ink))
        cr.fill()
    elif name == "chest" or name == "gift":
        rounded(cr, 0.1, 0.38, 0.8, 0.52, 0.06)
        fill_stroke(cr, vgrad(0.38, 0.9, [(0, 0xc88a48), (1, 0x6a3e18)]) if name == "chest" else shiny, 0x2a1608, lw)
        rounded(cr, 0.08, 0.2, 0.84, 0.22, 0.08)
        fill_stroke(cr, vgrad(0.2, 0.42, [(0, 0xe0a060), (1, 0x8a5424)]) if name == "chest" else shiny, 0x2a1608, lw)
        rounded(cr, 0.44, 0.2, 0.12, 0.7, 0.02)
        fill_stroke(cr, 0xf2c438 if name == "chest" else light, 0x6a4008, lw * 0.6)
    elif name == "bag":
        cr.move_to(0.3, 0.3)
        cr.curve_to(0.0, 0.95, 0.2, 0.95, 0.5, 0.95)
        cr.curve_to(0.8, 0.95, 1.0, 0.95, 0.7, 0.3)
        cr.close_path()
        fill_stroke(cr, vgrad(0.3, 0.95, [(0, 0xd8a060), (1, 0x7a4a1c)]), 0x2a1608, lw)
        rounded(cr, 0.3, 0.18, 0.4, 0.14, 0.05)
        fill_stroke(cr, main, dark, lw * 0.6)
        text(cr, "$", 0.5, 0.65, 0.34, 0xffe08a, 0x3a2306)
    elif name == "crown":
        cr.move_to(0.1, 0.8)
        for px, py in ((0.1, 0.3), (0.3, 0.55), (0.5, 0.2), (0.7, 0.55), (0.9, 0.3), (0.9, 0.8)):
            cr.line_to(px, py)
        cr.close_path()
        fill_stroke(cr, vgrad(0.2, 0.8, [(0, 0xfff0a0), (1, 0xc88a10)]), 0x5a3404, lw)
    elif name == "medal":
        cr.move_to(0.3, 0.05), cr.line_to(0.5, 0.45), cr.line_to(0.7, 0.05)
        cr.set_source_rgba(*rgb(0xc8382e))
        cr.set_line_width(0.12)
        cr.stroke()
        cr.arc(0.5, 0.62, 0.3, 0, 2 * math.pi)
        fill_stroke(cr, vgrad(0.3, 0.95, [(0, 0xfff0a0), (1, 0xc88a10)]), 0x5a3404, lw)
        star_path(cr, 0.5, 0.63, 0.17)
        cr.set_source_rgba(*rgb(0xfff8d0))
        cr.fill()
    elif name == "bolt":
        for i, p in enumerate([(0.58, 0.04), (0.2, 0.55), (0.46, 0.55), (0.36, 0.96), (0.82, 0.38), (0.55, 0.38),
                               (0.7, 0.04)]):
            (cr.move_to if i == 0 else cr.line_to)(*p)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, light), (1, main)]), dark, lw)
    elif name == "flame":
        cr.move_to(0.5, 0.05)
        cr.curve_to(0.95, 0.45, 0.85, 0.95, 0.5, 0.95)
        cr.curve_to(0.15, 0.95, 0.05, 0.5, 0.35, 0.3)
        cr.curve_to(0.35, 0.5, 0.45, 0.55, 0.5, 0.05)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xffe070), (0.6, 0xf07c1e), (1, 0xb8200c)]), 0x4a1004, lw)
    elif name == "skull":
        cr.arc(0.5, 0.42, 0.34, math.pi * 0.8, math.pi * 2.2)
        cr.line_to(0.68, 0.86)
        cr.line_to(0.32, 0.86)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xffffff), (1, 0xb8b0a0)]), 0x2a2420, lw)
        for ex in (0.37, 0.63):
            cr.arc(ex, 0.45, 0.09, 0, 2 * math.pi)
            cr.set_source_rgba(*rgb(0x2a2420))
            cr.fill()
    elif name == "paw":
        cr.arc(0.5, 0.64, 0.22, 0, 2 * math.pi)
        fill_stroke(cr, shiny, dark, lw)
        for px, py in ((0.22, 0.36), (0.4, 0.2), (0.6, 0.2), (0.78, 0.36)):
            cr.arc(px, py, 0.1, 0, 2 * math.pi)
            fill_stroke(cr, shiny, dark, lw * 0.8)
    elif name == "wing":
        cr.move_to(0.15, 0.85)
        cr.curve_to(0.1, 0.3, 0.5, 0.05, 0.92, 0.1)
        cr.curve_to(0.8, 0.3, 0.75, 0.35, 0.6, 0.4)
        cr.curve_to(0.7, 0.5, 0.6, 0.55, 0.45, 0.58)
        cr.curve_to(0.5, 0.7, 0.4, 0.75, 0.15, 0.85)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xffffff), (1, light)]), dark, lw)
    elif name == "helm" or name == "equip":
        cr.move_to(0.15, 0.6)
        cr.curve_to(0.15, 0.1, 0.85, 0.1, 0.85, 0.6)
        cr.line_to(0.85, 0.88)
        cr.line_to(0.62, 0.88)
        cr.line_to(0.62, 0.6)
        cr.line_to(0.38, 0.6)
        cr.line_to(0.38, 0.88)
        cr.line_to(0.15, 0.88)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, 0xf0f4f8), (1, 0x6a7888)]), 0x1a2028, lw)
        cr.move_to(0.5, 0.12), cr.line_to(0.5, 0.5)
        cr.set_source_rgba(*rgb(main))
        cr.set_line_width(0.08)
        cr.stroke()
    elif name == "tower" or name == "castle":
        rounded(cr, 0.22, 0.3, 0.56, 0.62, 0.02)
        fill_stroke(cr, vgrad(0, 1, [(0, light), (1, main)]), dark, lw)
        for i in range(3):
            cr.rectangle(0.22 + i * 0.22, 0.18, 0.12, 0.14)
        fill_stroke(cr, light, dark, lw * 0.7)
        rounded(cr, 0.42, 0.66, 0.16, 0.26, 0.08)
        cr.set_source_rgba(*rgb(ink))
        cr.fill()
        if name == "castle":
            cr.move_to(0.5, 0.18), cr.line_to(0.5, 0.02), cr.line_to(0.68, 0.07), cr.line_to(0.5, 0.12)
            cr.set_source_rgba(*rgb(0xc8382e))
            cr.set_line_width(0.03)
            cr.stroke_preserve()
            cr.fill()
    elif name == "clock":
        cr.arc(0.5, 0.5, 0.42, 0, 2 * math.pi)
        fill_stroke(cr, 0xffffff, dark, lw * 1.4)
        cr.move_to(0.5, 0.5), cr.line_to(0.5, 0.22), cr.move_to(0.5, 0.5), cr.line_to(0.7, 0.6)
        cr.set_source_rgba(*rgb(ink))
        cr.set_line_width(0.07)
        cr.stroke()
    elif name == "scroll":
        rounded(cr, 0.18, 0.12, 0.64, 0.76, 0.06)
        fill_stroke(cr, vgrad(0, 1, [(0, 0xfff4d8), (1, 0xd8c090)]), 0x5a4020, lw)
        for i in range(4):
            cr.move_to(0.3, 0.3 + i * 0.13), cr.line_to(0.7, 0.3 + i * 0.13)
        cr.set_source_rgba(*rgb(0x8a6a40))
        cr.set_line_width(0.04)
        cr.stroke()
    elif name == "ticket":
        rounded(cr, 0.06, 0.25, 0.88, 0.5, 0.06)
        fill_stroke(cr, shiny, dark, lw)
        cr.set_dash([0.05, 0.04])
        cr.move_to(0.3, 0.28), cr.line_to(0.3, 0.72)
        cr.set_source_rgba(*rgb(light))
        cr.set_line_width(0.03)
        cr.stroke()
        cr.set_dash([])
        star_path(cr, 0.62, 0.5, 0.15)
        cr.set_source_rgba(*rgb(0xffffff))
        cr.fill()
    elif name == "orb":
        g = cairo.RadialGradient(0.38, 0.34, 0.04, 0.5, 0.5, 0.46)
        g.add_color_stop_rgba(0, *rgb(0xffffff))
        g.add_color_stop_rgba(0.4, *rgb(light))
        g.add_color_stop_rgba(1, *rgb(main))
        cr.arc(0.5, 0.5, 0.42, 0, 2 * math.pi)
        fill_stroke(cr, g, dark, lw)
    elif name == "hammer":
        rounded(cr, 0.45, 0.35, 0.1, 0.6, 0.03)
        fill_stroke(cr, 0x6a4020, 0x2a1808, lw * 0.7)
        rounded(cr, 0.18, 0.1, 0.64, 0.28, 0.05)
        fill_stroke(cr, vgrad(0, 0.4, [(0, 0xe0e6ee), (1, 0x6a7888)]), 0x1a2028, lw)
    elif name == "ore":
        for i, p in enumerate([(0.2, 0.8), (0.1, 0.5), (0.35, 0.2), (0.7, 0.15), (0.92, 0.5), (0.78, 0.85)]):
            (cr.move_to if i == 0 else cr.line_to)(*p)
        cr.close_path()
        fill_stroke(cr, vgrad(0, 1, [(0, light), (1, dark)]), ink, lw)
        for px, py in ((0.4, 0.45), (0.62, 0.6), (0.5, 0.3)):
            cr.arc(px, py, 0.06, 0, 2 * math.pi)
            cr.set_source_rgba(*rgb(0xffffff, 0.8))
            cr.fill()
    elif name == "flag":
        cr.move_to(0.2, 0.95), cr.line_to(0.2, 0.08)
        cr.set_source_rgba(*rgb(0x5a3418))
        cr.set_line_width(0.07)
        cr.stroke()
        cr.move_to(0.22, 0.1), cr.curve_to(0.5, 0.0, 0.6, 0.3, 0.9, 0.2), cr.line_to(0.9, 0.55)
        cr.curve_to(0.6, 0.65, 0.5, 0.35, 0.22, 0.45)
        cr.close_path()
        fill_stroke(cr, shiny, dark, lw)
    elif name == "skill":
        # a skill: a burst in the skill's own colour around a glyph chosen by its number
        rng = random.Random(seed)
        glyph(cr, ["flame", "bolt", "swords", "wing", "orb", "shield", "star"][seed % 7], 0.12, 0.12, 0.76, pal)
        del rng
    elif name == "buff":
        glyph(cr, ["bolt", "shield", "heart", "flame", "orb", "wing", "skull"][seed % 7], 0.12, 0.12, 0.76, pal)
    else:
        raise ValueError("no glyph %r" % name)
    cr.restore()


# ---- looks: each draws a picture of w x h ------------------------------------------------------------
def look_panel(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    big = w >= 880 and h >= 560
    r = min(w, h) * (0.04 if big else 0.09)
    m = 1.5
    rounded(cr, m, m, w - 2 * m, h - 2 * m, r)
    if big:
        fill = vgrad(0, h, [(0, mix(main, 0x101420, 0.55)), (1, mix(dark, 0x000000, 0.5))])
    else:
        fill = vgrad(0, h, [(0, mix(light, main, 0.25)), (1, mix(main, dark, 0.35))])
    fill_stroke(cr, fill, ink, max(2.0, min(w, h) * 0.02))
    inset = max(4.0, min(w, h) * 0.05)
    rounded(cr, inset, inset, w - 2 * inset, h - 2 * inset, max(1, r - inset * 0.6))
    cr.set_source_rgba(*rgb(light, 0.35 if big else 0.6))
    cr.set_line_width(max(1.0, min(w, h) * 0.012))
    cr.stroke()
    if opts.get("text"):
        text(cr, opts["text"], w / 2, h / 2, h * 0.4, 0xffffff, ink, w * 0.85)


def look_backdrop(cr, w, h, pal, opts, seed):
    dark, main, light, ink = pal
    cr.rectangle(0, 0, w, h)
    cr.set_source(vgrad(0, h, [(0, dark), (0.55, main), (1, mix(light, main, 0.4))]))
    cr.fill()
    rng = random.Random(seed)
    for i in range(40):
        cr.arc(rng.uniform(0, w), rng.uniform(0, h * 0.45), rng.uniform(0.8, 2.0), 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0xffffff, rng.uniform(0.3, 0.8)))
        cr.fill()
    for layer in range(3):
        base = h * (0.55 + layer * 0.12)
        cr.move_to(0, h)
        x = 0
        while x <= w + 40:
            cr.line_to(x, base - rng.uniform(10, 70) * (1.2 - layer * 0.3))
            x += rng.uniform(40, 110)
        cr.line_to(w, h)
        cr.close_path()
        cr.set_source_rgba(*rgb(mix(dark, ink, 0.3 + layer * 0.3), 0.9))
        cr.fill()


def look_button(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    r = min(h * 0.35, w * 0.25)
    m = 1.5
    rounded(cr, m, m + 2, w - 2 * m, h - 2 * m - 2, r)
    cr.set_source_rgba(*rgb(ink))
    cr.fill()
    rounded(cr, m, m, w - 2 * m, h - 2 * m - 3, r)
    fill_stroke(cr, vgrad(0, h, [(0, light), (0.45, main), (1, dark)]), ink, max(2.0, h * 0.05))
    rounded(cr, m + h * 0.12, m + h * 0.08, w - 2 * m - h * 0.24, h * 0.3, r * 0.6)
    cr.set_source_rgba(1, 1, 1, 0.3)
    cr.fill()
    if opts.get("text"):
        text(cr, opts["text"], w / 2, h / 2 - 1, h * 0.42, 0xffffff, ink, w * 0.8)


def look_icon(cr, w, h, pal, opts, seed):
    dark, main, light, ink = pal
    s = min(w, h)
    r = s * 0.16
    rounded(cr, 2, 2, w - 4, h - 4, r)
    fill_stroke(cr, vgrad(0, h, [(0, mix(light, main, 0.5)), (1, dark)]), ink, max(2.0, s * 0.05))
    rounded(cr, s * 0.09, s * 0.09, w - s * 0.18, h - s * 0.18, r * 0.6)
    cr.set_source_rgba(*rgb(light, 0.7))
    cr.set_line_width(max(1.0, s * 0.025))
    cr.stroke()
    label = opts.get("text")
    g = opts.get("glyph")
    if g:
        gs = s * (0.62 if label and len(label) > 3 else 0.68)
        gy = (h - gs) / 2 - (s * 0.1 if label and len(label) > 3 else 0)
        glyph(cr, g, (w - gs) / 2, gy, gs, pal, seed)
    if label:
        if len(label) <= 3:
            text(cr, label, w - s * 0.24, h - s * 0.2, s * 0.3, 0xffffff, ink)
        else:
            text(cr, label, w / 2, h - s * 0.17, s * 0.2, 0xffffff, ink, w * 0.9)


def look_badge(cr, w, h, pal, opts, seed):
    dark, main, light, ink = pal
    s = min(w, h)
    cx, cy, r = w / 2, h / 2, s / 2 - 2
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r)
    g.add_color_stop_rgba(0, *rgb(light))
    g.add_color_stop_rgba(0.6, *rgb(main))
    g.add_color_stop_rgba(1, *rgb(dark))
    fill_stroke(cr, g, ink, max(2.0, s * 0.05))
    cr.arc(cx, cy, r * 0.84, 0, 2 * math.pi)
    cr.set_source_rgba(*rgb(light, 0.6))
    cr.set_line_width(max(1.0, s * 0.03))
    cr.stroke()
    if opts.get("glyph"):
        gs = s * 0.56
        glyph(cr, opts["glyph"], (w - gs) / 2, (h - gs) / 2, gs, pal, seed)
    if opts.get("text"):
        if opts.get("glyph"):
            text(cr, opts["text"], w / 2, h - s * 0.16, s * 0.26, 0xffffff, ink, w * 0.95)
        else:
            text(cr, opts["text"], w / 2, h / 2, s * 0.36, 0xffffff, ink, w * 0.8)


def look_glyph(cr, w, h, pal, opts, seed):
    s = min(w, h) * 0.92
    glyph(cr, opts["glyph"], (w - s) / 2, (h - s) / 2, s, pal, seed)
    if opts.get("text"):
        text(cr, opts["text"], w * 0.72, h * 0.78, min(w, h) * 0.34, 0xffffff, pal[3])


def look_word(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    label = opts.get("text", "")
    cr.save()
    fill = vgrad(h * 0.2, h * 0.8, [(0, light), (0.5, main), (1, dark)])
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    size = h * 0.72
    cr.set_font_size(size)
    ext = cr.text_extents(label)
    if ext.width > w * 0.9:
        size *= w * 0.9 / ext.width
        cr.set_font_size(size)
        ext = cr.text_extents(label)
    cr.move_to(w / 2 - ext.width / 2 - ext.x_bearing, h / 2 - ext.height / 2 - ext.y_bearing)
    cr.text_path(label)
    cr.set_source_rgba(*rgb(ink))
    cr.set_line_width(max(2.5, size / 6))
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke_preserve()
    cr.set_source(fill)
    cr.fill()
    cr.restore()


def look_banner(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    n = h * 0.35
    cr.move_to(0, h * 0.1)
    cr.line_to(w, h * 0.1)
    cr.line_to(w - n, h / 2)
    cr.line_to(w, h * 0.9)
    cr.line_to(0, h * 0.9)
    cr.line_to(n, h / 2)
    cr.close_path()
    fill_stroke(cr, vgrad(0, h, [(0, light), (0.5, main), (1, dark)]), ink, max(2.0, h * 0.05))
    if opts.get("text"):
        text(cr, opts["text"], w / 2, h / 2, h * 0.45, 0xffffff, ink, w - 2.4 * n)


def look_bar(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    r = h / 2
    rounded(cr, 0.5, 0.5, w - 1, h - 1, r)
    cr.set_source(vgrad(0, h, [(0, light), (0.5, main), (1, dark)]))
    cr.fill()
    rounded(cr, r * 0.6, h * 0.12, w - r * 1.2, h * 0.28, r * 0.3)
    cr.set_source_rgba(1, 1, 1, 0.4)
    cr.fill()


def look_trough(cr, w, h, pal, opts):
    r = h / 2
    rounded(cr, 1, 1, w - 2, h - 2, r)
    fill_stroke(cr, vgrad(0, h, [(0, 0x05070b), (1, 0x2a3142)]), 0x9aa4b0, max(1.5, h * 0.1))


def look_frame(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    s = min(w, h)
    rounded(cr, 2, 2, w - 4, h - 4, s * 0.14)
    cr.set_source_rgba(*rgb(mix(dark, 0x000000, 0.5), 0.55))
    cr.fill_preserve()
    cr.set_source(vgrad(0, h, [(0, light), (1, dark)]))
    cr.set_line_width(max(3.0, s * 0.07))
    cr.stroke()


def look_glow(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.scale(w / 2, h / 2)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *rgb(0xffffff, 0.95))
    g.add_color_stop_rgba(0.3, *rgb(light, 0.7))
    g.add_color_stop_rgba(0.7, *rgb(main, 0.25))
    g.add_color_stop_rgba(1, *rgb(main, 0))
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()
    cr.restore()


def look_orb(cr, w, h, pal, opts):
    s = min(w, h)
    glyph(cr, "orb", (w - s) / 2, (h - s) / 2, s, pal)


def look_disc(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    s = min(w, h)
    cr.arc(w / 2, h / 2, s / 2 - 1, 0, 2 * math.pi)
    cr.set_source_rgba(*rgb(main, 0.6))
    cr.fill()


def look_ring(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    s = min(w, h)
    cx, cy = w / 2, h / 2
    cr.arc(cx, cy, s / 2 - s * 0.05, 0, 2 * math.pi)
    cr.set_source_rgba(*rgb(dark, 0.45))
    cr.fill_preserve()
    cr.set_source(vgrad(0, h, [(0, light), (1, dark)]))
    cr.set_line_width(s * 0.07)
    cr.stroke()


def look_digits(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    n = opts.get("glyphs", 10)
    chars = "/0123456789"[11 - n:] if n <= 11 else "0123456789"
    cw = w / n
    for i, ch in enumerate(chars):
        if ch == "/":
            ch = ":"  # the time strip draws its colon in the "/" cell
        cr.save()
        cr.rectangle(i * cw, 0, cw, h)
        cr.clip()
        cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        size = h * 0.9
        cr.set_font_size(size)
        ext = cr.text_extents("8")
        if ext.width > cw * 0.8:
            size *= cw * 0.8 / ext.width
            cr.set_font_size(size)
        ext = cr.text_extents(ch)
        e8 = cr.text_extents("8")
        cr.move_to(i * cw + cw / 2 - ext.width / 2 - ext.x_bearing, h / 2 - e8.height / 2 - e8.y_bearing)
        cr.text_path(ch)
        cr.set_source_rgba(*rgb(ink))
        cr.set_line_width(max(2.0, size / 7))
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        cr.stroke_preserve()
        cr.set_source(vgrad(0, h, [(0, light), (0.6, main), (1, dark)]))
        cr.fill()
        cr.restore()


def look_shadow(cr, w, h, pal, opts):
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.scale(w / 2, h / 2)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.55)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()
    cr.restore()


def look_medal(cr, w, h, pal, opts, seed):
    dark, main, light, ink = pal
    s = min(w, h)
    cx, cy = w / 2, h / 2
    star_path(cr, cx, cy, s * 0.48, 8, 0.8)
    fill_stroke(cr, vgrad(0, h, [(0, light), (1, dark)]), ink, max(1.5, s * 0.04))
    cr.arc(cx, cy, s * 0.3, 0, 2 * math.pi)
    fill_stroke(cr, vgrad(0, h, [(0, main), (1, dark)]), ink, max(1.0, s * 0.03))
    label = opts.get("text") or str(seed)
    text(cr, label, cx, cy, s * 0.3, 0xffffff, ink, s * 0.5)


def look_card(cr, w, h, pal, opts, seed):
    dark, main, light, ink = pal
    rng = random.Random(seed)
    rounded(cr, 2, 2, w - 4, h - 4, min(w, h) * 0.08)
    cr.save()
    cr.clip_preserve()
    hue = PALETTES[CYCLE[seed % len(CYCLE)]]
    cr.set_source(vgrad(0, h, [(0, mix(hue[2], 0xffffff, 0.3)), (0.6, hue[1]), (1, hue[0])]))
    cr.fill_preserve()
    for layer in range(2):
        cr.move_to(0, h)
        x = 0
        base = h * (0.55 + layer * 0.15)
        while x <= w + 20:
            cr.line_to(x, base - rng.uniform(5, h * 0.2))
            x += rng.uniform(w * 0.12, w * 0.3)
        cr.line_to(w, h)
        cr.close_path()
        cr.set_source_rgba(*rgb(mix(main, dark, 0.4 + layer * 0.4)))
        cr.fill()
    cr.restore()
    rounded(cr, 2, 2, w - 4, h - 4, min(w, h) * 0.08)
    cr.set_source_rgba(*rgb(ink))
    cr.set_line_width(max(2.0, min(w, h) * 0.03))
    cr.stroke()
    if opts.get("glyph"):
        gs = min(w, h) * 0.5
        glyph(cr, opts["glyph"], (w - gs) / 2, h * 0.25, gs, PALETTES["gold"], seed)
    if opts.get("text"):
        text(cr, opts["text"], w / 2, h * 0.16, min(w, h) * 0.16, 0xffffff, ink, w * 0.85)


def figure(cr, cx, base, scale, pal, seed, weapon=None, elder=False):
    """A standing figure (portraits, the splash): legs, body, arms, head."""
    dark, main, light, ink = pal
    skin = 0xf0c8a0
    cr.save()
    cr.translate(cx, base)
    cr.scale(scale, scale)
    lw = 3
    for dx in (-18, 6):
        rounded(cr, dx, -70, 14, 70, 5)
        fill_stroke(cr, mix(dark, 0x000000, 0.2), ink, lw)
    cr.move_to(-32, -60)
    cr.line_to(32, -60)
    cr.line_to(26, -150)
    cr.line_to(-26, -150)
    cr.close_path()
    fill_stroke(cr, vgrad(-150, -60, [(0, light), (0.5, main), (1, dark)]), ink, lw)
    rounded(cr, -28, -90, 56, 10, 3)
    fill_stroke(cr, 0x6a4020, ink, 2)
    for dx in (-42, 30):
        rounded(cr, dx, -146, 12, 62, 5)
        fill_stroke(cr, main, ink, lw)
    cr.arc(0, -178, 28, 0, 2 * math.pi)
    fill_stroke(cr, skin, ink, lw)
    cr.arc(0, -186, 29, math.pi, 2 * math.pi)
    cr.set_source_rgba(*rgb(0xe8e8e8 if elder else mix(dark, 0x3a2010, 0.5)))
    cr.fill()
    for ex in (-10, 10):
        cr.arc(ex, -176, 3.5, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0x1a1a1a))
        cr.fill()
    if elder:
        cr.move_to(-20, -168)
        cr.curve_to(-18, -120, 18, -120, 20, -168)
        cr.close_path()
        fill_stroke(cr, 0xf0f0f0, 0x8a8a8a, 2)
    if weapon:
        glyph(cr, weapon, 26, -190, 90, pal, seed)
    cr.restore()


def look_portrait(cr, w, h, pal_name, opts, seed, name):
    if pal_name == "job":
        job = (last_number(name) - 1) % 4
        pal = PALETTES[JOBS[job]]
        weapon = JOB_GLYPHS[job]
    else:
        pal = PALETTES.get(pal_name, PALETTES["blue"])
        weapon = opts.get("glyph")
    dark, main, light, ink = pal
    rounded(cr, 2, 2, w - 4, h - 4, min(w, h) * 0.1)
    cr.set_source(vgrad(0, h, [(0, mix(light, 0xffffff, 0.3)), (1, mix(main, dark, 0.5))]))
    cr.fill_preserve()
    cr.set_source_rgba(*rgb(ink))
    cr.set_line_width(max(2.0, min(w, h) * 0.03))
    cr.stroke()
    cr.save()
    rounded(cr, 4, 4, w - 8, h - 8, min(w, h) * 0.1)
    cr.clip()
    if h > w * 1.15:
        scale = h / 240.0
        figure(cr, w / 2, h * 0.98, scale, pal, seed, weapon, pal_name == "elder")
    else:
        scale = h / 120.0  # head and shoulders
        figure(cr, w / 2 - 4 * scale, h * 1.55, scale * 0.95, pal, seed, None, pal_name == "elder")
    cr.restore()


def look_creature(cr, w, h, pal, opts, seed):
    """A pet or monster: a round beast in a colour of its own, eyes and ears."""
    hue = PALETTES[CYCLE[seed % len(CYCLE)]]
    dark, main, light, ink = hue
    s = min(w, h)
    cx, cy = w / 2, h * 0.56
    rounded(cr, 2, 2, w - 4, h - 4, s * 0.12)
    cr.set_source(vgrad(0, h, [(0, 0x3a4a5e), (1, 0x141a24)]))
    cr.fill()
    r = s * 0.32
    for sx in (-1, 1):
        cr.move_to(cx + sx * r * 0.4, cy - r * 0.7)
        cr.line_to(cx + sx * r * 0.95, cy - r * 1.35)
        cr.line_to(cx + sx * r * 0.95, cy - r * 0.3)
        cr.close_path()
        fill_stroke(cr, main, ink, max(1.5, s * 0.02))
    cr.save()
    cr.translate(cx, cy)
    cr.scale(1.0, 0.88)
    cr.arc(0, 0, r, 0, 2 * math.pi)
    cr.restore()
    fill_stroke(cr, vgrad(cy - r, cy + r, [(0, light), (1, dark)]), ink, max(1.5, s * 0.025))
    for sx in (-1, 1):
        cr.arc(cx + sx * r * 0.38, cy - r * 0.1, r * 0.18, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 1)
        cr.fill()
        cr.arc(cx + sx * r * 0.34, cy - r * 0.08, r * 0.09, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0x101010))
        cr.fill()
    cr.arc(cx, cy + r * 0.25, r * 0.3, 0.2, math.pi - 0.2)
    cr.set_source_rgba(*rgb(ink))
    cr.set_line_width(max(1.5, s * 0.025))
    cr.stroke()
    rounded(cr, 2, 2, w - 4, h - 4, s * 0.12)
    cr.set_source_rgba(*rgb(0xe0a526))
    cr.set_line_width(max(2.0, s * 0.04))
    cr.stroke()
    if opts.get("text"):
        text(cr, opts["text"], w - s * 0.18, h - s * 0.14, s * 0.22, 0xffffff, 0x000000)


def look_relic(cr, w, h, pal, opts, seed):
    """A holy sword standing in its glow."""
    look_glow(cr, w, h, PALETTES[CYCLE[(seed + 4) % len(CYCLE)]], opts)
    hue = PALETTES[CYCLE[(seed + 4) % len(CYCLE)]]
    s = min(w, h / 2)
    cr.save()
    cr.translate(w / 2 - s * 0.6, h / 2 - s * 1.2)
    cr.scale(1.2, 2.4)
    glyph(cr, "sword", 0, 0, s, hue, seed)
    cr.restore()
    if opts.get("text"):
        text(cr, opts["text"], w * 0.82, h * 0.9, s * 0.3, 0xffffff, 0x000000)


def look_gem(cr, w, h, pal, opts, name):
    kind, level = (int(v) for v in re.findall(r"\d+", name)[-2:])
    hue = PALETTES[["red", "blue", "green", "gold", "purple"][(kind - 1) % 5]]
    look_icon(cr, w, h, PALETTES["dark"], {}, 0)
    s = min(w, h) * (0.45 + 0.035 * level)
    glyph(cr, "gem", (w - s) / 2, (h - s) / 2 - 2, s, hue)
    text(cr, str(level), w * 0.78, h * 0.8, min(w, h) * 0.28, 0xffffff, 0x000000)


def look_logo(cr, w, h, pal, opts):
    """The game's name; shape=ribbon: its subtitle on a ribbon in the lower quarter, shape=both: the two."""
    shape = opts.get("shape", "name")
    if shape in ("name", "both"):
        look_glow(cr, w, h * 0.6, PALETTES["gold"], opts)
        look_word(cr, w, h * 0.6, PALETTES["gold"], {"text": "VARNO"})
    if shape in ("ribbon", "both"):
        cr.save()
        cr.translate(w * 0.15, h * 0.72)
        look_banner(cr, w * 0.7, h * 0.26, PALETTES["red"], {"text": "Blades of the Vale"})
        cr.restore()


def look_hero(cr, w, h, pal, opts, seed):
    """A standing figure without a frame, feet on the bottom edge."""
    figure(cr, w * 0.42, h * 0.98, h / 240.0, pal, seed, opts.get("glyph"))


def look_pennant(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    cr.move_to(w * 0.1, h)
    cr.line_to(w * 0.1, 2)
    cr.set_source_rgba(*rgb(0x5a3418))
    cr.set_line_width(max(3.0, w * 0.04))
    cr.stroke()
    cr.move_to(w * 0.12, h * 0.05)
    cr.curve_to(w * 0.5, h * 0.0, w * 0.7, h * 0.15, w * 0.98, h * 0.12)
    cr.line_to(w * 0.75, h * 0.3)
    cr.line_to(w * 0.98, h * 0.48)
    cr.curve_to(w * 0.7, h * 0.5, w * 0.5, h * 0.38, w * 0.12, h * 0.45)
    cr.close_path()
    fill_stroke(cr, vgrad(0, h * 0.5, [(0, light), (0.5, main), (1, dark)]), ink, 3)
    glyph(cr, "swords", w * 0.3, h * 0.12, min(w, h) * 0.3, PALETTES["gold"])


def look_splash(cr, w, h, pal, opts, seed):
    look_backdrop(cr, w, h, PALETTES["dusk"], opts, seed)
    figure(cr, w * 0.3, h * 0.92, 1.6, PALETTES["blue"], seed, "sword")
    cr.save()
    cr.translate(w * 0.42, h * 0.2)
    look_logo(cr, w * 0.55, h * 0.35, None, {"shape": "both"})
    cr.restore()
    text(cr, "a varno sample game", w * 0.7, h * 0.62, 22, 0xffffff, 0x0a0714)


def look_cape(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    cr.move_to(w * 0.3, 2)
    cr.line_to(w * 0.7, 2)
    cr.curve_to(w * 0.9, h * 0.5, w * 1.0, h * 0.8, w - 2, h - 2)
    cr.curve_to(w * 0.6, h * 0.9, w * 0.4, h * 1.0, 2, h * 0.9)
    cr.curve_to(w * 0.1, h * 0.6, w * 0.2, h * 0.3, w * 0.3, 2)
    cr.close_path()
    fill_stroke(cr, vgrad(0, h, [(0, light), (0.4, main), (1, dark)]), ink, 3)


def look_tower(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    body = opts.get("shape") == "body"
    top = 0 if body else h * 0.12
    cr.rectangle(w * 0.15, top, w * 0.7, h - top)
    fill_stroke(cr, vgrad(0, h, [(0, light), (1, dark)]), ink, 3)
    rows = int(h // 24)
    for i in range(1, rows + 1):
        y = top + i * (h - top) / (rows + 1)
        cr.move_to(w * 0.15, y)
        cr.line_to(w * 0.85, y)
    cr.set_source_rgba(*rgb(ink, 0.5))
    cr.set_line_width(1.5)
    cr.stroke()
    for i in range(3):
        rounded(cr, w * (0.28 + i * 0.17), top + (h - top) * 0.35, w * 0.09, (h - top) * 0.3, w * 0.045)
        cr.set_source_rgba(*rgb(0xffd070, 0.9))
        cr.fill()
    if not body:
        for i in range(5):
            cr.rectangle(w * (0.15 + i * 0.15), 0, w * 0.1, h * 0.14)
        fill_stroke(cr, light, ink, 2)


def look_finger(cr, w, h, pal, opts):
    cr.save()
    cr.translate(w * 0.5, h * 0.1)
    s = min(w, h * 0.8) / 60.0
    cr.scale(s, s)
    rounded(cr, -8, 0, 16, 44, 8)
    fill_stroke(cr, 0xffe0c0, 0x3a2010, 3)
    rounded(cr, -26, 30, 52, 48, 16)
    fill_stroke(cr, 0xffe0c0, 0x3a2010, 3)
    cr.restore()


def look_chain(cr, w, h, pal, opts):
    dark, main, light, ink = pal
    n = max(3, int(w // (h * 0.9)))
    lw = w / n
    for i in range(n):
        rounded(cr, i * lw + 2, h * 0.2, lw * 1.1 - 4, h * 0.6, h * 0.3)
        cr.set_source(vgrad(0, h, [(0, light), (1, dark)]))
        cr.set_line_width(h * 0.18)
        cr.stroke()


def look_burst(cr, w, h, pal, opts, seed):
    look_glow(cr, w, h, PALETTES["gold"], opts)
    rng = random.Random(seed)
    cx, cy = w / 2, h / 2
    for i in range(10):
        a = i * 2 * math.pi / 10 + rng.uniform(-0.2, 0.2)
        r = min(w, h) * rng.uniform(0.35, 0.48)
        cr.move_to(cx + math.cos(a - 0.12) * r * 0.2, cy + math.sin(a - 0.12) * r * 0.2)
        cr.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
        cr.line_to(cx + math.cos(a + 0.12) * r * 0.2, cy + math.sin(a + 0.12) * r * 0.2)
        cr.close_path()
    cr.set_source_rgba(1, 1, 0.85, 0.95)
    cr.fill()


def look_dust(cr, w, h, pal, opts, seed):
    rng = random.Random(seed)
    for i in range(7):
        r = h * rng.uniform(0.2, 0.4)
        x = rng.uniform(r, w - r)
        y = rng.uniform(h * 0.45, h - r)
        g = cairo.RadialGradient(x, y, 0, x, y, r)
        g.add_color_stop_rgba(0, 0.85, 0.78, 0.65, 0.75)
        g.add_color_stop_rgba(1, 0.85, 0.78, 0.65, 0)
        cr.arc(x, y, r, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill()


def look_drop(cr, w, h, pal, opts):
    cr.move_to(w / 2, 0)
    cr.curve_to(w, h * 0.7, w * 0.8, h, w / 2, h)
    cr.curve_to(w * 0.2, h, 0, h * 0.7, w / 2, 0)
    cr.set_source_rgba(*rgb(pal[2], 0.8))
    cr.fill()


def look_bullet(cr, w, h, pal, opts):
    if opts.get("shape") == "arrow":
        cr.move_to(2, h / 2)
        cr.line_to(w - 12, h / 2)
        cr.set_source_rgba(*rgb(0x7a4a20))
        cr.set_line_width(h * 0.22)
        cr.stroke()
        cr.move_to(w - 1, h / 2)
        cr.line_to(w - 14, h * 0.1)
        cr.line_to(w - 14, h * 0.9)
        cr.close_path()
        fill_stroke(cr, 0xdde6f0, 0x1a2028, 1.5)
        for dy in (-1, 1):
            cr.move_to(2, h / 2)
            cr.line_to(10, h / 2 + dy * h * 0.4)
            cr.line_to(16, h / 2)
        cr.set_source_rgba(*rgb(0xc8382e))
        cr.fill()
    else:
        look_glow(cr, w, h, PALETTES["orange"], opts)
        glyph(cr, "flame", w * 0.2, h * 0.15, min(w, h) * 0.65, PALETTES["orange"])


# ---- fighters: body parts sized from their armature -----------------------------------------------
FAMILIES = [  # (name part, palette, skin, headgear)
    ("hero_knight", "blue", 0xf0c8a0, "helm"), ("hero_berserker", "red", 0xe8b890, "horns"),
    ("hero_mage", "purple", 0xf0d0b0, "hat"), ("hero_ranger", "green", 0xe8c098, "hood"),
    ("goblin", "green", 0x8ab84a, "ears"), ("wolf", "steel", 0x8a8a92, "ears"), ("hound", "wood", 0x9a6a44, "ears"),
    ("imp", "red", 0xd05a3a, "horns"), ("ash", "stone", 0xa09a94, "helm"), ("geode", "soul", 0x7ab8c8, "helm"),
    ("shard", "soul", 0x8ad0e0, "hat"), ("crystal", "soul", 0x9ae0f0, "none"), ("brute", "wood", 0xb08058, "none"),
    ("crawler", "purple", 0x9a70b8, "ears"), ("shaman", "orange", 0xc89060, "hat"), ("elder", "parchment", 0xf0c8a0, "beard"),
    ("guard", "steel", 0xf0c8a0, "helm"), ("witness", "gold", 0xf0c8a0, "hood"), ("boss", "red", 0x9a4a3a, "horns"),
    ("shenyuan", "purple", 0x6a4a8a, "horns"), ("tower_floor", "stone", 0x9a948a, "helm"),
    ("spike", "steel", 0x8595a8, "none"), ("flame", "orange", 0xf07c1e, "none"),
]


def family(name):
    for key, pal, skin, gear in FAMILIES:
        if key in name:
            return PALETTES[pal], skin, gear
    return PALETTES["stone"], 0xf0c8a0, "none"


def armature_size(name):
    path = os.path.join(RES, "actor", name + ".ExportJson")
    try:
        with open(path) as f:
            return json.load(f)["armatures"][0]["size"]
    except (OSError, KeyError, IndexError, ValueError):
        return [160, 220]


def part_size(shape, size):
    w, h = size
    u = h / 220.0
    return {
        "head": (int(60 * u), int(60 * u)), "body": (int(64 * u), int(84 * u)), "arm": (int(20 * u), int(58 * u)),
        "leg": (int(24 * u), int(66 * u)), "weapon": (int(30 * u), int(110 * u)), "boss": (int(110 * u), int(120 * u)),
    }[shape]


def look_part(cr, w, h, shape, name):
    pal, skin, gear = family(name)
    dark, main, light, ink = pal
    lw = max(2.0, w * 0.05)
    trap = "trap_" in name
    if shape == "head":
        if trap:
            return look_trap_head(cr, w, h, pal)
        cr.arc(w / 2, h * 0.55, w * 0.4, 0, 2 * math.pi)
        fill_stroke(cr, vgrad(0, h, [(0, mix(skin, 0xffffff, 0.2)), (1, mix(skin, 0x000000, 0.2))]), ink, lw)
        ex = w * 0.6  # the face looks right (the armature flips to face left)
        cr.arc(ex, h * 0.5, w * 0.07, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 1)
        cr.fill()
        cr.arc(ex + w * 0.02, h * 0.5, w * 0.035, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0x101010))
        cr.fill()
        cr.arc(ex + w * 0.18, h * 0.5, w * 0.05, 0, 2 * math.pi)
        cr.set_source_rgba(*rgb(0x101010))
        cr.fill()
        if gear == "helm":
            cr.arc(w / 2, h * 0.5, w * 0.43, math.pi, 2 * math.pi)
            cr.close_path()
            fill_stroke(cr, vgrad(0, h / 2, [(0, light), (1, main)]), ink, lw)
            rounded(cr, w * 0.45, h * 0.02, w * 0.1, h * 0.2, w * 0.04)
            fill_stroke(cr, 0xc8382e, ink, lw * 0.6)
        elif gear == "horns":
            for sx in (-1, 1):
                cr.move_to(w / 2 + sx * w * 0.22, h * 0.25)
                cr.curve_to(w / 2 + sx * w * 0.42, h * 0.15, w / 2 + sx * w * 0.46, h * 0.05, w / 2 + sx * w * 0.48, 1)
                cr.line_to(w / 2 + sx * w * 0.32, h * 0.3)
                cr.close_path()
                fill_stroke(cr, 0xf0e8d0, ink, lw * 0.6)
        elif gear == "hat":
            cr.move_to(w * 0.05, h * 0.35)
            cr.line_to(w * 0.95, h * 0.35)
            cr.line_to(w * 0.4, 1)
            cr.close_path()
            fill_stroke(cr, vgrad(0, h * 0.35, [(0, light), (1, main)]), ink, lw)
        elif gear == "hood":
            cr.arc(w / 2, h * 0.55, w * 0.45, math.pi * 0.95, math.pi * 2.0)
            cr.line_to(w * 0.3, h * 0.4)
            cr.close_path()
            fill_stroke(cr, vgrad(0, h, [(0, light), (1, dark)]), ink, lw)
        elif gear == "ears":
            for sx in (-1, 1):
                cr.move_to(w / 2 + sx * w * 0.15, h * 0.25)
                cr.line_to(w / 2 + sx * w * 0.4, 1)
                cr.line_to(w / 2 + sx * w * 0.38, h * 0.38)
                cr.close_path()
                fill_stroke(cr, skin, ink, lw * 0.6)
        elif gear == "beard":
            cr.arc(w / 2, h * 0.5, w * 0.41, math.pi, 2 * math.pi)
            cr.close_path()
            cr.set_source_rgba(*rgb(0xe8e8e8))
            cr.fill()
            cr.move_to(w * 0.3, h * 0.65)
            cr.curve_to(w * 0.35, h * 1.0, w * 0.75, h * 1.0, w * 0.85, h * 0.62)
            cr.close_path()
            fill_stroke(cr, 0xf4f4f4, 0x8a8a8a, lw * 0.6)
    elif shape in ("body", "boss"):
        if trap:
            return look_trap_body(cr, w, h, pal, name)
        top = h * 0.04
        cr.move_to(w * 0.12, top)
        cr.line_to(w * 0.88, top)
        cr.line_to(w * 0.8, h * 0.96)
        cr.line_to(w * 0.2, h * 0.96)
        cr.close_path()
        fill_stroke(cr, vgrad(0, h, [(0, light), (0.5, main), (1, dark)]), ink, lw)
        rounded(cr, w * 0.16, h * 0.62, w * 0.68, h * 0.1, h * 0.03)
        fill_stroke(cr, 0x6a4020, ink, lw * 0.6)
        rounded(cr, w * 0.44, h * 0.6, w * 0.12, h * 0.14, h * 0.02)
        fill_stroke(cr, 0xf2c438, ink, lw * 0.5)
        if shape == "boss":
            for sx in (0.1, 0.9):
                cr.arc(w * sx, h * 0.1, w * 0.12, 0, 2 * math.pi)
                fill_stroke(cr, vgrad(0, h * 0.2, [(0, light), (1, main)]), ink, lw)
            text(cr, "%d" % (last_number(name) % 100), w / 2, h * 0.35, h * 0.22, light, ink)
    elif shape == "arm":
        rounded(cr, 1.5, 1.5, w - 3, h - 3, w * 0.45)
        fill_stroke(cr, vgrad(0, h, [(0, main), (0.7, mix(main, dark, 0.5)), (1, skin)]), ink, lw)
        cr.arc(w / 2, h - w * 0.45, w * 0.4, 0, 2 * math.pi)
        fill_stroke(cr, skin, ink, lw * 0.7)
    elif shape == "leg":
        rounded(cr, 1.5, 1.5, w - 3, h - 3, w * 0.3)
        fill_stroke(cr, vgrad(0, h, [(0, mix(dark, main, 0.3)), (1, dark)]), ink, lw)
        rounded(cr, 1.5, h * 0.78, w - 3, h * 0.22 - 1.5, w * 0.25)
        fill_stroke(cr, 0x4a2c14, ink, lw)
    elif shape == "weapon":
        # the glyph's unit box stretched to the long picture: the grip low, the blade up
        cr.save()
        cr.scale(w, h)
        cr.translate(0.5, 0.5)
        cr.scale(1.0, 1.0)
        cr.translate(-0.5, -0.5)
        glyph(cr, weapon_glyph(name), 0, 0, 1, pal)
        cr.restore()


def weapon_glyph(name):
    for key, g in (("knight", "sword"), ("berserker", "axe"), ("mage", "staff"), ("ranger", "bow"), ("archer", "bow"),
                   ("shaman", "staff"), ("caster", "staff"), ("brute", "hammer"), ("guard", "sword"), ("elder", "staff"),
                   ("witness", "staff")):
        if key in name:
            return g
    return "sword"


def look_trap_head(cr, w, h, pal):
    glyph(cr, "gem" if "crystal" in "" else "orb", w * 0.15, h * 0.15, min(w, h) * 0.7, pal)


def look_trap_body(cr, w, h, pal, name):
    dark, main, light, ink = pal
    if "spike" in name:
        n = 5
        for i in range(n):
            x = i * w / n
            cr.move_to(x, h)
            cr.line_to(x + w / n / 2, 2)
            cr.line_to(x + w / n, h)
        cr.close_path()
        fill_stroke(cr, vgrad(0, h, [(0, 0xffffff), (1, main)]), ink, 2)
    elif "flame" in name:
        glyph(cr, "flame", 0, 0, min(w, h), PALETTES["orange"])
    else:
        glyph(cr, "gem", 0, 0, min(w, h), PALETTES["soul"])


# ---- the descriptions -----------------------------------------------------------------------------
def glob_re(pattern):
    out = ""
    i = 0
    while i < len(pattern):
        c = pattern[i]
        if pattern.startswith("**", i):
            out += ".*"
            i += 2
            continue
        if c == "*":
            out += "[^/]*"
        elif c == "?":
            out += "[^/]"
        elif c == "[":
            j = pattern.index("]", i)
            out += pattern[i:j + 1]
            i = j
        else:
            out += re.escape(c)
        i += 1
    return re.compile(out + "$")


def read_looks():
    return [(glob_re(w[0]), w[1], dict(kv.split("=", 1) for kv in w[2:])) for w in description_lines("looks.txt")]


def read_inventory():
    out = []
    with open(os.path.join(RES, "inventory.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            path, size, _ = line.rstrip("\n").split("\t", 2)
            out.append((path, None if size == "-" else tuple(int(v) for v in size.split("x"))))
    return out


def seed_of(path):
    h = 2166136261
    for b in path.encode():
        h = ((h ^ b) * 16777619) & 0xffffffff
    return h


def draw(path, size, look, opts, out_dir):
    base = os.path.splitext(os.path.basename(path))[0]
    n = last_number(base)
    label = opts.get("text")
    if label:
        label = label.replace("{n}", str(n)).replace("{name}", base.replace("pack_title_", "").replace("_", " ").title())
        label = label.replace("_", " ")
    o = dict(opts)
    if label is not None:
        o["text"] = label
    pal_name = o.get("pal", "stone")
    if pal_name == "{sel}":  # the highlighted form of a picture ends in "-1"
        pal_name = "gold" if base.endswith("-1") else "wood"
    seed = n if look in ("creature", "relic", "medal", "card") or o.get("glyph") in ("skill", "buff") else seed_of(path)
    if pal_name == "skill":
        pal = PALETTES[CYCLE[(n // 100 + n) % len(CYCLE)]]
    elif pal_name == "buff":
        pal = PALETTES[CYCLE[n % len(CYCLE)]]
    elif pal_name == "division":
        pal = PALETTES[["stone", "steel", "gold", "blue", "purple", "red"][min(5, (n - 1) // 5)]]
    elif pal_name == "place":
        pal = PALETTES[["gold", "steel", "orange"][(n - 1) % 3]]
    elif pal_name in ("job", "elder"):
        pal = PALETTES["blue"]
    else:
        pal = PALETTES[pal_name]
    if look == "part":
        armature = path.split("/")[1]
        if o["shape"] == "boss":
            armature = base.replace("_body", "")
        w, h = part_size(o["shape"], armature_size(armature))
    else:
        if size is None:
            if "size" not in o:
                raise SystemExit("%s: no size from a layout and none in looks.txt" % path)
            size = tuple(int(v) for v in o["size"].split("x"))
        w, h = size
    if look == "digits":
        o["glyphs"] = 11 if "time_num" in path else 10
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    cr = cairo.Context(surface)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(fo)
    simple = {"panel": look_panel, "button": look_button, "word": look_word, "banner": look_banner, "bar": look_bar,
              "trough": look_trough, "frame": look_frame, "glow": look_glow, "orb": look_orb, "disc": look_disc,
              "ring": look_ring, "digits": look_digits, "shadow": look_shadow, "logo": look_logo, "cape": look_cape,
              "tower": look_tower, "pennant": look_pennant, "finger": look_finger, "chain": look_chain, "drop": look_drop,
              "bullet": look_bullet}
    seeded = {"icon": look_icon, "badge": look_badge, "glyph": look_glyph, "backdrop": look_backdrop,
              "medal": look_medal, "card": look_card, "creature": look_creature, "relic": look_relic,
              "splash": look_splash, "hero": look_hero, "burst": look_burst, "dust": look_dust}
    if look in simple:
        simple[look](cr, w, h, pal, o)
    elif look in seeded:
        seeded[look](cr, w, h, pal, o, seed)
    elif look == "portrait":
        look_portrait(cr, w, h, pal_name, o, seed, base)
    elif look == "gem":
        look_gem(cr, w, h, pal, o, base)
    elif look == "part":
        look_part(cr, w, h, o["shape"], path)
    else:
        raise SystemExit("%s: unknown look %r" % (path, look))
    target = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if path.endswith(".jpg"):
        write_jpeg(surface, target)
    else:
        write_png(surface, target)


def write_png(surface, target):
    """An 8-bit palette PNG (with alpha): a quarter of the bytes of the full colour one."""
    buf = io.BytesIO()
    surface.write_to_png(buf)
    buf.seek(0)
    with Image.open(buf) as im:
        im = im.convert("RGBA")
        q = im.quantize(colors=256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        q.save(target, "PNG", optimize=True)


def write_jpeg(surface, target):
    """Cairo writes no JPEG: the picture goes through a PNG to Pillow (python3-pil)."""
    png = target + ".tmp.png"
    surface.write_to_png(png)
    with Image.open(png) as im:
        im.convert("RGB").save(target, "JPEG", quality=85, optimize=True)
    os.remove(png)


# ---- sounds ---------------------------------------------------------------------------------------
def read_sounds():
    return {w[0]: " ".join(w[1:]) for w in description_lines("sounds.txt")}


def make_sound(path, recipe, out_dir):
    target = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        recipe, _, whole = recipe.partition("@")
        parts = [p.strip() for p in recipe.split("|")]
        wavs = []
        for i, p in enumerate(parts):
            wav = os.path.join(tmp, "%02d.wav" % i)
            subprocess.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", wav] + p.split(), check=True)
            wavs.append(wav)
        joined = os.path.join(tmp, "all.wav")
        if len(wavs) > 1:
            subprocess.run(["sox", "-R"] + wavs + [joined], check=True)
        else:
            shutil.copy(wavs[0], joined)
        subprocess.run(["sox", "-R", joined, "-C", "32", target] + whole.split() + ["norm", "-3"], check=True)


def generate(out_dir):
    rules = read_looks()
    sounds = read_sounds()
    made = []
    for path, size in read_inventory():
        if path.endswith(".mp3"):
            if path not in sounds:
                raise SystemExit("%s: no recipe in tools/art/sounds.txt" % path)
            make_sound(path, sounds[path], out_dir)
            made.append(path)
            continue
        for rx, look, opts in rules:
            if rx.match(path):
                break
        else:
            raise SystemExit("%s: no look in tools/art/looks.txt" % path)
        if look == "skip":
            continue
        draw(path, size, look, opts, out_dir)
        made.append(path)
    return made


def main():
    if "--check" in sys.argv:
        with tempfile.TemporaryDirectory() as tmp:
            made = generate(tmp)
            bad = []
            for path in made:
                mine = os.path.join(RES, path)
                if not os.path.exists(mine) or open(mine, "rb").read() != open(os.path.join(tmp, path), "rb").read():
                    bad.append(path)
            if bad:
                sys.stderr.write("%d generated files differ from res/ (run /usr/bin/python3 tools/art/make_art.py):\n  %s\n"
                                 % (len(bad), "\n  ".join(bad[:20])))
                sys.exit(1)
            print("%d generated files match res/" % len(made))
        return
    out = RES
    if "--out" in sys.argv:
        out = sys.argv[sys.argv.index("--out") + 1]
    made = generate(out)
    print("%d files written under %s" % (len(made), out))


if __name__ == "__main__":
    main()
