// The arena model, in this order: tables (division bottom places), "arena_info.json",
// "arena_robot_info.json", the list (first robots, sort, derived robots, matching), and the
// settlement of fights (place estimates, win, lose, tickets, the player's own entry).
#include "data/Arena.h"

#include "services/GameUtils.h"
#include "services/RandomName.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using Document = SaveFile::Document;
using JValue = eng::json::JValue;

// |lrand48()| mod n; n must be positive.
int draw(int n) { return static_cast<int>(std::labs(lrand48()) % n); }

// value + value x (draw(20) - 10) / 1000, truncated toward zero: -1.0 % to +0.9 %.
int vary(int value) {
    // The product is formed in 64 bits because ten times a large stat would not fit an int. For
    // 1000 the shift runs from -10 to +9; a value below 100 never moves, since 99 x 10 / 1000
    // truncates to 0.
    const std::int64_t noise = static_cast<std::int64_t>(value) * (draw(20) - 10) / 1000;
    return model::add(value, static_cast<int>(noise));
}

// Lets a random number choose a stat: callers pass draw(5), and 4 falls to the default branch. The
// pointer refers into r, so it must be used before r is moved into the list.
int* statByIndex(__ROBOT_DATA& r, int i) {
    switch (i) {
    case 0: return &r.hp;
    case 1: return &r.attack;
    case 2: return &r.defence;
    case 3: return &r.crit;
    default: return &r.decrit;
    }
}

// Sorts the half-open range [lo, hi), best score first. Both halves are finished before the merge
// starts, so a single scratch buffer serves the whole recursion. Ranges of zero or one entry
// return at once, which also covers an empty list.
void mergeSort(std::vector<__ROBOT_DATA>& v, std::size_t lo, std::size_t hi, std::vector<__ROBOT_DATA>& buf) {
    if (hi - lo < 2) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    mergeSort(v, lo, mid, buf);
    mergeSort(v, mid, hi, buf);
    buf.clear();
    std::size_t i = lo, j = mid;
    // The right entry goes first whenever it passes the test against the left one: with the
    // >= test, equal scores come out in the reverse of their order before the sort.
    while (i < mid && j < hi) {
        // Two entries with 50 points, A before B, come out as B, A. An entry appended at the end
        // therefore lands ahead of those it ties with.
        if (Arena::compRobotScore(v[j], v[i])) buf.push_back(std::move(v[j++]));
        else buf.push_back(std::move(v[i++]));
    }
    while (i < mid) buf.push_back(std::move(v[i++]));
    while (j < hi) buf.push_back(std::move(v[j++]));
    // The buffer holds exactly hi - lo entries here, so moving it back to lo refills the range
    // without touching its neighbours.
    std::move(buf.begin(), buf.end(), v.begin() + static_cast<std::ptrdiff_t>(lo));
}

// The saved keys of one list entry, in file order.
void writeRobotElement(Document& doc, JValue& obj, const __ROBOT_DATA& r, bool withPlace) {
    // New elements get their place; for an element that is overwritten it is left out, because the
    // stored place belongs to the position in the file and not to the entry now in it.
    if (withPlace) savejson::setInt(doc, obj, "place", r.place);
    savejson::setInt(doc, obj, "score", r.score);
    savejson::setInt(doc, obj, "level", r.level);
    savejson::setString(doc, obj, "name", r.name);
    savejson::setInt(doc, obj, "job", r.job);
    savejson::setInt(doc, obj, "holy_sword_id", r.holy_sword_id);
    for (int k = 0; k < 3; ++k) savejson::setInt(doc, obj, GameUtils::format("pet%d_id", k + 1), r.pet_id[k]);
    for (int k = 0; k < 3; ++k) savejson::setInt(doc, obj, GameUtils::format("pet%d_level", k + 1), r.pet_level[k]);
    savejson::setInt(doc, obj, "hp", r.hp);
    savejson::setInt(doc, obj, "attack", r.attack);
    savejson::setInt(doc, obj, "defence", r.defence);
    savejson::setInt(doc, obj, "crit", r.crit);
    savejson::setInt(doc, obj, "decrit", r.decrit);
    savejson::setInt(doc, obj, "robot", r.robot);
}

