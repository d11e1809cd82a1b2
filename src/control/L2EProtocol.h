#pragma once
// Logic-to-view (L2E) records. Every record starts with the 32-bit L2E id; the logic builds it
// on its own stack and passes its address to ClientLogic::pass2Engine. The view router reads
// only the id; listeners get the address as the event's user data and copy what they keep.
// Records without a type name of their own are named after their event. Arrays of arrays of
// strings take no "= {}" (they start empty anyway, and clang 14 crashes on that initializer).
//
// Index: scene and loading 0-4 | hall snapshot 40 | sign-in 51/137 | discount 56/162 |
//        side answers 113-118 | items got 124 | story 125-132 | free diamond 152 |
//        VIP 55/159/160 | activity and bound missions 148-151/153/154 |
//        battle loading 6-13, 31 and results 15-27 (below the line)
#include <cstdint>
#include <map>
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

// ---- Tower: floor cards, the sweep and its countdown ----

// L2E 48 "SHOW_HALL_TOWER".
struct __L2E_SHOW_HALL_TOWER {
    std::int32_t id = 48;
    std::int32_t floors = 0;        // number of floor rows
    std::int32_t openCount = 0;     // highest floor opened
    std::int32_t currentFloor = 0;  // floor fought next
    std::string stageLabel = {};         // "name" of the floor's own stage row
    std::string name = {};               // the current floor's card from here to gemIcon
    std::string animation = {};          // armature of the floor's monster
    std::string description = {};
    std::int32_t gold = 0;          // "bounds_gold" of the floor's stage
    std::int32_t exp = 0;           // "bounds_exp" of the floor's stage
    std::int32_t gemCount = 0;
    std::string gemIcon = {};            // "icon" of the floor's gem row
    std::int32_t sweepState = 0;    // 0 idle, 1 sweeping, 2 finished, not taken
    std::int32_t sweepSeconds = 0;  // 1 while sweeping (the view asks for the real countdown), else 0
    std::int32_t speedupPrice = 0;  // diamonds, 5 per swept floor
    std::map<std::string, std::int32_t> sweepRewards = {};  // image -> amount; empty while idle
};

// L2E 99 "SHOW_TOWER_SWEEP": the sweep preview; after a refusal only id and result.
struct __L2E_SHOW_TOWER_SWEEP {
    std::int32_t id = 99;
    std::int32_t result = 0;        // 0, 1 unreadable save, 2 nothing to sweep, 3 a sweep runs or waits
    std::int32_t sweepState = 0;
    std::int32_t sweepSeconds = 0;  // always 0
    std::int32_t speedupPrice = 0;
    std::map<std::string, std::int32_t> sweepRewards = {};
};

// L2E 100 "RESET_TOWER": floor 1's card on result 0.
struct __L2E_RESET_TOWER {
    std::int32_t id = 100;
    std::int32_t result = 0;  // 0, 1 unreadable save, 2 no reset left
    std::int32_t currentFloor = 0;
    std::string stageLabel = {};
    std::string name = {};
    std::string animation = {};
    std::string description = {};
    std::int32_t gold = 0;
    std::int32_t exp = 0;
    std::int32_t gemCount = 0;
    std::string gemIcon = {};
};

// L2E 101 "START_TOWER_SWEEP".
struct __L2E_START_TOWER_SWEEP {
    std::int32_t id = 101;
    std::int32_t result = 0;        // codes as L2E 99
    std::int32_t sweepState = 0;    // 1
    std::int32_t sweepSeconds = 0;  // 20 per swept floor
    std::int32_t speedupPrice = 0;  // 5 per swept floor
};

// L2E 102 "COMPLETE_TOWER_SWEEP".
struct __L2E_COMPLETE_TOWER_SWEEP {
    std::int32_t id = 102;
    std::int32_t result = 0;      // 0, 1 unreadable save, 2 no sweep running
    std::int32_t sweepState = 0;  // 2 on result 0
};

// L2E 103 "TOWER_TAKE_REWARD": the new current floor's card on result 0.
struct __L2E_TOWER_TAKE_REWARD {
    std::int32_t id = 103;
    std::int32_t result = 0;      // 0, 1 unreadable save, 2 no finished sweep
    std::int32_t sweepState = 0;  // 0
    std::int32_t currentFloor = 0;
    std::string stageLabel = {};
    std::string name = {};
    std::string animation = {};
    std::string description = {};
    std::int32_t gold = 0;
    std::int32_t exp = 0;
    std::int32_t gemCount = 0;
    std::string gemIcon = {};
};

// L2E 104 "SPEEDUP_TOWER_SWEEP".
struct __L2E_SPEEDUP_TOWER_SWEEP {
    std::int32_t id = 104;
    std::int32_t result = 0;      // 0, 1 unreadable save, 2 no sweep running, 3 diamonds short
    std::int32_t sweepState = 0;  // 2 on result 0
};

// L2E 105 "UPDATE_TOWER_SWEEP_SEC".
struct __L2E_UPDATE_TOWER_SWEEP_SEC {
    std::int32_t id = 105;
    std::int32_t seconds = 0;  // until the sweep ends, -1 without a sweep timer
};

// ---- Arena: the hub, divisions, tickets, the daily reward and the matched opponent ----

constexpr int kArenaHubRows = 20;
constexpr int kArenaDivisions = 30;

// L2E 49 "SHOW_HALL_ARENA".
struct __L2E_SHOW_HALL_ARENA {
    std::int32_t id = 49;
    std::int32_t place = 0;
    std::int32_t score = 0;
    std::int32_t force = 0;
    std::string divisionIcon = {};   // "icon" of the player's division row
    std::string divisionIcon2 = {};  // "icon2" of it
    std::string petIcon[3] = {};     // fight slots 1-3, "" when empty
    std::int32_t petLevel[3] = {};
    std::string swordIcon = {};      // of the fight sword, "" without one
    std::int32_t tickets = 0;
    std::int32_t maxTickets = 0;
    std::int32_t ticketSeconds = 0;  // always 0: the view asks with E2L 94
    std::int32_t rowPlace[kArenaHubRows] = {};  // list entry i; 0 and "" past the list's end
    std::int32_t rowLevel[kArenaHubRows] = {};
    std::string rowJobIcon[kArenaHubRows] = {};      // "head_icon" of the entry's job
    std::string rowName[kArenaHubRows] = {};
    std::int32_t rowScore[kArenaHubRows] = {};
    std::int32_t rowForce[kArenaHubRows] = {};
    std::string rowPetIcon[kArenaHubRows][3];   // "" for a pet id below 1
    std::int32_t rowPetLevel[kArenaHubRows][3] = {};
    std::string rowSwordIcon[kArenaHubRows] = {};
    std::int32_t rewardState = 0;  // 1 the daily reward waits
    std::int32_t rewardGold = 0;   // of the player's division
    std::int32_t rewardFame = 0;
};

