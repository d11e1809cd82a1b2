#pragma once
// The wave being fought: its row, the teams it has sent, the queue of teams to send (one a
// frame), the timers of teams sent after an interval and the monsters waiting for the next
// frame. A process-wide singleton, reset for each battle by the battle field.
#include "battle/MonsterTeam.h"
#include "services/GameReader.h"
#include "services/Singleton.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MonsterWave : public Singleton<MonsterWave> {
public:
    static constexpr const char* kFile = "data/tarpu_monsterWave.json";

    MonsterWave() = default;
    virtual ~MonsterWave() = default;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual int getWaveId() const { return m_waveId; }
    [[nodiscard]] virtual int getBattleType() const { return m_battleType; }
    virtual void setBattleType(int type) { m_battleType = type; }
    [[nodiscard]] virtual int getBossTeamId() const { return m_bossTeamId; }
    virtual void setBossTeamId(int id) { m_bossTeamId = id; }
    [[nodiscard]] virtual int getNextWaveId() const { return m_nextWaveId; }
    [[nodiscard]] virtual int getStartTeamId() const { return m_startTeamId; }
    [[nodiscard]] virtual int getTeamCount() const { return m_teamCount; }  // teams still to wipe out
    [[nodiscard]] virtual int getsurviveCount() const;  // survivors of the teams sent in this wave
    [[nodiscard]] virtual std::string getTiledMap() const { return m_tiledMap; }
    virtual void setTiledMap(const std::string& name) { m_tiledMap = name; }
    [[nodiscard]] virtual std::vector<mon> getWaitSendMons() const { return m_waitMons; }
    [[nodiscard]] virtual bool getsendTeamOver() const { return m_sendOver; }
    virtual void setsendTeamOver(bool over) { m_sendOver = over; }

    // Reads the wave's row: 0 when it is missing (nothing changes), else 1.
    int readFile(int waveId, const std::string& file);
    // Forgets the teams of the last wave and queues the start team; the timers and the waiting
    // monsters of the last wave are kept.
    void startWave();
    // The fighting frame: nothing while the story holds spawning; else the waiting monsters go
    // out as L2E 12, timers run down (ended ones queue their team, in rising team id), and the
    // queue's front team is sent (one a frame), so its monsters go out next frame.
    void update(float dt);
    // Reads the team and puts its monsters on the waiting list; queues or times its next team.
    // 0 while an L2E 12 is being built or when the team has no row, else 1.
    int sendTeam(int teamId);
    // The waiting monsters as one L2E 12; the waiting list is empty afterwards.
    void sendWaitMonster();
    // A monster of teamId died. 1 when that wiped out the wave's last team; else 0 (also for a
    // team this wave never sent). A wiped-out team that is not the last queues its "dieTeam".
    int someOneDead(int teamId);
    // Ends all spawning of the wave: waiting monsters, queue and timers emptied (teams stay known).
    void clearWaitTeamAndMonster();
    // Story hold: spawning stops unless mode is 1.
    void setPlotStop(int mode) { m_plotStop = mode != 1; }
    [[nodiscard]] bool getPlotStop() const { return m_plotStop; }

    // Queue, timers and teams as they stand (tests and the HUD-free checks read them).
    [[nodiscard]] const std::deque<int>& getTeamQueue() const { return m_queue; }
    [[nodiscard]] const std::map<int, float>& getTeamTimers() const { return m_timers; }
    [[nodiscard]] const MonsterTeam* getTeam(int teamId) const;

    static void purgeIdTableForTests() { idTable.clear(); }
    static inline GameReader::IdTable idTable;

private:
    void queueTeam(int teamId) { m_queue.push_back(teamId); }

    int m_waveId = 0;
    int m_battleType = 0;
    int m_bossTeamId = 0;
    int m_nextWaveId = 0;
    int m_startTeamId = 0;
    int m_teamCount = 0;
    std::string m_tiledMap;  // the battle row's map, for map-placed teams
    std::map<int, std::unique_ptr<MonsterTeam>> m_teams;  // sent in this wave, by team id
    std::deque<int> m_queue;       // team ids to send, first in first out
    std::map<int, float> m_timers; // team id -> seconds left; rising id is the order ties queue in
    std::vector<mon> m_waitMons;   // read this frame, sent the next
    bool m_sendOver = true;        // false only while an L2E 12 is being built
    bool m_plotStop = false;       // the story holds spawning
};