// The counterpart of writeRobotElement: a key changed in one has to change in the other, or the
// value is lost at the next load. A robot value of 0 marks the player's own entry, which selfPlace
// searches for.
__ROBOT_DATA readRobotElement(const JValue& obj) {
    __ROBOT_DATA r;
    r.place = savejson::getInt(obj, "place");
    r.name = savejson::getString(obj, "name");
    r.job = savejson::getInt(obj, "job");
    r.level = savejson::getInt(obj, "level");
    r.score = savejson::getInt(obj, "score");
    r.holy_sword_id = savejson::getInt(obj, "holy_sword_id");
    for (int k = 0; k < 3; ++k) r.pet_id[k] = savejson::getInt(obj, GameUtils::format("pet%d_id", k + 1));
    for (int k = 0; k < 3; ++k) r.pet_level[k] = savejson::getInt(obj, GameUtils::format("pet%d_level", k + 1));
    r.hp = savejson::getInt(obj, "hp");
    r.attack = savejson::getInt(obj, "attack");
    r.defence = savejson::getInt(obj, "defence");
    r.crit = savejson::getInt(obj, "crit");
    r.decrit = savejson::getInt(obj, "decrit");
    r.robot = savejson::getInt(obj, "robot");
    return r;
}

} // namespace

Arena::Arena() {
    m_oppRobot.name.clear();
    robotConfigIdTable.clear();
    divisionConfigIdTable.clear();
}

// The values are matched to the fields of the result by position, so their order here must follow
// the struct's declaration.
__ARENA_INFO Arena::getCoreData() const {
    return {m_score, m_division, m_place, m_ticketCount, m_maxTicketCount, m_rewardState};
}

// ---- tables ----------------------------------------------------------------------------------

void Arena::readRobotConfig() {
    readConfigMap("data/system_pvp_robot.json", robotConfigIdTable, robotConfigMap, [](const ConfigRow& row) {
        __ARENA_ROBOT_CONFIG c;
        c.id = row.getInt("id");
        c.level = row.getInt("level");
        c.holy_sword_level = row.getInt("holy_sword_level");
        for (int q = 1; q <= 5; ++q) c.pet_count[q - 1] = row.getInt(GameUtils::format("pet%d_count", q));
        for (int q = 1; q <= 5; ++q) {
            for (int s = 1; s <= 2; ++s) {
                // Packs the five by two grid into one array: pet3_star2 goes to (3 - 1) x 2 + 2 -
                // 1 = 5, and the last pair, pet5_star2, to 9.
                c.pet_star[(q - 1) * 2 + s - 1] = row.getInt(GameUtils::format("pet%d_star%d", q, s));
            }
        }
        c.other_attack = row.getInt("other_attack");
        c.other_crit = row.getInt("other_crit");
        c.other_hp = row.getInt("other_hp");
        c.other_defence = row.getInt("other_defence");
        c.other_decrit = row.getInt("other_decrit");
        c.score = row.getInt("score");
        return c;
    });
}

void Arena::readDivisionConfig() {
    readConfigMap("data/system_pvp_division.json", divisionConfigIdTable, divisionConfigMap,
                  [](const ConfigRow& row) {
                      __ARENA_DIVISION_CONFIG c;
                      c.id = row.getInt("id");
                      c.icon = row.getString("icon");
                      c.icon2 = row.getString("icon2");
                      c.min_score = row.getInt("min_score");
                      c.max_score = row.getInt("max_score");
                      c.advice_hp = row.getInt("advice_hp");
                      c.advice_defence = row.getInt("advice_defence");
                      c.advice_attack = row.getInt("advice_attack");
                      c.advice_crit = row.getInt("advice_crit");
                      c.advice_decrit = row.getInt("advice_decrit");
                      c.robot_count = row.getInt("robot_count");
                      c.reward_fame = row.getInt("reward_fame");
                      c.reward_gold = row.getInt("reward_gold");
                      c.win_gold = row.getInt("win_gold");
                      c.lose_gold = row.getInt("lose_gold");
                      c.max_holy_sword = row.getInt("max_holy_sword");
                      for (int q = 1; q <= 5; ++q) c.pet_count[q - 1] = row.getInt(GameUtils::format("pet%d_count", q));
                      return c;
                  });
    // Division 1 ends at the sum of all spans; each higher division ends where the one below
    // starts.
    int total = 0;
    // Two passes are needed, as the lowest division's bottom place is the sum over all rows. With
    // 100, 50 and 20 robots the total is 170 and the bottom places are 170, 70 and 20. This counts
    // on the map handing out division ids in ascending order.
    for (const auto& [id, row] : divisionConfigMap) total = model::add(total, row.robot_count);
    int below = 0;
    for (auto& [id, row] : divisionConfigMap) {
        row.bottom_place = total - below;
        below = model::add(below, row.robot_count);
    }
}

