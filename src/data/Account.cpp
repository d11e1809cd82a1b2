/*
 * Keeps the player's account, feature locks and job states in memory beside three save files, and
 * applies gameplay changes to both. A change parses the saved text, takes the current number from
 * there rather than from memory, and stores the result in the document and in the matching struct.
 * The tables have to be read first: the default unlock and job arrays are sized from them, and
 * levelling stops at the number of level rows. Experience feeds the level-up walk, which raises
 * the stats the fighting force is computed from. Switching jobs consults two files, the job states
 * and the core record.
 */
#include "data/Account.h"

#include <array>
#include <limits>

namespace {
using Document = SaveFile::Document;

// The hero's name on a new account; fixed by the game's design.
const char* const kDefaultName = "骑士洛恩";

// VIP experience needed to leave VIP level 0, 1, 2.
constexpr std::array<int, 3> kVipExpThres = {0, 7, 15};
} // namespace

// The id tables are static and outlive an instance, so a new one starts by emptying them. Until
// the level table is read again, the cap in uplevel is 0 and the walk stops at once.
Account::Account() {
    unlockConfigIdTable.clear();
    uplevelConfigIdTable.clear();
    jobConfigIdTable.clear();
}

// The number of rows read here decides how many entries save2EmptyUnlockStr creates.
void Account::readUnlockConfigFile() {
    readConfigMap("data/system_unlock.json", unlockConfigIdTable, unlockConfigMap, [](const ConfigRow& r) {
        // Designated initializers must follow the order of the struct's fields, so a field moved
        // in the header has to move here as well.
        return __UNLOCK_CONFIG{.id = r.getInt("id"),
                               .stage_id = r.getInt("stage_id"),
                               .lock_type = r.getInt("lock_type"),
                               .icon = r.getString("icon")};
    });
}

// The lock and active columns are starting values: save2EmptyJobStr copies them into a new job
// file, and from then on changeJob goes by the saved flags.
void Account::readJobConfigFile() {
    readConfigMap("data/system_job.json", jobConfigIdTable, jobConfigMap, [](const ConfigRow& r) {
        return __JOB_CONFIG{.id = r.getInt("id"),
                            .name = r.getString("name"),
                            .head_icon = r.getString("head_icon"),
                            .armature = r.getString("armature"),
                            .pvp_img = r.getString("pvp_img"),
                            .lock = r.getInt("lock"),
                            .active = r.getInt("active"),
                            .fighter_id = r.getInt("fighter_id"),
                            .opponent_id = r.getInt("opponent_id"),
                            .descript = r.getString("descript")};
    });
}

// A row's stats are increments, not totals; uplevel adds them on arrival at the level, while
// exp_thres is compared with the cumulative experience.
void Account::readUplevelConfigFile() {
    readConfigMap("data/system_level.json", uplevelConfigIdTable, uplevelConfigMap, [](const ConfigRow& r) {
        return __UPLEVEL_CONFIG{.id = r.getInt("id"),
                                .exp_thres = r.getInt("exp_thres"),
                                .hp = r.getInt("hp"),
                                .attack = r.getInt("attack"),
                                .defence = r.getInt("defence"),
                                .crit = r.getInt("crit"),
                                .de_crit = r.getInt("de_crit")};
    });
}

// ---- account.json

int Account::readJson() { return m_core.load() ? parseJson() : 0; }

// A document that cannot be opened returns 0 before the first assignment, so m_data keeps its
// earlier values instead of being half overwritten.
int Account::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_data.curr_job = savejson::getInt(doc, "curr_job");
    m_data.name = savejson::getString(doc, "name");
    m_data.level = savejson::getInt(doc, "level");
    m_data.exp = savejson::getInt(doc, "exp");
    m_data.hp = savejson::getInt(doc, "hp");
    m_data.attack = savejson::getInt(doc, "attack");
    m_data.defence = savejson::getInt(doc, "defence");
    m_data.crit = savejson::getInt(doc, "crit");
    m_data.de_crit = savejson::getInt(doc, "de_crit");
    m_data.vip_level = savejson::getInt(doc, "vip_level");
    m_data.vip_exp = savejson::getInt(doc, "vip_exp");
    m_data.gold = savejson::getInt(doc, "gold");
    m_data.diamond = savejson::getInt(doc, "diamond");
    m_data.fame = savejson::getInt(doc, "fame");
    return 1;
}

