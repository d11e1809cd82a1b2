#pragma once
// The campaign rules: chapters, stages, star boxes, tower, abyss and the arena start. It keeps
// the ids of the battle chosen in the hall, which the controller hands to the battle logic on
// entering game state 3. Answers leave as L2E records before each member returns.
#include "control/E2LProtocol.h"
#include "services/Singleton.h"
#include "control/T2LProtocol.h"

class Chapter;
class VIT;
class Tower;
class Arena;

class ChapterLogic : public Singleton<ChapterLogic> {
public:
    // Creates the chapter model and loads its table and "chapter.json"; caches the VIT,
    // tower and arena models.
    ChapterLogic();
    virtual ~ChapterLogic() = default;
    ChapterLogic(const ChapterLogic&) = delete;
    ChapterLogic& operator=(const ChapterLogic&) = delete;

    // ---- virtual operations, in slot order: the battle chosen for the next game state 3 ----
    [[nodiscard]] virtual int getCurrStage() const { return m_currStage; }
    [[nodiscard]] virtual int getCurrAbyss() const { return m_currAbyss; }   // 0 when none
    [[nodiscard]] virtual int getCurrTower() const { return m_currTower; }   // 0 when none
    [[nodiscard]] virtual int getCurrArena() const { return m_currArena; }   // 1 for an arena fight

    // ---- chapters and stages ----
    void showBattle();                                       // E2L 30
    void back2Battle();                                      // E2L 23
    void clickChapterName(__E2L_CLICK_CHAPTER_NAME msg);     // E2L 18
    void showChapter(__E2L_SHOW_CHAPTER msg);                // E2L 19
    void back2Chapter();                                     // E2L 22
    void showStage(__E2L_SHOW_STAGE msg);                    // E2L 20
    void back2Stage();                                       // E2L 24
    void startStage();                                       // E2L 21: may change to state 3
    void openStarBox(__E2L_UPDATE_ONE_VALUE msg);            // E2L 29

    // ---- tower ----
    void showTower();                                        // E2L 38
    void showTowerSweep();                                   // E2L 87
    void startTowerSweep();                                  // E2L 88
    void startTower();                                       // E2L 89: changes to state 3
    void resetTower();                                       // E2L 90
    void towerTakeReward();                                  // E2L 91
    void speedupTowerSweep();                                // E2L 92
    void getTowerSweepCD();                                  // E2L 93
    void completeTowerSweep();                               // T2L 9
    void refreshTowerReset();                                // T2L 10
    void updateTowerSweepCD(__T2L_COMMON msg);               // T2L 11

    // ---- abyss ----
    void checkCheckAbyss(__E2L_UPDATE_ONE_VALUE msg);        // E2L 83
    void startAbyss();                                       // E2L 84: changes to state 3
    void showAyssReset(__E2L_UPDATE_ONE_VALUE msg);          // E2L 85
    void resetAbyss(__E2L_UPDATE_ONE_VALUE msg);             // E2L 86
    void refreshAbyss();                                     // T2L 12

    // ---- arena ----
    void startArenaFight();                                  // E2L 99: changes to state 3

protected:
    // Cached models; singletons that outlive this object.
    Chapter* m_chapter = nullptr;
    VIT* m_vit = nullptr;
    Tower* m_tower = nullptr;
    Arena* m_arena = nullptr;
    int m_currStage = 0;   // stage of the next battle
    int m_currAbyss = 0;   // abyss of the next battle, 0 none
    int m_currTower = 0;   // tower floor of the next battle, 0 none
    int m_currArena = 0;   // 1 when the next battle is an arena fight
};