// L2E 106 "SHOW_ARENA_DIVISION": element d - 1 is division d.
struct __L2E_SHOW_ARENA_DIVISION {
    std::int32_t id = 106;
    std::string icon[kArenaDivisions] = {};
    std::string icon2[kArenaDivisions] = {};
    std::int32_t minScore[kArenaDivisions] = {};
    std::int32_t maxScore[kArenaDivisions] = {};
    std::int32_t rewardGold[kArenaDivisions] = {};
    std::int32_t rewardFame[kArenaDivisions] = {};
};

// L2E 107 "ARENA_START_MATCH_OPP".
struct __L2E_ARENA_START_MATCH_OPP {
    std::int32_t id = 107;
    std::int32_t result = 0;  // 0 a ticket was spent, 1 no arena data, 2 no ticket left
};

// L2E 108 "ARENA_SHOW_ROBOT": the two fighters before the fight; images under "ui/pvp/".
struct __L2E_ARENA_SHOW_ROBOT {
    std::int32_t id = 108;
    std::string ownJobImg = {};
    std::string ownName = {};
    std::int32_t ownForce = 0;
    std::string ownPetImg[3] = {};   // "" for an empty fight slot
    std::string ownPetName[3] = {};
    std::string ownSwordImg = {};    // "" without a fight sword
    std::string ownSwordName = {};
    std::string oppJobImg = {};
    std::string oppName = {};
    std::int32_t oppForce = 0;
    std::string oppPetImg[3] = {};   // "" for a pet id below 1
    std::string oppPetName[3] = {};
    std::string oppSwordImg = {};    // "" for a sword id below 1
    std::string oppSwordName = {};
};

// L2E 109 "UPDATE_ARENA_TICKET".
struct __L2E_UPDATE_ARENA_TICKET {
    std::int32_t id = 109;
    std::int32_t tickets = 0;
    std::int32_t maxTickets = 0;
};

// L2E 110 "BUY_ARENA_TICKET".
struct __L2E_BUY_ARENA_TICKET {
    std::int32_t id = 110;
    std::int32_t result = 0;  // 0 bought, 1 fewer than 50 diamonds, 2 tickets at their maximum
};

// L2E 111 "UPDATE_ARENA_TICKET_CD".
struct __L2E_UPDATE_ARENA_TICKET_CD {
    std::int32_t id = 111;
    std::int32_t seconds = 0;  // until the next ticket, -1 without a pending restore
};

// L2E 112 "SHOW_ARENA_REWARD": the player's current division row.
struct __L2E_SHOW_ARENA_REWARD {
    std::int32_t id = 112;
    std::int32_t rewardGold = 0;
    std::int32_t rewardFame = 0;
    std::string icon = {};
    std::string icon2 = {};
};

// ---- Pet work offers: the board, the work slots and their rewards ----

constexpr int kOfferSlots = 3;
constexpr int kOfferRewards = 3;
constexpr int kOfferPetIcons = 10;

// L2E 43 "SHOW_HALL_PET_OFFER".
struct __L2E_SHOW_HALL_PET_OFFER {
    std::int32_t id = 43;
    std::int32_t workType[kOfferSlots] = {};   // "type" of the offer in work slot 1-3, 0 empty
    std::int32_t workState[kOfferSlots] = {};  // 1 working, 2 finished, 3 reward taken
    std::int32_t boardType[kOfferSlots] = {};
    std::string rewardIcon[kOfferSlots][kOfferRewards];  // bare file names, "" for other kinds
    std::int32_t rewardCount[kOfferSlots][kOfferRewards] = {};
    std::int32_t rewardType[kOfferSlots][kOfferRewards] = {};  // 1 gold, 2 pet fragments, 3 gems
    std::int32_t boardHours[kOfferSlots] = {};  // "cost_time"
    std::int32_t boardState[kOfferSlots] = {};  // 0 open, 1 taken
};

// L2E 69 "UPDATE_OFFER_ALL_CD".
struct __L2E_UPDATE_OFFER_ALL_CD {
    std::int32_t id = 69;
    std::int32_t boardSeconds = 0;                // until the free deal, -1 none
    std::int32_t workSeconds[kOfferSlots] = {};   // until work slot 1-3 ends, -1 none
};

// L2E 70 "UPDATE_BOARD_OFFER": after a refusal only id and result.
struct __L2E_UPDATE_BOARD_OFFER {
    std::int32_t id = 70;
    std::int32_t result = 0;  // 0 dealt, 1 fewer than 20 diamonds
    std::int32_t boardType[kOfferSlots] = {};
    std::string rewardIcon[kOfferSlots][kOfferRewards];
    std::int32_t rewardCount[kOfferSlots][kOfferRewards] = {};
    std::int32_t rewardType[kOfferSlots][kOfferRewards] = {};
    std::int32_t boardHours[kOfferSlots] = {};
    std::int32_t boardState[kOfferSlots] = {};
    std::int32_t refreshSeconds = 0;  // 1200
};

// L2E 71 "OPEN_BOARD_OFFER": after a refusal only id and result.
struct __L2E_OPEN_BOARD_OFFER {
    std::int32_t id = 71;
    std::int32_t result = 0;  // 0, 1 three work slots in use, 2 the offer is taken or empty
    std::int32_t boardSlot = 0;
    std::int32_t offerId = 0;
    std::vector<std::int32_t> busy = {};  // pets working in a slot
    std::int32_t offerType = 0;
    std::int32_t petCount = 0;       // pets the offer needs
    std::string petIcon[kOfferPetIcons] = {};  // first ten pets of the table, in id order
    bool owned[kOfferPetIcons] = {};      // that pet's level is above 0
};

// L2E 72 "ADD_OFFER_PET".
struct __L2E_ADD_OFFER_PET {
    std::int32_t id = 72;
    std::int32_t result = 0;  // 0, 1 busy, 2 no relation, 3 no shared relation, 4 not owned
    std::int32_t petId = 0;
    std::string petIcon = {};
    std::vector<std::int32_t> candidates = {};  // pets that may join a relation offer
};

// L2E 73 "REMOVE_OFFER_PET".
struct __L2E_REMOVE_OFFER_PET {
    std::int32_t id = 73;
    std::vector<std::int32_t> candidates = {};
};