void Account::save2EmptyCoreStr() {
    // The callback fills the document and leaves m_data alone; parseJson carries the starting
    // values into memory. In the setters the first argument is the owning document and the second
    // the object that receives the key; here both are the root. The final true has the file
    // written at once, unlike the two array files below.
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "curr_job", 1);
            savejson::setString(doc, doc, "name", kDefaultName);
            savejson::setInt(doc, doc, "exp", 0);
            savejson::setInt(doc, doc, "level", 1);
            savejson::setInt(doc, doc, "hp", 720);
            savejson::setInt(doc, doc, "attack", 24);
            savejson::setInt(doc, doc, "defence", 16);
            savejson::setInt(doc, doc, "crit", 0);
            savejson::setInt(doc, doc, "de_crit", 0);
            savejson::setInt(doc, doc, "vip_exp", 0);
            savejson::setInt(doc, doc, "vip_level", 0);
            savejson::setInt(doc, doc, "gold", 0);
            savejson::setInt(doc, doc, "diamond", 0);
            savejson::setInt(doc, doc, "fame", 0);
        },
        true);
}

// The key and the member pointer must name the same stat, since the sum is read under the key and
// stored through the pointer. Starting from the saved number means that a stale value in memory
// cannot leak into the file. With 30 gold saved, a delta of -50 and floor 0, both copies end at 0.
void Account::changeValue(const char* key, int __ACCOUNT_DATA::*field, int delta, int floor) {
    m_core.change([&](Document& doc) {
        m_data.*field = model::addFloor(savejson::getInt(doc, key), delta, floor);
        savejson::setInt(doc, doc, key, m_data.*field);
        return model::kDone;
    });
}

void Account::changeGold(int delta) { changeValue("gold", &__ACCOUNT_DATA::gold, delta, 0); }
void Account::changeDiamond(int delta) { changeValue("diamond", &__ACCOUNT_DATA::diamond, delta, 0); }
void Account::changeFame(int delta) { changeValue("fame", &__ACCOUNT_DATA::fame, delta, 0); }
void Account::changeHp(int delta) { changeValue("hp", &__ACCOUNT_DATA::hp, delta, 0); }
void Account::changeAttack(int delta) { changeValue("attack", &__ACCOUNT_DATA::attack, delta, 1); }
void Account::changeDefence(int delta) { changeValue("defence", &__ACCOUNT_DATA::defence, delta, 0); }
void Account::changeCrit(int delta) { changeValue("crit", &__ACCOUNT_DATA::crit, delta, 0); }
void Account::changeDeCrit(int delta) { changeValue("de_crit", &__ACCOUNT_DATA::de_crit, delta, 0); }

void Account::changeName(const std::string& name) {
    m_core.change([&](Document& doc) {
        m_data.name = name;
        savejson::setString(doc, doc, "name", name);
        return model::kDone;
    });
}

// A negative n can lower the experience, but the level stays, because uplevel moves upward only.
void Account::addExp(int n) {
    const int code = m_core.change([&](Document& doc) {
        m_data.exp = model::addFloor(savejson::getInt(doc, "exp"), n, 0);
        savejson::setInt(doc, doc, "exp", m_data.exp);
        return model::kDone;
    });
    // The walk compares m_data.exp, which the change above has just set; after a failed change it
    // would work from a value that was not saved.
    if (code == model::kDone) uplevel();
}

// Raises the level while the experience in memory reaches the threshold of the current level,
// adding the stats of each level reached. With four rows, thresholds 10, 30 and 60 for levels 1 to
// 3 and 35 experience, level 1 passes 10 and then 30, and stops at level 3 because 35 is below 60.
// A direct caller needs m_data.exp to be current, since it is not read from the document here.
void Account::uplevel() {
    constexpr int kStop = 2;  // nothing to raise: not written
    const int cap = static_cast<int>(uplevelConfigIdTable.size());
    // A level without a row reads as an empty row: nothing to reach, so the walk passes it (a gap
    // in the table, or a save at level 0, never freezes the player's level).
    auto threshold = [this](int level) {
        auto it = uplevelConfigMap.find(level);
        return it == uplevelConfigMap.end() ? 0 : it->second.exp_thres;
    };
    m_core.change([&](Document& doc) {
        m_data.level = savejson::getInt(doc, "level");
        // Leaving here skips both the reading and the writing of stats, so the usual case of no
        // level gained costs no rewrite.
        if (m_data.level >= cap || m_data.exp < threshold(m_data.level)) return kStop;
        // The increments are added to the saved stats, which already include bonuses from
        // elsewhere; recomputing them from the table would lose those.
        m_data.attack = savejson::getInt(doc, "attack");
        m_data.defence = savejson::getInt(doc, "defence");
        m_data.crit = savejson::getInt(doc, "crit");
        m_data.de_crit = savejson::getInt(doc, "de_crit");
        m_data.hp = savejson::getInt(doc, "hp");
        do {
            if (m_data.exp < threshold(m_data.level)) break;
            ++m_data.level;
            auto row = uplevelConfigMap.find(m_data.level);
            // A level without a row still counts as reached but adds no stats.
            if (row != uplevelConfigMap.end()) {
                m_data.attack = model::add(m_data.attack, row->second.attack);
                m_data.defence = model::add(m_data.defence, row->second.defence);
                m_data.crit = model::add(m_data.crit, row->second.crit);
                m_data.de_crit = model::add(m_data.de_crit, row->second.de_crit);
                m_data.hp = model::add(m_data.hp, row->second.hp);
            }
        } while (m_data.level < cap);
        savejson::setInt(doc, doc, "level", m_data.level);
        savejson::setInt(doc, doc, "attack", m_data.attack);
        savejson::setInt(doc, doc, "defence", m_data.defence);
        savejson::setInt(doc, doc, "crit", m_data.crit);
        savejson::setInt(doc, doc, "de_crit", m_data.de_crit);
        savejson::setInt(doc, doc, "hp", m_data.hp);
        return model::kDone;
    });
}

