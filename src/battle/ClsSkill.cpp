#include "battle/ClsSkill.h"

void ClsSkill::readFile(const rapidjson::Value& row) {
    using namespace eng::json;
    m_id = getInt(row, "ID");
    m_rate = static_cast<float>(getInt(row, "rate"));
    m_skillId = getInt(row, "skillId");
    m_icon = getString(row, "icon");
    m_action = getString(row, "action");
    m_desc = getString(row, "desc");
}
