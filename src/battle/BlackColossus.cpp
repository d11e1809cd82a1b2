/*
 * Fills the skill map of one colossus from a JSON array, keeping the old map when the file gives
 * no array.
 */
#include "battle/BlackColossus.h"

#include "services/GameReader.h"

void BlackColossus::readColossus(int colossusId, const std::string& file) {
    rapidjson::Document* doc = GameReader::getDocInstance(file);
    if (!doc || !doc->IsArray()) return;
    m_skills.clear();
    for (const auto& row : doc->GetArray()) {
        if (!row.IsObject() || eng::json::getInt(row, "Colossus") != colossusId) continue;
        ClsSkill s;
        s.readFile(row);
        // ID 12345 gives key 12; a later row with the same key replaces the earlier one.
        m_skills[eng::json::getInt(row, "ID") / 1000] = s;
    }
}
