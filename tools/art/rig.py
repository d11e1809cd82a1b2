#!/usr/bin/python3
"""Gives the fighters and story characters limbs: on each armature of actor/ with a "body" and a
"head" bone (traps and the one-picture bosses aside) the pictures move to drawn bones of their own,
"arm_back", "leg_back", "torso", "face", "leg_front", "arm_front" and "weapon" (pictures
actor/<name>/body.png, head.png, arm.png, leg.png, weapon.png, drawn by make_art.py), and every
movement gets their pose, so that walking, running, attacking, being hit, falling and dying read.
The bones the battle reads stay exactly as make_battle_content.py wrote them: "body" and "head"
(now without pictures) with their tracks, and the markers below them ("bullet", the hurt points),
so hits, shots and the fight's outcome do not change. Events, lengths and loops stay too. Bones hold their positions in the armature's space: a bone's display
position adds only its parents' positions, never their rotation, so each limb's place is worked
out here from its joint. Run after tools/content/make_battle_content.py, then inventory.py and
make_art.py:
    /usr/bin/python3 tools/art/rig.py
"""
import glob
import json
import math
import os

RES = "res"
LIMBS = ["arm_back", "leg_back", "torso", "face", "leg_front", "arm_front", "weapon"]
PICTURES = {"arm_back": "arm", "arm_front": "arm", "leg_back": "leg", "leg_front": "leg", "weapon": "weapon",
            "torso": "body", "face": "head"}
FALLS = ("die", "lie", "fall_head", "fall_waist", "lie_shock", "bound", "ground_end", "wall_ground")
HURTS = ("hurt_head", "hurt_waist", "air_hit", "hit_wall", "wall_end")
WALKS = {"walk": 25, "run": 38, "charge": 20}
AIR = ("jump_up", "jump_down", "jump_top", "air_fall", "air_up", "air_slam", "air_cache", "avoid")


def is_attack(name):
    return name.startswith(("attack", "skill", "run_attack")) or name in ("holy_sword", "summon", "talk")