void Account::clearVipExp() {
    m_core.change([&](Document& doc) {
        m_data.vip_exp = 0;
        savejson::setInt(doc, doc, "vip_exp", 0);
        return model::kDone;
    });
}

// Moves at most one VIP level per call and drops the surplus. At level 1 with 5 points, adding 4
// gives 9, which reaches 7: the level becomes 2 and the points restart at 0, not 2.
void Account::addVipExp(int n) {
    m_core.change([&](Document& doc) {
        const int level = savejson::getInt(doc, "vip_level");
        // Levels other than 1 and 2 do not collect points. The test also keeps the index into the
        // three thresholds in range.
        if (level != 1 && level != 2) return 2;
        m_data.vip_level = level;
        m_data.vip_exp = model::addFloor(savejson::getInt(doc, "vip_exp"), n, 0);
        if (m_data.vip_exp >= kVipExpThres[static_cast<std::size_t>(level)]) {
            m_data.vip_level = level + 1;
            m_data.vip_exp = 0;
        }
        savejson::setInt(doc, doc, "vip_level", m_data.vip_level);
        savejson::setInt(doc, doc, "vip_exp", m_data.vip_exp);
        return model::kDone;
    });
}

// This is the way out of level 0, where addVipExp refuses. The points restart because they count
// progress within the current level only.
void Account::upVipLevel(int n) {
    m_core.change([&](Document& doc) {
        const int level = savejson::getInt(doc, "vip_level");
        if (level > 2) return 2;
        m_data.vip_level = model::add(level, n);
        m_data.vip_exp = 0;
        savejson::setInt(doc, doc, "vip_level", m_data.vip_level);
        savejson::setInt(doc, doc, "vip_exp", 0);
        return model::kDone;
    });
}

// ---- unlock.json and job.json

int Account::readUnlockJson() { return m_unlock.load() ? parseUnlockJson() : 0; }

int Account::parseUnlockJson() {
    Document doc;
    if (!m_unlock.open(doc)) return 0;
    // Cleared only once the document is open, so damaged text leaves the previous states in place.
    // If an id occurs twice, the later element wins.
    unlockDataMap.clear();
    for (const auto& e : doc.GetArray()) {
        __UNLOCK_DATA d{.unlock_id = savejson::getInt(e, "unlock_id"), .lock = savejson::getInt(e, "lock")};
        unlockDataMap[d.unlock_id] = d;
    }
    return 1;
}

// Ids are generated from the row count rather than copied from the table, which gives the layout
// setArrayFlag depends on: id i at index i - 1. All features start locked.
void Account::save2EmptyUnlockStr() {
    const int n = static_cast<int>(unlockConfigMap.size());
    m_unlock.buildDefaults(
        [n](Document& doc) {
            for (int i = 1; i <= n; ++i) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "unlock_id", i);
                savejson::setInt(doc, e, "lock", 1);
            }
        },
        false);
}

int Account::readJobJson() { return m_job.load() ? parseJobJson() : 0; }

int Account::parseJobJson() {
    Document doc;
    if (!m_job.open(doc)) return 0;
    jobDataMap.clear();
    for (const auto& e : doc.GetArray()) {
        __JOB_DATA d{.job_id = savejson::getInt(e, "job_id"),
                     .lock = savejson::getInt(e, "lock"),
                     .active = savejson::getInt(e, "active")};
        jobDataMap[d.job_id] = d;
    }
    return 1;
}

