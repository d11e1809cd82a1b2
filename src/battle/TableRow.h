#pragma once
// A row of a battle table found by its "ID" through the table's own id table, which is built on
// first use (the first row winning on a repeated id).
#include "core/GameReader.h"

// nullptr when the document is missing or not an array, or when id has no object row.
const rapidjson::Value* findTableRow(rapidjson::Document* document, GameReader::IdTable& idTable, int id);
