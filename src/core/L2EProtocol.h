#pragma once
// Logic-to-view (L2E) records. Every record starts with the 32-bit L2E id; the logic builds it
// on its own stack and passes its address to ClientLogic::pass2Engine. The view router reads
// only the id; listeners get the address as the event's user data and copy what they keep.
// Records without a type name of their own are named after their event.
//
// Index: scene and loading 0-4 | hall snapshot 40 | sign-in 51/137 | discount 56/162 |
//        side answers 113-118 | items got 124 | story 125-132 | free diamond 152
#include <cstdint>
#include <string>
#include <vector>

// A message of the id alone (the scene changes 0, 1, 3 and every other {id}).
struct L2EMessage {
    std::int32_t id = 0;
};

struct __L2E_UPDATE_NET_STATE {
    std::int32_t id = 2;
    std::int32_t connected = 0;  // 1 when the network check passed, else 0
};

struct __L2E_UPDATE_LOAD {
    std::int32_t id = 4;
    std::int8_t flag = 0;      // always 0
    std::int32_t done = 0;     // steps done so far
    std::int32_t total = 0;    // steps in the list
};

constexpr int kHallFunctionCount = 11;  // hall function ids 1 to 11
constexpr int kHallTipCount = 8;        // tip codes 0 to 7

struct __L2E_SHOW_HALL {
    std::int32_t id = 40;
    std::int32_t force = 0;
    std::int32_t level = 0;
    std::string headIcon;  // "head_icon" of the current job's row
    std::string name;      // player name
    std::int32_t gold = 0;
    std::int32_t diamond = 0;
    std::int32_t vit = 0;     // total VIT, base plus bought
    std::int32_t vitCap = 0;  // base VIT cap
    std::int32_t unlockState[kHallFunctionCount] = {};   // function i at i-1: 1 locked, 0 open, 2 opened, unconfirmed
    std::int32_t unlockEffect[kHallFunctionCount] = {};  // "lock_type" of function i's unlock row
    std::int32_t tips[kHallTipCount] = {};               // red dots by tip code
    float freeDiamondSec = 0.0f;          // online seconds left before the free diamonds
    std::int32_t freeDiamondState = 0;    // 0 counting down, 1 ready, 2 all taken today
    bool discountOpen = false;
    std::int32_t popLayerId = 0;          // hall layer to reopen, 0 none
};

constexpr int kEverydayDays = 7;

// L2E 51 "SHOW_HALL_EVERYDAY" and L2E 137 "SHOW_EVERYDAY"; entry i is sign-in day i + 1.
struct __L2E_SHOW_EVERYDAY {
    std::int32_t id = 51;
    std::int32_t state = 0;  // everyday_state
    std::int32_t day = 0;    // everyday_id
    std::string icon[kEverydayDays];
    std::string name[kEverydayDays];
    std::int32_t count[kEverydayDays] = {};
    bool activeTip = false;
    bool boundTip = false;
};

constexpr int kDiscountContents = 100;

// L2E 56 "SHOW_HALL_DISCOUNT" and L2E 162 "UPDATE_DISCOUNT_STATE"; when closed only id, open
// and seconds are set.
struct __L2E_SHOW_DISCOUNT {
    std::int32_t id = 56;
    bool open = false;          // discount_state is not 0
    std::int32_t seconds = 0;   // until the close; 0 in L2E 56 and when closed
    std::int32_t itemId = 0;    // discount_package
    std::string packageImg;
    std::string titleImg;
    float price = 0.0f;
    std::int32_t contentCount = 0;
    std::string contentIcon[kDiscountContents];  // full image paths
    std::int32_t contentAmount[kDiscountContents] = {};
};

struct __L2E_UPDATE_DISCOUNT_STATE {
    std::int32_t id = 162;
    bool open = false;
    std::int32_t seconds = 0;
    std::int32_t itemId = 0;
    std::string packageImg;
    std::string titleImg;
    float price = 0.0f;
    std::int32_t contentCount = 0;
    std::string contentIcon[kDiscountContents];
    std::int32_t contentAmount[kDiscountContents] = {};
};

// Side answers, sent by any handler after the value changed.
struct __L2E_UPDATE_GOLD {
    std::int32_t id = 113;
    std::int32_t gold = 0;  // after the change
};

struct __L2E_UPDATE_DIAMOND {
    std::int32_t id = 114;
    std::int32_t diamond = 0;  // after the change
};

struct __L2E_UPDATE_VIT {
    std::int32_t id = 115;
    std::int32_t vit = 0;     // getTotalVIT()
    std::int32_t vitCap = 0;  // getMaxBaseVIT()
};

