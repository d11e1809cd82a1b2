#!/usr/bin/env python3
"""Writes the battle content under res/: the stages' tile maps (scene/*.tmx) and the armatures of
the fighters, story characters and map effects (actor/*.ExportJson).

The maps follow the battle rows of data/tarpu_battleField.json; the armatures follow the fighter
table, the state machines (one movement per "animName") and the skill tables (one hit window per
segment of the skill that plays the movement, a shot where the segment fires a bullet). Hero and
boss files that the hall already shows keep their bones and their hall movements ("wait1",
"wait"); everything else is rewritten. Run from the repository root:
    python3 tools/content/make_battle_content.py
"""
import json
import os
import subprocess
import sys

RES = "res"
WINDOW_W = 960
MAP_H = 640
TILE_W, TILE_H = 32, 64
GROUND_Y = 120  # the line fighters stand on


def load(name):
    with open(os.path.join(RES, name)) as f:
        return json.load(f)


# ---- tile maps -------------------------------------------------------------------------------------

# Per map: width, images (the protect and escort fields reuse their chapter's pictures), effects
# (group, type, resource, x, y, w, h in y-up pixels), traps (fighter, x, direct), locks (x, left,
# right), witness (guard x, door x) and the map-placed teams (wave group number, team, fighter, xs).
# Every team of the sample stages is placed: the first team of a wave stands ahead of the hero
# (born at x 150), the teams sent after it further ahead, so each wave comes at him from the front;
# in the witness stages the later teams close in from behind. A placed team's row has "count" 0,
# as its survivors are its objects.
# The first stage (1001) sends goblins only: archers that keep their distance are too much for a
# new hero on open ground.
MAPS = {
    "rainwood": dict(
        width=2880, images="rainwood",
        effects=[("backeffect", "armature", "fx_mist", 520, 300, 160, 80),
                 ("fronteffect", "particle", "rain", 1440, 600, 40, 40)],
        traps=[(2401, 1320, 0)], locks=[(1700, 480, 480)],
        waves=[
            (1, 100101, 2001, [650, 760]),
            (1, 100102, 2001, [950, 1060]),
            (2, 100103, 2001, [1250, 1360, 1470]),
            (2, 100104, 2001, [1550, 1660]),
            (1, 100201, 2002, [650, 760]),
            (1, 100202, 2003, [950, 1060]),
            (2, 100203, 2002, [1250, 1360, 1470]),
            (2, 100204, 2003, [1550, 1660]),
            (1, 100301, 2003, [700, 820, 940]),
            (1, 100302, 2004, [950, 1060]),
            (2, 100303, 2003, [1250, 1360, 1470]),
            (2, 100304, 2004, [1550, 1660]),
            (1, 100401, 2004, [650, 760]),
            (1, 100402, 2001, [950, 1060]),
            (2, 100403, 2004, [1250, 1360, 1470]),
            (2, 100404, 2001, [1550, 1660]),
            (1, 100501, 2001, [650, 760]),
            (1, 100502, 2002, [950, 1060]),
            (2, 100503, 2001, [1250, 1360, 1470]),
            (2, 100504, 2002, [1550, 1660]),
            (1, 100601, 2002, [650, 760]),
            (1, 100602, 2003, [950, 1060]),
            (2, 100603, 2002, [1250, 1360, 1470]),
            (2, 100604, 2101, [1550])]),
    "ashen_fort": dict(
        width=2880, images="ashen_fort",
        effects=[("backeffect", "particle", "fire", 480, 260, 40, 40),
                 ("backeffect", "particle", "fire", 1760, 260, 40, 40),
                 ("mideffect", "armature", "fx_torch", 1040, 180, 60, 80)],
        traps=[(2402, 1260, 0)], locks=[(1800, 480, 480)],
        waves=[
            (1, 200101, 2005, [650, 760, 870]),
            (1, 200102, 2006, [950, 1060]),
            (2, 200103, 2005, [1250, 1360, 1470, 1580]),
            (2, 200104, 2006, [1550, 1660]),
            (3, 200105, 2005, [1750, 1860, 1970]),
            (3, 200106, 2006, [2050, 2160]),
            (1, 200201, 2006, [720, 860, 1000]),
            (1, 200202, 2007, [950, 1060]),
            (2, 200203, 2006, [1250, 1360, 1470, 1580]),
            (2, 200204, 2007, [1550, 1660]),
            (3, 200205, 2006, [1750, 1860, 1970]),
            (3, 200206, 2007, [2050, 2160]),
            (1, 200301, 2007, [650, 760, 870]),
            (1, 200302, 2008, [950, 1060]),
            (2, 200303, 2007, [1250, 1360, 1470, 1580]),
            (2, 200304, 2008, [1550, 1660]),
            (3, 200305, 2007, [1750, 1860, 1970]),
            (3, 200306, 2008, [2050, 2160]),
            (1, 200501, 2005, [650, 760, 870]),
            (1, 200502, 2006, [950, 1060]),
            (2, 200503, 2005, [1250, 1360, 1470, 1580]),
            (2, 200504, 2006, [1550, 1660]),
            (3, 200505, 2005, [1750, 1860, 1970]),
            (3, 200506, 2006, [2050, 2160]),
            (1, 200601, 2006, [650, 760, 870]),
            (1, 200602, 2007, [950, 1060]),
            (2, 200603, 2006, [1250, 1360, 1470, 1580]),
            (2, 200604, 2007, [1550, 1660]),
            (3, 200605, 2006, [1750, 1860, 1970]),
            (3, 200606, 2007, [2050, 2160]),
            (1, 200701, 2007, [650, 760, 870]),
            (1, 200702, 2008, [950, 1060]),
            (2, 200703, 2007, [1250, 1360, 1470, 1580]),
            (2, 200704, 2008, [1550, 1660]),
            (3, 200705, 2007, [1750, 1860, 1970, 2080]),
            (3, 200706, 2103, [2050])]),
    "ashen_fort_protect": dict(
        width=2880, images="ashen_fort",
        effects=[("backeffect", "particle", "fire", 480, 260, 40, 40),
                 ("mideffect", "armature", "fx_torch", 1040, 180, 60, 80)],
        witness=(250, 2600),
        waves=[
            (1, 200401, 2008, [650, 760, 870]),
            (1, 200402, 2005, [40, 150]),
            (2, 200403, 2008, [1250, 1360, 1470, 1580]),
            (2, 200404, 2005, [40, 150]),
            (3, 200405, 2008, [1750, 1860, 1970]),
            (3, 200406, 2005, [40, 150])]),
    "crystal_deep": dict(
        width=2880, images="crystal_deep",
        effects=[("backeffect", "armature", "fx_crystal", 640, 240, 80, 120),
                 ("mideffect", "particle", "spark", 1500, 320, 40, 40)],
        traps=[(2403, 1360, 0)], locks=[(1900, 480, 480)],
        waves=[
            (1, 300101, 2009, [650, 760, 870, 980]),
            (1, 300102, 2010, [950, 1060]),
            (2, 300103, 2009, [1250, 1360, 1470, 1580, 1690]),
            (2, 300104, 2010, [1550, 1660]),
            (3, 300105, 2009, [1750, 1860, 1970, 2080]),
            (3, 300106, 2010, [2050, 2160]),
            (1, 300201, 2010, [650, 760, 870, 980]),
            (1, 300202, 2011, [950, 1060]),
            (2, 300203, 2010, [1250, 1360, 1470, 1580, 1690]),
            (2, 300204, 2011, [1550, 1660]),
            (3, 300205, 2010, [1750, 1860, 1970, 2080]),
            (3, 300206, 2011, [2050, 2160]),
            (1, 300301, 2011, [700, 840, 980]),
            (1, 300302, 2012, [950, 1060]),
            (2, 300303, 2011, [1250, 1360, 1470, 1580, 1690]),
            (2, 300304, 2012, [1550, 1660]),
            (3, 300305, 2011, [1750, 1860, 1970, 2080]),
            (3, 300306, 2012, [2050, 2160]),
            (1, 300401, 2012, [650, 760, 870, 980]),
            (1, 300402, 2009, [950, 1060]),
            (2, 300403, 2012, [1250, 1360, 1470, 1580, 1690]),
            (2, 300404, 2009, [1550, 1660]),
            (3, 300405, 2012, [1750, 1860, 1970, 2080]),
            (3, 300406, 2009, [2050, 2160]),
            (1, 300601, 2010, [650, 760, 870, 980]),
            (1, 300602, 2011, [950, 1060]),
            (2, 300603, 2010, [1250, 1360, 1470, 1580, 1690]),
            (2, 300604, 2011, [1550, 1660]),
            (3, 300605, 2010, [1750, 1860, 1970, 2080]),
            (3, 300606, 2011, [2050, 2160]),
            (1, 300701, 2011, [650, 760, 870, 980]),
            (1, 300702, 2012, [950, 1060]),
            (2, 300703, 2011, [1250, 1360, 1470, 1580, 1690]),
            (2, 300704, 2012, [1550, 1660]),
            (3, 300705, 2011, [1750, 1860, 1970, 2080]),
            (3, 300706, 2012, [2050, 2160]),
            (1, 300801, 2012, [650, 760, 870, 980]),
            (1, 300802, 2009, [950, 1060]),
            (2, 300803, 2012, [1250, 1360, 1470, 1580, 1690]),
            (2, 300804, 2009, [1550, 1660]),
            (3, 300805, 2012, [1750, 1860, 1970, 2080, 2190]),
            (3, 300806, 2105, [2050])]),
    "crystal_deep_escort": dict(
        width=2880, images="crystal_deep",
        effects=[("backeffect", "armature", "fx_crystal", 640, 240, 80, 120)],
        witness=(250, 2600),
        waves=[
            (1, 300501, 2009, [650, 760, 870, 980]),
            (1, 300502, 2010, [40, 150]),
            (2, 300503, 2009, [1250, 1360, 1470, 1580, 1690]),
            (2, 300504, 2010, [40, 150]),
            (3, 300505, 2009, [1750, 1860, 1970, 2080]),
            (3, 300506, 2010, [40, 150])]),
    "abyss": dict(
        width=1920, images="abyss",
        effects=[("backeffect", "armature", "fx_mist", 900, 320, 160, 80)],
        waves=[
            (1, 1000101, 2002, [650, 760]),
            (1, 1000102, 2101, [950]),
            (1, 1000201, 2007, [650, 760]),
            (1, 1000202, 2102, [950]),
            (1, 1000301, 2012, [650, 760]),
            (1, 1000302, 2103, [950]),
            (1, 1000401, 2001, [650, 760]),
            (1, 1000402, 2104, [950]),
            (1, 1000501, 2006, [650, 760]),
            (1, 1000502, 2105, [950]),
            (1, 1000601, 2011, [650, 760]),
            (1, 1000602, 2106, [950]),
            (1, 1000701, 2004, [650, 760]),
            (1, 1000702, 2107, [950]),
            (1, 1000801, 2005, [650, 760]),
            (1, 1000802, 2108, [950]),
            (1, 1000901, 2010, [650, 760]),
            (1, 1000902, 2109, [950]),
            (1, 1001001, 2003, [650, 760]),
            (1, 1001002, 2110, [950])]),
    "tower": dict(
        width=1920, images="tower",
        effects=[("mideffect", "armature", "fx_torch", 480, 180, 60, 80),
                 ("mideffect", "armature", "fx_torch", 1440, 180, 60, 80)],
        waves=[
            (1, 2000101, 2001, [650, 760]),
            (1, 2000102, 2005, [950, 1060]),
            (1, 2000201, 2002, [650, 760]),
            (1, 2000202, 2006, [950, 1060]),
            (1, 2000301, 2003, [650, 760]),
            (1, 2000302, 2007, [950, 1060]),
            (1, 2000401, 2004, [650, 760]),
            (1, 2000402, 2008, [950, 1060]),
            (2, 2000403, 2004, [1100, 1210]),
            (2, 2000404, 2008, [1400, 1510]),
            (1, 2000501, 2005, [700, 850, 1000]),
            (1, 2000502, 2009, [950, 1060]),
            (2, 2000503, 2005, [1100, 1210]),
            (2, 2000504, 2009, [1400, 1510]),
            (1, 2000601, 2006, [650, 760, 870]),
            (1, 2000602, 2010, [950, 1060, 1170]),
            (2, 2000603, 2006, [1100, 1210, 1320]),
            (2, 2000604, 2010, [1400, 1510, 1620]),
            (1, 2000701, 2007, [650, 760, 870]),
            (1, 2000702, 2011, [950, 1060, 1170]),
            (2, 2000703, 2007, [1100, 1210, 1320]),
            (2, 2000704, 2011, [1400, 1510, 1620]),
            (1, 2000801, 2008, [650, 760, 870]),
            (1, 2000802, 2012, [950, 1060, 1170]),
            (2, 2000803, 2008, [1100, 1210, 1320]),
            (2, 2000804, 2012, [1400, 1510, 1620]),
            (1, 2000901, 2009, [650, 760, 870]),
            (1, 2000902, 2001, [950, 1060, 1170]),
            (2, 2000903, 2009, [1100, 1210, 1320]),
            (2, 2000904, 2001, [1400, 1510, 1620]),
            (1, 2001001, 2010, [650, 760, 870]),
            (1, 2001002, 2002, [950, 1060, 1170]),
            (2, 2001003, 2010, [1100, 1210, 1320]),
            (2, 2001004, 2002, [1400, 1510, 1620])]),
    "arena": dict(
        width=1920, images="arena",
        effects=[("fronteffect", "particle", "spark", 960, 560, 40, 40)],
        waves=[
            (1, 5000001, 1101, [650])]),
}