// An unknown id yields a default row instead of failing, so callers can read fields without a
// check. The row is static because a reference to it is returned.
const __ARENA_DIVISION_CONFIG& Arena::divisionRow(int id) const {
    static const __ARENA_DIVISION_CONFIG kNone;
    auto it = divisionConfigMap.find(id);
    return it == divisionConfigMap.end() ? kNone : it->second;
}

// ---- "arena_info.json" -------------------------------------------------------------------------

int Arena::readJson() { return m_core.load() ? parseJson() : 0; }

int Arena::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    readCore(doc);
    m_ticketCount = savejson::getInt(doc, "ticket_count");
    m_maxTicketCount = savejson::getInt(doc, "max_ticket_count");
    m_rewardState = savejson::getInt(doc, "reward_state");
    return 1;
}

// A new player stands at the worst place in division 1 with a full set of tickets. The reward
// state starts at 1, the value that reward() sets.
void Arena::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "score", 0);
            savejson::setInt(doc, doc, "place", kWorstPlace);
            savejson::setInt(doc, doc, "division", 1);
            savejson::setInt(doc, doc, "ticket_count", 6);
            savejson::setInt(doc, doc, "max_ticket_count", 6);
            savejson::setInt(doc, doc, "reward_state", 1);
        },
        false);
}

// Reads the three values that a fight settles. win and lose call it first, so they compute from
// the saved state, and finish with storeCore, which must use the same keys.
void Arena::readCore(const Document& doc) {
    m_score = savejson::getInt(doc, "score");
    m_division = savejson::getInt(doc, "division");
    m_place = savejson::getInt(doc, "place");
}

void Arena::storeCore(Document& doc) const {
    savejson::setInt(doc, doc, "score", m_score);
    savejson::setInt(doc, doc, "division", m_division);
    savejson::setInt(doc, doc, "place", m_place);
}

// ---- "arena_robot_info.json" -------------------------------------------------------------------

int Arena::readRobotJson() { return m_robotFile.load() ? parseRobotJson() : 0; }

// The order of the elements becomes the order of the list, and code that looks up a place uses
// index place - 1. If the text cannot be opened, the list in memory is kept.
int Arena::parseRobotJson() {
    Document doc;
    if (!m_robotFile.open(doc)) return 0;
    robotList.clear();
    for (const auto& element : doc.GetArray()) robotList.push_back(readRobotElement(element));
    return 1;
}

// The list should have been through sortTop30 first: the places written here stay with their file
// positions, because writeList does not overwrite them.
void Arena::save2EmptyRobotStr() {
    m_robotFile.buildDefaults(
        [this](Document& doc) {
            const std::size_t n = std::min<std::size_t>(robotList.size(), kTopCount);
            for (std::size_t i = 0; i < n; ++i) {
                __ROBOT_DATA r = robotList[i];
                r.robot = 1;  // the first list holds robots only
                writeRobotElement(doc, savejson::appendObject(doc), r, true);
            }
        },
        false);
}

// Writes entry i of the list over element i of the saved array, so after a sort the entries change
// while the stored places still read 1, 2, 3 in order. This holds because sortTop30 gives index i
// the place i + 1.
void Arena::writeList() {
    Document doc;
    if (!m_robotFile.open(doc)) return;
    for (std::size_t i = 0; i < robotList.size(); ++i) {
        JValue* element = savejson::elementAt(doc, static_cast<long long>(i));
        if (element) {
            // Appending is limited to indexes past the end of the array. An unusable element in
            // the middle is skipped, since appending its entry would put it at the wrong position.
            writeRobotElement(doc, *element, robotList[i], false);  // "place" keeps its stored value
        } else if (i >= doc.Size()) {
            writeRobotElement(doc, savejson::appendObject(doc), robotList[i], true);
        }
    }
    eng::log("%s", eng::json::toString(doc).c_str());
    m_robotFile.commit(doc);
}

