#!/usr/bin/python3
"""Lists every picture and sound the game can ask for, from the content and from the names the
code builds (tools/art/code_names.txt), into res/inventory.txt:

    path <TAB> size <TAB> where it is named

size is "WxH" where a layout gives the node that shows it a size (the most common one), a glyph
strip's cells times its glyphs, or "-". The maps' pictures are not listed: the content tests read
them from the maps themselves. --check also fails for a picture or sound name written whole in the
code (src/, engine/) that no listed name ends with. The art generator draws from this list, and the content
tests check that each name exists. Run from the repository root:
    /usr/bin/python3 tools/art/inventory.py           # writes res/inventory.txt
    /usr/bin/python3 tools/art/inventory.py --check   # fails when res/inventory.txt is stale
"""
import collections
import glob
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

RES = "res"
HERE = os.path.dirname(os.path.abspath(__file__))
IMAGE_KEYS = ("image", "normal", "pressed", "disabled", "background", "cross")


def rel(path):
    return os.path.relpath(path, RES).replace(os.sep, "/")


class Inventory:
    def __init__(self):
        self.where = collections.defaultdict(set)
        self.sizes = collections.defaultdict(collections.Counter)

    def add(self, name, where, size=None):
        name = os.path.normpath(name).replace(os.sep, "/")
        self.where[name].add(where)
        if size:
            self.sizes[name][(int(round(size[0])), int(round(size[1])))] += 1

    def size(self, name):
        counts = self.sizes.get(name)
        if not counts:
            return "-"
        # the most common size, the largest on a tie
        (w, h), _ = max(counts.items(), key=lambda kv: (kv[1], kv[0][0] * kv[0][1]))
        return "%dx%d" % (w, h)

    def lines(self):
        return ["%s\t%s\t%s" % (n, self.size(n), " ".join(sorted(self.where[n]))) for n in sorted(self.where)]


def strip_size(node, glyphs):
    cw, ch = node.get("cellWidth", 0), node.get("cellHeight", 0)
    return (cw * glyphs, ch) if cw and ch else None


def scan_layouts(inv):
    for path in sorted(glob.glob(os.path.join(RES, "csb", "**", "*.csb"), recursive=True)):
        with open(path) as f:
            doc = json.load(f)
        src = rel(path)

        def walk(node):
            kind = node.get("kind", "Node")
            for key in IMAGE_KEYS:
                name = node.get(key)
                if not name:
                    continue
                size = node.get("size")
                if kind == "TextAtlas":
                    # digits from the start glyph: "0" gives 0-9, "/" gives "/" then 0-9
                    start = node.get("startChar", "0") or "0"
                    size = strip_size(node, 10 + max(0, ord("0") - ord(start[0])))
                inv.add(name, src, size if size and size[0] > 0 and size[1] > 0 else None)
            for child in node.get("children", []):
                walk(child)

        walk(doc["root"])
        for track in doc.get("timeline", {}).get("tracks", []):
            if track.get("property") == "texture":
                for key in track.get("keys", []):
                    if key.get("value"):
                        inv.add(key["value"], src)


def scan_armatures(inv):
    for folder in ("actor", "armature"):
        for path in sorted(glob.glob(os.path.join(RES, folder, "*.ExportJson"))):
            with open(path) as f:
                doc = json.load(f)
            for arm in doc.get("armatures", []):
                for bone in arm.get("bones", []):
                    if bone.get("display"):
                        inv.add(bone["display"], rel(path))


def plist_texture(path):
    root = ET.parse(path).getroot()
    items = list(root.find("dict"))
    for k, v in zip(items[::2], items[1::2]):
        if k.text == "textureFileName":
            return v.text
    return None


def scan_particles(inv):
    paths = glob.glob(os.path.join(RES, "Particle", "*.plist")) + [os.path.join(RES, "img", "battle", "soul.plist")]
    for path in sorted(paths):
        if os.path.exists(path):
            tex = plist_texture(path)
            if tex:
                inv.add(os.path.join(os.path.dirname(rel(path)), tex), rel(path))


def column(table, col):
    with open(os.path.join(RES, "data", table + ".json")) as f:
        doc = json.load(f)
    rows = doc if isinstance(doc, list) else list(doc.values()) if isinstance(doc, dict) else []
    out = set()
    for r in rows:
        v = r.get(col) if isinstance(r, dict) else None
        if isinstance(v, str) and v and v != "null":
            out.add(v)
    return sorted(out)


def expand(template):
    m = re.search(r"\{(\d+)\.\.(\d+)\}", template)
    if m:
        out = []
        for i in range(int(m.group(1)), int(m.group(2)) + 1):
            out += expand(template[:m.start()] + str(i) + template[m.end():])
        return out
    m = re.search(r"\{([\w/]+):(\w+)\}", template)
    if m:
        out = []
        for v in column(m.group(1), m.group(2)):
            out += expand(template[:m.start()] + v + template[m.end():])
        return out
    return [template]


def description_lines(name):
    """The words of each line of one of this folder's description files, "#" comments and blank
    lines left out."""
    with open(os.path.join(HERE, name)) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line.split()


def scan_code_names(inv):
    for words in description_lines("code_names.txt"):
        size = None
        if words[0] == "digits":
            cw, ch = (int(v) for v in words[1].split("x"))
            size = (cw * 10, ch)
            words = words[2:]
        for name in expand(words[0]):
            inv.add(name, "code", size)


def build():
    inv = Inventory()
    scan_layouts(inv)
    scan_armatures(inv)
    scan_particles(inv)
    scan_code_names(inv)
    return "# every picture and sound the game names: path, size the showing node gives, named by\n" \
           "# (written by tools/art/inventory.py; res/README.md says how to add one)\n" + \
           "\n".join(inv.lines()) + "\n"


def code_literals():
    """Picture and sound names written whole in the code ("ui/battle/shadow.png", "click.mp3")."""
    out = set()
    for top in ("src", "engine"):
        for path in sorted(glob.glob(os.path.join(top, "**", "*.*"), recursive=True)):
            if not path.endswith((".cpp", ".h")):
                continue
            with open(path, encoding="utf-8") as f:
                for m in re.finditer(r'"([\w./-]+\.(?:png|jpg|mp3))"', f.read()):
                    out.add((m.group(1), path))
    return sorted(out)


def unlisted_literals(text):
    names = [line.split("\t", 1)[0] for line in text.splitlines() if line and not line.startswith("#")]
    bad = []
    for lit, path in code_literals():
        if not any(n == lit or n.endswith("/" + lit) for n in names):
            bad.append("%s (in %s)" % (lit, path))
    return bad


def main():
    text = build()
    out = os.path.join(RES, "inventory.txt")
    if "--check" in sys.argv:
        old = open(out).read() if os.path.exists(out) else ""
        bad = unlisted_literals(text)
        if bad:
            sys.stderr.write("names in the code that tools/art/code_names.txt does not list:\n  %s\n" % "\n  ".join(bad))
            sys.exit(1)
        if old != text:
            sys.stderr.write("res/inventory.txt is stale: run /usr/bin/python3 tools/art/inventory.py\n")
            sys.exit(1)
        return
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