// L2E 74 "TAKE_BOARD_OFFER": after a refusal only id and result.
struct __L2E_TAKE_BOARD_OFFER {
    std::int32_t id = 74;
    std::int32_t result = 0;  // 0, 1 no work slots saved, 2 board slot not 1-3, 3 no free work slot, 4 pets not fit
    std::int32_t boardSlot = 0;
    std::int32_t workSlot = 0;
    std::int32_t offerType = 0;
    std::int32_t workSeconds = 0;  // "cost_time" x 3600
};

// L2E 75 "WORK_OFFER_OVER".
struct __L2E_WORK_OFFER_OVER {
    std::int32_t id = 75;
    std::int32_t workSlot = 0;
};

// L2E 76 "TAKE_OFFER_REWARD".
struct __L2E_TAKE_OFFER_REWARD {
    std::int32_t id = 76;
    std::int32_t result = 0;  // always 0
    std::int32_t workSlot = 0;
    std::vector<std::int32_t> busy = {};  // after the collection
};

// L2E 77 "SHOW_BUY_OFFER": a running offer's purchase.
struct __L2E_SHOW_BUY_OFFER {
    std::int32_t id = 77;
    std::int32_t workSlot = 0;
    std::int32_t offerType = 0;
    std::string petIcon[3] = {};  // the working pets, "" for none
    std::int32_t rewardType[kOfferRewards] = {};
    std::int32_t rewardCount[kOfferRewards] = {};
    std::string rewardIcon[kOfferRewards] = {};
    std::int32_t price = 0;  // diamonds
};

// L2E 78 "BUY_OFFER": after a refusal only id and result.
struct __L2E_BUY_OFFER {
    std::int32_t id = 78;
    std::int32_t result = 0;  // 0, 1 no offer in the slot, 2 diamonds short
    std::int32_t workSlot = 0;
    std::vector<std::int32_t> busy = {};
};

// ---- Proving ground: stages, fighters and blows ----

constexpr int kProvFighters = 10;

// L2E 46 "SHOW_HALL_PROV".
struct __L2E_SHOW_HALL_PROV {
    std::int32_t id = 46;
    std::int32_t tickets = 0;
    std::int32_t resets = 0;
    std::int32_t fighterPetId[kProvFighters] = {};  // ascending pet id; 0 past the last
    std::string fighterIcon[kProvFighters] = {};
    std::int32_t locked[kProvFighters] = {};        // 1 not owned
    std::int32_t alive[kProvFighters] = {};         // 1 hit points left
    std::int32_t stage = 0;
    std::int32_t guardHp = 0;
    std::int32_t guardMaxHp = 0;
    std::string guardIcon = {};
    std::int32_t guardLevel = 0;
    std::int32_t dropGold = 0;
    std::int32_t dropStone = 0;
    std::vector<std::string> stageIcons = {};  // every stage row, ascending id
};

// L2E 88 "CONFIRM_PROV_STAGE": after a refusal only id and result.
struct __L2E_CONFIRM_PROV_STAGE {
    std::int32_t id = 88;
    std::int32_t result = 0;  // 0, 1 no data, 2 the last stage is won
    std::int32_t stage = 0;
    std::int32_t guardHp = 0;
    std::int32_t guardMaxHp = 0;
    std::string guardIcon = {};
    std::int32_t guardLevel = 0;
    std::int32_t dropGold = 0;
    std::int32_t dropStone = 0;
};

// L2E 89 "CONFIRM_PROV_FIGHTER": after a refusal only id and result.
struct __L2E_CONFIRM_PROV_FIGHTER {
    std::int32_t id = 89;
    std::int32_t result = 0;  // 0, 1 no data, 2 no fighter with hit points, 3 no ticket
    std::int32_t petId = 0;
    std::string icon = {};
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int32_t level = 0;
    std::int32_t tickets = 0;
};

// L2E 90 "PROV_FIGHT": one blow.
struct __L2E_PROV_FIGHT {
    std::int32_t id = 90;
    std::int32_t side = 0;   // 1 the guard was hit, 0 the fighter was hit
    std::int32_t hp = 0;     // hit points left of the side hit
    std::int32_t maxHp = 0;  // its full hit points
};

// L2E 91 "PROV_WIN".
struct __L2E_PROV_WIN {
    std::int32_t id = 91;
    std::int32_t dropGold = 0;
    std::int32_t dropStone = 0;
};

// L2E 92 "PROV_LOSE".
struct __L2E_PROV_LOSE {
    std::int32_t id = 92;
    std::int32_t petId = 0;  // the fighter knocked out
};

// L2E 93 "PROV_RESET": after a refusal only id and result.
struct __L2E_PROV_RESET {
    std::int32_t id = 93;
    std::int32_t result = 0;  // 0, 1 no data, 2 no reset left
    std::int32_t resets = 0;
    std::int32_t locked[kProvFighters] = {};
    std::int32_t alive[kProvFighters] = {};
    std::int32_t stage = 0;
    std::int32_t guardHp = 0;
    std::int32_t guardMaxHp = 0;
    std::string guardIcon = {};
    std::int32_t guardLevel = 0;
    std::int32_t dropGold = 0;
    std::int32_t dropStone = 0;
};

// L2E 94 "PROV_ADD_TICKET".
struct __L2E_PROV_ADD_TICKET {
    std::int32_t id = 94;
    std::int32_t result = 0;   // 0 bought, 1 too few diamonds or a count below 1
    std::int32_t tickets = 0;  // on result 0
};

// L2E 95 "PROV_REFRESH_RESET".
struct __L2E_PROV_REFRESH_RESET {
    std::int32_t id = 95;
    std::int32_t resets = 0;
};

// ---- Battle loading (the battle logic writes them one a frame while a battle loads; L2E 5 puts
// up the battle scene and carries the id alone). Map files are "scene/<tiledMap>.tmx". ----

constexpr int kBattleBuffs = 5;     // buff ids of a battle row, a team and a spawned monster
constexpr int kBattlePets = 3;      // pet fighter ids of the hero and of the arena opponent

// L2E 6 "UPDATE_LOAD_STAGE".
struct __L2E_UPDATE_LOAD_STAGE {
    std::int32_t id = 6;
    std::int32_t flag = 0;   // always 0
    std::int32_t done = 0;   // steps done so far
    std::int32_t total = 0;  // steps in the list
};

// L2E 7 "SETUP_TMX_MAP".
struct __L2E_SETUP_TMX_MAP {
    std::int32_t id = 7;
    std::string mapFile;
};

// L2E 8 "SETUP_TMX_MAP_EFFECT".
struct __L2E_SETUP_TMX_MAP_EFFECT {
    std::int32_t id = 8;
    std::string mapFile;
};