// ---- the list ------------------------------------------------------------------------------------

void Arena::addRobot(int rowId, int maxSwordId, std::map<int, int> pets, std::string name, int job, int hp,
                     int attack, int defence, int crit, int decrit) {
    __ROBOT_DATA r;
    // A provisional place; sortTop30 replaces it with the rank by score.
    r.place = rowId;
    auto row = robotConfigMap.find(rowId);
    if (row != robotConfigMap.end()) {
        r.score = row->second.score;
        r.level = row->second.level;
    }
    r.job = job;
    r.name = std::move(name);
    r.hp = hp;
    r.attack = attack;
    r.defence = defence;
    r.crit = crit;
    r.decrit = decrit;
    // No sword to draw from: carry none rather than divide by zero.
    r.holy_sword_id = maxSwordId >= 1 ? draw(maxSwordId) + 1 : 0;
    const std::vector<std::pair<int, int>> owned(pets.begin(), pets.end());  // ascending pet id
    const int n = static_cast<int>(owned.size());
    std::vector<int> order;
    GameUtils::getRandArray(order, n);
    for (int j = 0; j < std::min(n, 3); ++j) {
        // Takes the last three numbers of the shuffled order, which is relied on to be a
        // permutation of 1..n, so no pet is picked twice. With n = 5 and the order 2, 5, 1, 4, 3
        // the picks are owned[2], owned[3] and owned[0]. With fewer than three pets the remaining
        // slots keep their defaults.
        const auto& [petId, petLevel] = owned[static_cast<std::size_t>(order[static_cast<std::size_t>(n - 1 - j)] - 1)];
        r.pet_id[j] = petId;
        r.pet_level[j] = petLevel;
    }
    r.robot = 1;
    robotList.push_back(std::move(r));
}

// Restores the rule the rest of the model leans on: best score first, and place equal to index +
// 1. It has to run after a score changes or an entry is added. It covers the whole list, including
// entries temporarily beyond 30.
void Arena::sortTop30() {
    std::vector<__ROBOT_DATA> buf;
    buf.reserve(robotList.size());
    mergeSort(robotList, 0, robotList.size(), buf);
    for (std::size_t i = 0; i < robotList.size(); ++i) robotList[i].place = static_cast<int>(i) + 1;
}

// Appends ten robots modelled on places 30 down to 21. They are neither sorted nor saved here.
void Arena::addRobot2Top30() {
    if (robotList.size() < static_cast<std::size_t>(kTopCount)) {
        eng::log("Arena::addRobot2Top30: the list holds %zu entries, 30 needed", robotList.size());
        return;
    }
    for (int p = 40; p >= 31; --p) {
        // For p = 40 the source is index 29, for p = 31 index 20, so the sources stay within the
        // first 30 entries and a derived robot is not derived from again.
        const __ROBOT_DATA src = robotList[static_cast<std::size_t>(p - 11)];  // a copy: the list grows
        __ROBOT_DATA r;
        r.place = p;
        // The level shifts by -3 to +2 and the score by -100 to +90 in steps of 10; the clamp
        // keeps the level within 1 to 30.
        r.level = std::clamp(src.level + draw(6) - 3, 1, 30);
        r.score = model::add(src.score, (draw(20) - 10) * 10);
        r.job = src.job;
        r.name = RandomName::instance()->getRandomName();
        r.holy_sword_id = src.holy_sword_id;
        for (int k = 0; k < 3; ++k) r.pet_id[k] = src.pet_id[k];
        r.robot = 1;
        for (int k = 0; k < 3; ++k) r.pet_level[k] = std::clamp(src.pet_level[k] + draw(4) - 2, 1, 5);
        r.hp = src.hp;
        r.attack = src.attack;
        r.defence = src.defence;
        r.crit = src.crit;
        r.decrit = src.decrit;
        // One of the five stats is varied and the other four stay equal to the source's.
        int* stat = statByIndex(r, draw(5));
        *stat = vary(*stat);
        robotList.push_back(std::move(r));
    }
}

