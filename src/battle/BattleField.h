#pragma once
// The running battle's row of "data/tarpu_battleField.json" and its wave counter. A process-wide
// singleton; the battle logic reads the row at the first load step and starts the first wave at
// the last, then asks it when a wave or the battle is over.
#include "services/GameReader.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"

#include <cstdint>
#include <string>

class MonsterWave;

// One battle row (a copy is handed out; missing keys read as 0 or empty).
struct __BATTLE_CONFIG {
    std::int32_t id = 0;            // the stage id
    std::string tiledMap;           // map name: "scene/<tiledMap>.tmx"
    std::string weather;            // particle name, or "null"
    std::int32_t waveSheetID = 0;   // first wave id
    std::int32_t waveCount = 0;     // waves to clear
    std::int32_t condition = 0;     // battle type: 3 boss, 4 protect, 5 escort, 6 arena, else waves
    std::int32_t time = 0;          // seconds
    std::int32_t boss_team = 0;
    std::int32_t witness_id = 0;
    std::int32_t buff[kBattleBuffs] = {};  // given to the hero, 0 none
};

class BattleField : public Singleton<BattleField> {
public:
    static constexpr const char* kFile = "data/tarpu_battleField.json";

    BattleField();
    virtual ~BattleField() = default;

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual __BATTLE_CONFIG getConfig() const { return m_config; }
    [[nodiscard]] virtual int getStageId() const { return m_stageId; }
    virtual void setStageId(int id) { m_stageId = id; }
    [[nodiscard]] virtual int getSecondLimit() const { return m_secondLimit; }   // stays 0
    [[nodiscard]] virtual int getWaveCount() const { return 0; }  // the row's count is in getConfig
    // The wave singleton; lives for the process.
    [[nodiscard]] virtual MonsterWave* getCurrMonsterWave() const { return m_wave; }
    [[nodiscard]] virtual int getCurrSecondLeft() const { return m_secondLeft; }  // stays 0
    [[nodiscard]] virtual int getCurrWaveId() const { return m_currWaveId; }
    [[nodiscard]] virtual int getCurrWaveCount() const { return m_currWaveCount; }  // 1 for the first wave
    [[nodiscard]] virtual int getGameFail() const { return m_gameFail; }  // stays 0
    [[nodiscard]] virtual bool getWaveOver() const { return m_waveOver; }

    // Reads the stage's row: 0 when it has none (the previous row stays), else 1 with the wave
    // counter and the wave-over flag reset.
    int readBattle(int stageId);
    // Starts the row's first wave: 0 when it has none or its row is missing (no monsters), else 1.
    int load1stMonsterWave();
    int start1stWave() { return load1stMonsterWave(); }
    // Hands the battle type, boss team and map to the wave and reads the current wave's row;
    // 0 when there is no current wave or no row.
    int readCurrWave();
    // 0 with the wave-over flag set once the row's wave count is reached, else the next wave id.
    int getNextWaveId();
    void change2Wave(int waveId);
    void update(float dt);  // the wave's frame

    static void purgeIdTableForTests() { idTable.clear(); }
    static inline GameReader::IdTable idTable;

private:
    __BATTLE_CONFIG m_config;
    int m_stageId = 0;
    MonsterWave* m_wave = nullptr;  // the singleton, lives for the process
    int m_currWaveId = 0;
    int m_currWaveCount = 0;
    bool m_waveOver = false;
    int m_secondLimit = 0;
    int m_secondLeft = 0;
    int m_gameFail = 0;
};
