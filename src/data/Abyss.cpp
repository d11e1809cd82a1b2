/*
 * Keeps the abyss progress: how many stages are open, and the fights and resets left for each
 * stage. The rules run as callbacks on the save document handed out by m_core; they update the
 * copy in m_info, write the new values back under their keys and return model::kDone or a refusal
 * code. checkStart and start share one rule, win opens the next stage, and the remaining methods
 * restore or adjust the counts.
 */
#include "data/Abyss.h"

#include "services/GameUtils.h"

#include <algorithm>

namespace {

using Document = SaveFile::Document;

// Keys carry the stage number from 1, while the arrays start at 0: stage 3 is "reset_count_3" and
// slot 2.
std::string resetKey(int stage) { return GameUtils::format("reset_count_%d", stage); }
std::string fightKey(int stage) { return GameUtils::format("fight_count_%d", stage); }

bool isStage(int stage) { return stage >= 1 && stage <= Abyss::kStageCount; }

} // namespace

Abyss::Abyss() { abyssConfigIdTable.clear(); }

void Abyss::readAbyssConfigFile() {
    readConfigMap("data/system_abyss.json", abyssConfigIdTable, abyssConfigMap, [](const ConfigRow& row) {
        __ABYSS_CONFIG c;
        c.id = row.getInt("id");
        c.animation = row.getString("animation");
        c.pet_fragment_id = row.getInt("pet_fragment_id");
        c.pet_fragment_count = row.getInt("pet_fragment_count");
        c.stage_id = row.getInt("stage_id");
        return c;
    });
}

// Returns 1 once m_info is filled, 0 when loading or opening the save fails.
int Abyss::readJson() { return m_core.load() ? parseJson() : 0; }

int Abyss::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    m_info.open_stage_count = savejson::getInt(doc, "open_stage_count");
    m_info.max_reset_count = savejson::getInt(doc, "max_reset_count");
    for (int i = 1; i <= kStageCount; ++i) m_info.reset_count[i - 1] = savejson::getInt(doc, resetKey(i));
    for (int i = 1; i <= kStageCount; ++i) m_info.fight_count[i - 1] = savejson::getInt(doc, fightKey(i));
    return 1;
}

void Abyss::save2EmptyCoreStr() {
    m_core.buildDefaults(
        [](Document& doc) {
            savejson::setInt(doc, doc, "open_stage_count", 1);
            savejson::setInt(doc, doc, "max_reset_count", 0);
            for (int i = 1; i <= kStageCount; ++i) savejson::setInt(doc, doc, resetKey(i), 0);
            for (int i = 1; i <= kStageCount; ++i) savejson::setInt(doc, doc, fightKey(i), 3);
        },
        false);
}



// Returns 2 for a stage not open yet and 3 for no fights left. With 4 stages open, stage 5 gives
// 2. The values read on the way stay in m_info even when the start is refused.
int Abyss::checkRule(const Document& doc, int stage) {
    m_info.open_stage_count = savejson::getInt(doc, "open_stage_count");
    // Outside 1..10 there are no keys and no record slots: refused like a closed or spent stage.
    if (stage > kStageCount || stage > m_info.open_stage_count) return 2;
    if (stage < 1) return 3;
    // The range checks must come first: they keep this index within 0 to 9.
    m_info.fight_count[stage - 1] = savejson::getInt(doc, fightKey(stage));
    if (m_info.fight_count[stage - 1] <= 0) return 3;
    return model::kDone;
}

// Answers whether a fight may start without using one up.
int Abyss::checkStart(int stage) {
    Document doc;
    if (!m_core.open(doc)) return model::kNoData;
    return checkRule(doc, stage);
}

int Abyss::start(int stage) {
    return m_core.change([&](Document& doc) {
        const int rc = checkRule(doc, stage);
        if (rc != model::kDone) return rc;
        // checkRule has just loaded this count from the save, so the decrement starts from the
        // saved value: 3 becomes 2.
        int& fights = m_info.fight_count[stage - 1];
        fights = model::addFloor(fights, -1);
        savejson::setInt(doc, doc, fightKey(stage), fights);
        return model::kDone;
    });
}

void Abyss::win(int stage) {
    m_core.change([&](Document& doc) {
        m_info.open_stage_count = savejson::getInt(doc, "open_stage_count");
        // Only a win on the newest open stage opens another. With 4 open, winning stage 4 opens 5,
        // while winning stage 3 again changes nothing; with all 10 open nothing is left to open.
        if (m_info.open_stage_count > kStageCount - 1 || stage != m_info.open_stage_count) return 2;  // nothing opens
        m_info.open_stage_count = std::min(kStageCount, stage + 1);
        savejson::setInt(doc, doc, "open_stage_count", m_info.open_stage_count);
        return model::kDone;
    });
}

int Abyss::resetAbyss(int stage) {
    return m_core.change([&](Document& doc) {
        if (!isStage(stage)) return 2;
        int& resets = m_info.reset_count[stage - 1];
        resets = savejson::getInt(doc, resetKey(stage));
        if (resets < 1) return 2;
        resets -= 1;
        m_info.fight_count[stage - 1] = 1;  // a reset restores one fight, not three
        savejson::setInt(doc, doc, resetKey(stage), resets);
        savejson::setInt(doc, doc, fightKey(stage), 1);
        return model::kDone;
    });
}

// Unused resets do not carry over: every stage, open or not, gets the full allowance and three
// fights.
int Abyss::refreshAbyss() {
    return m_core.change([&](Document& doc) {
        m_info.max_reset_count = savejson::getInt(doc, "max_reset_count");
        for (int i = 1; i <= kStageCount; ++i) {
            m_info.reset_count[i - 1] = m_info.max_reset_count;
            m_info.fight_count[i - 1] = 3;
            savejson::setInt(doc, doc, resetKey(i), m_info.max_reset_count);
            savejson::setInt(doc, doc, fightKey(i), 3);
        }
        return model::kDone;
    });
}

void Abyss::addMaxResetCount(int delta) {
    m_core.change([&](Document& doc) {
        m_info.max_reset_count = model::addFloor(savejson::getInt(doc, "max_reset_count"), delta);
        savejson::setInt(doc, doc, "max_reset_count", m_info.max_reset_count);
        // The counts left today move with the allowance, from the in-memory record.
        for (int i = 1; i <= kStageCount; ++i) {
            int& resets = m_info.reset_count[i - 1];
            // Capped at the new allowance. Going from 2 to 3, a stage with 1 reset left gets 2;
            // going from 3 to 2, a stage with 3 left drops to 2.
            resets = std::min(m_info.max_reset_count, model::addFloor(resets, delta));
            savejson::setInt(doc, doc, resetKey(i), resets);
        }
        return model::kDone;
    });
}