// L2E 9 "SETUP_HERO": pet and holy-sword ids are the hall rows' fighter ids, read as skill ids.
struct __L2E_SETUP_HERO {
    std::int32_t id = 9;
    std::int32_t fighterId = 0;  // "fighter_id" of the current job's row
    std::string mapFile;
    std::int32_t hp = 0;         // the account's current stats
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::int32_t crit = 0;
    std::int32_t deCrit = 0;
    std::int32_t buffs[kBattleBuffs] = {};        // the battle row's buffs, 0 none
    std::int32_t petFighterIds[kBattlePets] = {}; // fight pets 1-3, 0 empty slot
    std::int32_t holySwordFighterId = 0;          // 0 while locked or none set
};

// L2E 10 "SETUP_WITNESS".
struct __L2E_SETUP_WITNESS {
    std::int32_t id = 10;
    std::int32_t fighterId = 0;  // the battle row's "witness_id"
    std::string mapFile;
};

// L2E 11 "SETUP_OPPONENT": the matched arena opponent.
struct __L2E_SETUP_OPPONENT {
    std::int32_t id = 11;
    std::string name;
    std::int32_t job = 0;
    std::int32_t fighterId = 0;                   // the job row's "opponent_id"
    std::int32_t holySwordFighterId = 0;          // 0 without a sword
    std::int32_t petFighterIds[kBattlePets] = {}; // 0 where the pet id is 0
    std::int32_t hp = 0;
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::int32_t crit = 0;
    std::int32_t deCrit = 0;
};

// One monster of L2E 12; its y is not sent (the actor layer puts every monster on the ground).
struct TeamMate {
    std::int32_t monId = 0;   // monster fighter id
    std::int32_t teamId = 0;
    std::int32_t pos = 0;     // the team's "pos"; 4 for a monster placed by the map
    std::int8_t fromTmx = 0;  // 1 placed by the map
    std::int8_t isBoss = 0;   // 1 only for the arena's boss team
    float x = 0.f;            // 0 for a team not placed by the map
    std::int32_t buffs[kBattleBuffs] = {};
};

// L2E 12 "SETUP_MONSTER_TEAM": the monsters to spawn now, in order.
struct __L2E_SETUP_MONSTER_TEAM {
    std::int32_t id = 12;
    std::vector<TeamMate> mates;
};

// L2E 13 "SHOW_FIGHT": the loaded battle is shown.
struct __L2E_SHOW_FIGHT {
    std::int32_t id = 13;
    std::string mapFile;
    std::string particleFile;    // "Particle/<weather>.plist", or "null" without weather
    std::string music;           // the stage row's "music"
    float timeLimit = 0.f;       // seconds
    std::int32_t currWave = 0;   // wave number and count; both 0 above battle type 3
    std::int32_t waveCount = 0;
    std::int32_t battleType = 0; // the battle row's "condition"
    std::int32_t bossTeam = 0;
    std::string stageName;
    std::int8_t campaignStage = 0;  // 1 when no abyss, tower or arena id is set
};

// L2E 31 "PRELOAD_MONSTER_RES".
struct __L2E_PRELOAD_MONSTER_RES {
    std::int32_t id = 31;
    std::string mapFile;
};

// ---- Battle results and HUD answers (the battle logic writes them; L2E 14 "READY_VICTORY",
// 16 "SHOW_REVIVE" and 28 "CLEAR_COMBO" carry the id alone). ----

struct __L2E_STAGE_VICTORY {
    std::int32_t id = 15;
    std::int32_t kind = 0;  // 0 abyss (also arena), 1 campaign stage, 2 tower
};

// L2E 19 "ARENA_VICTORY" and L2E 20 "ARENA_FAIL".
struct __L2E_ARENA_RESULT {
    std::int32_t id = 19;
    std::int32_t gold = 0;            // received
    std::int32_t score = 0;           // arena score after the fight
    std::int32_t scoreChange = 0;     // 30 on a win, 10 on a loss
    std::int32_t divisionChanged = 0; // 1 when the division changed
    std::string icon;                 // division icon
    std::string icon2;                // division second icon
};

struct __L2E_STAGE_TIME_OVER {
    std::int32_t id = 21;
    std::int32_t bossTeamId = 0;  // in an arena battle, else 0
};

struct __L2E_STAGE_STAR {
    std::int32_t id = 22;
    std::int32_t campaignStage = 0;     // 1 for a campaign stage
    std::int32_t starFlags[3] = {};     // earned
    std::int32_t starKinds[3] = {};     // 0 none, 1 time left, 2 hit points left, 3 no bottle used
    std::int32_t starValues[3] = {};    // the condition's threshold
    std::int32_t gold = 0;
    std::int32_t exp = 0;
    std::int32_t firstGold = 0;         // first-clear bonus
    std::int32_t firstExp = 0;
    std::string rewardIcon;             // pet fragment (abyss) or gem (tower), else empty
    std::int32_t rewardCount = 0;
};

struct __L2E_STAGE_UPDATE_WAVE_COUNT {
    std::int32_t id = 23;
    std::int32_t currentWave = 0;
    std::int32_t waveCount = 0;
};

struct __L2E_UPDATE_HP_BOTTLE_PRICE {
    std::int32_t id = 26;
    std::int32_t result = 0;  // 0 bought, 1 diamonds short
    std::int32_t price = 0;   // of the next bottle (set only when bought)
};

struct __L2E_UPDATE_COMBO {
    std::int32_t id = 27;
    std::int32_t count = 0;     // combo count
    std::int32_t progress = 0;  // above the reached threshold
    std::int32_t span = 0;      // to the next threshold
    std::int32_t bonus = 0;     // of the reached threshold
};

// ---- castle: job and name ----

// L2E 134 "CHANGE_JOB".
struct __L2E_CHANGE_JOB {
    std::int32_t id = 134;
    std::string headIcon;  // "head_icon" of the current job's row after the request
};

// L2E 136 "UPDATE_NAME".
struct __L2E_UPDATE_NAME {
    std::int32_t id = 136;
    std::string name;  // the player name read back from the account
};

// ---- Hero and equipment (L2E 41, 57 to 64) ----
constexpr int kEquipPositions = 6;  // equipment positions 1 to 6
constexpr int kStarItemSlots = 6;   // star item slots 1 to 6 of a piece
constexpr int kSweepRunsMax = 10;   // drop flags of one sweep

