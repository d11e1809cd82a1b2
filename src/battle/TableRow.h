#pragma once
// A row of a battle table found by its "ID" through the table's own id table, which is built on
// first use (the first row winning on a repeated id).
#include "services/GameReader.h"

#include <string>

// The element resistance columns of the fighter and segment tables, in element order.
inline constexpr const char* kResistKeys[6] = {"iceResist", "fireResist", "thunderResist",
                                                "windResist", "lightResist", "darkResist"};

// nullptr when the document is missing or not an array, or when id has no object row.
const rapidjson::Value* findTableRow(rapidjson::Document* document, GameReader::IdTable& idTable, int id);

// The object row of a configuration table (a JSON array under data/) whose "id" is id, through an
// id table built on first use; nullptr when the table is missing, not an array, or has no such row.
const rapidjson::Value* findConfigRow(const std::string& file, GameReader::IdTable& idTable, int id);

// The numbers of one battle-table row, read for fields of limited reach. A value outside the
// field's range (a real far outside the int range included) is clamped, and one line names the
// table, the row's id and the key; values inside the range read as the plain accessors give them.
// The default reach keeps every real of a fight that is later turned into an int, or an int that
// goes through a float, well inside the int range.
class TableValues {
public:
    static constexpr int kReach = 1000000000;

    // table: the file name for the log lines; it and row must outlive this reader.
    TableValues(const rapidjson::Value& row, const char* table, const char* idKey = "ID");

    // Reals are truncated toward zero, as the int accessor does.
    [[nodiscard]] int getInt(const char* key, int lo = -kReach, int hi = kReach) const;
    [[nodiscard]] int getInt(const std::string& key, int lo = -kReach, int hi = kReach) const {
        return getInt(key.c_str(), lo, hi);
    }
    [[nodiscard]] float getFloat(const char* key, float lo = -kReach, float hi = kReach) const;

private:
    [[nodiscard]] double number(const char* key, double lo, double hi) const;
    [[nodiscard]] double clamped(const char* key, double v, double lo, double hi) const;

    const rapidjson::Value& m_row;
    const char* m_table;
    const char* m_idKey;
};
