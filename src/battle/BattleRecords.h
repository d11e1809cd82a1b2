#pragma once
// Records of the battle's own named events (fighters, buffs and the actor layer to the HUD).
// Each is dispatched synchronously with its address as the event's user data; listeners copy
// what they keep. Records are named after their event.
#include <cstdint>
#include <string>

class Actor;
class FightActor;

// ---- HUD events ----

// "START_SKILL_CD" (hero only).
struct __START_SKILL_CD {
    std::int32_t slot = 0;   // skill slot 0 to 10
    float seconds = 0.f;     // cool time
    std::string icon;        // the skill's icon
};

// "UPDATE_SKILL_CD" (hero only).
struct __UPDATE_SKILL_CD {
    std::int32_t slot = 0;
    std::int32_t seconds = 0;  // integer part of (cool time + 1); 0 ends the display
};

// "UPDATE_PET_COUNT": the pet uses left (the user data may be a plain int as well).
struct __UPDATE_PET_COUNT {
    std::int32_t count = 0;
};

// "SWITCH_SKILL_ENABLE" (seal buffs).
struct __SWITCH_SKILL_ENABLE {
    std::int32_t slot = 0;     // integer part of the buff value
    std::int32_t enabled = 0;  // 0 or 1
};

// "UPDATE_HERO_HP" and "UPDATE_OPPONENT_HP".
struct __UPDATE_HERO_HP {
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
};
using __UPDATE_OPPONENT_HP = __UPDATE_HERO_HP;

// "UPDATE_AP" and "UPDATE_OPPONENT_AP".
struct __UPDATE_AP {
    std::int32_t ap = 0;
    std::int32_t maxAp = 0;
};
using __UPDATE_OPPONENT_AP = __UPDATE_AP;

// "UPDATE_GHOST".
struct __UPDATE_GHOST {
    std::int32_t ghost = 0;
};

// "SHOW_MONSTER_HP" (fighters with two or more bars).
struct __SHOW_MONSTER_HP {
    std::string name;
    std::int32_t barCount = 0;
    std::int32_t maxHp = 0;
    std::int32_t hp = 0;
};

// "UPDATE_MONSTER_HP": maximum first.
struct __UPDATE_MONSTER_HP {
    std::int32_t maxHp = 0;
    std::int32_t hp = 0;
};

// "SHOW_OPPONENT_HP" (the actor layer, for the arena opponent).
struct __SHOW_OPPONENT_HP {
    std::string name;
    std::int32_t job = 0;
    std::int32_t ap = 0;
    std::int32_t maxHp = 0;
    std::int32_t hp = 0;
};

// ---- fighters among themselves ----

// "CREATE_GUN": a volley asked for by a fighter's "bullet" frame event.
struct __CREATE_GUN {
    std::int32_t isHero = 0;    // 1 when the shooter is the hero
    float offsetX = 0.f;        // the shooter's "bullet" bone
    float offsetY = 0.f;
    float originX = 0.f;        // the shooter's logical x
    float originY = 0.f;        // its logical y plus the armature's height
    std::int32_t flip = 0;      // facing left (a bool in a 32-bit slot)
    std::int32_t bulletId = 0;  // the current tag's "bullet"
    float attack = 0.f;         // max(1, attack + buff attack)
    std::int32_t crit = 0;      // crit ratio, truncated
    std::int32_t comboFactor = 0;
};

// One volley kept by the bullet manager: the bullet row plus the launch data.
struct __CREATE_BULLET_CMD {
    std::int32_t ID = 0;
    std::string res;
    float scaleFactor = 0.f;
    float speed = 0.f;
    std::int32_t type = 0;      // 1 straight, 2 in place, 3 falling
    std::int32_t count = 0;
    float interval = 0.f;
    std::int32_t skill_id = 0;
    std::uint8_t copy_reverse = 0;
    std::uint8_t through = 0;
    std::int32_t distance = 0;
    std::int32_t range = 0;
    float width = 0.f;
    float height = 0.f;
    std::uint8_t cal_angel = 0;
    float attack = 0.f;
    float crit = 0.f;
    std::int32_t ownerType = 0;  // 1 the hero's side
    std::int32_t remain = 0;     // shots remaining
    float timer = 0.f;           // seconds to the next shot
    float offsetX = 0.f;
    float offsetY = 0.f;
    float originX = 0.f;
    float originY = 0.f;
    std::uint8_t flip = 0;       // facing left
    std::int32_t comboFactor = 0;
};

// "CREATE_BULLET": one shot, for the actor layer to create.
struct __CREATE_BULLET {
    std::string res;
    float scale = 0.f;
    float speed = 0.f;           // signed by the direction
    std::int32_t type = 0;
    std::int32_t skillId = 0;
    std::uint8_t through = 0;
    float targetX = 0.f;
    float width = 0.f;
    float height = 0.f;
    std::uint8_t calAngel = 0;
    std::int32_t attack = 0;
    std::int32_t crit = 0;
    std::int32_t comboFactor = 0;
    std::int32_t ownerType = 0;
    float x = 0.f;
    float y = 0.f;
    std::uint8_t flip = 0;
};

// "hero_parse_hurt", "monster_parse_hurt", "witness_parse_hurt".
struct __HURT_EVENT {
    Actor* attacker = nullptr;     // a fighter or a bullet
    FightActor* victim = nullptr;
};

// "ADD_BUFF_FRIEND": a buff of target kind 3 offered to the caster's friends.
struct __ADD_BUFF_FRIEND {
    std::int32_t side = 0;    // 1 the hero's side, 0 the monsters'
    std::int32_t buffId = 0;
    float rate = 0.f;         // percent
};

// ---- camera and actor layer ----

// One lock area of the map: passing triggerX clamps the view to [left, right].
struct __LOCK_AREA_DATA {
    float triggerX = 0.f;
    float left = 0.f;
    float right = 0.f;
};

// The arena opponent as the actor layer keeps it. A job of 0 means none.
struct __OPPONENT_ROBOT {
    std::string name;
    std::int32_t job = 0;
    std::int32_t fighterId = 0;
    std::int32_t holySwordId = 0;   // read as the holy-sword skill id
    std::int32_t petIds[3] = {0, 0, 0};  // read as the three further skill ids
    std::int32_t hp = 0;
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::int32_t crit = 0;
    std::int32_t decrit = 0;        // read as tenacity
};
