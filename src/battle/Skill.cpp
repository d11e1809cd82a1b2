#include "battle/Skill.h"

#include "battle/TableRow.h"
#include "engine/io/Json.h"

GameReader::IdTable Skill::idTable;

int Skill::readFile(int id, const std::string& file) {
    const rapidjson::Value* row = findTableRow(GameReader::getDocInstance(file), idTable, id);
    if (!row) return 0;
    readRow(*row);
    return 1;
}

void Skill::readRow(const rapidjson::Value& row) {
    using namespace eng::json;
    m_id = getInt(row, "ID");
    m_name = getString(row, "name");
    m_action = getString(row, "action");
    m_coolDownDur = getFloat(row, "coolDownVal");
    m_baseSkillId = static_cast<float>(getInt(row, "baseSkill"));
    m_linkDur = getFloat(row, "linkTime");
    m_linkId = static_cast<int>(getFloat(row, "linkID"));
    m_brokeId = getInt(row, "brokeID");
    m_xuliId = getInt(row, "xuqi");
    m_xuliDur = getFloat(row, "xuqiDuration");
    m_frontEffects.clear();
    m_frontScales.clear();
    m_backEffects.clear();
    m_backScales.clear();
    static const char* const kFront[3] = {"frontEffectRes1", "frontEffectRes2", "frontEffectRes3"};
    static const char* const kFrontScale[3] = {"f1scaleFactor", "f2scaleFactor", "f3scaleFactor"};
    static const char* const kBack[3] = {"backEffectRes1", "backEffectRes2", "backEffectRes3"};
    static const char* const kBackScale[3] = {"b1scaleFactor", "b2scaleFactor", "b3scaleFactor"};
    for (int n = 0; n < 3; ++n) {
        m_frontEffects.push_back(getString(row, kFront[n]));
        m_frontScales.push_back(getFloat(row, kFrontScale[n]));
    }
    for (int n = 0; n < 3; ++n) {
        m_backEffects.push_back(getString(row, kBack[n]));
        m_backScales.push_back(getFloat(row, kBackScale[n]));
    }
    m_canBreak = getInt(row, "unBreak") == 0;
    m_icon = getString(row, "icon");
    m_effectFollowY = getInt(row, "effFollowY") != 0;
    m_consumeHp = static_cast<float>(getInt(row, "consumeHp"));
    m_consumeMp = static_cast<float>(getInt(row, "consumeMp"));
    m_consumeAp = static_cast<float>(getInt(row, "consumAp"));
    m_consumeGhost = static_cast<float>(getInt(row, "consumeGhost"));
    m_skillType = getInt(row, "skillType");
}

void Skill::updateClock(float dt) {
    if (!m_cooling) return;
    m_coolTime -= dt;
    if (m_coolTime <= 0.f) {
        m_coolTime = -1.f;
        m_cooling = false;
    }
}

void Skill::startCool() {
    m_cooling = true;
    m_coolTime = m_coolDownDur;
}
