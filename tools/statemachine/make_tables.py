#!/usr/bin/env python3
"""Writes the fighters' state-machine tables under res/data/statemachine/.

Each set is described once here (events with their values and movements, states, and the
transitions "state, event -> next state, next action, flag"); the five JSON files follow from it.
Run from the repository root: python3 tools/statemachine/make_tables.py
"""
import json
import os

OUT = os.path.join("res", "data", "statemachine")


def write(name, events, states, flows):
    """events: [(name, value, movements)], states: [(name, value)],
    flows: [(state, event, next state, next action, flag)]; rows are shared when equal."""
    ev = [{"ID": i + 1, "eventLib": n, "value": v, "animName": a} for i, (n, v, a) in enumerate(events)]
    st = [{"ID": i + 1, "stateLib": n, "value": v} for i, (n, v) in enumerate(states)]
    rows, data, flow = {}, [], []
    known_states = {n for n, _ in states}
    known_events = {n for n, _, _ in events}
    for s, e, ns, na, flag in flows:
        for x in (s, ns):
            assert x in known_states, (name, x)
        for x in (e, na):
            assert x in known_events, (name, x)
        key = (ns, na, flag)
        if key not in rows:
            rows[key] = len(data)
            data.append({"ID": len(data) + 1, "nextstate": ns, "nextaction": na, "flag": flag})
        flow.append({"ID": len(flow) + 1, "state": s, "event": e, "index": rows[key]})
    os.makedirs(OUT, exist_ok=True)
    for suffix, table in (("_Event", ev), ("_State", st), ("_Flow", flow), ("_Data", data), ("_Rate", [])):
        with open(os.path.join(OUT, name + suffix + ".json"), "w") as f:
            f.write("[\n" + ",\n".join("  " + json.dumps(r) for r in table) + "\n]\n")


def rows(state, table):
    """The transitions of one state: table rows are (event, next state, next action[, flag])."""
    return [(state, e, ns, na, flag[0] if flag else 0) for e, ns, na, *flag in table]


# ---- row groups the hero and the monsters share (their movement names are the same) -----------

# A blow lands: hurt, thrown down or launched, whatever the fighter did.
HIT_ENTRY = [("EVENT_HEADHURT", "STATE_HURT", "EVENT_HEADHURT"), ("EVENT_WAISTHURT", "STATE_HURT", "EVENT_WAISTHURT"),
             ("EVENT_HEADFELLGROUND", "STATE_LIE", "EVENT_HEADFELLGROUND"),
             ("EVENT_WAISTFELLGROUND", "STATE_LIE", "EVENT_WAISTFELLGROUND"),
             ("EVENT_HIT2AIR", "STATE_AIR", "EVENT_HIT2AIR"), ("EVENT_AIRHIT", "STATE_AIR", "EVENT_AIRHIT")]
# Stun, freeze and their ends, from every state that takes outside control.
CONTROL = [("EVENT_FAINT", "STATE_FAINT", "EVENT_FAINT"), ("EVENT_FROZEN", "STATE_FAINT", "EVENT_FROZEN"),
           ("EVENT_DESTATE", "STATE_IDLE", "EVENT_IDLE"), ("EVENT_DEFIX", "STATE_IDLE", "EVENT_IDLE")]
# The combo: each window queues the next blow.
COMBO = [("EVENT_ATTACK2", "STATE_ATTACK", "ATTACKPART2"), ("EVENT_ATTACK3", "STATE_ATTACK", "ATTACKPART3"),
         ("EVENT_ATTACK4", "STATE_ATTACK", "ATTACKPART4")]
JUMP = [("EVENT_JUMP_TOP", "STATE_JUMP", "EVENT_JUMP_TOP"), ("EVENT_JUMP_DOWN", "STATE_JUMP", "EVENT_JUMP_DOWN"),
        ("EVENT_LANDGROUND", "STATE_IDLE", "EVENT_IDLE", 2)]