class Tmx:
    def __init__(self, width):
        self.width = width
        self.next_object = 1
        self.next_layer = 1
        self.parts = []

    def oid(self):
        self.next_object += 1
        return self.next_object - 1

    def lid(self):
        self.next_layer += 1
        return self.next_layer - 1

    @staticmethod
    def props(values):
        if not values:
            return ""
        rows = "".join('    <property name="%s" type="int" value="%d"/>\n' % kv for kv in values)
        return "   <properties>\n" + rows + "   </properties>\n"

    def rect(self, name, x, y, w, h, typ=None, props=None):
        """A rectangle given by its bottom-left corner in y-up pixels (Tiled stores the top edge)."""
        t = ' type="%s"' % typ if typ else ""
        head = '  <object id="%d" name="%s"%s x="%d" y="%d" width="%d" height="%d"' % (
            self.oid(), name, t, x, MAP_H - y - h, w, h)
        body = self.props(props)
        return head + (">\n" + body + "  </object>\n" if body else "/>\n")

    def group(self, name, objects):
        if not objects:
            return ' <objectgroup id="%d" name="%s"/>\n' % (self.lid(), name)
        return ' <objectgroup id="%d" name="%s">\n%s </objectgroup>\n' % (self.lid(), name, "".join(objects))


def write_map(name, m):
    w = m["width"]
    tmx = Tmx(w)
    cols, rows = w // TILE_W, MAP_H // TILE_H
    layers = []
    csv = ",\n".join(",".join(["0"] * cols) for _ in range(rows))
    layers.append(' <layer id="%d" name="ground" width="%d" height="%d" visible="0">\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
                  % (tmx.lid(), cols, rows, csv))
    # Images: tile objects anchored at their bottom edge (Tiled y = map height for the ground line).
    images = [('  <object id="%d" name="%s" gid="%d" x="0" y="%d" width="%d" height="%d"/>\n'
               % (tmx.oid(), part, gid, MAP_H, w, h)) for gid, (part, h) in enumerate(IMAGE_PARTS, 1)]
    layers.append(tmx.group("map", images))
    for g in ("backeffect", "mideffect", "fronteffect"):
        layers.append(tmx.group(g, [tmx.rect(res, x, y, ew, eh, typ) for grp, typ, res, x, y, ew, eh in m.get("effects", [])
                                    if grp == g]))
    door = [tmx.rect("born", 150, GROUND_Y, 40, 120)]
    if "witness" in m:
        guard, target = m["witness"]
        door += [tmx.rect("guard", guard, GROUND_Y, 40, 120), tmx.rect("door", target, GROUND_Y, 80, 120)]
    layers.append(tmx.group("door", door))
    if m.get("traps"):
        layers.append(tmx.group("trap", [tmx.rect("trap%d" % (i + 1), x, GROUND_Y, 64, 20,
                                                  props=[("actorId", actor), ("direct", direct)])
                                         for i, (actor, x, direct) in enumerate(m["traps"])]))
    layers.append(tmx.group("lock", [tmx.rect("lock%d" % (i + 1), x, GROUND_Y, 10, 10, props=[("left", l), ("right", r)])
                                     for i, (x, l, r) in enumerate(m.get("locks", []))]))
    # One group per wave number: a team finds its objects in the first group of its wave.
    by_wave = {}
    for wave, team, monster, xs in m.get("waves", []):
        by_wave.setdefault(wave, []).extend((monster, team, x) for x in xs)
    for wave in sorted(by_wave):
        layers.append(tmx.group("wave%d" % wave, [tmx.rect("m%d" % (i + 1), x, GROUND_Y, 0, 0,
                                                           props=[("monId", monster), ("teamId", team)])
                                                  for i, (monster, team, x) in enumerate(by_wave[wave])]))
    tilesets = "".join(
        ' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" tilecount="1" columns="1">\n'
        '  <image source="%s_%s.png" width="%d" height="%d"/>\n </tileset>\n' % (gid, part, w, h, m["images"], part, w, h)
        for gid, (part, h) in enumerate(IMAGE_PARTS, 1))
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="%d" '
            'height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="%d" nextobjectid="%d">\n'
            % (cols, rows, TILE_W, TILE_H, tmx.next_layer, tmx.next_object))
    with open(os.path.join(RES, "scene", name + ".tmx"), "w") as f:
        f.write(head + tilesets + "".join(layers) + "</map>\n")


