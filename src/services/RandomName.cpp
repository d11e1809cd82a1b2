/*
 * Fills two id-to-name maps from JSON tables obtained through GameReader and draws a random name
 * from the first. Both read methods go through readNames, which indexes the table and then copies
 * its rows; getRandomName finds nothing until readPart1Config has run.
 */
#include "services/RandomName.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdlib>

GameReader::IdTable RandomName::part1IdTable;
GameReader::IdTable RandomName::part2IdTable;

RandomName::RandomName() {
    part1IdTable.clear();
    part2IdTable.clear();
}

RandomName::~RandomName() {
    m_part1.clear();
    m_part2.clear();
    part1IdTable.clear();
    part2IdTable.clear();
}

void RandomName::readNames(const char* path, GameReader::IdTable& idTable, std::map<int, std::string>& names) {
    const rapidjson::Document* doc = GameReader::getDocInstance(path);
    // initIdTable adds without clearing, so the index is built only while empty; the constructor
    // empties these static tables for a new instance.
    if (idTable.empty()) GameReader::initIdTable(doc, "id", idTable);
    // Cleared before the document is checked, so a failed read leaves no old names behind.
    names.clear();
    if (!doc || !doc->IsArray()) return;
    // Rows 0 .. (entries in the id table) - 1, as the table is laid out with ids 1..N in order.
    const int count = std::min(static_cast<int>(idTable.size()), static_cast<int>(doc->Size()));
    for (int i = 0; i < count; ++i) {
        const auto& row = (*doc)[static_cast<rapidjson::SizeType>(i)];
        if (!row.IsObject()) continue;
        names[eng::json::getInt(row, "id")] = eng::json::getString(row, "name");
    }
}

void RandomName::readPart1Config() {
    readNames("data/system_xing.json", part1IdTable, m_part1);
    eng::log("RandomName::readPart1config() finished!");
}

void RandomName::readPart2Config() {
    readNames("data/system_ming.json", part2IdTable, m_part2);
    eng::log("RandomName::readPart2Config() finished!");
}

std::string RandomName::getRandomName() {
    const long n = static_cast<long>(m_part1.size());
    if (n == 0) return {};
    const long r = std::labs(lrand48()) % n;
    // r runs from 0 to n - 1 while ids start at 1: r = 0 looks up id 1.
    const auto it = m_part1.find(static_cast<int>(r + 1));
    return it == m_part1.end() ? std::string() : it->second;
}
