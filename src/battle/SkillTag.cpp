#include "battle/SkillTag.h"

#include "battle/TableRow.h"
#include "services/GameUtils.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

GameReader::IdTable SkillTag::idTable;

int SkillTag::readFile(int id, const std::string& file) {
    const rapidjson::Value* row = findTableRow(GameReader::getDocInstance(file), idTable, id);
    if (!row) return 0;
    readRow(*row);
    return 1;
}

void SkillTag::readRow(const rapidjson::Value& row) {
    using namespace eng::json;
    m_id = getInt(row, "ID");
    m_attack = getFloat(row, "attack");
    m_atkStiff = getFloat(row, "atkStiff");
    m_hurtStiff = getFloat(row, "hurtStiff");
    m_chatterLoop = getInt(row, "chatterLoop");
    m_chatterRange = getFloat(row, "chatterRange");
    m_hitBackSpeed = getFloat(row, "hitBackSpeed");
    m_airAtkStiff = getFloat(row, "airAtkStiff");
    m_airHurtStiff = getFloat(row, "airHurtStiff");
    m_airChatterLoop = getInt(row, "airChatterLoop");
    m_airHitBackSpeed = getFloat(row, "airHitBackSpeed");
    m_airAtkUpVal = getFloat(row, "airAtkUpVal");
    m_floatRate = getFloat(row, "floatRate");
    m_boundUpRate = getFloat(row, "boundUPRate");
    m_hitDownVal = getFloat(row, "hitDownVal");
    m_hitFlyRate = getFloat(row, "hitDownRate");
    m_fullScreenRange = static_cast<float>(getInt(row, "fullScreenRange"));
    m_hitEffect = getString(row, "hitEffectRes");
    m_sound = getString(row, "sound");
    m_humanSound = getString(row, "humanSound");
    m_hitSound = getString(row, "hitSound");
    m_bulletId = getInt(row, "bullet");
    for (int i = 0; i < 6; ++i) m_resist[i] = getFloat(row, kResistKeys[i]);
    m_atkMove = getFloat(row, "atkMove");
    m_rect = eng::Rect();
    m_thick = DealWithRectString(getString(row, "AtkRect"), m_rect);
    m_buffs.clear();
    static const char* const kBuffId[2] = {"buffId1", "buffId2"};
    static const char* const kBuffRate[2] = {"buff1Ratio", "buff2Ratio"};
    for (int n = 0; n < 2; ++n) {
        const int id = getInt(row, kBuffId[n]);
        if (id != 0) m_buffs[id] = getInt(row, kBuffRate[n]);
    }
    m_colSkills.clear();
    const std::string col = getString(row, "ColSkill");
    if (!col.empty() && col != "null") {
        for (const std::string& piece : GameUtils::splitStr(col, ";")) {
            const int v = std::atoi(piece.c_str());
            if (v != 0) m_colSkills.push_back(v);
        }
    }
}

float SkillTag::DealWithRectString(const std::string& text, eng::Rect& rect) {
    if (std::count(text.begin(), text.end(), ',') != 4) return 0.f;
    std::string s = text;
    for (char& c : s)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(s);
    float x = 0, y = 0, w = 0, h = 0, thick = 0;
    in >> x >> y >> w >> h >> thick;
    rect = eng::Rect(x, y, w, h);
    return thick;
}