IMAGE_PARTS = [("back", 640), ("mid", 400), ("front", 160)]


def write_maps():
    fields = load("data/tarpu_battleField.json")
    teams = {t["id"]: t for t in load("data/tarpu_monsterTeam.json")}
    named = {r["tiledMap"] for r in fields}
    assert named == set(MAPS), named ^ set(MAPS)
    # Every map-placed team of the tables is placed by the maps of its stages, and the other way round.
    placed = {(name, team) for name, m in MAPS.items() for _, team, _, _ in m.get("waves", [])}
    wanted = set()
    for r in fields:
        for t in teams.values():
            if t["fromTmx"] and t["id"] // 100 == r["id"]:
                wanted.add((r["tiledMap"], t["id"]))
    assert placed == wanted, placed ^ wanted
    for name, m in MAPS.items():
        for wave, team, monster, _ in m.get("waves", []):
            assert teams[team]["monID"] == monster and teams[team]["waveId"] == wave, team
        write_map(name, m)
    # The maps' own generator keeps these objects and adds the ground and wall layers and the
    # pictures' sizes around them.
    subprocess.run([sys.executable, os.path.join("tools", "art", "maps", "make_maps.py"), "--maps"], check=True)


# ---- armatures ---------------------------------------------------------------------------------------

MARKERS = ["OriginPoint", "localPoint", "bullet", "HeadHurtPoint", "WaistHurtPoint"]
# Cycles and states that end from outside (a buff running out, the ground, the door) loop; every
# other movement is played once and its end moves the state machine on.
LOOPING = {"wait", "wait1", "walk", "run", "faint", "frozen", "charge", "air_fall", "cheer", "play"}
# The witness rests in "wait" and "faint" until they end.
WITNESS_ONCE = {"wait", "faint"}
FRAMES = {"wait": 60, "walk": 32, "run": 24, "die": 40, "victory": 60, "revive": 40, "appear": 30, "look": 40,
          "lie": 30, "charge": 30, "faint": 60, "frozen": 60, "cheer": 40, "talk": 40, "play": 48}