# Out of a hurt: back to idle when the reel ends, down when the blow fells, or stunned.
HURT_END = [("HEADHIT", "STATE_IDLE", "EVENT_IDLE"), ("WAISTHIT", "STATE_IDLE", "EVENT_IDLE")]
HURT_FALL = [("EVENT_HEADFELLGROUND", "STATE_LIE", "EVENT_HEADFELLGROUND"),
             ("EVENT_WAISTFELLGROUND", "STATE_LIE", "EVENT_WAISTFELLGROUND"),
             ("EVENT_FAINT", "STATE_FAINT", "EVENT_FAINT")]
# Airborne blows keep the fighter falling.
AIR_HITS = [("EVENT_HIT2AIR", "STATE_AIR", "EVENT_AIRFALL"), ("EVENT_AIRHIT", "STATE_AIR", "EVENT_AIRFALL")]


def lying(getup_flag):
    """On the ground: fallen, shaken, up again (the hero's getting up carries flag 1), or dead."""
    return [("HEADFELLDOWN", "STATE_LIE", "EVENT_LIE"), ("WAISTFELLDOWN", "STATE_LIE", "EVENT_LIE"),
            ("LIESHOCK", "STATE_LIE", "EVENT_LIE"), ("LIE", "STATE_LIE", "EVENT_STANDUP"),
            ("GETUP", "STATE_IDLE", "EVENT_IDLE", getup_flag), ("EVENT_FAINT", "STATE_FAINT", "EVENT_FAINT"),
            ("EVENT_DIE", "STATE_DIE", "EVENT_DIE")]


# ---- the hero (one set for the four jobs: their armatures share the movement names) ----------

HERO_STATES = [("STATE_HURTENTRY", -2), ("STATE_IDLE", 0), ("STATE_WALK", 1), ("STATE_RUN", 2), ("STATE_ATTACK", 3),
               ("STATE_SKILL", 4), ("STATE_5", 5), ("STATE_RUNATTACK", 6), ("STATE_JUMP", 7), ("STATE_8", 8),
               ("STATE_HURT", 9), ("STATE_LIE", 10), ("STATE_XULI", 11), ("STATE_AIR", 12), ("STATE_SUMMON", 13),
               ("STATE_DIE", 14)] + [("STATE_%d" % v, v) for v in range(15, 23)] + [
               ("STATE_REVIVE", 23), ("STATE_KGE", 24), ("STATE_25", 25), ("STATE_26", 26), ("STATE_27", 27),
               ("STATE_FAINT", 28)]

