#include "rules/ChapterLogic.h"

// Bodies of the hall rules arrive feature by feature; each empty one is marked.

ChapterLogic::ChapterLogic() = default;  // not built yet

void ChapterLogic::showBattle() {}  // not built yet
void ChapterLogic::back2Battle() {}  // not built yet
void ChapterLogic::clickChapterName(__E2L_CLICK_CHAPTER_NAME /*msg*/) {}  // not built yet
void ChapterLogic::showChapter(__E2L_SHOW_CHAPTER /*msg*/) {}  // not built yet
void ChapterLogic::back2Chapter() {}  // not built yet
void ChapterLogic::showStage(__E2L_SHOW_STAGE /*msg*/) {}  // not built yet
void ChapterLogic::back2Stage() {}  // not built yet
void ChapterLogic::startStage() {}  // not built yet
void ChapterLogic::openStarBox(__E2L_UPDATE_ONE_VALUE /*msg*/) {}  // not built yet
void ChapterLogic::showTower() {}  // not built yet
void ChapterLogic::showTowerSweep() {}  // not built yet
void ChapterLogic::startTowerSweep() {}  // not built yet
void ChapterLogic::startTower() {}  // not built yet
void ChapterLogic::resetTower() {}  // not built yet
void ChapterLogic::towerTakeReward() {}  // not built yet
void ChapterLogic::speedupTowerSweep() {}  // not built yet
void ChapterLogic::getTowerSweepCD() {}  // not built yet
void ChapterLogic::completeTowerSweep() {}  // not built yet
void ChapterLogic::refreshTowerReset() {}  // not built yet
void ChapterLogic::updateTowerSweepCD(__T2L_COMMON /*msg*/) {}  // not built yet
void ChapterLogic::checkCheckAbyss(__E2L_UPDATE_ONE_VALUE /*msg*/) {}  // not built yet
void ChapterLogic::startAbyss() {}  // not built yet
void ChapterLogic::showAyssReset(__E2L_UPDATE_ONE_VALUE /*msg*/) {}  // not built yet
void ChapterLogic::resetAbyss(__E2L_UPDATE_ONE_VALUE /*msg*/) {}  // not built yet
void ChapterLogic::refreshAbyss() {}  // not built yet
void ChapterLogic::startArenaFight() {}  // not built yet