# The combo: a blow opens the window of the next one.
COMBO = {"attack1": "atk2", "attack2": "atk3", "attack3": "atk4"}
# Blows that shake the camera at their last segment.
SHAKES = {"attack4": 4, "skill_sp": 6, "skill4": 4, "holy_sword": 5, "skill2": 3}
# Rushing blows carry the fighter forward (root motion, "localPoint" from "OriginPoint").
ROOT_MOTION = {"run_attack1": 90, "run_attack2": 90, "attack4": 30}
SEGMENT_START, SEGMENT_STEP, SEGMENT_OPEN, TAIL = 10, 12, 6, 10
STORY_MOVES = ["wait", "talk", "walk"]  # the plot plays story characters' movements by index


def is_attack(name):
    return name.startswith(("attack", "skill", "run_attack")) or name in ("holy_sword", "summon")


def state_machine_moves(sm):
    """Event name -> movement names of a state machine (no "null")."""
    out = {}
    for row in load("data/statemachine/%s_Event.json" % sm):
        names = [n for n in row["animName"].split(",") if n and n != "null"]
        if names:
            out[row["eventLib"]] = names
    return out


def fighter_segments(rows, skills, tags):
    """Movement name -> list of segments (True: the segment fires a bullet) for the fighters of one
    armature, from the skills they play and the state machines that name the movements."""
    by_movement = {}
    for r in rows:
        events = state_machine_moves(r["state_machine"])
        ids = {r[k] for k in ("atk1", "atk2", "atk3", "atk4", "curr_skill_1", "curr_skill_2", "curr_skill_3",
                               "curr_skill_4", "SPSkill", "RunAtk1", "RunAtk2") if r[k]}
        # Chains and charged forms, then the pet and holy-sword skills a hero is given in battle.
        todo = list(ids)
        while todo:
            s = skills.get(todo.pop())
            for nxt in (s["linkID"], s["xuqi"]) if s else ():
                if nxt > 0 and nxt not in ids:
                    ids.add(nxt)
                    todo.append(nxt)
        if r["state_machine"] == "hero":
            ids |= {i for i, s in skills.items() if s["action"] in ("EVENT_PET", "EVENT_HOLY_SWORD")}
        for i in ids:
            n = 1
            shots = []
            while i * 100 + n in tags:
                shots.append(tags[i * 100 + n]["bullet"] != 0)
                n += 1
            for movement in events.get(skills[i]["action"], []):
                old = by_movement.get(movement, [])
                by_movement[movement] = [a or b for a, b in zip(old, shots)] + old[len(shots):] + shots[len(old):]
    return by_movement