struct __L2E_SHOW_HALL_HERO {
    std::int32_t id = 41;
    std::int32_t playerLevel = 0;
    std::int32_t expProgress = 0;  // as in L2E 116; 100 at the highest level
    std::int32_t expSpan = 0;      // as in L2E 116; 100 at the highest level
    std::int32_t force = 0;
    std::string armature;          // "armature" of the current job's row
    std::int32_t playerHp = 0;
    std::int32_t playerAttack = 0;
    std::int32_t playerDefence = 0;
    std::int32_t playerCrit = 0;
    std::int32_t playerDeCrit = 0;
    std::int32_t gold = 0;
    std::int32_t equipId[kEquipPositions] = {};     // worn piece per position
    std::string pieceIcon[kEquipPositions];         // "icon" of each worn piece's row
    std::int32_t pieceLevel[kEquipPositions] = {};
    std::int32_t pieceStar[kEquipPositions] = {};
    std::int32_t pos = 0;          // selected position
    std::int32_t level = 0;        // of the selected piece
    std::string icon;
    std::string name;
    std::int32_t star = 0;
    std::int32_t hp = 0;
    std::int32_t nextHp = 0;       // what the next level adds; 0 at the highest level
    std::int32_t attack = 0;
    std::int32_t nextAttack = 0;
    std::int32_t defence = 0;
    std::int32_t nextDefence = 0;
    std::int32_t cost = 0;         // gold of the next level-up; 0 at the highest level
    bool maxLevel = false;
    std::string itemIcon[kStarItemSlots];        // "" for an empty slot
    std::int32_t itemNeeded[kStarItemSlots] = {};
    std::int32_t itemOwned[kStarItemSlots] = {};
    bool maxGrade = false;
    std::vector<bool> anyTips;      // one per position
    std::vector<bool> uplevelTips;
    std::vector<bool> starTips;
};

struct __L2E_SEL_EQUIP_POS {
    std::int32_t id = 57;
    std::int32_t pos = 0;
    std::int32_t level = 0;
    std::string icon;
    std::string name;
    std::int32_t star = 0;
    std::int32_t hp = 0;
    std::int32_t nextHp = 0;
    std::int32_t attack = 0;
    std::int32_t nextAttack = 0;
    std::int32_t defence = 0;
    std::int32_t nextDefence = 0;
    std::int32_t cost = 0;
    bool maxLevel = false;
    std::string itemIcon[kStarItemSlots];
    std::int32_t itemNeeded[kStarItemSlots] = {};
    std::int32_t itemOwned[kStarItemSlots] = {};
    bool maxGrade = false;
    std::vector<bool> uplevelTips;
    std::vector<bool> starTips;
};

// With a result other than 0 only id and result are meaningful.
struct __L2E_UPDATE_EQUIP_LEVEL {
    std::int32_t id = 58;
    std::int32_t result = 0;  // 0 done, 1 highest level, 2 not below the hero's level, 3 gold short
    std::int32_t pos = 0;
    std::int32_t level = 0;
    std::int32_t hp = 0;
    std::int32_t nextHp = 0;
    std::int32_t attack = 0;
    std::int32_t nextAttack = 0;
    std::int32_t defence = 0;
    std::int32_t nextDefence = 0;
    std::int32_t cost = 0;
    bool maxLevel = false;
    std::int32_t force = 0;
    std::int32_t playerHp = 0;
    std::int32_t playerAttack = 0;
    std::int32_t playerDefence = 0;
};

struct __L2E_UPDATE_EQUIP_STAR {
    std::int32_t id = 59;
    std::int32_t result = 0;  // 0 done, 1 highest grade, 2 items missing, 3 the model refused
    std::int32_t force = 0;
    std::int32_t playerHp = 0;
    std::int32_t playerAttack = 0;
    std::int32_t playerDefence = 0;
    std::int32_t pos = 0;
    std::string icon;         // of the piece after the upgrade (a new piece when it changed)
    std::string name;
    std::int32_t star = 0;
    std::int32_t hp = 0;
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::string itemIcon[kStarItemSlots];
    std::int32_t itemNeeded[kStarItemSlots] = {};
    std::int32_t itemOwned[kStarItemSlots] = {};
    bool maxGrade = false;
};

struct __L2E_UPDATE_ITEM_COUNT {
    std::int32_t id = 60;
    std::int32_t result = 0;   // 0 done, 1 diamonds short, 2 refused by the model
    std::int32_t slot = 0;     // star item slot 1 to 6
    std::int32_t owned = 0;
    std::int32_t needed = 0;
    std::int32_t diamond = 0;
};

struct __L2E_SHOW_ITEM_WAY {
    std::int32_t id = 61;
    std::int32_t slot = 0;
    std::int32_t count = 0;    // needed - owned, at least 1
    std::int32_t price = 0;    // diamonds per item
    std::int32_t diamond = 0;
};

struct __L2E_SHOW_ITEM_SWEEP {
    std::int32_t id = 62;
    std::int32_t slot = 0;
    std::int32_t sweepGold = 0;   // per run
    std::int32_t sweepExp = 0;    // per run
    std::int32_t sweepCount = 0;  // items per drop
    std::string icon;
    std::int32_t missing = 0;     // needed - owned, not below 0
    std::int32_t vit = 0;
    std::int32_t vitCap = 0;
};

struct __L2E_SWEEP_ITEM {
    std::int32_t id = 63;
    std::int32_t result = 0;  // 0 swept, 1 not enough stamina
    std::int32_t runs = 0;    // runs done
    bool drop[kSweepRunsMax] = {};  // run i + 1 dropped the item
};

struct __L2E_UPDATE_EQUIP_TIP {
    std::int32_t id = 64;
    std::vector<bool> anyTips;      // one per position
    std::vector<bool> uplevelTips;
    std::vector<bool> starTips;
};

// ---- Castle: jobs and the player name (L2E 50, 133 to 136) ----
constexpr int kJobCount = 4;  // jobs 1 to 4

struct __L2E_SHOW_HALL_CASTLE {
    std::int32_t id = 50;
    std::int32_t currJob = 0;
    std::int32_t lock[kJobCount] = {};    // job state of jobs 1 to 4: 1 locked
    std::int32_t active[kJobCount] = {};  // 1 bought
    std::string portrait;     // "pvp_img" of the current job's row
    std::string description;  // "descript" of the current job's row
    std::string name;         // player name
};

// L2E 133 "SHOW_CASTLE_JOB" and L2E 135 "ACTIVE_JOB".
struct __L2E_SHOW_JOB {
    std::int32_t id = 133;
    std::int32_t result = 0;  // 133: 0 active, 1 not active; 135: 0 bought, 1 diamonds short, 2 nothing to buy
    std::int32_t job = 0;
    std::string portrait;     // "pvp_img" of the job's row
    std::string description;  // "descript" of the job's row
};

