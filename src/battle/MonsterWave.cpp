/*
 * Spawning runs as a two-step pipeline: one update takes a team id off the queue and reads its
 * monsters into the waiting list, and a later update sends that list to the engine as one message.
 * Each team sent can feed the next one back into the queue, at once or through a timer. Deaths
 * count the wave down and can queue further teams. Call readFile before startWave, which takes the
 * start team from the row.
 */
#include "battle/MonsterWave.h"

#include "battle/TableRow.h"
#include "control/ClientLogic.h"
#include "data/ModelBase.h"

#include <algorithm>
#include <utility>

int MonsterWave::getsurviveCount() const {
    int n = 0;
    for (const auto& [id, team] : m_teams) n += team->getSurviveCount();
    return n;
}

// The map keeps ownership: the pointer is valid until startWave clears the teams or sendTeam
// replaces the same id.
const MonsterTeam* MonsterWave::getTeam(int teamId) const {
    auto it = m_teams.find(teamId);
    return it == m_teams.end() ? nullptr : it->second.get();
}

int MonsterWave::readFile(int waveId, const std::string& file) {
    const eng::json::JValue* found = findConfigRow(file, idTable, waveId);
    if (!found) return 0;
    const TableValues v(*found, file.c_str(), "id");
    m_waveId = eng::json::getInt(*found, "id");
    m_nextWaveId = v.getInt("nextWaveId");
    m_startTeamId = v.getInt("startTeamId");
    // This is the running countdown that someOneDead lowers, so reading the row again refills it.
    m_teamCount = v.getInt("teamCount");
    return 1;
}

void MonsterWave::startWave() {
    m_teams.clear();
    m_queue.clear();
    queueTeam(m_startTeamId);
}

void MonsterWave::update(float dt) {
    if (m_plotStop) return;
    // Goes first, so the team read at the end of this call waits for a later one. With an interval
    // of 2 and a dt of 0.5, the fourth update queues the team and, if nothing is ahead of it,
    // reads it; the fifth sends its monsters.
    if (!m_waitMons.empty()) sendWaitMonster();
    for (auto& [teamId, seconds] : m_timers) {
        seconds -= dt;
        if (seconds > 0.f) continue;
        seconds = 0.f;
        queueTeam(teamId);
    }
    std::erase_if(m_timers, [](const auto& timer) { return timer.second <= 0.f; });
    if (!m_queue.empty()) {
        const int front = m_queue.front();
        m_queue.pop_front();
        sendTeam(front);
    }
}

int MonsterWave::sendTeam(int teamId) {
    // Refuses new monsters while sendWaitMonster is walking the waiting list or passing the
    // message on.
    if (!m_sendOver) return 0;
    auto team = std::make_unique<MonsterTeam>();
    if (team->readFile(teamId, MonsterTeam::kFile) == 0) return 0;
    team->sendMonster(m_tiledMap);
    const std::vector<mon> mons = team->getMons();
    m_waitMons.insert(m_waitMons.end(), mons.begin(), mons.end());
    // Both values are read before the move below, which leaves the local pointer null.
    const int next = team->getNextTeamId();
    const float interval = team->getTeamInterval();
    // Sending the same id again replaces its earlier record, survivors included.
    m_teams[teamId] = std::move(team);
    // Next id 0 ends the chain. Interval 0 puts the next team behind those already queued; another
    // interval starts its timer, or restarts one already running for that id.
    if (next != 0) {
        if (interval == 0.f) queueTeam(next);
        else m_timers[next] = interval;
    }
    return 1;
}

void MonsterWave::sendWaitMonster() {
    m_sendOver = false;
    __L2E_SETUP_MONSTER_TEAM msg;
    msg.mates.reserve(m_waitMons.size());
    for (const mon& m : m_waitMons) {
        TeamMate mate;
        mate.monId = m.monId;
        mate.teamId = m.teamId;
        mate.pos = m.pos;
        mate.fromTmx = m.fromTmx;
        // In battle type 6 with boss team 12, monsters of team 12 get 1 and those of team 11 get
        // 0.
        mate.isBoss = (m_battleType == 6 && m.teamId == m_bossTeamId) ? 1 : 0;
        mate.x = m.x;
        std::copy(std::begin(m.buffs), std::end(m.buffs), std::begin(mate.buffs));
        msg.mates.push_back(mate);
    }
    // Emptied before the send: the scene's spawning may end the wave inside this call.
    m_waitMons.clear();
    Singleton<ClientLogic>::instance()->pass2Engine(&msg);
    m_sendOver = true;
}

int MonsterWave::someOneDead(int teamId) {
    auto it = m_teams.find(teamId);
    if (it == m_teams.end()) return 0;
    MonsterTeam& team = *it->second;
    if (team.someOneDead() == 0) return 0;
    // The count before the decrement decides: from 2, the first wiped-out team returns 0 and the
    // second returns 1. At 0 it stays 0, so a further team does not report the end again.
    const int left = m_teamCount;
    m_teamCount = m_teamCount > 0 ? m_teamCount - 1 : 0;
    if (left == 1) return 1;
    if (team.getDieTeamId() != 0) queueTeam(team.getDieTeamId());
    return 0;
}

void MonsterWave::clearWaitTeamAndMonster() {
    m_waitMons.clear();
    m_queue.clear();
    // A timer left running would queue its team again in a later update.
    m_timers.clear();
}
