#pragma once
// View-to-logic (E2L) request records. Every record starts with the 32-bit E2L id; the sender
// builds it on its own stack and passes its address to ClientLogic::ProcessUIRequest, which
// forwards a copy, so nothing here outlives the call. Requests that carry the id alone may be
// sent as any record whose first field is the id (see E2LRequest).
#include <cstdint>
#include <string>

// A request of the id alone ({id}); extra fields a sender appends are ignored by the handler.
struct E2LRequest {
    std::int32_t id = 0;  // E2L id
};

// The common request of one value; what the value means is the receiver's.
struct __E2L_UPDATE_ONE_VALUE {
    std::int32_t id = 0;
    std::int32_t value = 0;  // position, item, tab, box, job, flag ...
};

struct __E2L_MONSTER_HP_EMPTY {
    std::int32_t id = 4;
    std::int32_t teamId = 0;     // the monster's team
    std::int32_t monsterId = 0;  // the monster's id, the one story triggers match
};

struct __E2L_MONSTER_DIE {
    std::int32_t id = 5;
    std::int32_t teamId = 0;     // the monster's team
    std::int32_t monsterId = 0;  // the monster's id
};

struct __E2L_FIGHT_TIME_OVER2 {
    std::int32_t id = 9;
    std::int32_t heroHp = 0;
    std::int32_t heroMaxHp = 0;
    std::int32_t opponentHp = 0;
    std::int32_t opponentMaxHp = 0;
};

struct __E2L_FIGHT_STAR {
    std::int32_t id = 10;
    std::int32_t heroHp = 0;
    std::int32_t heroMaxHp = 0;
    std::int32_t secondsLeft = 0;  // left on the battle clock
};

struct __E2L_ADD_COMBO {
    std::int32_t id = 14;
    std::int32_t combo = 0;  // the hero's combo count
};

struct __E2L_CLICK_CHAPTER_NAME {
    std::int32_t id = 18;
    std::int32_t chapter = 0;  // chapter id
};

struct __E2L_SHOW_CHAPTER {
    std::int32_t id = 19;
    std::int32_t chapterId = 0;
};

struct __E2L_SHOW_STAGE {
    std::int32_t id = 20;
    std::int32_t stageId = 0;
};

struct __E2L_SEL_EQUIP_POS {
    std::int32_t id = 47;
    std::int32_t pos = 0;  // equipment position 1 to 6
};

struct __E2L_BUY_EQUIP_ITEM {
    std::int32_t id = 51;
    std::int32_t count = 0;  // items to buy
    std::int32_t slot = 0;   // 1 to 6 in the selected equipment's list of upgrade items
};

struct __E2L_START_ITEM_SWEEP {
    std::int32_t id = 53;
    std::int32_t times = 0;  // runs: 1, or 10 with the ten-times switch on
    std::int32_t slot = 0;   // 1 to 6 in the selected equipment's list of upgrade items
};

struct __E2L_ADD_OFFER_PET {
    std::int32_t id = 61;
    std::int32_t pets[3] = {0, 0, 0};  // chosen pet ids in places 1 to 3, 0 = empty place
    std::int32_t petId = 0;            // pet to add
    std::int32_t offerId = 0;          // the opened offer, as received with L2E 71
};

struct __E2L_REMOVE_OFFER_PET {
    std::int32_t id = 62;
    std::int32_t pets[3] = {0, 0, 0};  // chosen pet ids after the removal
    std::int32_t offerId = 0;          // the opened offer
};

struct __E2L_TAKE_BOARD_OFFER {
    std::int32_t id = 63;
    std::int32_t boardSlot = 0;        // the offer's place on the board, 1 to 3
    std::int32_t pets[3] = {0, 0, 0};  // chosen pet ids in places 1 to 3, 0 = empty place
};

struct __E2L_TRIGGER_OPEN_LAYER {
    std::int32_t id = 106;
    std::int32_t layerId = 0;  // the layer that has finished opening
};

struct __E2L_TRIGGER_PASS_NPC {
    std::int32_t id = 108;
    std::int32_t npcId = 0;  // story NPC id
};

struct __E2L_TRIGGER_CREATE_MONSTER {
    std::int32_t id = 109;
    std::int32_t monsterId = 0;
};

// Built by the battle and handed straight to SystemLogic::triggerKillMonster; slot 110 is empty.
struct __E2L_TRIGGER_KILL_MONSTER {
    std::int32_t id = 110;
    std::int32_t monsterId = 0;  // the monster's data id
};

struct __E2L_TRIGGER_CLICK_BUTTON {
    std::int32_t id = 112;
    std::int32_t layerId = 0;
    std::int32_t buttonId = 0;
};

struct __E2L_COMPLETE_PLOT {
    std::int32_t id = 114;
    std::int32_t missionId = 0;  // as received with the L2E 125 record being answered
    std::int32_t extra = 0;      // 0 from every sender
};

struct __E2L_CHANGE_NAME {
    std::int32_t id = 120;
    std::string name;  // the new name, owned by the record
};