struct __L2E_UPDATE_EXP {
    std::int32_t id = 116;
    std::int32_t expProgress = 0;  // experience into the level; 100 at the highest level
    std::int32_t expSpan = 0;      // experience the level spans; 100 at the highest level
    std::int32_t level = 0;
    std::int8_t levelUp = 0;       // 1 when the level rose
    std::int32_t hp = 0;
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::int32_t crit = 0;
    std::int32_t deCrit = 0;
    std::int32_t force = 0;
};

struct __L2E_UPDATE_FORCE {
    std::int32_t id = 117;
    std::int32_t force = 0;   // after the change
    std::int32_t gained = 0;  // new force minus the old, may be 0 or negative
};

struct __L2E_UPDATE_HALL_TIP {
    std::int32_t id = 118;
    std::int32_t tip = 0;   // tip code 0 to 7
    std::int8_t flag = 0;   // 1 shows the red dot
};

constexpr int kShowGetEntries = 20;

// Items-got list; entries fill from 0 without gaps, unfilled ones have count 0.
struct __L2E_SHOW_GET {
    std::int32_t id = 124;
    std::string icon[kShowGetEntries];  // image path of each reward
    std::string name[kShowGetEntries];  // display name of each reward
    std::int32_t count[kShowGetEntries] = {};
    bool fragment[kShowGetEntries] = {};  // show the fragment mark
};

// Story steps, read by kind by the battle views.
struct __L2E_START_PLOT {
    std::int32_t id = 125;
    std::int32_t missionId = 0;
    std::int32_t type = 0;           // the step row's "type"
    std::int32_t param[5] = {};      // "param1" to "param5"
};

// L2E 126 "SHOW_DIALOG" and L2E 127 "UPDATE_DIALOG".
struct __L2E_SHOW_DIALOG {
    std::int32_t id = 126;
    std::int32_t side = 0;  // 1 right speaker, else left
    std::string icon;       // portrait file name
    std::string name;       // speaker name
    std::string text;       // line text
};

struct __L2E_ADD_NPC {
    std::int32_t id = 130;
    std::int32_t npcId = 0;
    std::string armature;       // from the NPC row
    std::int32_t x = 0;
    std::int32_t direction = 0;
    std::int32_t missionId = 0;
};

struct __L2E_REMOVE_NPC {
    std::int32_t id = 131;
    std::int32_t npcId = 0;
    std::int32_t missionId = 0;
};

struct __L2E_UNLOCK_FUNC {
    std::int32_t id = 132;
    std::int32_t funcId = 0;  // hall function waiting for its unlock animation
};

struct __L2E_UPDATE_FREE_DIAMOND {
    std::int32_t id = 152;
    std::int32_t result = 0;       // 0 done, else the refusal code
    std::int32_t state = 0;        // free_diamond_state
    float onlineDuration = 0.0f;   // seconds left
};

// ---- Records added for the hall rules' further answers go below this line. ----

// ---- campaign: chapters, stages, star boxes ----

// L2E 32 (opened from the hall) and L2E 33 (reopened from a chapter), "SHOW_BATTLE_CHAPTERS".
struct __L2E_SHOW_BATTLE_CHAPTERS {
    std::int32_t id = 32;
    std::int32_t maxChapterId = 0;   // highest open chapter, 0 when none
    std::int32_t currChapterId = 0;  // the chapter model's current chapter
    std::string img;                 // "img" of the current chapter's row
};

// L2E 34 "SHOW_CHAPTER_NAME".
struct __L2E_SHOW_CHAPTER_NAME {
    std::int32_t id = 34;
    std::int32_t chapterId = 0;  // the chapter asked for
    std::string img;             // its row's "img", empty without a row
};

// One open stage of a chapter in L2E 35.
struct __STAGE_SUBINFO {
    std::int32_t stageId = 0;
    std::string img;   // stage row "img"
    std::string icon;  // stage row "icon"
    std::int32_t star1 = 0;
    std::int32_t star2 = 0;
    std::int32_t star3 = 0;
};

// L2E 35 "SHOW_CHAPTER": the open stages of the current chapter, ascending stage id.
struct __L2E_SHOW_CHAPTER_STAGES {
    std::int32_t id = 35;
    std::string img;                  // current chapter's "img"
    std::int32_t starCount = 0;       // star flags set over the open stages
    std::int32_t boxState[3] = {};    // box1..box3 as saved: -1 none, 0, 1 available, 2 taken
    std::vector<__STAGE_SUBINFO> stages;
};