// Renews the list in memory: ten derived robots join, up to nine of the first 30 entries get a
// shifted score, and after the sort the weakest ten leave. Nothing is written to the file here.
void Arena::refreshTop30() {
    // Tested here as well as in addRobot2Top30, because that one returns without adding anything
    // for a short list, and the resize below would then cut ten existing entries.
    if (robotList.size() < static_cast<std::size_t>(kTopCount)) {
        eng::log("Arena::refreshTop30: the list holds %zu entries, 30 needed", robotList.size());
        return;
    }
    addRobot2Top30();
    std::vector<int> order;
    GameUtils::getRandArray(order, kTopCount);
    const int k = draw(10);
    for (int i = 0; i < k; ++i) {
        // Reading the shuffled order from its end gives distinct entries, so no score is shifted
        // twice. k runs from 0 to 9, and 0 leaves the scores as they are.
        const int e = order[static_cast<std::size_t>(kTopCount - 1 - i)];
        auto& entry = robotList[static_cast<std::size_t>(e - 1)];
        entry.score = model::add(entry.score, (draw(20) - 10) * 10);
    }
    sortTop30();
    robotList.resize(robotList.size() - 10);
    eng::log("end refresh");
}

// Picks an opponent from a window of 16 positions around the player. At place 10 it covers places
// 5 to 20, and a draw of the player's own position gives place 12. At places 1 to 6 the window is
// fixed to the top 16.
void Arena::matchRobotInTop30(__ROBOT_DATA& out) {
    const int p = m_place;
    const int a = p <= 6 ? p - 1 : 5;
    const int r = draw(16);
    // A draw of the player's own position takes the entry two places below instead.
    const long long pos = r == a ? static_cast<long long>(p) + 1 : static_cast<long long>(p) - 1 + (r - a);
    // From place 21 on, the window reaches past 30 entries; at place 30 it extends to index 39,
    // which exists only while the ten robots of addRobot2Top30 are in the list. A position outside
    // the list leaves out untouched, so the caller must be prepared for that.
    if (pos < 0 || pos >= static_cast<long long>(robotList.size())) {
        eng::log("Arena::matchRobotInTop30: position %lld outside the list (place %d)", pos, p);
        return;
    }
    out = robotList[static_cast<std::size_t>(pos)];
}

// Builds an opponent that is not taken from the list, with the advised stats of the division. It
// gets level 1, score 0 and the worst place, and pet levels are not set here. An unknown division
// falls back to the default row.
void Arena::matchRobotByDivision(int division, int job, std::string name, int swordId, std::vector<int> pets,
                                 __ROBOT_DATA& out) {
    __ROBOT_DATA r;
    r.place = kWorstPlace;
    r.level = 1;
    r.score = 0;
    r.robot = 1;
    r.job = job;
    r.name = std::move(name);
    r.holy_sword_id = swordId;
    const int n = static_cast<int>(pets.size());
    std::vector<int> order;
    GameUtils::getRandArray(order, n);
    for (int i = 0; i < std::min(n, 3); ++i) {
        r.pet_id[i] = pets[static_cast<std::size_t>(order[static_cast<std::size_t>(n - 1 - i)] - 1)];
    }
    const auto& row = divisionRow(division);
    r.hp = row.advice_hp;
    r.attack = row.advice_attack;
    r.defence = row.advice_defence;
    r.crit = row.advice_crit;
    r.decrit = row.advice_decrit;
    // 0 varies hp, 1 attack and 2 defence; crit and decrit stay at the advised values.
    const int pick = draw(3);
    int* stat = pick == 1 ? &r.attack : pick == 2 ? &r.defence : &r.hp;
    *stat = vary(*stat);
    out = std::move(r);
}

// ---- settlement -----------------------------------------------------------------------------------

bool Arena::inList(int place) const {
    return place >= 1 && place <= kTopCount && static_cast<std::size_t>(place) <= robotList.size();
}

// Called after a sort to learn where the player's entry went. Without an entry whose robot value
// is 0, the caller's old place stands.
int Arena::selfPlace(int fallback) const {
    for (const auto& r : robotList) {
        if (r.robot == 0) return r.place;
    }
    return fallback;
}

