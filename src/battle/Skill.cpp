/*
 * Loads a skill from its table row and runs its cool-down clock. readFile finds the row through
 * the shared id table and readRow copies the columns into the members. The clock is separate:
 * startCool loads it from the duration read, updateClock runs it down, and reading a row again
 * leaves a running cool-down alone.
 */
#include "battle/Skill.h"

#include "battle/TableRow.h"
#include "engine/io/Json.h"

GameReader::IdTable Skill::idTable;

namespace {
constexpr const char* kTable = "data/tarpu_skill.json";  // named in the out-of-range lines
} // namespace

int Skill::readFile(int id, const std::string& file) {
    const rapidjson::Value* row = findTableRow(GameReader::getDocInstance(file), idTable, id);
    // A missing row leaves the skill as it was.
    if (!row) return 0;
    readRow(*row);
    return 1;
}

void Skill::readRow(const rapidjson::Value& row) {
    const TableValues v(row, kTable);
    m_id = eng::json::getInt(row, "ID");
    m_name = eng::json::getString(row, "name");
    m_action = eng::json::getString(row, "action");
    m_coolDownDur = v.getFloat("coolDownVal");
    m_baseSkillId = static_cast<float>(v.getInt("baseSkill"));
    m_linkDur = v.getFloat("linkTime");
    m_linkId = v.getInt("linkID");
    m_brokeId = v.getInt("brokeID");
    m_xuliId = v.getInt("xuqi");
    m_xuliDur = v.getFloat("xuqiDuration");
    // Cleared so that reading again replaces the entries instead of appending. Afterwards each
    // list holds three, and entry n of a scale list belongs to entry n of its effect list.
    m_frontEffects.clear();
    m_frontScales.clear();
    m_backEffects.clear();
    m_backScales.clear();
    static const char* const kFront[3] = {"frontEffectRes1", "frontEffectRes2", "frontEffectRes3"};
    static const char* const kFrontScale[3] = {"f1scaleFactor", "f2scaleFactor", "f3scaleFactor"};
    static const char* const kBack[3] = {"backEffectRes1", "backEffectRes2", "backEffectRes3"};
    static const char* const kBackScale[3] = {"b1scaleFactor", "b2scaleFactor", "b3scaleFactor"};
    for (int n = 0; n < 3; ++n) {
        m_frontEffects.push_back(eng::json::getString(row, kFront[n]));
        m_frontScales.push_back(v.getFloat(kFrontScale[n]));
    }
    for (int n = 0; n < 3; ++n) {
        m_backEffects.push_back(eng::json::getString(row, kBack[n]));
        m_backScales.push_back(v.getFloat(kBackScale[n]));
    }
    // The column has the opposite sense: 0 makes the skill breakable, any other value does not.
    m_canBreak = v.getInt("unBreak") == 0;
    m_icon = eng::json::getString(row, "icon");
    m_effectFollowY = v.getInt("effFollowY") != 0;
    m_consumeHp = static_cast<float>(v.getInt("consumeHp"));
    m_consumeMp = static_cast<float>(v.getInt("consumeMp"));
    m_consumeAp = static_cast<float>(v.getInt("consumAp"));
    m_consumeGhost = static_cast<float>(v.getInt("consumeGhost"));
    m_skillType = v.getInt("skillType");
}

void Skill::updateClock(float dt) {
    if (!m_cooling) return;
    m_coolTime -= dt;
    // With a duration of 1 and a dt of 0.4 the time goes 0.6, 0.2, -0.2; the third call stores -1
    // and ends the cooling.
    if (m_coolTime <= 0.f) {
        m_coolTime = -1.f;
        m_cooling = false;
    }
}

void Skill::startCool() {
    // Starting again while cooling restarts the full duration. A duration of 0 still counts as
    // cooling until the next updateClock.
    m_cooling = true;
    m_coolTime = m_coolDownDur;
}
