#pragma once
// Helpers shared by the hall-rules sources (SystemLogic*.cpp, ChapterLogic*.cpp): how records
// leave, row lookups that never insert, the guarded random draw, and the answers several
// features send alike. Put a helper here once a second source needs it.
#include "control/ClientLogic.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/T2LProtocol.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

class Account;
class Arms;
class Campaign;
class Equip;
class Pet;
class Shop;

namespace rules {

// An L2E record to the view, synchronously.
inline void send(void* msg) { Singleton<ClientLogic>::instance()->pass2Engine(msg); }

// A timer request {id, value, value2}.
inline void sendTime(int id, int value = 0, int value2 = 0) {
    TimeRequest req{.id = id, .value = value, .value2 = value2};
    Singleton<ClientLogic>::instance()->pass2Time(&req);
}

// L2E 118: the red dot of one tip code.
inline void sendTip(int code, bool flag) {
    __L2E_UPDATE_HALL_TIP msg{.id = 118, .tip = code, .flag = static_cast<std::int8_t>(flag ? 1 : 0)};
    send(&msg);
}

// A row of a keyed configuration map, or an empty row: lookups never insert.
template <class Map, class Key>
typename Map::mapped_type rowOf(const Map& map, const Key& id) {
    const auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// |lrand48()| mod range; 0 without a draw when the range is empty.
inline int drawBelow(int range) {
    return range > 0 ? static_cast<int>(std::labs(lrand48()) % range) : 0;
}

// The experience bar of L2E 116 and of the hero screen: experience into the level and the span
// of the level, both 100 at the highest level.
struct ExpBar {
    int progress = 0;
    int span = 0;
};
ExpBar expBar(const Account& account);

// L2E 116 after an experience gain; on a level-up the equipment hints are recomputed first.
void sendExpRecord(Account* account, Equip* equip, int levelBefore);

// The image of one reward kind (E_BOUND_TYPE) as the items-got list and the content previews
// show it; empty for a kind outside the table.
std::string rewardIcon(int type, int itemId, const Arms* arms, const Equip* equip, const Pet* pet);

// One content of a shop item as the package previews show it: a full image path and an amount.
struct Content {
    std::string icon;
    int amount = 0;
};
// A diamond item's one content, else the rows of its package in row id order, at most `limit`.
std::vector<Content> shopItemContents(const Shop& shop, int itemId, int limit, const Arms* arms,
                                      const Equip* equip, const Pet* pet);

// The contents into a record's contentCount, contentIcon and contentAmount (their room at least
// the list's size).
template <class Record>
void putContents(Record& msg, const std::vector<Content>& contents) {
    msg.contentCount = static_cast<int>(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        msg.contentIcon[i] = contents[i].icon;
        msg.contentAmount[i] = contents[i].amount;
    }
}

// The equipment hints for the player's level now: L2E 118 {1} and L2E 64.
void refreshEquipHints(Equip& equip, const Account& account);

// The sign-in calendar of L2E 51 and 137 (the caller sets the id).
void fillEverydayRecord(__L2E_SHOW_EVERYDAY& msg, const Campaign* campaign, const Arms* arms,
                        const Equip* equip, const Pet* pet);

} // namespace rules