def rot(v, deg):
    """v turned clockwise by deg on a y-up screen."""
    a = math.radians(deg)
    x, y = v
    return (x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


class Build:
    def __init__(self, height):
        u = height / 220.0
        self.u = u
        self.hip = (0.0, 62 * u)
        self.shoulder = (0.0, 134 * u)
        self.leg = 66 * u
        self.arm = 58 * u
        self.weapon = 110 * u
        self.body_c = 100 * u  # the body picture's centre above the hip line's base
        self.head_c = 170 * u

    def pose(self, p):
        """p: angles (degrees, clockwise; 0 hangs down / stands up) and offsets -> bone -> (x, y, rot).
        Keys: lean (the body about the hip), legB, legF, armB, armF, grip (weapon against the arm),
        dy (the whole figure up), turn (the whole figure about the feet, for falls)."""
        lean = p.get("lean", 0)
        dy = p.get("dy", 0) * self.u
        hip = add(self.hip, (0, dy))
        out = {}
        body = add(hip, rot((0, self.body_c - self.hip[1]), lean))
        shoulder = add(hip, rot((0, self.shoulder[1] - self.hip[1]), lean))
        head = add(hip, rot((0, self.head_c - self.hip[1]), lean + p.get("nod", 0)))
        out["torso"] = (body, lean)
        out["face"] = (head, lean + p.get("nod", 0))
        for name, joint, length, key, dx in (("leg_back", hip, self.leg, "legB", -7), ("leg_front", hip, self.leg, "legF", 7),
                                             ("arm_back", shoulder, self.arm, "armB", -10),
                                             ("arm_front", shoulder, self.arm, "armF", 10)):
            a = p.get(key, 0)
            j = add(joint, (dx * self.u, 0))
            out[name] = (add(j, rot((0, -length / 2), a)), a)
        hand = add(add(shoulder, (10 * self.u, 0)), rot((0, -self.arm * 0.9), p.get("armF", 0)))
        g = p.get("armF", 0) + p.get("grip", 180)
        out["weapon"] = (add(hand, rot((0, self.weapon * 0.3), g)), g)
        turn = p.get("turn", 0)
        if turn:
            lift = p.get("lift", 0) * self.u
            out = {k: (add(rot(c, turn), (0, lift)), a + turn) for k, (c, a) in out.items()}
        return out


def keyframes(name, frames, attack_at):
    """(frame, pose) pairs for one movement."""
    f = frames
    if name in FALLS:
        end = {"turn": -90, "lift": 16, "armF": 160, "armB": 150, "legF": -10, "nod": -10}
        keys = [(0, {}), (max(1, f // 3), {"turn": -40, "lift": 10, "armF": 120, "armB": 100, "legF": -30}), (f, end)]
        return keys
    if name in HURTS:
        return [(0, {}), (f // 2, {"lean": -14, "armF": -40, "armB": -30, "legF": -10, "nod": -10}), (f, {})]
    if name in WALKS:
        a = WALKS[name]
        return [(0, {"legF": -a, "legB": a, "armF": a * 0.8, "armB": -a * 0.8}),
                (f // 4, {"dy": 3, "legF": 0, "legB": 0}),
                (f // 2, {"legF": a, "legB": -a, "armF": -a * 0.8, "armB": a * 0.8}),
                (3 * f // 4, {"dy": 3, "legF": 0, "legB": 0}),
                (f, {"legF": -a, "legB": a, "armF": a * 0.8, "armB": -a * 0.8})]
    if name in AIR:
        tuck = {"legF": -50, "legB": -20, "armF": -60, "armB": 60, "dy": 6}
        return [(0, tuck), (f, tuck)]
    if is_attack(name):
        hit = attack_at if attack_at is not None else min(f, 10)
        wind = max(1, hit - 6)
        keys = [(0, {}), (wind, {"armF": 160, "armB": -20, "lean": -6, "legF": -15, "legB": 10}),
                (hit, {"armF": -95, "armB": 30, "lean": 12, "legF": -30, "legB": 20, "grip": 190})]
        if f > hit + 4:
            keys.append((min(f, hit + 8), {"armF": -70, "lean": 8, "legF": -25, "legB": 15}))
        keys.append((f, {}))
        return keys
    # standing: breathing, every limb upright (unturned pictures draw on the window's fast path)
    return [(0, {}), (f // 2, {"dy": 2}), (f, {})]


def first_hit(m):
    for e in m.get("events", []):
        if "startAttack" in e["text"] or "bullet" in e["text"]:
            return e["frame"]
    return None


def rig(path):
    with open(path) as f:
        doc = json.load(f)
    arm = doc["armatures"][0]
    name = arm["name"]
    bones = arm["bones"]
    by = {b["name"]: b for b in bones}
    if name.startswith("trap_") or "body" not in by or "head" not in by:
        return False
    if "torso" not in by and by["body"].get("display") != "actor/%s/body.png" % name:
        return False  # a one-picture figure (the bosses)
    b = Build(arm["size"][1])
    rest = b.pose({})
    # The drawn bones hang from the root, after the markers' parents: the back limbs, the torso and
    # the face, then the front ones, in drawing order.
    out = []
    for x in bones:
        if x["name"] in LIMBS:
            continue
        x = dict(x)
        x.pop("display", None) if x["name"] in ("body", "head") else None
        out.append(x)
    root_at = next(i for i, x in enumerate(out) if x["name"] == "root")
    drawn = [limb_bone(name, limb, rest) for limb in LIMBS]
    arm["bones"] = out[:root_at + 1] + drawn + out[root_at + 1:]
    for m in arm["movements"]:
        keys = keyframes(m["name"], m["frames"], first_hit(m))
        dying = m["name"] == "die"
        tracks = [t for t in m.get("tracks", []) if t["bone"] not in LIMBS]
        for bone in LIMBS:
            track = []
            for i, (frame, p) in enumerate(keys):
                (x, y), a = b.pose(p)[bone]
                k = {"frame": frame, "x": r1(x), "y": r1(y), "rotation": r1(a)}
                if dying:
                    k["opacity"] = 0 if i == len(keys) - 1 else 255
                track.append(k)
            tracks.append({"bone": bone, "keys": track})
        m["tracks"] = tracks
    with open(path, "w") as f:
        f.write(compact(doc) + "\n")
    return True


def compact(doc):
    """indent=1 JSON with each key frame and event on one line: a third of the bytes."""
    marks = {}

    def mark(o):
        if isinstance(o, dict):
            if "frame" in o:
                marks["@%d@" % len(marks)] = json.dumps(o, separators=(", ", ": "))
                return "@%d@" % (len(marks) - 1)
            return {k: mark(v) for k, v in o.items()}
        if isinstance(o, list):
            return [mark(v) for v in o]
        return o

    text = json.dumps(mark(doc), indent=1)
    for k, v in marks.items():
        text = text.replace('"%s"' % k, v, 1)
    return text


def r1(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def limb_bone(name, limb, rest):
    (x, y), a = rest[limb]
    return {"name": limb, "parent": "root", "x": r1(x), "y": r1(y), "display": "actor/%s/%s.png" % (name, PICTURES[limb])}


def main():
    n = 0
    for path in sorted(glob.glob(os.path.join(RES, "actor", "*.ExportJson"))):
        n += rig(path)
    print("%d armatures rigged" % n)


if __name__ == "__main__":
    main()
