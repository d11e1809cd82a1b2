#pragma once
// The view router: turns every logic-to-view record into what the views see. Five ids put up a
// new scene (built at once, handed to the director, which swaps it in at the next frame); every
// other id dispatches its named custom event synchronously with the record as user data. It
// is also the frame entry of the logic: scenes with a frame update call loop().
#include <array>
#include <functional>

#include "services/Singleton.h"
#include "engine/base/Ref.h"

namespace eng {
class Scene;
}

class UIManager : public Singleton<UIManager>, public eng::Ref {
public:
    static constexpr int kBound = 162;  // L2E ids 0 to 162

    // The scenes the router puts up. The views register how each is built; core cannot see them.
    enum class SceneKind { Splash, Login, SystemLoad, LoadStage, Hall };
    struct SceneFactory {
        // Builds the scene, or returns nullptr when building fails (nothing is put up then).
        std::function<eng::Scene*()> create;
        // Optional: runs after the scene was handed to the director, with the record
        // (HallScene::setupView, GameScene::showLoad).
        std::function<void(eng::Scene*, void* msg)> setup;
    };
    // Factories outlive the router (registered once at start-up, and by tests). A factory
    // missing for a kind counts as a scene that failed to build.
    static void setSceneFactory(SceneKind kind, SceneFactory factory);
    static void clearSceneFactories();

    UIManager();
    ~UIManager() override = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // A null record, an id outside 0 to 162 and the empty slot 145 are dropped.
    void processLogicResponse(void* msg);
    // Runs the controller's frame (creating the controller when missing).
    void loop(float dt);

private:
    using Handler = void (UIManager::*)(void*);

    void dispatchEvent(const char* name, void* msg);
    // Builds the scene of `kind`; when built, hands it to the director (replacing the running
    // scene, or starting with it when none runs) and runs the factory's setup with msg.
    void putUpScene(SceneKind kind, void* msg);

