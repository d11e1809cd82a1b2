#pragma once
// One monster team of a wave: a number of copies of one monster, or the monsters that the
// battle's tile map places for it (its "wave<n>" object group). The wave owns its teams.
#include "services/GameReader.h"
#include "control/L2EProtocol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class TmxMap;
}

// One monster to spawn, waiting in the wave until the next frame sends it as a TeamMate.
struct mon {
    std::int32_t monId = 0;   // monster fighter id
    std::int32_t teamId = 0;
    std::int32_t pos = 0;     // the team's "pos"; 4 for a monster placed by the map
    std::int8_t fromTmx = 0;  // 1 placed by the map
    float x = 0.f;            // map position; 0 for a team not placed by the map
    float y = 0.f;
    std::int32_t buffs[kBattleBuffs] = {};
};

class MonsterTeam {
public:
    static constexpr const char* kFile = "data/tarpu_monsterTeam.json";
    // A team of copies is a few dozen fighters at most: a larger "count" is held here (its copies
    // are made up front, all at once).
    static constexpr int kMostInTeam = 500;

    MonsterTeam() = default;
    virtual ~MonsterTeam() = default;
    MonsterTeam(const MonsterTeam&) = delete;
    MonsterTeam& operator=(const MonsterTeam&) = delete;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual int getTeamId() const { return m_teamId; }
    [[nodiscard]] virtual int getMonsterId() const { return m_monsterId; }
    [[nodiscard]] virtual int getMonsterCount() const { return m_count; }
    [[nodiscard]] virtual int getDisplayPos() const { return m_pos; }
    [[nodiscard]] virtual int getNextTeamId() const { return m_nextTeamId; }
    [[nodiscard]] virtual float getTeamInterval() const { return m_interval; }
    [[nodiscard]] virtual bool getfromTmx() const { return m_fromTmx; }
    [[nodiscard]] virtual int getwaveId() const { return m_waveId; }
    [[nodiscard]] virtual int getDieTeamId() const { return m_dieTeamId; }
    [[nodiscard]] virtual bool getHasSend() const { return m_hasSend; }
    [[nodiscard]] virtual std::vector<mon> getMons() const { return m_mons; }  // a copy
    // The map opened by the last sendMonster of a map-placed team; nullptr otherwise.
    [[nodiscard]] virtual const eng::TmxMap* getTiledMap() const { return m_map.get(); }
    [[nodiscard]] virtual int getSurviveCount() const { return m_surviveCount; }
    [[nodiscard]] virtual int getInterValTrigger() const { return 0; }
    [[nodiscard]] virtual int getOverTrigger() const { return 0; }

    // Reads the team's row: 0 when it is missing (nothing changes), else 1 with every field set
    // and the survivors at the row's "count".
    int readFile(int teamId, const std::string& file);
    // Builds the monster list and marks the team sent. A map-placed team opens "scene/<tiledMap>.tmx"
    // and adds one monster (and one survivor) per object of its group carrying its team id; a
    // missing map or group adds none.
    void sendMonster(const std::string& tiledMap);
    // One member died: 0 when none was left, else 1 when that was the last survivor, else 0.
    int someOneDead();

    // Tests and the content check forget the id table between resource roots.
    static void purgeIdTableForTests() { idTable.clear(); }
    static inline GameReader::IdTable idTable;

private:
    int m_teamId = 0;
    int m_monsterId = 0;
    int m_count = 0;
    int m_pos = 0;
    int m_nextTeamId = 0;   // sent after this team, 0 none
    float m_interval = 0.f; // seconds before the next team; 0 at once
    bool m_fromTmx = false;
    int m_waveId = 0;       // with fromTmx: the map group "wave<n>"
    int m_dieTeamId = 0;    // sent when this team is wiped out, 0 none
    int m_buffs[kBattleBuffs] = {};
    bool m_hasSend = false;
    int m_surviveCount = 0;
    std::vector<mon> m_mons;
    std::shared_ptr<const eng::TmxMap> m_map;
};
