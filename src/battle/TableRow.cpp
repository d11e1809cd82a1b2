#include "battle/TableRow.h"

const rapidjson::Value* findTableRow(rapidjson::Document* document, GameReader::IdTable& idTable, int id) {
    if (!document || !document->IsArray()) return nullptr;
    if (idTable.empty()) GameReader::initIdTable(*document, "ID", idTable);
    auto it = idTable.find(id);
    if (it == idTable.end() || it->second < 0 || it->second >= static_cast<int>(document->Size())) return nullptr;
    const rapidjson::Value& row = (*document)[static_cast<rapidjson::SizeType>(it->second)];
    return row.IsObject() ? &row : nullptr;
}