// L2E 36 "SHOW_STAGE": the stage card.
struct __L2E_SHOW_STAGE {
    std::int32_t id = 36;
    std::int32_t stageId = 0;
    std::string img;                 // stage row "img"
    std::string heroImg;             // "choose0%d.png" with the current job
    std::int32_t star[3] = {};       // star1..star3 of the stage save
    std::int32_t starType[3] = {};   // 0 win, 1 seconds left, 2 hp percent left, 3 no potion
    std::int32_t starValue[3] = {};
    std::int32_t vit = 0;            // total VIT
    std::int32_t vitCap = 0;         // maximum base VIT
    std::int32_t gold = 0;           // bounds_gold
    std::int32_t exp = 0;            // bounds_exp
    std::int32_t firstGold = 0;      // first_gold while the stage was never won, else 0
    std::int32_t firstExp = 0;       // first_exp under the same rule
};

// L2E 37 "START_STAGE".
struct __L2E_START_STAGE {
    std::int32_t id = 37;
    std::int32_t vitShort = 0;  // 1: total VIT below the stage's cost, the battle does not start
};

// L2E 38 "OPEN_STAR_BOX".
struct __L2E_OPEN_STAR_BOX {
    std::int32_t id = 38;
    std::int32_t box = 0;  // 1 to 3, just taken
};

// L2E 39 "SHOW_STAR_BOUNDS": preview of a box's three rewards.
struct __L2E_SHOW_STAR_BOUNDS {
    std::int32_t id = 39;
    std::string icon[3];        // full image paths, empty for an unknown kind
    std::int32_t count[3] = {};
};

// ---- abyss ----

constexpr int kAbyssStages = 10;

// L2E 47 "SHOW_HALL_ABYSS"; entry k is the k-th abyss row in ascending id, unused entries 0.
struct __L2E_SHOW_HALL_ABYSS {
    std::int32_t id = 47;
    std::int32_t abyssId[kAbyssStages] = {};
    std::string stageIcon[kAbyssStages];   // "icon" of the abyss stage's row
    std::string animation[kAbyssStages];   // the abyss row's boss armature
    std::string petIcon[kAbyssStages];     // "icon" of the pet whose fragments it gives
    std::int32_t fragmentCount[kAbyssStages] = {};
    std::int32_t gold[kAbyssStages] = {};  // bounds_gold of the stage row
    std::int32_t exp[kAbyssStages] = {};   // bounds_exp of the stage row
    std::int32_t openStageCount = 0;
    std::int32_t fightCount[kAbyssStages] = {};  // fights left today
    std::int32_t vit = 0;        // total VIT
    std::int32_t vitCap = 0;     // maximum base VIT
    std::int32_t currAbyss = 0;  // abyss of the last start check, 0 none
};

// L2E 96 "CHECK_START_ABYSS".
struct __L2E_CHECK_START_ABYSS {
    std::int32_t id = 96;
    std::int32_t result = 0;  // 0 may fight, 1 no data, 2 not open, 3 no fight left, 4 VIT short
};

// L2E 97 "SHOW_RESET_ABYSS".
struct __L2E_SHOW_RESET_ABYSS {
    std::int32_t id = 97;
    std::int32_t price = 0;       // diamonds per reset
    std::int32_t resetCount = 0;  // resets left today for that abyss
    std::int32_t abyssId = 0;
};

// L2E 98 "RESET_ABYSS"; abyss id and fights left only with result 0.
struct __L2E_RESET_ABYSS {
    std::int32_t id = 98;
    std::int32_t result = 0;  // 0 done, 1 no data, 2 no reset left, 3 too few diamonds
    std::int32_t abyssId = 0;
    std::int32_t fightCount = 0;
};

// ---- VIT ----

// L2E 119 "UPDATE_VIT_CD".
struct __L2E_UPDATE_VIT_CD {
    std::int32_t id = 119;
    std::int8_t running = 0;    // 1 while base regenerates
    std::int32_t seconds = 0;   // until the next point, 0 when not running
};

// L2E 120 "SHOW_HALL_BUY_VIT" and L2E 121 "SHOW_BUY_VIT"; the sender sets the id.
struct __L2E_SHOW_BUY_VIT {
    std::int32_t id = 121;
    std::int32_t buyCount = 0;  // purchases left today
    std::int32_t price = 0;     // diamonds per purchase
};

// L2E 122 "BUY_VIT"; purchases left only with result 0.
struct __L2E_BUY_VIT {
    std::int32_t id = 122;
    std::int32_t result = 0;  // 0 bought, 1 no data, 2 none left today, 3 too few diamonds
    std::int32_t buyCount = 0;
};

// L2E 123 "UPDATE_VIT_BUY_COUNT".
struct __L2E_UPDATE_VIT_BUY_COUNT {
    std::int32_t id = 123;
    std::int32_t buyCount = 0;  // purchases left after the daily renewal
};
