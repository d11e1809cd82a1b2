#include "battle/TableRow.h"

namespace {

const rapidjson::Value* findRow(rapidjson::Document* document, const char* key, GameReader::IdTable& idTable, int id) {
    if (!document || !document->IsArray()) return nullptr;
    if (idTable.empty()) GameReader::initIdTable(*document, key, idTable);
    auto it = idTable.find(id);
    if (it == idTable.end() || it->second < 0 || it->second >= static_cast<int>(document->Size())) return nullptr;
    const rapidjson::Value& row = (*document)[static_cast<rapidjson::SizeType>(it->second)];
    return row.IsObject() ? &row : nullptr;
}

} // namespace

const rapidjson::Value* findTableRow(rapidjson::Document* document, GameReader::IdTable& idTable, int id) {
    return findRow(document, "ID", idTable, id);
}

const rapidjson::Value* findConfigRow(const std::string& file, GameReader::IdTable& idTable, int id) {
    return findRow(GameReader::getDocInstance(file), "id", idTable, id);
}