// Places the player in proportion to how far the score has come through the division. With bottom
// place 170, 100 robots and scores from 0 to 100, a score of 25 gives 170 - 25 x 100 / 100 = 145.
// The products are formed in 64 bits so they cannot overflow.
int Arena::estimatePlace() const {
    const auto& row = divisionRow(m_division);
    const std::int64_t d = static_cast<std::int64_t>(m_score) - row.min_score;
    std::int64_t estimate = row.bottom_place;
    if (m_division == kTopDivision) {
        // The top division measures progress against the 30th entry's score instead of max_score.
        // With bottom place and robot count 200, min_score 1000, a 30th score of 2010 and a player
        // score of 1500, the span is 1000 and the result 200 - 500 x 170 / 1000 + 30 = 145. With a
        // short list or a span of 0 or less, the bottom place is used.
        if (robotList.size() >= static_cast<std::size_t>(kTopCount)) {
            const std::int64_t span = static_cast<std::int64_t>(robotList[kTopCount - 1].score) - 10 - row.min_score;
            if (span > 0) estimate = row.bottom_place - d * (row.robot_count - kTopCount) / span + kTopCount;
        }
    } else {
        const std::int64_t span = static_cast<std::int64_t>(row.max_score) - row.min_score;
        if (span > 0) estimate = row.bottom_place - d * row.robot_count / span;
    }
    // A player outside the list is never estimated into it: a place of 30 or better would make
    // the next settlement treat a robot's slot as the player's.
    return static_cast<int>(std::clamp<std::int64_t>(estimate, kTopCount + 1, kWorstPlace));
}

// The ticket is spent when the fight starts, whatever its outcome. Memory takes the saved count
// even when the answer is 2, so the two agree after a refusal.
int Arena::startFight() {
    return m_core.change([&](Document& doc) {
        const int tickets = savejson::getInt(doc, "ticket_count");
        m_ticketCount = tickets;
        if (tickets <= 0) return 2;
        m_ticketCount = tickets - 1;
        savejson::setInt(doc, doc, "ticket_count", m_ticketCount);
        return model::kDone;
    });
}

// Adds 30 points and then settles the place in one of three ways: re-sorting a player already
// listed, bringing in one who beats the 30th entry, or estimating a place outside the list. An
// answer of 2 tells the caller to follow with refreshSelfRobot.
int Arena::win() {
    // Kept outside the callback because a callback result other than kDone means the file is not
    // written, while a 2 from here goes with a saved change.
    int result = model::kDone;
    bool listChanged = false;
    const int rc = m_core.change([&](Document& doc) {
        readCore(doc);
        m_score = model::add(m_score, 30);
        // Promotion needs a score above max_score and moves one division at most. With a maximum
        // of 100, going from 70 to 100 stays and going from 80 to 110 rises.
        if (divisionRow(m_division).max_score < m_score) m_division = std::min(m_division + 1, kTopDivision);
        if (inList(m_place)) {
            robotList[static_cast<std::size_t>(m_place - 1)].score = m_score;
            sortTop30();
            m_place = selfPlace(m_place);
            listChanged = true;
        } else if (m_place > kTopCount && robotList.size() >= static_cast<std::size_t>(kTopCount) &&
                   m_score > robotList[kTopCount - 1].score) {
            __ROBOT_DATA self;
            self.place = kTopCount + 1;
            self.job = 1;
            self.level = 1;
            self.score = m_score;
            self.holy_sword_id = 1;
            self.robot = 0;
            robotList.push_back(std::move(self));
            sortTop30();
            // The player's score is strictly above that of the 30th entry, so after the sort the
            // last entry is a different one and the player is not the one removed.
            robotList.pop_back();
            m_place = selfPlace(m_place);
            result = 2;  // the list itself is written by refreshSelfRobot, with the player's data
        } else {
            m_place = estimatePlace();
        }
        m_place = std::min(m_place, kWorstPlace);
        storeCore(doc);
        return model::kDone;
    });
    // A win inside the list answers 0, so nobody calls refreshSelfRobot after it: keep the saved
    // list in the new order, or a restart would pair the new place with another entry.
    if (rc == model::kDone && listChanged && m_robotFile.fileExists()) writeList();
    return rc == model::kDone ? result : rc;
}