# Values below 70 that the code names are the actions it plays or tests; the rest are posted only.
HERO_EVENTS = [
    ("EVENT_IDLE", 0, "wait"), ("EVENT_STANDUP", 1, "getup"), ("EVENT_HEADHURT", 2, "hurt_head"),
    ("EVENT_WAISTHURT", 3, "hurt_waist"), ("EVENT_MOVE", 4, "walk"), ("EVENT_RUSH", 5, "run"),
    ("EVENT_JUMP", 6, "jump_up"), ("EVENT_JUMP_DOWN", 7, "jump_down"), ("EVENT_STOPMOVE", 8, "null"),
    ("EVENT_ACTIONOVER", 9, "null"), ("EVENT_ATTACK1", 10, "attack1"),
    ("EVENT_HEADFELLGROUND", 11, "fall_head"), ("EVENT_WAISTFELLGROUND", 12, "fall_waist"),
    ("EVENT_AIRHIT", 13, "air_hit"), ("EVENT_AIRFALL", 14, "air_fall"), ("EVENT_HIT2AIR", 15, "air_up"),
    ("SKILLATK4", 16, "skill_sp"), ("EVENT_ATTACK2", 17, "attack2"), ("EVENT_ATTACK3", 18, "attack3"),
    ("EVENT_ATTACK4", 19, "attack4"), ("ATTACKPART1", 20, "attack1"), ("EVENT_SKILLA", 21, "skill1"),
    ("EVENT_SKILLB", 22, "skill2"), ("EVENT_SKILLC", 23, "skill3"), ("EVENT_SKILLA_E", 24, "skill1_e"),
    ("EVENT_SKILLB_E", 25, "skill2_e"), ("EVENT_SKILLC_E", 26, "skill3_e"), ("EVENT_SKILLD", 27, "skill4"),
    ("EVENT_SKILLD_E", 28, "skill4"), ("EVENT_HOLY_SWORD", 29, "holy_sword"), ("EVENT_PET", 30, "summon"),
    ("EVENT_RUNATTACK1", 31, "run_attack1"), ("EVENT_RUNATTACK2", 32, "run_attack2"),
    ("EVENT_RUNATTACK", 33, "run_attack2"), ("EVENT_XULI", 34, "charge"), ("EVENT_DIE", 35, "die"),
    ("EVENT_FAINT", 36, "faint"), ("EVENT_FROZEN", 37, "frozen"), ("EVENT_KWE", 38, "wall_end"),
    ("EVENT_KGE", 39, "ground_end"), ("EVENT_KWG", 40, "wall_ground"), ("EVENT_KW", 41, "hit_wall"),
    ("EVENT_KG", 42, "lie_shock"), ("EVENT_LIE", 44, "lie"), ("EVENT_LIESHOCK", 45, "lie_shock"),
    ("EVENT_SLAM", 49, "air_slam"), ("EVENT_JUMP_TOP", 59, "jump_top"), ("EVENT_AIRCACHE", 60, "air_cache"),
    ("EVENT_REVIVE", 61, "revive"), ("EVENT_VICTORY", 64, "victory"),
    ("ATTACKPART2", 46, "attack2"), ("ATTACKPART3", 47, "attack3"), ("ATTACKPART4", 48, "attack4"),
    ("EVENT_SKILL4", 70, "null"), ("EVENT_LANDGROUND", 71, "null"), ("EVENT_LAND_CACHE", 72, "null"),
    ("EVENT_AIR_SKILL", 73, "null"), ("WIN", 74, "null"), ("HEADFELLDOWN", 75, "null"),
    ("WAISTFELLDOWN", 76, "null"), ("GETUP", 77, "null"), ("LIE", 78, "null"), ("LIESHOCK", 79, "null"),
    ("HEADHIT", 80, "null"), ("WAISTHIT", 81, "null"), ("EVENT_DEFIX", 82, "null"),
    ("EVENT_DESTATE", 83, "null"), ("EVENT_FIND_ENEMY", 84, "null"),
]