def attack_events(name, segments, combo):
    events = []
    frame = SEGMENT_START
    for k, shot in enumerate(segments, 1):
        head = "attackHead" if k % 2 else "attackWaist"
        if shot:
            events.append((frame, "attackTag%d,bullet" % k))
        else:
            events.append((frame, "startAttack,attackTag%d,%s" % (k, head)))
            events.append((frame + SEGMENT_OPEN, "endAttack"))
        last = frame
        frame += SEGMENT_STEP
    if name in SHAKES:
        events.append((last + 1, "shake%d" % SHAKES[name]))
    if combo:
        events.append((last + SEGMENT_OPEN, combo))
    return events, last + SEGMENT_OPEN + TAIL


def body_keys(name, frames, body_y):
    """A readable pose for each kind of movement on the "body" bone."""
    if name in ("die", "lie", "fall_head", "fall_waist", "lie_shock", "bound", "ground_end", "wall_ground"):
        end = {"rotation": 90, "y": body_y // 3}
        if name == "die":
            end["opacity"] = 0
        return [dict(frame=0, y=body_y), dict(frame=frames, **end)]
    if name in ("hurt_head", "hurt_waist", "air_hit", "hit_wall", "wall_end"):
        return [dict(frame=0, y=body_y), dict(frame=frames // 2, y=body_y, rotation=-12), dict(frame=frames, y=body_y)]
    if is_attack(name):
        return [dict(frame=0, y=body_y), dict(frame=SEGMENT_START, y=body_y, rotation=10),
                dict(frame=frames, y=body_y)]
    return [dict(frame=0, y=body_y), dict(frame=frames // 2, y=body_y + 4), dict(frame=frames, y=body_y)]


def movement(name, body_y, segments=None, once=False, combo=None):
    frames = FRAMES.get(name, 20)
    m = {"name": name, "frames": frames, "loop": name in LOOPING and not once, "blend": 0}
    events = []
    if segments is not None:
        events, frames = attack_events(name, segments, combo)
        m["frames"] = frames
    if name == "run":
        events.append((1, "dust"))
    tracks = [{"bone": "body", "keys": body_keys(name, m["frames"], body_y)}]
    if name in ROOT_MOTION:
        tracks.append({"bone": "localPoint", "keys": [{"frame": 0, "x": 0, "y": 0},
                                                      {"frame": m["frames"], "x": ROOT_MOTION[name], "y": 0}]})
    if events:
        m["events"] = [{"frame": f, "text": t, "bone": "body"} for f, t in sorted(events)]
    m["tracks"] = tracks
    return m


def new_bones(name, body_y, height):
    return [{"name": "root"},
            {"name": "OriginPoint", "parent": "root", "x": 0, "y": 0},
            {"name": "localPoint", "parent": "root", "x": 0, "y": 0},
            {"name": "body", "parent": "root", "x": 0, "y": body_y, "display": "actor/%s/body.png" % name},
            {"name": "head", "parent": "body", "x": 0, "y": height - body_y - 40, "display": "actor/%s/head.png" % name},
            {"name": "bullet", "parent": "body", "x": 60, "y": 20},
            {"name": "HeadHurtPoint", "parent": "head", "x": 0, "y": 10},
            {"name": "WaistHurtPoint", "parent": "body", "x": 0, "y": 0}]


def write_armature(name, size, moves, segments=None, once=()):
    """moves: movement names; segments: movement -> segments for the blows. An existing file keeps
    its bones and its hall movements."""
    path = os.path.join(RES, "actor", name + ".ExportJson")
    body_y = size[1] // 3
    kept = []
    bones = new_bones(name, body_y, size[1])
    if os.path.exists(path):
        with open(path) as f:
            old = json.load(f)["armatures"][0]
        size = old["size"]
        bones = old["bones"]
        have = {b["name"] for b in bones}
        body = next(b for b in bones if b["name"] == "body")
        body_y = body.get("y", 0)
        for marker in MARKERS:
            if marker not in have:
                bones.append({"name": marker, "parent": "root" if marker in ("OriginPoint", "localPoint") else "body",
                              "x": 0, "y": 0})
        kept = [m for m in old["movements"] if m["name"] in ("wait", "wait1") or m["name"] not in moves]
    kept_names = {m["name"] for m in kept}
    segments = segments or {}
    made = []
    for n in moves:
        if n in kept_names:
            continue
        # Only the blows a skill plays get hit windows, and a combo window only opens onto a blow
        # that exists.
        nxt = COMBO.get(n)
        combo = nxt if nxt and "attack%s" % nxt[-1] in segments else None
        made.append(movement(n, body_y, segments.get(n), n in once, combo))
    doc = {"format": "varno-armature", "version": 1,
           "armatures": [{"name": name, "size": size, "bones": bones, "movements": kept + made}]}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def effect_armature(name, size):
    path = os.path.join(RES, "actor", name + ".ExportJson")
    h = size[1] // 2
    doc = {"format": "varno-armature", "version": 1, "armatures": [{
        "name": name, "size": size,
        "bones": [{"name": "root"}, {"name": "glow", "parent": "root", "x": 0, "y": h, "display": "actor/%s.png" % name}],
        "movements": [{"name": "play", "frames": FRAMES["play"], "loop": True, "blend": 0, "tracks": [
            {"bone": "glow", "keys": [{"frame": 0, "y": h, "opacity": 255}, {"frame": FRAMES["play"] // 2, "y": h + 6,
                                       "opacity": 160}, {"frame": FRAMES["play"], "y": h, "opacity": 255}]}]}]}]}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


SIZES = {"hero": [160, 220], "opponent": [160, 220], "boss": [200, 240], "monster_melee": [140, 180],
         "monster_ranged": [140, 180], "witness": [120, 200], "trap": [80, 60]}


def write_armatures():
    fighters = load("data/tarpu_fighter.json")
    skills = {s["ID"]: s for s in load("data/tarpu_skill.json")}
    tags = {t["ID"]: t for t in load("data/tarpu_skillTag.json")}
    by_res = {}
    for r in fighters:
        by_res.setdefault(r["csb_file"], []).append(r)
    for res, rows in sorted(by_res.items()):
        moves = []
        for r in rows:
            for names in state_machine_moves(r["state_machine"]).values():
                moves += [n for n in names if n not in moves]
        once = WITNESS_ONCE if any(r["state_machine"] == "witness" for r in rows) else ()
        write_armature(res, SIZES[rows[0]["state_machine"]], moves, fighter_segments(rows, skills, tags), once)
    for npc in load("data/tarpu_npc.json"):
        write_armature(npc["csb"], [120, 200], STORY_MOVES)
    effects = {res for m in MAPS.values() for _, typ, res, _, _, _, _ in m.get("effects", []) if typ == "armature"}
    for res in sorted(effects):
        effect_armature(res, [100, 100])


if __name__ == "__main__":
    write_maps()
    write_armatures()
