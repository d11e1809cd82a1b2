#pragma once
// The battle's process-wide table caches (id tables and the parsed documents). The game builds
// them once; tests that swap the resource root forget them between cases.
// KeepDocuments forgets the id tables only, for callers that swap parsed documents themselves.
enum class BattleTablesPurge { All, KeepDocuments };
void purgeBattleTablesForTests(BattleTablesPurge what = BattleTablesPurge::All);
