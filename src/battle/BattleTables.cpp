/*
 * Empties the lookup tables shared by the battle code, so a case cannot see ids indexed from an
 * earlier resource root.
 */
#include "battle/BattleTables.h"

#include "battle/BattleField.h"
#include "battle/BlackActor.h"
#include "battle/BuffManager.h"
#include "battle/MonsterTeam.h"
#include "battle/MonsterWave.h"
#include "battle/Skill.h"
#include "battle/SkillTag.h"
#include "battle/StateMachine.h"
#include "services/GameReader.h"
#include "engine/base/Singleton.h"

void purgeBattleTablesForTests(BattleTablesPurge what) {
    BlackActor::idTable.clear();
    Skill::idTable.clear();
    SkillTag::idTable.clear();
    BuffManager::idTable.clear();
    BuffManager::typeTable.clear();
    BuffManager::targetTable.clear();
    BuffManager::deBuffTable.clear();
    BattleField::purgeIdTableForTests();
    MonsterWave::purgeIdTableForTests();
    MonsterTeam::purgeIdTableForTests();
    // The combo cursor is process-wide too, so it goes back to its starting 0.
    atkIdx = 0;
    if (what == BattleTablesPurge::All) GameReader::purgeCacheForTests();
    // Cleared only when the cache already exists, as there is nothing to forget before that.
    if (Singleton<StateMachineTableCache>::exists()) Singleton<StateMachineTableCache>::instance()->clear();
}