// Takes 10 points off. A player at place 30 leaves the list whatever the score, one at a better
// place is re-sorted within it, and one outside gets a new estimate.
int Arena::lose() {
    int result = model::kDone;
    bool listChanged = false;
    const int rc = m_core.change([&](Document& doc) {
        readCore(doc);
        const int before = m_division;
        m_score = model::addFloor(m_score, -10);
        // Compared with the row of the division before the fight, so one loss costs one division
        // at most. With a minimum of 100, 110 falls to 100 and stays, while 105 falls to 95 and
        // drops.
        if (m_score < divisionRow(before).min_score) m_division = std::max(m_division - 1, 1);
        if (m_place == kTopCount && inList(kTopCount)) {
            // The player drops out; the slot goes to a copy of the entry above.
            __ROBOT_DATA copy = robotList[kTopCount - 2];
            // The new name keeps the copy from looking like a double of place 29. Its score is set
            // 10 lower, 890 under a 900, so the order still holds and no sort is needed.
            copy.name = RandomName::instance()->getRandomName();
            copy.score = model::add(copy.score, -10);
            copy.place = kTopCount;
            copy.robot = 1;
            robotList[kTopCount - 1] = std::move(copy);
            m_place = kTopCount + 1;
            listChanged = true;
        } else if (m_place < kTopCount && inList(m_place)) {
            robotList[static_cast<std::size_t>(m_place - 1)].score = m_score;
            sortTop30();
            m_place = selfPlace(m_place);
            // As in win, 2 leaves the writing of the list to refreshSelfRobot; listChanged stays
            // false so the list is not written here too.
            result = 2;
        } else {
            m_place = estimatePlace();
        }
        m_place = std::min(m_place, kWorstPlace);
        storeCore(doc);
        return model::kDone;
    });
    // Keep the saved list in step with the place, or a restart would put the player back in it.
    if (rc == model::kDone && listChanged && m_robotFile.fileExists()) writeList();
    return rc == model::kDone ? result : rc;
}

int Arena::addTicket(int n) {
    return m_core.change([&](Document& doc) {
        m_maxTicketCount = savejson::getInt(doc, "max_ticket_count");
        // The maximum is applied first and zero last: 5 tickets plus 3 with a maximum of 6 gives
        // 6, and a large negative n ends at 0. If the maximum has dropped below the current count,
        // this call brings the count down to it.
        m_ticketCount = std::max(0, std::min(model::add(savejson::getInt(doc, "ticket_count"), n), m_maxTicketCount));
        savejson::setInt(doc, doc, "ticket_count", m_ticketCount);
        return model::kDone;
    });
}

// Moves the limit only. The current tickets stay as they are until addTicket applies the new
// maximum.
int Arena::addMaxTicket(int n) {
    return m_core.change([&](Document& doc) {
        m_maxTicketCount = model::addFloor(savejson::getInt(doc, "max_ticket_count"), n);
        savejson::setInt(doc, doc, "max_ticket_count", m_maxTicketCount);
        return model::kDone;
    });
}

// Marks a reward as waiting, and takeReward clears the mark. Neither pays anything out or looks at
// the earlier state, so repeating a call gives the same result.
int Arena::reward() {
    return m_core.change([&](Document& doc) {
        m_rewardState = 1;
        savejson::setInt(doc, doc, "reward_state", 1);
        return model::kDone;
    });
}

int Arena::takeReward() {
    return m_core.change([&](Document& doc) {
        m_rewardState = 0;
        savejson::setInt(doc, doc, "reward_state", 0);
        return model::kDone;
    });
}

// Puts the player's current data into their list entry and saves the list. It goes after win or
// lose, because the place is read back from the core file those two write. The score is left
// alone, as they have already set it.
void Arena::refreshSelfRobot(int job, std::string name, int level, int swordId, const int* petIds,
                             const int* petLevels, int hp, int attack, int defence, int crit, int decrit) {
    Document doc;
    if (!m_core.open(doc)) return;
    m_place = savejson::getInt(doc, "place");
    // A player who has just dropped to place 31 ends here, so the robot that took the slot is not
    // overwritten.
    if (!inList(m_place)) return;
    auto& self = robotList[static_cast<std::size_t>(m_place - 1)];
    self.job = job;
    self.name = std::move(name);
    self.level = level;
    self.holy_sword_id = swordId;
    // A null array clears the slots to 0; otherwise it must hold at least three values.
    for (int k = 0; k < 3; ++k) {
        self.pet_id[k] = petIds ? petIds[k] : 0;
        self.pet_level[k] = petLevels ? petLevels[k] : 0;
    }
    self.hp = hp;
    self.attack = attack;
    self.defence = defence;
    self.crit = crit;
    self.decrit = decrit;
    // This mark is what selfPlace looks for after the next sort.
    self.robot = 0;
    writeList();
}
