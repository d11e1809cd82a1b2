#pragma once
// Shared by the battle's fuzz targets: an input "<table>\n<JSON>" names one battle table of data/
// (a name that is none of them picks one by its bytes), whose parsed document is swapped in for
// the sample one while the input runs.
#include "FuzzSupport.h"
#include "battle/BattleField.h"
#include "battle/BattleTables.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/Bullet.h"
#include "battle/Colossus.h"
#include "battle/MonsterTeam.h"
#include "battle/MonsterWave.h"
#include "services/GameReader.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace battlefuzz {

inline const char* const kTables[] = {BlackActor::kFighterFile, BlackActor::kSkillFile,   BlackActor::kSkillTagFile,
                                      BuffManager::kBuffFile,   BulletManager::kBulletFile, Colossus::kClsSkillFile,
                                      BattleField::kFile,       MonsterWave::kFile,       MonsterTeam::kFile};

// Parses the sample tables once, so each input swaps documents instead of reading files.
inline void loadSampleTables() {
    for (const char* t : kTables) (void)GameReader::getDocInstance(t);
}

// The fuzzed table in place of its sample for the life of this object; the id tables are
// forgotten on the way in and out, the sample documents kept.
class SwappedTable {
public:
    SwappedTable(const std::uint8_t* data, std::size_t size) {
        const auto [file, json] = fuzzsupport::namedInput(data, size);
        const std::string name = "data/" + file;
        m_table = kTables[std::hash<std::string>{}(name) % std::size(kTables)];
        for (const char* t : kTables)
            if (name == t) m_table = t;
        auto& pool = GameReader::docPool;
        m_sample = std::move(pool[m_table]);
        auto fuzzed = std::make_unique<rapidjson::Document>();
        if (!eng::json::parse(*fuzzed, json)) fuzzed->SetNull();  // no rows, as a table of another kind
        pool[m_table] = std::move(fuzzed);
        purgeBattleTablesForTests(BattleTablesPurge::KeepDocuments);
    }
    ~SwappedTable() {
        GameReader::docPool[m_table] = std::move(m_sample);
        purgeBattleTablesForTests(BattleTablesPurge::KeepDocuments);
    }
    SwappedTable(const SwappedTable&) = delete;
    SwappedTable& operator=(const SwappedTable&) = delete;

private:
    std::string m_table;
    std::unique_ptr<rapidjson::Document> m_sample;
};

// The ids (under key) of the first rows of a table, as many as a short battle reads.
inline std::vector<int> firstIds(const char* table, const char* key, std::size_t most) {
    std::vector<int> ids;
    const rapidjson::Document* doc = GameReader::getDocInstance(table);
    if (!doc || !doc->IsArray()) return ids;
    for (const auto& row : doc->GetArray()) {
        if (ids.size() >= most) break;
        ids.push_back(eng::json::getInt(row, key));
    }
    return ids;
}

} // namespace battlefuzz
