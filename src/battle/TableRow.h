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
