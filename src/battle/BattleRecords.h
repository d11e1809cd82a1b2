#pragma once
// Records of the battle's own named events (fighters, buffs and the actor layer to the HUD).
// Each is dispatched synchronously with its address as the event's user data; listeners copy
// what they keep. Records are named after their event.
#include <cstdint>
#include <string>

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