// ---- Pets (L2E 42, 65 to 68) ----
constexpr int kPetPlaces = 10;    // pets 1 to 10, pet n in place n
constexpr int kFightPetSlots = 3;

struct __L2E_SHOW_HALL_PET {
    std::int32_t id = 42;
    std::string icon[kPetPlaces];         // "" for an empty place
    std::string name[kPetPlaces];
    std::int32_t petId[kPetPlaces] = {};  // ascending pet id; 0 empty place
    std::int32_t level[kPetPlaces] = {};  // 0 not owned
    std::int32_t fightPet[kFightPetSlots] = {};
    std::int32_t pet = 0;            // the selected pet
    std::string image;
    std::string skillName;
    std::int32_t fragmentCount = 0;
    std::int32_t nextCost = 0;       // next-level fields 0 at the highest level
    std::int32_t petLevel = 0;
    std::int32_t nextHp = 0;
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    bool maxLevel = false;
    std::int32_t totalHp = 0;
    std::int32_t totalAttack = 0;
    std::int32_t totalDefence = 0;
    std::vector<std::int32_t> tips;  // can-level-up flag (0 or 1) per pet, pet id order
};

struct __L2E_SEL_PET_POS {
    std::int32_t id = 65;
    std::int32_t pet = 0;
    std::string image;
    std::string skillName;
    std::int32_t fragmentCount = 0;
    std::int32_t nextCost = 0;
    std::int32_t petLevel = 0;
    std::int32_t nextHp = 0;
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    bool maxLevel = false;
    std::vector<std::int32_t> tips;
};

// Fields after result are filled only when it is 0.
struct __L2E_UPDATE_PET_LEVEL {
    std::int32_t id = 66;
    std::int32_t result = 0;  // 0 done, 1 no data, 2 highest level, 3 fragments short
    std::int32_t pet = 0;
    std::string image;
    std::string skillName;
    std::int32_t fragmentCount = 0;
    std::int32_t nextCost = 0;
    std::int32_t petLevel = 0;
    std::int32_t nextHp = 0;
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    bool maxLevel = false;
    std::int32_t totalHp = 0;
    std::int32_t totalAttack = 0;
    std::int32_t totalDefence = 0;
};

struct __L2E_UPDATE_FIGHT_PET {
    std::int32_t id = 67;
    std::int32_t result = 0;  // 0 done, 1 no data, 2 three fighting, 3 not owned
    std::string icon[kFightPetSlots];            // "" for an empty slot
    std::int32_t fightPet[kFightPetSlots] = {};
};

struct __L2E_UPDATE_PET_TIP {
    std::int32_t id = 68;
    std::vector<bool> tips;  // can-level-up flag per pet, pet id order
};

// ---- Holy swords (L2E 44, 79 to 81) ----
constexpr int kHolySwords = 5;  // swords 1 to 5, sword n in place n

struct __L2E_SHOW_HOLY_SWORD {
    std::int32_t id = 44;
    std::string name[kHolySwords];
    bool locked[kHolySwords] = {};
    std::int32_t fightSword = 0;
    std::int32_t selected = 0;
    std::string image;
    std::int32_t level = 0;
    std::int32_t lockLevel = 0;    // the level that unlocks the next sword
    std::int32_t totalHp = 0;
    std::int32_t totalAttack = 0;
    std::int32_t totalDefence = 0;
    std::int32_t gold = 0;
    std::int32_t stoneCount = 0;
    bool maxLevel = false;
    std::int32_t nextHp = 0;       // next-level fields 0 at the highest level
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    std::int32_t nextGold = 0;
    std::int32_t nextStone = 0;
    std::int32_t tip = 0;          // place of the sword the red dot points at, 0 none
};

// Only id and result are filled when result is not 0.
struct __L2E_UPDATE_SWORD {
    std::int32_t id = 79;
    std::int32_t result = 0;  // 0 selected, 1 locked or unknown
    std::int32_t sword = 0;
    std::string image;
    std::int32_t level = 0;
    std::int32_t lockLevel = 0;
    bool maxLevel = false;
    std::int32_t nextHp = 0;
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    std::int32_t nextGold = 0;
    std::int32_t nextStone = 0;
    std::int32_t tip = 0;
};

struct __L2E_UPDATE_FIGHT_SWORD {
    std::int32_t id = 80;
    std::int32_t result = 0;  // 0 done, 1 locked or unknown
    std::int32_t sword = 0;
};

// Only id and result are filled when result is not 0.
struct __L2E_UPDATE_SWORD_LEVEL {
    std::int32_t id = 81;
    std::int32_t result = 0;  // 0 done, 1 no data, 2 highest level, 3 stones short, 4 locked, 5 gold short
    bool locked[kHolySwords] = {};
    std::int32_t level = 0;
    std::int32_t lockLevel = 0;
    std::int32_t totalHp = 0;
    std::int32_t totalAttack = 0;
    std::int32_t totalDefence = 0;
    std::int32_t stoneCount = 0;
    bool maxLevel = false;
    std::int32_t nextHp = 0;
    std::int32_t nextAttack = 0;
    std::int32_t nextDefence = 0;
    std::int32_t nextGold = 0;
    std::int32_t nextStone = 0;
    std::int32_t tip = 0;
};

// ---- Arms and gems (L2E 45, 82 to 87) ----
constexpr int kArmsShown = 5;   // arms names of the screen
constexpr int kStatKinds = 5;   // totals: hp, attack, defence, crit, decrit
constexpr int kGemSockets = 6;  // sockets 1 to 6
constexpr int kGemLevels = 6;   // gem levels 1 to 6 of one kind

struct __L2E_SHOW_HALL_ARMS {
    std::int32_t id = 45;
    std::string names[kArmsShown];           // "" when there are fewer arms
    std::int32_t totals[kStatKinds] = {};
    std::int32_t armsId = 0;                 // the selected arms
    std::string icon;
    std::int32_t kind = 0;                   // stat kind 1 to 5
    std::int32_t level = 0;
    std::int32_t statValue = 0;              // the arms' own stat of its kind
    bool maxLevel = false;
    std::int32_t fame = 0;
    std::int32_t cost = 0;                   // fame of the next level; 0 at the cap
    std::int32_t nextGain = 0;               // 0 at the cap
    std::string socketIcon[kGemSockets];     // "" for an empty socket
    std::int32_t lockFlag[kGemSockets] = {}; // 1 locked
    std::int32_t unlockLevel[kGemSockets] = {};
    std::string gemIcon[kGemLevels];         // gem of each level of the kind
    std::int32_t gemCount[kGemLevels] = {};
    std::vector<bool> anyTips;               // one per arms, arms id order
    std::vector<bool> levelTips;
    std::vector<std::int32_t> gemLevels;     // best gem level that fits, 0 none
};

