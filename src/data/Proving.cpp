/*
 * Resolves a turn-based duel between the player's pets and one enemy per stage, with the enemy and
 * counters saved in one JSON document and the pets in another. Changes go into the opened document
 * and the in-memory copies together, and the document is then committed. A bout runs from pushPet,
 * which enters pets, through confirmFighter, which takes a ticket, to one fight call per blow, and
 * confirmStage moves on once the enemy is down. The current fighter is a position in the saved
 * array, kept in memory only, so it stays -1 until pushPet or resetProv picks one.
 */
#include "data/Proving.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

IdTable Proving::provConfigIdTable;

namespace {

using JValue = eng::json::JValue;

// Hit points are worked out in 64 bits and narrowed here, so extreme saved values cannot overflow
// an int: 2000000000 less an attack of -2000000000 gives 4000000000, which is held at 2147483647.
int clampInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The keys must match those in readFighter. A field added to only one of the two would be lost
// between saving and loading.
void writeFighter(SaveFile::Document& doc, JValue& e, const __PROVING_FIGHTER_DATA& f) {
    savejson::setInt(doc, e, "pet_id", f.pet_id);
    savejson::setInt(doc, e, "pet_hp", f.pet_hp);
    savejson::setInt(doc, e, "pet_level", f.pet_level);
    savejson::setInt(doc, e, "max_hp", f.max_hp);
    savejson::setInt(doc, e, "pet_attack", f.pet_attack);
    savejson::setInt(doc, e, "crit_rate", f.crit_rate);
    savejson::setInt(doc, e, "crit_percent", f.crit_percent);
}

__PROVING_FIGHTER_DATA readFighter(const JValue& e) {
    __PROVING_FIGHTER_DATA f;
    f.pet_id = savejson::getInt(e, "pet_id");
    f.pet_hp = savejson::getInt(e, "pet_hp");
    f.pet_level = savejson::getInt(e, "pet_level");
    f.max_hp = savejson::getInt(e, "max_hp");
    f.pet_attack = savejson::getInt(e, "pet_attack");
    f.crit_rate = savejson::getInt(e, "crit_rate");
    f.crit_percent = savejson::getInt(e, "crit_percent");
    return f;
}

}  // namespace

// The table is static and outlives the object, so it is emptied here. confirmStage takes its size
// as the last stage number, so readProvConfigFile has to run before stages can advance.
Proving::Proving() { provConfigIdTable.clear(); }

void Proving::readProvConfigFile() {
    readConfigMap("data/system_prov.json", provConfigIdTable, m_stageMap, [](const ConfigRow& row) {
        __PROVING_CONFIG c;
        c.id = row.getInt("id");
        c.hp = row.getInt("hp");
        c.level = row.getInt("level");
        c.stage_icon = row.getString("stage_icon");
        c.pet_icon = row.getString("pet_icon");
        c.drop_gold = row.getInt("drop_gold");
        c.drop_stone = row.getInt("drop_stone");
        return c;
    });
}

// A stage without a row gives 0, and an enemy set up from that has no hit points and no attack, so
// confirmStage counts it as beaten at once.
int Proving::stageHp(int stage) const {
    const auto it = m_stageMap.find(stage);
    return it == m_stageMap.end() ? 0 : it->second.hp;
}

// ---- files ----

int Proving::readCoreJson() { return m_core.load() ? parseCoreJson() : 0; }

// Returns 1 for success and 0 for no document, unlike the changing methods, where 0 means done. On
// failure m_info keeps its earlier values.
int Proving::parseCoreJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_info.proving_stage = savejson::getInt(doc, "proving_stage");
    m_info.max_reset_count = savejson::getInt(doc, "max_reset_count");
    m_info.reset_count = savejson::getInt(doc, "reset_count");
    m_info.sweep_ticket_count = savejson::getInt(doc, "sweep_ticket_count");
    m_info.pet_hp = savejson::getInt(doc, "pet_hp");
    m_info.pet_attack = savejson::getInt(doc, "pet_attack");
    m_info.pet_max_hp = savejson::getInt(doc, "pet_max_hp");
    m_info.attack_direct = savejson::getInt(doc, "attack_direct");
    return 1;
}

