/*
 * Loads a team's row, turns it into a list of monsters to spawn and counts their deaths. readFile
 * has to come first, since sendMonster builds from the fields it fills. Copies are in the survivor
 * count from that moment, while map-placed monsters join it as they are sent.
 */
#include "battle/MonsterTeam.h"

#include "battle/TableRow.h"

#include <algorithm>
#include <iterator>
#include "services/GameUtils.h"
#include "data/ModelBase.h"
#include "engine/map/TmxMap.h"

int MonsterTeam::readFile(int teamId, const std::string& file) {
    const eng::json::JValue* found = findConfigRow(file, idTable, teamId);
    if (!found) return 0;
    const ConfigRow row(*found);
    const TableValues v(*found, file.c_str(), "id");
    m_teamId = row.getInt("id");  // the id it was found by
    m_monsterId = v.getInt("monID");
    m_count = v.getInt("count", 0, kMostInTeam);
    m_pos = v.getInt("pos");
    m_nextTeamId = v.getInt("nextTeam");
    m_interval = v.getFloat("interval");
    m_fromTmx = v.getInt("fromTmx") == 1;
    m_waveId = v.getInt("waveId");
    m_dieTeamId = v.getInt("dieTeam");
    // The columns count from 1 and the array from 0, so "buff1" lands in m_buffs[0].
    for (int i = 0; i < kBattleBuffs; ++i) m_buffs[i] = v.getInt(GameUtils::format("buff%d", i + 1));
    m_surviveCount = m_count;
    return 1;
}

void MonsterTeam::sendMonster(const std::string& tiledMap) {
    m_mons.clear();
    m_hasSend = true;
    mon m;
    m.monId = m_monsterId;
    m.teamId = m_teamId;
    m.pos = m_pos;
    std::copy(std::begin(m_buffs), std::end(m_buffs), std::begin(m.buffs));
    if (!m_fromTmx) {
        // A negative count would become a huge size in the cast, so it is raised to 0 first.
        m_mons.assign(static_cast<std::size_t>(std::max(0, m_count)), m);
        return;
    }
    m_map = eng::TmxMap::open(GameUtils::format("scene/%s.tmx", tiledMap.c_str()));
    const eng::TmxObjectGroup* group = m_map ? m_map->objectGroup(GameUtils::format("wave%d", m_waveId)) : nullptr;
    if (!group) return;  // no map or no such group: the team brings nobody
    for (const eng::Value& object : group->objects) {
        const eng::ValueMap& o = object.asValueMap();
        auto at = [&](const char* key) { auto it = o.find(key); return it == o.end() ? eng::Value() : it->second; };
        if (at("teamId").asInt() != m_teamId) continue;
        // The same m serves each matching object, so the team's buffs copied above go with it.
        m.monId = at("monId").asInt();
        m.teamId = at("teamId").asInt();
        m.pos = 4;
        m.fromTmx = 1;
        m.x = at("x").asFloat();
        m.y = at("y").asFloat();
        m_mons.push_back(m);
        ++m_surviveCount;
    }
}

int MonsterTeam::someOneDead() {
    // With two survivors, three calls return 0, 1 and 0: this check stops the count at zero.
    if (m_surviveCount <= 0) return 0;
    --m_surviveCount;
    return m_surviveCount == 0 ? 1 : 0;
}
