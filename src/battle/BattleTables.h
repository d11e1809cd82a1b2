#pragma once
// The battle's process-wide table caches (id tables and the parsed documents). The game builds
// them once; tests that swap the resource root forget them between cases.
void purgeBattleTablesForTests();
