/*
 * Loads one row of the skill tag table into a SkillTag. readFile looks the row up through the
 * shared id table and hands it to readRow, which overwrites the fields it covers and passes the
 * attack box text to DealWithRectString. A missing row ends the load before any field is touched,
 * so the object keeps what it held.
 */
#include "battle/SkillTag.h"

#include "battle/TableRow.h"
#include "services/GameUtils.h"
#include "engine/base/Numeric.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

GameReader::IdTable SkillTag::idTable;

namespace {
constexpr const char* kTable = "data/tarpu_skillTag.json";  // named in the out-of-range lines
} // namespace

int SkillTag::readFile(int id, const std::string& file) {
    const rapidjson::Value* row = findTableRow(GameReader::getDocInstance(file), idTable, id);
    if (!row) return 0;
    readRow(*row);
    return 1;
}

void SkillTag::readRow(const rapidjson::Value& row) {
    const TableValues v(row, kTable);
    m_id = eng::json::getInt(row, "ID");
    m_attack = v.getFloat("attack");
    m_atkStiff = v.getFloat("atkStiff");
    m_hurtStiff = v.getFloat("hurtStiff");
    m_chatterLoop = v.getInt("chatterLoop");
    m_chatterRange = v.getFloat("chatterRange");
    m_hitBackSpeed = v.getFloat("hitBackSpeed");
    m_airAtkStiff = v.getFloat("airAtkStiff");
    m_airHurtStiff = v.getFloat("airHurtStiff");
    m_airChatterLoop = v.getInt("airChatterLoop");
    m_airHitBackSpeed = v.getFloat("airHitBackSpeed");
    m_airAtkUpVal = v.getFloat("airAtkUpVal");
    m_floatRate = v.getFloat("floatRate");
    m_boundUpRate = v.getFloat("boundUPRate");
    m_hitDownVal = v.getFloat("hitDownVal");
    m_hitFlyRate = v.getFloat("hitDownRate");
    m_fullScreenRange = static_cast<float>(v.getInt("fullScreenRange"));
    m_hitEffect = eng::json::getString(row, "hitEffectRes");
    m_sound = eng::json::getString(row, "sound");
    m_humanSound = eng::json::getString(row, "humanSound");
    m_hitSound = eng::json::getString(row, "hitSound");
    m_bulletId = v.getInt("bullet");
    for (int i = 0; i < 6; ++i) m_resist[i] = v.getFloat(kResistKeys[i]);
    m_atkMove = v.getFloat("atkMove");
    // Reset first because DealWithRectString leaves the rect alone on malformed text; a reused
    // object would otherwise keep the box of the row read before.
    m_rect = eng::Rect();
    m_thick = DealWithRectString(eng::json::getString(row, "AtkRect"), m_rect);
    m_buffs.clear();
    static const char* const kBuffId[2] = {"buffId1", "buffId2"};
    static const char* const kBuffRate[2] = {"buff1Ratio", "buff2Ratio"};
    // Id 0 marks an unused slot. buffId1 12 with buff1Ratio 30 and buffId2 0 gives {12: 30}; when
    // both slots name one id, the second rate replaces the first.
    for (int n = 0; n < 2; ++n) {
        const int id = v.getInt(kBuffId[n]);
        if (id != 0) m_buffs[id] = v.getInt(kBuffRate[n]);
    }
    m_colSkills.clear();
    const std::string col = eng::json::getString(row, "ColSkill");
    // "null" counts as no list. "101;0;205" gives {101, 205}: pieces with a leading number of 0
    // are dropped, order and repeats are kept.
    if (!col.empty() && col != "null") {
        for (const std::string& piece : GameUtils::splitStr(col, ";")) {
            const int skill = eng::leadingInt(piece.c_str());
            if (skill != 0) m_colSkills.push_back(skill);
        }
    }
}

float SkillTag::DealWithRectString(const std::string& text, eng::Rect& rect) {
    // Four commas mean five numbers: "(10,-20,100,50,30)" sets Rect(10, -20, 100, 50) and returns
    // 30.
    if (std::count(text.begin(), text.end(), ',') != 4) return 0.f;
    std::string s = text;
    for (char& c : s)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(s);
    // A piece that is not a number stops the stream and leaves 0 from there on: "(1,2,x,4,5)" sets
    // Rect(1, 2, 0, 0) and returns 0.
    float x = 0, y = 0, w = 0, h = 0, thick = 0;
    in >> x >> y >> w >> h >> thick;
    rect = eng::Rect(x, y, w, h);
    return thick;
}