    // ---- handlers, in id order ----
    void showSplash(void* msg);  // scene change
    void showLogin(void* msg);  // scene change
    void updateNetState(void* msg);
    void showSystemLoad(void* msg);  // scene change
    void updateSystemLoad(void* msg);
    void showLoadStage(void* msg);  // scene change
    void updateLoadStage(void* msg);
    void setupTmxMap(void* msg);
    void setupTmxEffect(void* msg);
    void setupHero(void* msg);
    void setupWitness(void* msg);
    void setupOpponent(void* msg);
    void setupMonsterTeam(void* msg);
    void showFight(void* msg);
    void readyVictory(void* msg);
    void stageVictory(void* msg);
    void showRevive(void* msg);
    void revive(void* msg);
    void stageFail(void* msg);
    void arenaVictory(void* msg);
    void arenaFail(void* msg);
    void stageTimeOver(void* msg);
    void stageStar(void* msg);
    void stageUpdateWaveCount(void* msg);
    void unlockView(void* msg);
    void fullHeroHp(void* msg);
    void updateHpBottlePrice(void* msg);
    void updateCombo(void* msg);
    void clearCombo(void* msg);
    void pauseFight(void* msg);
    void resumeFight(void* msg);
    void preloadMonsterRes(void* msg);
    void showBattleChapters(void* msg);
    void back2BattleChapters(void* msg);
    void showChapterName(void* msg);
    void showChapter(void* msg);
    void showStage(void* msg);
    void startStage(void* msg);
    void openStarBox(void* msg);
    void showStarBounds(void* msg);
    void showHallScene(void* msg);  // scene change
    void showHallHero(void* msg);
    void showHallPet(void* msg);
    void showHallPetOffer(void* msg);
    void showHallHolySword(void* msg);
    void showHallArms(void* msg);
    void showHallProv(void* msg);
    void showHallAbyss(void* msg);
    void showHallTower(void* msg);
    void showHallArena(void* msg);
    void showHallCastle(void* msg);
    void showHallEveryday(void* msg);
    void showHallLucky(void* msg);
    void showHallShop(void* msg);
    void showHallNovice(void* msg);
    void showHallVIP(void* msg);
    void showHallDiscount(void* msg);
    void selEquipPos(void* msg);
    void updateEquipLevel(void* msg);
    void updateEquipStar(void* msg);
    void updateItemCount(void* msg);
    void showItemWay(void* msg);
    void showItemSweep(void* msg);
    void sweepItem(void* msg);
    void updateEquipTip(void* msg);
    void selPetPos(void* msg);
    void updatePetLevel(void* msg);
    void updateFightPet(void* msg);
    void updatePetTip(void* msg);
    void updateHallPetOfferAllCD(void* msg);
    void updatePetBoardOffer(void* msg);
    void openBoardOffer(void* msg);
    void addOfferPet(void* msg);
    void removeOfferPet(void* msg);
    void takeBoardOffer(void* msg);
    void workOfferOver(void* msg);
    void takeOfferReward(void* msg);
    void showBuyOffer(void* msg);
    void buyOffer(void* msg);
    void updateSword(void* msg);
    void updateFightSword(void* msg);
    void updateSwordLevel(void* msg);
    void updateArms(void* msg);
    void updateArmsLevel(void* msg);
    void updateGemCount(void* msg);
    void updateArmsGem(void* msg);
    void showFillGemBoard(void* msg);
    void updateArmsTip(void* msg);
    void confirmProvStage(void* msg);
    void confirmProvFighter(void* msg);
    void provFight(void* msg);
    void provWin(void* msg);
    void provLose(void* msg);
    void provReset(void* msg);
    void provAddTicket(void* msg);
    void provRefreshReset(void* msg);
    void checkAbyssStart(void* msg);
    void showAbyssReset(void* msg);
    void resetAbyss(void* msg);
    void showTowerSweep(void* msg);
    void resetTower(void* msg);
    void startTowerSweep(void* msg);
    void completeTowerSweep(void* msg);
    void towerTakeReward(void* msg);
    void speedupTowerSweep(void* msg);
    void updateTowerSweepCD(void* msg);
    void showArenaDivision(void* msg);
    void arenaStartMatch(void* msg);
    void arenaShowRobot(void* msg);
    void updateArenaTicket(void* msg);
    void arenaBuyTicket(void* msg);
    void updateArenaTIcketCD(void* msg);
    void showArenaReward(void* msg);
    void updateGold(void* msg);
    void updateDiamond(void* msg);
    void updateVIT(void* msg);
    void updateExp(void* msg);
    void updateForce(void* msg);
    void updateHallTip(void* msg);
    void updateVITCD(void* msg);
    void showHallBuyVIT(void* msg);
    void showBuyVIT(void* msg);
    void buyVIT(void* msg);
    void updateVITBuyCount(void* msg);
    void showGetTip(void* msg);
    void startPlot(void* msg);
    void showDialog(void* msg);
    void updateDialog(void* msg);
    void completeDialog(void* msg);
    void completePlot(void* msg);
    void addNPC(void* msg);
    void removeNPC(void* msg);
    void unlockFunc(void* msg);
    void showCastleJob(void* msg);
    void changeJob(void* msg);
    void activeJob(void* msg);
    void updateName(void* msg);
    void showEveryday(void* msg);
    void showDrawNormalOne(void* msg);
    void showDrawSpecialOne(void* msg);
    void showDrawSpecialTen(void* msg);
    void updateFreeNormal(void* msg);
    void updateFreeSpecial(void* msg);
    void updateLuckyCD(void* msg);
    void updateLuckySpecialTicket(void* msg);
    void updateFirstRecharge(void* msg);
    void hideCampaign(void* msg);
    void showCampaignActive(void* msg);
    void updateCampaignActiveMission(void* msg);
    void updateCampaignActiveBox(void* msg);
    void refreshCampaignActive(void* msg);
    void updateFreeDiamond(void* msg);
    void showCampaignBoundMission(void* msg);
    void updateCampaignTip(void* msg);
    void jumpLocked(void* msg);
    void showShop(void* msg);
    void showPackageDetail(void* msg);
    void showPackageResult(void* msg);
    void takeVIPBound(void* msg);
    void showVIPDetail(void* msg);
    void hideVIP(void* msg);
    void updateDiscountState(void* msg);

    std::array<Handler, kBound + 1> m_handlers{};
};