// Fields after result are filled only for result 0.
struct __L2E_UPDATE_ARMS {
    std::int32_t id = 82;
    std::int32_t result = 0;  // 0 done, 1 no arms row
    std::int32_t armsId = 0;
    std::string icon;
    std::int32_t kind = 0;
    std::int32_t level = 0;
    std::int32_t statValue = 0;
    bool maxLevel = false;
    std::int32_t fame = 0;
    std::int32_t cost = 0;
    std::int32_t nextGain = 0;
    std::string socketIcon[kGemSockets];
    std::int32_t lockFlag[kGemSockets] = {};
    std::int32_t unlockLevel[kGemSockets] = {};
    std::string gemIcon[kGemLevels];
    std::int32_t gemCount[kGemLevels] = {};
    std::vector<bool> levelTips;
    std::vector<std::int32_t> gemLevels;
};

// Fields after result are filled only for result 0.
struct __L2E_UPDATE_ARMS_LEVEL {
    std::int32_t id = 83;
    std::int32_t result = 0;  // 0 done, 1 save unreadable, 2 at the cap, 3 fame short
    std::int32_t totals[kStatKinds] = {};
    std::int32_t level = 0;
    std::int32_t statValue = 0;
    bool maxLevel = false;
    std::int32_t fame = 0;    // after the charge
    std::int32_t cost = 0;
    std::int32_t nextGain = 0;
    std::int32_t lockFlag[kGemSockets] = {};
    std::string socketIcon[kGemSockets];
    std::int32_t unlockLevel[kGemSockets] = {};
};

struct __L2E_UPDATE_GEM_COUNT {
    std::int32_t id = 84;
    std::int32_t result = 0;  // 0 done, 1 save unreadable, 2 no such gem, 3 no next level, 4 fewer than 3, 5 level not 1 to 5
    std::int32_t gemCount[kGemLevels] = {};  // filled only for result 0
    std::int32_t newLevel = 0;  // asked level + 1 for a level 1 to 5, else 0
};

// Filled whatever the result.
struct __L2E_UPDATE_ARMS_GEM {
    std::int32_t id = 85;
    std::int32_t result = 0;  // 0 done, 1 save unreadable, 2 no such gem owned / nothing to take out, 3 no open empty socket
    std::int32_t totals[kStatKinds] = {};
    std::int32_t statValue = 0;
    std::string socketIcon[kGemSockets];
    std::int32_t gemCount[kGemLevels] = {};
    std::int32_t lockFlag[kGemSockets] = {};
    std::int32_t unlockLevel[kGemSockets] = {};
};

struct __L2E_SHOW_FILL_GEM {
    std::int32_t id = 86;
    std::string icon;         // the gem row's "icon"
    std::int32_t count = 0;   // in stock
    std::int32_t kind = 0;    // the selected arms' stat kind
    std::int32_t value = 0;   // the gem row's "value"
};

struct __L2E_UPDATE_ARMS_TIP {
    std::int32_t id = 87;
    std::vector<bool> anyTips;
    std::vector<bool> levelTips;
    std::vector<std::int32_t> gemLevels;
};

// ---- Lucky draw (L2E 52, 138 to 144) ----
constexpr int kDrawTen = 10;

// L2E 52 "SHOW_HALL_LUCKY".
struct __L2E_SHOW_HALL_LUCKY {
    std::int32_t id = 52;
    std::int32_t normalTicket = 0;
    std::int32_t specialTicket = 0;
    std::int32_t normalState = 0;   // 1 the free draw is available
    std::int32_t specialState = 0;
};

// L2E 138 "SHOW_DRAW_NORMAL_ONE" and L2E 139 "SHOW_DRAW_SPECIAL_ONE"; on a refusal only id and
// result are set.
struct __L2E_DRAW_ONE {
    std::int32_t id = 138;
    std::int32_t result = 0;  // 0 done, 1 no lucky data, 2 free draw refused, 3 no ticket
    std::string icon;         // image path of the reward won
    std::string name;
    bool fragment = false;    // a pet fragment
    std::int32_t count = 0;
    std::int32_t normalTicket = 0;   // after the draw, before its reward
    std::int32_t specialTicket = 0;
    std::int32_t normalCountdown = 0;   // 43200 when this draw took the free normal draw
    std::int32_t specialCountdown = 0;  // 172800 when it took the free special draw
    std::int32_t normalState = 0;
    std::int32_t specialState = 0;
};

// L2E 140 "SHOW_DRAW_SPECIAL_TEN"; on a refusal only id, result and specialTicket are set.
struct __L2E_DRAW_TEN {
    std::int32_t id = 140;
    std::int32_t result = 0;  // 0 done, 1 no lucky data, 2 fewer than 10 special tickets
    std::string icon[kDrawTen];
    std::string name[kDrawTen];
    bool fragment[kDrawTen] = {};
    std::int32_t count[kDrawTen] = {};
    std::int32_t normalTicket = 0;   // after all ten rewards
    std::int32_t specialTicket = 0;
    std::int32_t normalState = 0;
    std::int32_t specialState = 0;
};

// L2E 141 "UPDATE_FREE_NORMAL" and L2E 142 "UPDATE_FREE_SPECIAL".
struct __L2E_UPDATE_FREE_DRAW {
    std::int32_t id = 141;
    std::int32_t normalCountdown = 0;   // always 0
    std::int32_t specialCountdown = 0;  // always 0
    std::int32_t normalState = 0;
    std::int32_t specialState = 0;
};

// L2E 143 "UPDATE_LUCKY_CD": 0 when no free-draw timer is pending.
struct __L2E_UPDATE_LUCKY_CD {
    std::int32_t id = 143;
    std::int32_t normalSeconds = 0;
    std::int32_t specialSeconds = 0;
};

// L2E 144 "UPDATE_SPECIAL_TICKET".
struct __L2E_UPDATE_SPECIAL_TICKET {
    std::int32_t id = 144;
    std::int32_t result = 0;         // 0 bought, 1 refused
    std::int32_t specialTicket = 0;  // after the purchase, on result 0
};

// ---- Shop, packages and the first purchase (L2E 53, 54, 146, 156 to 158) ----
constexpr int kShopTabItems = 10;
constexpr int kPackageContents = 20;