void Proving::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [this](Document& doc) {
            // Comes from the stage table, which must be loaded first. With 1200 hit points the
            // first attack is 100, where setupEnemy would give 400.
            const int hp = stageHp(1);
            savejson::setInt(doc, doc, "proving_stage", 1);
            savejson::setInt(doc, doc, "max_reset_count", 1);
            savejson::setInt(doc, doc, "reset_count", 0);
            savejson::setInt(doc, doc, "sweep_ticket_count", 1);
            savejson::setInt(doc, doc, "pet_hp", hp);
            savejson::setInt(doc, doc, "pet_max_hp", hp);
            // The first enemy of a new game is gentler than every later one (hp / 3).
            savejson::setInt(doc, doc, "pet_attack", hp / 12);
            savejson::setInt(doc, doc, "attack_direct", 0);
        },
        false);
}

int Proving::readFighterJson() { return m_fighters.load() ? parseFighterJson() : 0; }

int Proving::parseFighterJson() {
    Document doc;
    if (!m_fighters.open(doc)) return 0;
    // The map is rebuilt from the file, and of two elements with the same pet_id the later one
    // wins. The map is ordered by id and the file by entry, so a position in one says nothing
    // about the other.
    m_fighterMap.clear();
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        const __PROVING_FIGHTER_DATA f = readFighter(e);
        m_fighterMap[f.pet_id] = f;
    }
    return 1;
}

void Proving::save2EmptyFighterStr() {
    m_fighters.buildDefaults(
        [](Document& doc) {
            auto& e = savejson::appendObject(doc);
            savejson::setInt(doc, e, "pet_id", 1);
            savejson::setInt(doc, e, "pet_hp", 0);
            // Level 0 marks the pet as not owned: findLivingFighter passes over it, and pushPet
            // fills it with full hit points when the pet first arrives with a level.
            savejson::setInt(doc, e, "pet_level", 0);
            savejson::setInt(doc, e, "pet_attack", 1);
            savejson::setInt(doc, e, "max_hp", 1);
            savejson::setInt(doc, e, "crit_rate", 0);
            savejson::setInt(doc, e, "crit_percent", 0);
        },
        false);
}

// ---- helpers ----

void Proving::setupEnemy(Document& core, int stage) {
    // Changes m_info and the passed document alike but does not commit, which is left to the
    // caller. The attack is a whole-number third, so 1000 hit points give 333, and turn 0 lets the
    // fighter strike first.
    const int hp = stageHp(stage);
    m_info.proving_stage = stage;
    m_info.pet_hp = hp;
    m_info.pet_max_hp = hp;
    m_info.pet_attack = hp / 3;
    m_info.attack_direct = 0;
    savejson::setInt(core, core, "proving_stage", stage);
    savejson::setInt(core, core, "pet_hp", hp);
    savejson::setInt(core, core, "pet_max_hp", hp);
    savejson::setInt(core, core, "pet_attack", m_info.pet_attack);
    savejson::setInt(core, core, "attack_direct", 0);
}

// An entry already in the map is returned as it stands, even when the element differs, so callers
// that need the saved hit points copy them over. The reference stays valid while other pets are
// added, as std::map does not move its entries.
__PROVING_FIGHTER_DATA& Proving::entryOf(const JValue& element) {
    const int petId = savejson::getInt(element, "pet_id");
    auto it = m_fighterMap.find(petId);
    if (it == m_fighterMap.end()) it = m_fighterMap.emplace(petId, readFighter(element)).first;
    return it->second;
}

int Proving::findLivingFighter(const Document& fighters, int from) {
    const int count = static_cast<int>(fighters.Size());
    for (int i = std::max(from, 0); i < count; ++i) {
        const JValue& e = fighters[static_cast<rapidjson::SizeType>(i)];
        if (!e.IsObject() || savejson::getInt(e, "pet_level") <= 0) continue;
        __PROVING_FIGHTER_DATA& entry = entryOf(e);
        // Brings the map in line with the file before judging. With a level 0 pet, a pet at 0 hit
        // points and a pet at 40, a search from 0 returns position 2.
        entry.pet_hp = savejson::getInt(e, "pet_hp");
        if (entry.pet_hp > 0) return i;
    }
    return -1;
}

// ---- changes ----

int Proving::refreshProv() {
    return m_core.change([this](Document& doc) {
        // The allowance is read from the document, not from m_info. Unused resets do not pile up:
        // with an allowance of 2 and 1 left, the result is 2.
        m_info.reset_count = savejson::getInt(doc, "max_reset_count");
        savejson::setInt(doc, doc, "reset_count", m_info.reset_count);
        return model::kDone;
    });
}

