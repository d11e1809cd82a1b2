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
