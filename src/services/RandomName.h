#pragma once
// Names for generated arena opponents, from "data/system_xing.json" (first part) and
// "data/system_ming.json" (second part, read but not used in names).
#include "services/GameReader.h"
#include "services/Singleton.h"

#include <map>
#include <string>

class RandomName : public Singleton<RandomName> {
public:
    RandomName();   // clears both tables and both id tables
    ~RandomName();  // clears them again

    void readPart1Config();
    void readPart2Config();

    // A name from the first-part table: the entry with id |lrand48()| % N + 1 (one draw).
    // An empty table, or a missing id, gives an empty name (no draw for an empty table).
    std::string getRandomName();

    [[nodiscard]] const std::map<int, std::string>& getPart1Names() const { return m_part1; }
    [[nodiscard]] const std::map<int, std::string>& getPart2Names() const { return m_part2; }

    static GameReader::IdTable part1IdTable;
    static GameReader::IdTable part2IdTable;

private:
    static void readNames(const char* path, GameReader::IdTable& idTable, std::map<int, std::string>& names);

    std::map<int, std::string> m_part1;
    std::map<int, std::string> m_part2;
};