def hero_flows():
    f = []
    # Hurt, launch, fall and victory are looked up from the entry state, whatever the hero did.
    f += rows("STATE_HURTENTRY", HIT_ENTRY + [("EVENT_VICTORY", "STATE_IDLE", "EVENT_VICTORY")])
    skills = [("EVENT_SKILL4", "STATE_ATTACK", "SKILLATK4"), ("EVENT_SKILLA", "STATE_SKILL", "EVENT_SKILLA"),
              ("EVENT_SKILLB", "STATE_SKILL", "EVENT_SKILLB"), ("EVENT_SKILLD", "STATE_SKILL", "EVENT_SKILLD"),
              ("EVENT_HOLY_SWORD", "STATE_SUMMON", "EVENT_HOLY_SWORD"), ("EVENT_PET", "STATE_SUMMON", "EVENT_PET")]
    control = CONTROL + [("EVENT_KG", "STATE_LIE", "EVENT_KG"), ("EVENT_XULI", "STATE_XULI", "EVENT_XULI")]
    for s in ("STATE_IDLE", "STATE_WALK", "STATE_RUN"):
        f += rows(s, skills + control)
    f += [("STATE_IDLE", "EVENT_MOVE", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_IDLE", "EVENT_RUSH", "STATE_RUN", "EVENT_RUSH", 0),
          ("STATE_IDLE", "EVENT_JUMP", "STATE_JUMP", "EVENT_JUMP", 0),
          ("STATE_IDLE", "EVENT_ATTACK1", "STATE_ATTACK", "ATTACKPART1", 0),
          ("STATE_IDLE", "WIN", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_WALK", "EVENT_STOPMOVE", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_WALK", "EVENT_RUSH", "STATE_RUN", "EVENT_RUSH", 0),
          ("STATE_WALK", "EVENT_JUMP", "STATE_JUMP", "EVENT_JUMP", 0),
          ("STATE_WALK", "EVENT_ATTACK1", "STATE_ATTACK", "ATTACKPART1", 0),
          ("STATE_RUN", "EVENT_STOPMOVE", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_RUN", "EVENT_MOVE", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_RUN", "EVENT_RUNATTACK1", "STATE_RUNATTACK", "EVENT_RUNATTACK1", 0),
          ("STATE_RUN", "EVENT_RUNATTACK2", "STATE_RUNATTACK", "EVENT_RUNATTACK2", 0)]
    # The special skill goes on into the first blow. A blow is played as "ATTACKPART<n>", which
    # starts the fighter's n-th combo skill (its segments are what hit); the skill's own action
    # names the movement.
    f += rows("STATE_ATTACK", COMBO + [("ATTACKPART1", "STATE_ATTACK", "ATTACKPART1"),
                                       ("EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE")])
    f += [("STATE_SKILL", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_SKILL", "EVENT_SKILLA", "STATE_SKILL", "EVENT_SKILLA", 0),
          ("STATE_SKILL", "EVENT_SKILLB", "STATE_SKILL", "EVENT_SKILLB", 0),
          ("STATE_SKILL", "EVENT_SKILLD", "STATE_SKILL", "EVENT_SKILLD", 0),
          ("STATE_SKILL", "EVENT_ATTACK1", "STATE_ATTACK", "ATTACKPART1", 0),
          ("STATE_SKILL", "EVENT_HOLY_SWORD", "STATE_SUMMON", "EVENT_HOLY_SWORD", 0),
          ("STATE_SKILL", "EVENT_PET", "STATE_SUMMON", "EVENT_PET", 0),
          ("STATE_SKILL", "EVENT_AIR_SKILL", "STATE_JUMP", "EVENT_JUMP_DOWN", 0)]
    f += [("STATE_RUNATTACK", "EVENT_RUNATTACK", "STATE_RUNATTACK", "EVENT_RUNATTACK", 0),
          ("STATE_RUNATTACK", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0)]
    f += rows("STATE_JUMP", JUMP)
    f += rows("STATE_HURT", HURT_END + [("EVENT_SKILLC", "STATE_SKILL", "EVENT_SKILLC"),
                                        ("EVENT_SKILL4", "STATE_ATTACK", "SKILLATK4")] + HURT_FALL)
    f += rows("STATE_LIE", [("EVENT_KG", "STATE_LIE", "EVENT_LIESHOCK")] + lying(1))
    f += [("STATE_XULI", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_XULI", "EVENT_XULI", "STATE_XULI", "EVENT_XULI", 0),
          ("STATE_XULI", "EVENT_SKILLA", "STATE_SKILL", "EVENT_SKILLA_E", 0),
          ("STATE_XULI", "EVENT_SKILLB", "STATE_SKILL", "EVENT_SKILLB_E", 0),
          ("STATE_XULI", "EVENT_SKILLD", "STATE_SKILL", "EVENT_SKILLD_E", 0),
          ("STATE_XULI", "EVENT_HOLY_SWORD", "STATE_SUMMON", "EVENT_HOLY_SWORD", 0),
          ("STATE_XULI", "EVENT_PET", "STATE_SUMMON", "EVENT_PET", 0)]
    f += rows("STATE_AIR", [("EVENT_SKILLC", "STATE_SKILL", "EVENT_SKILLC")] + AIR_HITS +
              [("EVENT_SLAM", "STATE_AIR", "EVENT_AIRFALL"), ("EVENT_LANDGROUND", "STATE_LIE", "EVENT_WAISTFELLGROUND"),
               ("EVENT_LAND_CACHE", "STATE_LIE", "EVENT_LIE")])
    f += [("STATE_SUMMON", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_REVIVE", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_KGE", "EVENT_KGE", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_FAINT", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0)]
    return f


# ---- monsters, bosses and the arena opponent (one AI, the same movement names) ----------------

MONSTER_STATES = [("STATE_HURTENTRY", -2), ("STATE_IDLE", 0), ("STATE_1", 1), ("STATE_AVOID", 2), ("STATE_ATTACK", 3),
                  ("STATE_4", 4), ("STATE_5", 5), ("STATE_6", 6), ("STATE_JUMP", 7), ("STATE_8", 8),
                  ("STATE_HURT", 9), ("STATE_LIE", 10), ("STATE_XULI", 11), ("STATE_AIR", 12), ("STATE_13", 13),
                  ("STATE_DIE", 14), ("STATE_15", 15), ("STATE_PATROL", 16), ("STATE_CHASE", 17),
                  ("STATE_BACKPATROL", 18), ("STATE_WAIT", 19), ("STATE_20", 20), ("STATE_RETREAT", 21),
                  ("STATE_22", 22), ("STATE_APPEAR", 23), ("STATE_BOUND", 24), ("STATE_THROWN", 25),
                  ("STATE_SNEAK", 26), ("STATE_TOBACK", 27), ("STATE_FAINT", 28), ("STATE_LOOK", 29)]

MONSTER_EVENTS = [
    ("EVENT_IDLE", 0, "wait"), ("EVENT_STANDUP", 1, "getup"), ("EVENT_HEADHURT", 2, "hurt_head"),
    ("EVENT_WAISTHURT", 3, "hurt_waist"), ("EVENT_MOVE", 4, "walk"), ("EVENT_RUSH", 5, "run"),
    ("EVENT_JUMP", 6, "jump_up"), ("EVENT_JUMP_DOWN", 7, "jump_down"), ("EVENT_ACTIONOVER", 9, "null"),
    ("EVENT_HEADFELLGROUND", 11, "fall_head"), ("EVENT_WAISTFELLGROUND", 12, "fall_waist"),
    ("EVENT_AIRHIT", 13, "air_hit"), ("EVENT_AIRFALL", 14, "air_fall"), ("EVENT_HIT2AIR", 15, "air_up"),
    # The AI plays its first combo skill as the value 16: "ATTACKPART1" starts that skill, whose
    # action ("EVENT_ATTACK1") names the movement.
    ("ATTACKPART1", 16, "attack1"), ("EVENT_ATTACK1", 10, "attack1"), ("ATTACKPART2", 20, "attack2"),
    ("ATTACKPART3", 24, "attack3"), ("ATTACKPART4", 25, "attack4"),
    ("EVENT_ATTACK2", 17, "attack2"), ("EVENT_ATTACK3", 18, "attack3"), ("EVENT_ATTACK4", 19, "attack4"), ("EVENT_SKILLA", 21, "skill1"), ("EVENT_SKILLB", 22, "skill2"),
    ("EVENT_SKILLC", 23, "skill3"), ("EVENT_SKILLD", 27, "skill4"), ("EVENT_HOLY_SWORD", 29, "holy_sword"),
    ("EVENT_PET", 30, "summon"), ("SKILLATK4", 31, "skill_sp"), ("EVENT_RUNATTACK1", 32, "run_attack1"),
    ("EVENT_RUNATTACK2", 33, "run_attack2"), ("EVENT_XULI", 34, "charge"), ("EVENT_DIE", 35, "die"),
    ("EVENT_FAINT", 36, "faint"), ("EVENT_FROZEN", 37, "frozen"), ("EVENT_KG", 42, "bound"),
    ("EVENT_LIE", 44, "lie"), ("EVENT_LIESHOCK", 45, "lie_shock"), ("EVENT_KW", 48, "hit_wall"),
    ("EVENT_JUMP_TOP", 59, "jump_top"), ("EVENT_APPEAR", 61, "appear"), ("EVENT_NEEDAVOID", 62, "avoid"),
    ("EVENT_LOOK", 63, "look"), ("EVENT_VICTORY", 64, "victory"),
    ("EVENT_FIND_ENEMY", 70, "null"), ("EVENT_CANATTACK", 71, "null"), ("EVENT_CANCHASE", 72, "null"),
    ("EVENT_SAFECHASE", 73, "null"), ("EVENT_CANWAIT", 74, "null"), ("EVENT_WAIT", 75, "null"),
    ("EVENT_IDLETIMEOUT", 76, "null"), ("EVENT_NEEDRETRACE", 77, "null"), ("EVENT_RUSHRETRACE", 78, "null"),
    ("EVENT_ENDSNEAK", 79, "null"), ("EVENT_LOSTHERO", 80, "null"), ("EVENT_LOSTTARGET", 81, "null"),
    ("EVENT_ARRIVE_TARGET", 82, "null"), ("EVENT_LANDGROUND", 83, "null"), ("EVENT_FADEIN", 84, "null"),
    ("EVENT_KWE", 85, "null"), ("EVENT_KGE", 86, "null"), ("EVENT_KWG", 87, "null"), ("HEADHIT", 88, "null"),
    ("WAISTHIT", 89, "null"), ("HEADFELLDOWN", 90, "null"), ("WAISTFELLDOWN", 91, "null"), ("GETUP", 92, "null"),
    ("LIE", 93, "null"), ("LIESHOCK", 94, "null"), ("EVENT_DEFIX", 95, "null"), ("EVENT_DESTATE", 96, "null"),
    ("WIN", 97, "null"), ("EVENT_STOPMOVE", 98, "null"),
]


def monster_flows():
    f = rows("STATE_HURTENTRY", HIT_ENTRY + [("EVENT_KW", "STATE_THROWN", "EVENT_KW"), ("EVENT_KG", "STATE_BOUND", "EVENT_KG")])
    # Control from the states that post an outside event.
    for s in ("STATE_IDLE", "STATE_AVOID", "STATE_ATTACK", "STATE_JUMP", "STATE_PATROL", "STATE_CHASE",
              "STATE_BACKPATROL", "STATE_WAIT", "STATE_RETREAT", "STATE_SNEAK", "STATE_TOBACK", "STATE_LOOK"):
        f += rows(s, CONTROL + [("EVENT_FADEIN", "STATE_APPEAR", "EVENT_APPEAR"), ("EVENT_XULI", "STATE_XULI", "EVENT_XULI")])
    # Flag 4 picks the skill among the usable ones (the row's action is replaced).
    f += [("STATE_IDLE", "EVENT_CANATTACK", "STATE_ATTACK", "ATTACKPART1", 4),
          ("STATE_IDLE", "EVENT_CANWAIT", "STATE_WAIT", "EVENT_IDLE", 0),
          ("STATE_IDLE", "EVENT_WAIT", "STATE_WAIT", "EVENT_IDLE", 0),
          ("STATE_IDLE", "EVENT_CANCHASE", "STATE_CHASE", "EVENT_MOVE", 0),
          # Out of reach the monster walks up to its attack point (the chase tests its reach
          # every step); the sneak's flank could end out of reach again and again.
          ("STATE_IDLE", "EVENT_SAFECHASE", "STATE_CHASE", "EVENT_MOVE", 0),
          ("STATE_IDLE", "EVENT_NEEDRETRACE", "STATE_RETREAT", "EVENT_MOVE", 0),
          ("STATE_IDLE", "EVENT_RUSHRETRACE", "STATE_TOBACK", "EVENT_RUSH", 0),
          ("STATE_IDLE", "EVENT_VICTORY", "STATE_IDLE", "EVENT_VICTORY", 0),
          ("STATE_AVOID", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_LOOK", "EVENT_ACTIONOVER", "STATE_PATROL", "EVENT_MOVE", 0)]
    f += rows("STATE_ATTACK", COMBO + [("EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE"),
                                       ("EVENT_NEEDRETRACE", "STATE_RETREAT", "EVENT_MOVE"),
                                       ("EVENT_RUSHRETRACE", "STATE_TOBACK", "EVENT_RUSH")])
    f += rows("STATE_JUMP", JUMP)
    f += rows("STATE_HURT", HURT_END + [("EVENT_SKILLC", "STATE_ATTACK", "EVENT_SKILLC")] + HURT_FALL)
    f += rows("STATE_LIE", lying(0))
    f += [("STATE_XULI", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0)]
    f += rows("STATE_AIR", [("EVENT_SKILLC", "STATE_ATTACK", "EVENT_SKILLC")] + AIR_HITS +
              [("EVENT_LANDGROUND", "STATE_LIE", "EVENT_WAISTFELLGROUND")])
    f += [("STATE_PATROL", "EVENT_FIND_ENEMY", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_PATROL", "EVENT_ARRIVE_TARGET", "STATE_LOOK", "EVENT_LOOK", 0),
          ("STATE_CHASE", "EVENT_CANATTACK", "STATE_ATTACK", "ATTACKPART1", 4),
          ("STATE_CHASE", "EVENT_CANWAIT", "STATE_WAIT", "EVENT_IDLE", 0),
          ("STATE_CHASE", "EVENT_ARRIVE_TARGET", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_BACKPATROL", "EVENT_ARRIVE_TARGET", "STATE_PATROL", "EVENT_MOVE", 0),
          ("STATE_BACKPATROL", "EVENT_FIND_ENEMY", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_WAIT", "EVENT_NEEDAVOID", "STATE_AVOID", "EVENT_NEEDAVOID", 0),
          ("STATE_WAIT", "EVENT_IDLETIMEOUT", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_RETREAT", "EVENT_ARRIVE_TARGET", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_APPEAR", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_BOUND", "EVENT_KGE", "STATE_LIE", "EVENT_LIE", 0),
          ("STATE_THROWN", "EVENT_KWE", "STATE_LIE", "EVENT_WAISTFELLGROUND", 0),
          ("STATE_THROWN", "EVENT_KWG", "STATE_LIE", "EVENT_WAISTFELLGROUND", 0),
          ("STATE_THROWN", "EVENT_ACTIONOVER", "STATE_LIE", "EVENT_WAISTFELLGROUND", 0),
          ("STATE_SNEAK", "EVENT_ARRIVE_TARGET", "STATE_SNEAK", "EVENT_MOVE", 0),
          ("STATE_SNEAK", "EVENT_ENDSNEAK", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_TOBACK", "EVENT_ARRIVE_TARGET", "STATE_IDLE", "EVENT_IDLE", 0),
          ("STATE_FAINT", "EVENT_CANATTACK", "STATE_IDLE", "EVENT_IDLE", 0)]
    return f


# ---- the witness: blinks in, walks to its door, reels when hit -----------------------------------

WITNESS_STATES = [("STATE_HURTENTRY", -2), ("STATE_IDLE", 0), ("STATE_ACT", 3), ("STATE_HURT", 9),
                  ("STATE_DIE", 14), ("STATE_WALK", 17), ("STATE_REST", 19), ("STATE_ARRIVED", 21),
                  ("STATE_APPEAR", 23)]

WITNESS_EVENTS = [
    ("EVENT_IDLE", 0, "wait"), ("EVENT_HEADHURT", 2, "hurt_head"), ("EVENT_WAISTHURT", 3, "hurt_waist"),
    ("EVENT_MOVE", 4, "walk"), ("EVENT_DIE", 35, "die"), ("EVENT_FAINT", 36, "faint"), ("EVENT_CHEER", 64, "cheer"),
    ("EVENT_HEADFELLGROUND", 70, "null"), ("EVENT_WAISTFELLGROUND", 71, "null"), ("EVENT_HIT2AIR", 72, "null"),
    ("EVENT_AIRHIT", 73, "null"), ("EVENT_KW", 74, "null"), ("EVENT_KG", 75, "null"), ("EVENT_FADEIN", 76, "null"),
    ("EVENT_ARRIVE_TARGET", 77, "null"), ("EVENT_ACTIONOVER", 78, "null"), ("HEADHIT", 79, "null"),
    ("WAISTHIT", 80, "null"), ("EVENT_FROZEN", 81, "null"), ("EVENT_DEFIX", 82, "null"), ("EVENT_DESTATE", 83, "null"),
]


def witness_flows():
    f = [("STATE_HURTENTRY", e, "STATE_HURT", a, 0) for e, a in (
        ("EVENT_HEADHURT", "EVENT_HEADHURT"), ("EVENT_WAISTHURT", "EVENT_WAISTHURT"),
        ("EVENT_HEADFELLGROUND", "EVENT_WAISTHURT"), ("EVENT_WAISTFELLGROUND", "EVENT_WAISTHURT"),
        ("EVENT_HIT2AIR", "EVENT_WAISTHURT"), ("EVENT_AIRHIT", "EVENT_WAISTHURT"), ("EVENT_KW", "EVENT_WAISTHURT"),
        ("EVENT_KG", "EVENT_WAISTHURT"))]
    f += [("STATE_APPEAR", "EVENT_FADEIN", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_WALK", "EVENT_ARRIVE_TARGET", "STATE_ARRIVED", "EVENT_CHEER", 0),
          ("STATE_WALK", "EVENT_FROZEN", "STATE_REST", "EVENT_IDLE", 0),
          ("STATE_WALK", "EVENT_DESTATE", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_WALK", "EVENT_DEFIX", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_HURT", "HEADHIT", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_HURT", "WAISTHIT", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_HURT", "EVENT_FAINT", "STATE_REST", "EVENT_FAINT", 0),
          ("STATE_HURT", "EVENT_DIE", "STATE_DIE", "EVENT_DIE", 0),
          ("STATE_REST", "EVENT_ACTIONOVER", "STATE_WALK", "EVENT_MOVE", 0),
          ("STATE_ACT", "EVENT_ACTIONOVER", "STATE_WALK", "EVENT_MOVE", 0)]
    return f


# ---- traps: wait, strike, wait ---------------------------------------------------------------------

TRAP_STATES = [("STATE_IDLE", 0), ("STATE_ATTACK", 3)]
TRAP_EVENTS = [("EVENT_IDLE", 0, "wait"), ("EVENT_ATTACK1", 16, "attack1"), ("ATTACKPART1", 20, "attack1"),
               ("EVENT_CANATTACK", 70, "null"), ("EVENT_ACTIONOVER", 71, "null")]
# The strike starts the trap's skill ("ATTACKPART1"), whose segment is what hurts.
TRAP_FLOWS = [("STATE_IDLE", "EVENT_CANATTACK", "STATE_ATTACK", "ATTACKPART1", 0),
              ("STATE_ATTACK", "EVENT_ACTIONOVER", "STATE_IDLE", "EVENT_IDLE", 0)]


if __name__ == "__main__":
    write("witness", WITNESS_EVENTS, WITNESS_STATES, witness_flows())
    write("trap", TRAP_EVENTS, TRAP_STATES, TRAP_FLOWS)
    write("hero", HERO_EVENTS, HERO_STATES, hero_flows())
    for name in ("monster_melee", "monster_ranged", "boss", "opponent"):
        write(name, MONSTER_EVENTS, MONSTER_STATES, monster_flows())
