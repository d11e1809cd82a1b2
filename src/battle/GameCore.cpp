#include "battle/GameCore.h"

// The battle logic arrives with the battle; each empty body is marked.

void GameCore::onLoadFinish() {}  // not built yet
void GameCore::changeGameState(FIGHT_GAME_STATES /*state*/) {}  // not built yet
void GameCore::logic(float /*dt*/) {}  // not built yet
void GameCore::load() {}  // not built yet
void GameCore::unlockView() {}  // not built yet
void GameCore::monsterHpEmpty(__E2L_MONSTER_HP_EMPTY /*msg*/) {}  // not built yet
void GameCore::monsterDie(__E2L_MONSTER_DIE /*msg*/) {}  // not built yet
void GameCore::witnessDie() {}  // not built yet
void GameCore::heroDie() {}  // not built yet
void GameCore::fightTimeOver() {}  // not built yet
void GameCore::fightTimeOver2(__E2L_FIGHT_TIME_OVER2 /*msg*/) {}  // not built yet
void GameCore::fightStar(__E2L_FIGHT_STAR /*msg*/) {}  // not built yet
void GameCore::witnessArrive() {}  // not built yet
void GameCore::startFight() {}  // not built yet
void GameCore::useHpBottle() {}  // not built yet
void GameCore::addCombo(__E2L_ADD_COMBO /*msg*/) {}  // not built yet
void GameCore::clearCombo() {}  // not built yet
void GameCore::pauseFight() {}  // not built yet
void GameCore::resumeFight() {}  // not built yet
void GameCore::revive() {}  // not built yet
void GameCore::notRevive() {}  // not built yet
void GameCore::plotOpenSendMonster(int /*mode*/, int /*missionId*/) {}  // not built yet
