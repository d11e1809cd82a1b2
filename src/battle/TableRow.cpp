/*
 * Looks up a table row by id and reads its numbers within set limits. Both public finders go
 * through findRow, which keeps an id-to-position map in the caller's idTable, so one IdTable must
 * stay paired with one document. TableValues then reads a found row: getInt and getFloat go
 * through number, which hands present values to clamped.
 */
#include "battle/TableRow.h"

#include "engine/base/Log.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>

namespace {

const rapidjson::Value* findRow(rapidjson::Document* document, const char* key, GameReader::IdTable& idTable, int id) {
    if (!document || !document->IsArray()) return nullptr;
    // Built while the map is empty; later calls reuse it, and the bounds check below rejects a
    // position that no longer fits the document.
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

TableValues::TableValues(const rapidjson::Value& row, const char* table, const char* idKey)
    : m_row(row), m_table(table), m_idKey(idKey) {}

double TableValues::clamped(const char* key, double v, double lo, double hi) const {
    if (v >= lo && v <= hi) return v;
    // NaN fails both comparisons above and would pass through std::clamp unchanged, so it becomes
    // 0. With the default reach, 1e12 is read as 1e9.
    const double to = std::isnan(v) ? 0.0 : std::clamp(v, lo, hi);
    eng::log("%s: row %d, \"%s\" = %g is outside %g..%g, read as %g", m_table, eng::json::getInt(m_row, m_idKey), key,
             v, lo, hi, to);
    return to;
}

double TableValues::number(const char* key, double lo, double hi) const {
    const rapidjson::Value* m = eng::json::member(m_row, key);
    if (!m || !m->IsNumber()) return std::clamp(0.0, lo, hi);  // missing: 0, as the plain accessors
    return clamped(key, m->GetDouble(), lo, hi);
}

int TableValues::getInt(const char* key, int lo, int hi) const {
    // Truncated toward zero, like the int accessor; the clamp keeps the conversion defined.
    return static_cast<int>(number(key, lo, hi));
}

float TableValues::getFloat(const char* key, float lo, float hi) const {
    return static_cast<float>(number(key, lo, hi));
}
