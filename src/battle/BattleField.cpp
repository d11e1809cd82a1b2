/*
 * Keeps the current stage's battle row and moves the shared MonsterWave from wave to wave.
 * readBattle must come first, because load1stMonsterWave takes the first wave id, battle type,
 * boss team and map from the stored row. After that, getNextWaveId gives the id to pass to
 * change2Wave, which raises the counter, reads that wave's row and starts it only if the row was
 * read.
 */
#include "battle/BattleField.h"

#include "battle/MonsterWave.h"
#include "battle/TableRow.h"
#include "services/GameUtils.h"
#include "data/ModelBase.h"

BattleField::BattleField() : m_wave(Singleton<MonsterWave>::instance()) {}

int BattleField::readBattle(int stageId) {
    const eng::json::JValue* found = findConfigRow(kFile, idTable, stageId);
    if (!found) return 0;
    const ConfigRow row(*found);
    const TableValues v(*found, kFile, "id");
    __BATTLE_CONFIG c;
    c.id = row.getInt("id");
    c.tiledMap = row.getString("tiledMap");
    c.weather = row.getString("weather");
    c.waveSheetID = v.getInt("waveSheetID");
    c.waveCount = v.getInt("waveCount");
    c.condition = v.getInt("condition");
    c.time = v.getInt("time");
    c.boss_team = v.getInt("boss_team");
    c.witness_id = v.getInt("witness_id");
    for (int i = 0; i < kBattleBuffs; ++i) c.buff[i] = v.getInt(GameUtils::format("buff%d", i + 1));
    m_config = std::move(c);
    m_waveOver = false;
    m_secondLeft = 0;
    m_currWaveId = 0;
    m_currWaveCount = 0;
    return 1;
}

int BattleField::load1stMonsterWave() {
    m_currWaveId = m_config.waveSheetID;
    m_currWaveCount = 1;
    if (m_currWaveId <= 0) return 0;
    const int read = readCurrWave();
    if (read != 0) m_wave->startWave();
    return read;
}

int BattleField::readCurrWave() {
    if (m_currWaveId < 1) return 0;
    m_wave->setBattleType(m_config.condition);
    m_wave->setBossTeamId(m_config.boss_team);
    m_wave->setTiledMap(m_config.tiledMap);
    return m_wave->readFile(m_currWaveId, MonsterWave::kFile);
}

int BattleField::getNextWaveId() {
    // The counter is 1 during the first wave, so with waveCount 3 the calls in waves 1 and 2 ask
    // for a next id and the call in wave 3 ends the battle's waves.
    if (m_currWaveCount == m_config.waveCount) {
        m_waveOver = true;
        return 0;
    }
    return m_wave->getNextWaveId();
}

void BattleField::change2Wave(int waveId) {
    m_currWaveId = waveId;
    ++m_currWaveCount;
    if (readCurrWave() != 0) m_wave->startWave();
}

void BattleField::update(float dt) { m_wave->update(dt); }