// L2E 53 "SHOW_HALL_SHOP" and L2E 156 "SHOW_SHOP"; entries from count on are empty.
struct __L2E_SHOW_HALL_SHOP {
    std::int32_t id = 53;
    std::int32_t type = 0;   // the tab asked for
    std::int32_t count = 0;  // at most kShopTabItems
    std::int32_t itemId[kShopTabItems] = {};
    std::string name[kShopTabItems];
    std::string icon[kShopTabItems];  // file name; the view adds the folder
    float price[kShopTabItems] = {};
    std::int32_t amount[kShopTabItems] = {};  // "bound_count"
};

// L2E 157 "SHOW_PACKAGE_DEATIL" and L2E 54 "SHOW_HALL_NOVICE" (no images nor contents).
struct __L2E_SHOW_PACKAGE_DETAIL {
    std::int32_t id = 157;
    std::int32_t itemId = 0;
    std::string packageImg;
    std::string titleImg;
    std::int32_t noviceBought = 0;  // novice_recharge
    float price = 0.0f;
    std::int32_t contentCount = 0;  // at most kPackageContents
    std::string contentIcon[kPackageContents];  // full image paths
    std::int32_t contentAmount[kPackageContents] = {};
};

// L2E 158 "SHOW_PACKAGE_RESULT".
struct __L2E_SHOW_PACKAGE_RESULT {
    std::int32_t id = 158;
    std::int32_t result = 0;        // 0 granted, 2 diamonds short, 3 nothing to sell
    std::int32_t noviceBought = 0;  // novice_recharge after the grant, on result 0
};

// L2E 146 "UPDATE_FIRST_RECHARGE".
struct __L2E_UPDATE_FIRST_RECHARGE {
    std::int32_t id = 146;
    std::int32_t firstRecharge = 0;  // 0 not earned, 1 waiting, 2 taken
};

// ---- VIP (L2E 55, 159, 160; 161 "HIDE_VIP" carries the id alone) ----
constexpr int kVipTexts = 10;       // "descript1" to "descript10"
constexpr int kVipRewardSlots = 6;  // daily reward entries shown

// L2E 55 "SHOW_HALL_VIP".
struct __L2E_SHOW_VIP {
    std::int32_t id = 55;
    std::int32_t vipId = 0;         // level, 1 shown as 0
    float rechargeLeft = 0.0f;      // whole number; 0 above level 3
    std::int32_t daysNeeded = 0;    // uplevel_day at levels 2 and 3, else 1
    std::int32_t daysDone = 0;      // login_day at levels 2 and 3, else 0
    std::string descript[kVipTexts];
    std::string rewardIcon[kVipRewardSlots];  // full image paths, "" for an unused slot
    std::int32_t rewardCount[kVipRewardSlots] = {};
    std::int32_t boundState = 0;    // 1 today's reward can be taken
};

// L2E 159 "TAKE_VIP_BOUND".
struct __L2E_TAKE_VIP_BOUND {
    std::int32_t id = 159;
    std::int32_t result = 0;  // 0 taken, 1 no saved data, 2 nothing to take today
};

// L2E 160 "SHOW_VIP_DETAIL".
struct __L2E_SHOW_VIP_DETAIL {
    std::int32_t id = 160;
    std::int32_t level = 0;  // as asked
    std::string descript[kVipTexts];  // empty for a level without a row
};

// ---- Daily activity and bound missions (L2E 148 to 151, 153, 154; 147 "HIDE_CAMPAIGN" and
// 155 "JUMP_LOCKED" carry the id alone) ----
constexpr int kActiveBoxes = 4;
constexpr int kBoundMissionsShown = 50;
constexpr int kBoundRewardsShown = 4;

// L2E 148 "SHOW_CAMPAIGN_ACTIVE" and L2E 151 "UPDATE_CAMPAIGN_ACTIVE"; the lists hold one entry
// per activity row, in ascending mission id.
struct __L2E_SHOW_CAMPAIGN_ACTIVE {
    std::int32_t id = 148;
    std::int32_t totalActive = 0;
    std::int32_t boxState[kActiveBoxes] = {};  // 0 closed, 1 ready, 2 taken
    std::int32_t missionCount = 0;
    std::vector<std::int32_t> ids;
    std::vector<std::string> descripts;
    std::vector<std::int32_t> doneCounts;      // saved count
    std::vector<std::int32_t> requiredCounts;  // the row's count
    std::vector<std::int32_t> points;          // active_val
    std::vector<std::int32_t> rewardAmounts;   // bound_count
    std::vector<std::int32_t> states;          // 0 in progress, 1 reward waiting, 2 taken
};

// L2E 149 "UPDATE_CAMPAIGN_MISSION_BOUND"; after a refusal only id and result.
struct __L2E_UPDATE_CAMPAIGN_MISSION_BOUND {
    std::int32_t id = 149;
    std::int32_t result = 0;  // 0 taken, 1 no saved data, 2 not done or already taken
    std::int32_t missionId = 0;
    std::int32_t totalActive = 0;
    std::int32_t boxState[kActiveBoxes] = {};
    std::int32_t state = 0;   // the mission's bound_state
};

// L2E 150 "UPDATE_CAMPAIGN_ACTIVE_BOX": box states on result 0, the box's preview otherwise.
struct __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX {
    std::int32_t id = 150;
    std::int32_t result = 0;  // 0 taken, 1 no saved data, 2 closed or already taken
    std::int32_t boxState[kActiveBoxes] = {};
    std::int32_t entries = 0;  // rows of the box, at most kShowGetEntries
    std::string icons[kShowGetEntries];
    std::int32_t amounts[kShowGetEntries] = {};
};

// L2E 153 "SHOW_CAMPAIGN_BOUND_MISSION"; entry i is the i-th listed mission.
struct __L2E_UPDATE_CAMPAIGN_BOUND_MISSION {
    std::int32_t id = 153;
    std::int32_t missionCount = 0;
    std::int32_t states[kBoundMissionsShown] = {};
    std::int32_t ids[kBoundMissionsShown] = {};
    std::string descripts[kBoundMissionsShown];
    std::int32_t progress[kBoundMissionsShown] = {};  // max_thres for kind 8, else count
    std::int32_t targets[kBoundMissionsShown] = {};   // active_thres for kind 8, else the row's count
    std::int32_t rewardCounts[kBoundMissionsShown] = {};  // package rows shown, at most 4
    std::string icons[kBoundMissionsShown];
    std::int32_t rewardAmount[kBoundMissionsShown][kBoundRewardsShown] = {};
    std::string rewardIcon[kBoundMissionsShown][kBoundRewardsShown];
};

// L2E 154 "UPDATE_CAMPAIGN_TIP".
struct __L2E_UPDATE_CAMPAIGN_TIP {
    std::int32_t id = 154;
    bool activeTip = false;
    bool boundTip = false;
};