void Proving::addTicket(int n) {
    m_core.change([&](Document& doc) {
        // A negative n takes tickets away: 1 ticket and n = -3 leave 0.
        m_info.sweep_ticket_count = model::addFloor(savejson::getInt(doc, "sweep_ticket_count"), n);
        savejson::setInt(doc, doc, "sweep_ticket_count", m_info.sweep_ticket_count);
        return model::kDone;
    });
}

void Proving::addMaxResetCount(int n) {
    m_core.change([&](Document& doc) {
        m_info.max_reset_count = model::addFloor(savejson::getInt(doc, "max_reset_count"), n);
        // The resets left move along with the allowance, so a raise counts the same day: allowance
        // 1 with 0 left and n = 1 becomes 2 with 1 left.
        m_info.reset_count = model::addFloor(savejson::getInt(doc, "reset_count"), n);
        savejson::setInt(doc, doc, "max_reset_count", m_info.max_reset_count);
        savejson::setInt(doc, doc, "reset_count", m_info.reset_count);
        return model::kDone;
    });
}

int Proving::resetProv() {
    Document core;
    Document fighters;
    // Both documents must open before anything changes, so a missing one leaves stage and pets as
    // they were.
    if (!m_core.open(core) || !m_fighters.open(fighters)) return model::kNoData;
    const int resets = savejson::getInt(core, "reset_count");
    if (resets <= 0) {
        m_info.reset_count = resets;
        return 2;
    }
    m_info.reset_count = resets - 1;
    savejson::setInt(core, core, "reset_count", m_info.reset_count);
    setupEnemy(core, 1);

    m_currentFighter = -1;
    const int count = static_cast<int>(fighters.Size());
    for (int i = 0; i < count; ++i) {
        JValue& e = fighters[static_cast<rapidjson::SizeType>(i)];
        if (!e.IsObject() || savejson::getInt(e, "pet_level") <= 0) continue;
        __PROVING_FIGHTER_DATA& entry = entryOf(e);
        // Full health comes from the map entry, which pushPet keeps current, and is then copied
        // into the element.
        entry.pet_hp = entry.max_hp;
        savejson::setInt(fighters, e, "pet_hp", entry.pet_hp);
        // The first owned pet in file order becomes the current fighter; with none owned it stays
        // -1.
        if (m_currentFighter < 0) m_currentFighter = i;
    }
    m_core.commit(core);
    m_fighters.commit(fighters);
    return model::kDone;
}

// The map decides whether a pet is new, so the fighter file must be parsed first, or a saved pet
// would be appended again. A push at an unchanged level leaves the figures alone but still picks
// the current fighter anew.
void Proving::pushPet(int petId, int level, int maxHp, int critRate, int critPercent) {
    Document doc;
    if (!m_fighters.open(doc)) return;
    const auto it = m_fighterMap.find(petId);
    if (it == m_fighterMap.end()) {
        const __PROVING_FIGHTER_DATA f{.pet_id = petId,
                                       .pet_hp = maxHp,
                                       .pet_level = level,
                                       .max_hp = maxHp,
                                       .pet_attack = maxHp / 3,
                                       .crit_rate = critRate,
                                       .crit_percent = critPercent};
        m_fighterMap[petId] = f;
        writeFighter(doc, savejson::appendObject(doc), f);
    } else if (level != it->second.pet_level) {
        __PROVING_FIGHTER_DATA& f = it->second;
        // Tests the old level, so it must come before the level is overwritten. A wounded pet that
        // levels up keeps its wounds: 40 of 100 becomes 40 of 130.
        if (f.pet_level == 0) f.pet_hp = maxHp;  // a pet just obtained starts healed
        f.pet_level = level;
        f.max_hp = maxHp;
        f.pet_attack = maxHp / 3;
        f.crit_rate = critRate;
        f.crit_percent = critPercent;
        if (auto* e = savejson::findElement(doc, "pet_id", petId)) writeFighter(doc, *e, f);
    }
    m_currentFighter = findLivingFighter(doc, 0);
    m_fighters.commit(doc);
}

