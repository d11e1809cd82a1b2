/*
 * Fills a skill row from parsed JSON, reading the numbers through TableValues and the id and texts
 * straight from the row.
 */
#include "battle/ClsSkill.h"

#include "battle/TableRow.h"

namespace {
constexpr const char* kTable = "data/tarpu_ClsSkill.json";  // named in the out-of-range lines
} // namespace

void ClsSkill::readFile(const rapidjson::Value& row) {
    const TableValues v(row, kTable);
    m_id = eng::json::getInt(row, "ID");
    m_rate = static_cast<float>(v.getInt("rate"));
    m_skillId = v.getInt("skillId");
    m_icon = eng::json::getString(row, "icon");
    m_action = eng::json::getString(row, "action");
    m_desc = eng::json::getString(row, "desc");
}