// An id missing from the table still gets an element, with both flags 0, so later ids keep their
// index. Once parsed, such a job is refused by changeJob with 4, as not active.
void Account::save2EmptyJobStr() {
    const int n = static_cast<int>(jobConfigMap.size());
    m_job.buildDefaults(
        [this, n](Document& doc) {
            for (int i = 1; i <= n; ++i) {
                auto row = jobConfigMap.find(i);
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "job_id", i);
                savejson::setInt(doc, e, "lock", row != jobConfigMap.end() ? row->second.lock : 0);
                savejson::setInt(doc, e, "active", row != jobConfigMap.end() ? row->second.active : 0);
            }
        },
        false);
}

// Finds the element by position and confirms it by id: id 3 is looked up at index 2, which must
// hold 3 under idKey. File and memory change together or not at all, as both assignments come
// after the checks. The subtraction is done in long long so that the smallest int cannot overflow.
void Account::setArrayFlag(SaveFile& file, const char* idKey, int id, const char* key, int value, int* memory) {
    if (memory == nullptr) return;
    file.change([&](Document& doc) {
        auto* e = savejson::elementAt(doc, static_cast<long long>(id) - 1);
        if (e == nullptr || savejson::getInt(*e, idKey) != id) return model::kNoData;
        savejson::setInt(doc, *e, key, value);
        *memory = value;
        return model::kDone;
    });
}

// The map entry is looked up here to hand over the address of its flag; std::map nodes do not
// move, so the pointer stays valid through the change.
void Account::unlock(int unlockId) {
    auto it = unlockDataMap.find(unlockId);
    setArrayFlag(m_unlock, "unlock_id", unlockId, "lock", 0, it != unlockDataMap.end() ? &it->second.lock : nullptr);
}

void Account::openLock(int unlockId) {
    auto it = unlockDataMap.find(unlockId);
    setArrayFlag(m_unlock, "unlock_id", unlockId, "lock", 2, it != unlockDataMap.end() ? &it->second.lock : nullptr);
}

// Clears the lock but not the active flag, so changeJob goes on answering 4 until activeJob has
// been called for a job that starts inactive.
void Account::unlockJob(int jobId) {
    auto it = jobDataMap.find(jobId);
    setArrayFlag(m_job, "job_id", jobId, "lock", 0, it != jobDataMap.end() ? &it->second.lock : nullptr);
}

void Account::activeJob(int jobId) {
    auto it = jobDataMap.find(jobId);
    setArrayFlag(m_job, "job_id", jobId, "active", 1, it != jobDataMap.end() ? &it->second.active : nullptr);
}

// Both documents are opened before anything is altered, so a missing file of either kind leaves
// the account as it was. The job file is read but not rewritten; the core record alone is
// committed.
int Account::changeJob(int jobId) {
    Document jobs;
    if (!m_job.open(jobs)) return model::kNoData;
    Document core;
    if (!m_core.open(core)) return model::kNoData;
    auto state = jobDataMap.find(jobId);
    if (state == jobDataMap.end()) return 2;
    // The job file is the master copy of lock and active; memory follows it.
    if (auto* e = savejson::elementAt(jobs, static_cast<long long>(jobId) - 1);
        e != nullptr && savejson::getInt(*e, "job_id") == jobId) {
        // The flags are refreshed before the checks, so memory is brought up to date even when the
        // switch is then refused.
        state->second.lock = savejson::getInt(*e, "lock");
        state->second.active = savejson::getInt(*e, "active");
    }
    if (state->second.lock == 1) return 3;
    if (state->second.active == 0) return 4;
    m_data.curr_job = jobId;
    savejson::setInt(core, core, "curr_job", jobId);
    m_core.commit(core);
    return model::kDone;
}

// ---- fighting force

int Account::getForce() const { return calForce(m_data.hp, m_data.attack, m_data.defence, m_data.crit, m_data.de_crit); }

int Account::calForce(int hp, int attack, int defence, int crit, int de_crit) {
    // Each stat goes through float on its way to double, and the products are summed in this
    // order: the fresh account's 303.6 lands just below it and truncates to 303.
    auto term = [](int stat, double k) { return static_cast<double>(static_cast<float>(stat)) * k; };
    // For the starting stats this is 720 x 0.15 = 108, 24 x 6.35 = 152.4 and 16 x 2.7 = 43.2, with
    // nothing from the two crit stats.
    const double force = term(hp, 0.15) + term(attack, 6.35) + term(crit, 2.25) + term(defence, 2.7) +
                         term(de_crit, 2.25);
    // Converting a double outside the range of int is undefined behaviour, so extreme sums are
    // pinned to the limits before the cast.
    if (force >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (force <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(force);
}