int Proving::confirmFighter() {
    Document fighters;
    Document core;
    if (!m_fighters.open(fighters) || !m_core.open(core)) return model::kNoData;
    if (m_currentFighter < 0 || m_currentFighter >= static_cast<int>(fighters.Size())) {
        m_currentFighter = -1;
        return 2;
    }
    m_info.sweep_ticket_count = savejson::getInt(core, "sweep_ticket_count");
    // Checked before any replacement, so a refusal for lack of tickets leaves the current fighter
    // in place.
    if (m_info.sweep_ticket_count <= 0) return 3;

    const JValue& current = fighters[static_cast<rapidjson::SizeType>(m_currentFighter)];
    if (!current.IsObject() || entryOf(current).pet_hp <= 0) {
        // The fallen pet is replaced by the next living one after it, never one before it.
        const int next = findLivingFighter(fighters, m_currentFighter + 1);
        if (next < 0) {
            m_currentFighter = -1;
            return 2;
        }
        m_currentFighter = next;
        // A replacement starts with the first blow. A fighter that is still alive keeps the saved
        // turn, even if the enemy is next.
        m_info.attack_direct = 0;
        savejson::setInt(core, core, "attack_direct", 0);
    }
    // The ticket is taken only after every refusal is past, so results 2 and 3 cost nothing.
    m_info.sweep_ticket_count = model::addFloor(m_info.sweep_ticket_count, -1);
    savejson::setInt(core, core, "sweep_ticket_count", m_info.sweep_ticket_count);
    m_core.commit(core);
    return model::kDone;
}

int Proving::fight() {
    Document core;
    Document fighters;
    if (!m_core.open(core) || !m_fighters.open(fighters)) return model::kNoData;
    // Without a current fighter there is nobody to strike or be struck: refuse, write nothing.
    if (m_currentFighter < 0 || m_currentFighter >= static_cast<int>(fighters.Size())) return model::kNoData;
    JValue& e = fighters[static_cast<rapidjson::SizeType>(m_currentFighter)];
    if (!e.IsObject()) return model::kNoData;
    __PROVING_FIGHTER_DATA& fighter = entryOf(e);

    m_info.attack_direct = savejson::getInt(core, "attack_direct");
    if (m_info.attack_direct == 1) {
        // The enemy's attack comes from m_info, not from the document, so parseCoreJson or
        // setupEnemy must have filled it before the first blow.
        fighter.pet_hp =
            clampInt(std::max<long long>(0, static_cast<long long>(savejson::getInt(e, "pet_hp")) - m_info.pet_attack));
        savejson::setInt(fighters, e, "pet_hp", fighter.pet_hp);
        m_info.attack_direct = 0;
    } else if (m_info.attack_direct == 0) {
        long long damage = fighter.pet_attack;
        // r runs from 0 to 99, so a crit_rate of 30 hits on 0 to 29, 0 never does and 100 always
        // does. An attack of 50 with crit_percent 40 then deals 50 + 20 = 70.
        const long r = std::labs(lrand48()) % 100;
        if (r < fighter.crit_rate) damage += damage * fighter.crit_percent / 100;
        m_info.pet_hp =
            clampInt(std::max<long long>(0, static_cast<long long>(savejson::getInt(core, "pet_hp")) - damage));
        savejson::setInt(core, core, "pet_hp", m_info.pet_hp);
        m_info.attack_direct = 1;
    }
    // The turn is saved with each blow, so an interrupted bout resumes with the right side. A turn
    // value other than 0 or 1 strikes nobody and is written back unchanged.
    savejson::setInt(core, core, "attack_direct", m_info.attack_direct);
    m_core.commit(core);
    m_fighters.commit(fighters);
    return model::kDone;
}

int Proving::confirmStage() {
    constexpr int kEnemyLives = -1;  // internal: nothing to do, nothing written
    const int rc = m_core.change([this](Document& doc) {
        m_info.proving_stage = savejson::getInt(doc, "proving_stage");
        m_info.pet_hp = savejson::getInt(doc, "pet_hp");
        if (m_info.pet_hp >= 1) return kEnemyLives;
        // Relies on stage ids running from 1 without gaps: with 10 rows, stage 9 moves to 10 and
        // stage 10 returns 2.
        if (m_info.proving_stage >= static_cast<int>(provConfigIdTable.size())) return 2;
        setupEnemy(doc, m_info.proving_stage + 1);
        return model::kDone;
    });
    // Callers get 0 both for a new stage and for a living enemy; the stage number in getProvData
    // tells them apart.
    return rc == kEnemyLives ? model::kDone : rc;
}

// Opens the fighter file on each call, because the current fighter is an index into its array and
// not a pet id.
int Proving::getFighterId() const {
    Document doc;
    if (m_currentFighter < 0 || !m_fighters.open(doc)) return -1;
    if (m_currentFighter >= static_cast<int>(doc.Size())) return -1;
    const JValue& e = doc[static_cast<rapidjson::SizeType>(m_currentFighter)];
    return e.IsObject() ? savejson::getInt(e, "pet_id") : -1;
}
