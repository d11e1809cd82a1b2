#pragma once
// The hall rules: every hall request, timed event and platform answer the controller forwards
// lands on one member here. Nothing returns a value to the caller; answers leave as L2E
// records through ClientLogic::pass2Engine, timer requests through pass2Time and platform
// requests through pass2Service, all before the member returns.
//
// Index: frame and states | platform | hero | pets | pet offers | holy swords | arms |
//        proving ground | abyss | arena | VIT | castle | story | campaign | lucky | shop and VIP |
//        load steps | shared rules
#include "control/E2LProtocol.h"
#include "control/L2EProtocol.h"
#include "services/Load.h"
#include "control/S2CProtocol.h"
#include "services/Singleton.h"
#include "control/T2LProtocol.h"
#include "data/Arena.h"

#include <functional>
#include <utility>

class Account;
class Equip;
class VIT;
class Pet;
class PetOffer;
class HolySword;
class Arms;
class Proving;
class Abyss;
class Tower;
class RandomName;
class PlotMission;
class Plot;
class Dialog;
class Campaign;
class Lucky;
class Shop;
class VIP;

// Reward kinds, the "bound_type" of every configured reward.
enum E_BOUND_TYPE : int {
    BOUND_GOLD = 1,
    BOUND_DIAMOND = 2,
    BOUND_VIT = 3,
    BOUND_STONE = 4,
    BOUND_FAME = 5,
    BOUND_PROV_TICKET = 6,
    BOUND_GEM = 7,
    BOUND_EQUIP_ITEM = 8,
    BOUND_PET_FRAGMENT = 9,
    BOUND_NORMAL_TICKET = 10,
    BOUND_SPECIAL_TICKET = 11,
    BOUND_EXP = 16,
};

// What the story asks of the battle. The battle sits beside the rules, so the app registers
// these at start-up (wireGame); they live for the process.
struct StoryBattleHooks {
    std::function<void(int mode, int missionId)> sendMonster;  // GameCore::plotOpenSendMonster
    std::function<int()> stageId;                              // GameCore::getStageId
};

class SystemLogic : public Singleton<SystemLogic>, public Load {
public:
    SystemLogic() = default;
    ~SystemLogic() override = default;

    static void setBattleHooks(StoryBattleHooks hooks) { battleHooks() = std::move(hooks); }

    // ---- virtual operations, in slot order ----
    // Loading done: everyday-show 1, list emptied, then game state 4.
    void onLoadFinish() override;
    // A copy of the matched arena opponent.
    [[nodiscard]] virtual __ROBOT_DATA getRobot() const { return m_robot; }
    [[nodiscard]] virtual int getCurrEquipPos() const { return m_currEquipPos; }
    [[nodiscard]] virtual int getCurrPetId() const { return m_currPetId; }
    [[nodiscard]] virtual int getCurrSwordId() const { return m_currSwordId; }
    [[nodiscard]] virtual int getCurrArmsId() const { return m_currArmsId; }
    [[nodiscard]] virtual int getEverydayShow() const { return m_everydayShow; }
    [[nodiscard]] virtual bool getToHall() const { return m_toHall; }
    virtual void setToHall(bool toHall) { m_toHall = toHall; }
    [[nodiscard]] virtual int getPopLayerId() const { return m_popLayerId; }
    // Hall layer to reopen after a battle: 0 none, 3, 4, 13, 14, 16.
    virtual void setPopLayerId(int layerId) { m_popLayerId = layerId; }

    // ---- frame and game states (called by the controller) ----
    void showSplash();          // state 5: L2E 0
    void showLogo();            // state 2: L2E 1
    void arrangeLoad();         // state 1: models, 17 steps, L2E 3
    void load();                // frame of state 1: one step, L2E 4 or finish
    void showHall();            // state 4: L2E 40, then timer requests 1 and 14 when short
    void logic(float dt);       // frame of state 4: the free-diamond clock
    void HallIn();              // E2L 116

    // ---- platform ----
    void checkNet();                                   // E2L 2: service request 0
    void responseNetCheck(__S2C_CHECK_CONNECT msg);    // service answer 1: L2E 2
    void exitApp();                                    // service answer 0
    void clickExit();                                  // E2L 148

    // ---- hero and equipment ----
    void showHallHero();
    void selEquipPos(__E2L_SEL_EQUIP_POS msg);
    void uplevelCurrEquip();
    void upgradeCurrEquip();
    void selEquipItem(__E2L_UPDATE_ONE_VALUE msg);
    void buyEquipItem(__E2L_BUY_EQUIP_ITEM msg);
    void showSweepItem(__E2L_UPDATE_ONE_VALUE msg);
    void startSweepItem(__E2L_START_ITEM_SWEEP msg);

    // ---- pets ----
    void showHallPet();
    void selPetPos(__E2L_UPDATE_ONE_VALUE msg);
    void uplevelCurrPet();
    void addFightPet(__E2L_UPDATE_ONE_VALUE msg);
    void removeFightPet(__E2L_UPDATE_ONE_VALUE msg);

    // ---- pet offers ----
    void showHallPetOffer();
    void getAllOfferCD();
    void refreshOptBoardOffer();
    void openBoardOffer(__E2L_UPDATE_ONE_VALUE msg);
    void addOfferPet(__E2L_ADD_OFFER_PET msg);
    void removeOfferPet(__E2L_REMOVE_OFFER_PET msg);
    void takeBoardOffer(__E2L_TAKE_BOARD_OFFER msg);
    void takeOfferReward(__E2L_UPDATE_ONE_VALUE msg);
    void buyOffer(__E2L_UPDATE_ONE_VALUE msg);
    void refreshBoardOffer();                                // T2L 1
    void workOfferOver(int slot);                            // T2L 2, 3, 4 with slot 1, 2, 3
    void updateAllOfferCD(__T2L_UPDATE_OFFER_ALL_CD msg);    // T2L 6

    // ---- holy swords ----
    void showHallHolySword();
    void selSword(__E2L_UPDATE_ONE_VALUE msg);
    void setFightSword();
    void uplevelSword();

    // ---- arms and gems ----
    void showHallArms();
    void selArms(__E2L_UPDATE_ONE_VALUE msg);
    void uplevelArms();
    void assembleGem(__E2L_UPDATE_ONE_VALUE msg);
    void fillGem(__E2L_UPDATE_ONE_VALUE msg);
    void removeGem(__E2L_UPDATE_ONE_VALUE msg);
    void showFillGemBoard(__E2L_UPDATE_ONE_VALUE msg);

    // ---- proving ground ----
    void showHallProv();
    void confirmProvStage();
    void confirmProvFighter();
    void provFight();
    void provEndFight();
    void provEndWin();
    void provEndLose();
    void provReset();
    void provBuyTicket(__E2L_UPDATE_ONE_VALUE msg);
    void provRefreshReset();                                 // T2L 7

    // ---- abyss ----
    void showHallAbyss();

    // ---- arena ----
    void showHallArena();
    void getArenaCD();
    void showArenaDivision();
    void startMatchOpp();
    void arenaMatchRobot();
    void buyArenaTicket();
    void takeArenaReward();
    void restoreArenaTicket(__T2L_COMMON msg);               // T2L 13
    void updateArenaTicketCD(__T2L_COMMON msg);              // T2L 14
    void refreshArenaReward();                               // T2L 15
    void updateArenaRank();       // also called by the battle settlement; sends nothing
    void matchArenaOpponent();    // chooses the opponent of the next arena fight
    void initArenaTopRobot();     // loadArena, when no saved list exists

    // ---- VIT ----
    void showBuyVIT();
    void buyVIT();
    void showHallBuyVIT();
    void getVITCD();
    void restoreVIT(__T2L_COMMON msg);                       // T2L 0
    void resetVITBuyCount();                                 // T2L 8
    void updateVITCD(__T2L_COMMON msg);                      // T2L 26

    // ---- castle, hero class and name ----
    void showHallCastle();
    void showJob(__E2L_UPDATE_ONE_VALUE msg);
    void changeJob(__E2L_UPDATE_ONE_VALUE msg);
    void activeJob(__E2L_UPDATE_ONE_VALUE msg);
    void changeName(__E2L_CHANGE_NAME msg);

    // ---- story ----
    void triggerOpenLayer(__E2L_TRIGGER_OPEN_LAYER msg);
    void triggerSetupHero();
    void triggerPassNpc(__E2L_TRIGGER_PASS_NPC msg);
    void triggerCreateMonster(__E2L_TRIGGER_CREATE_MONSTER msg);
    void triggerKillMonster(__E2L_TRIGGER_KILL_MONSTER msg);  // called by the battle directly
    void triggerFightVictory();
    void triggerClickButton(__E2L_TRIGGER_CLICK_BUTTON msg);
    void triggerUnlockFunc(__E2L_UPDATE_ONE_VALUE msg);
    void plotComplete(__E2L_COMPLETE_PLOT msg);
    void nextDialog();

    // ---- daily campaign ----
    void showCampaignEveryday();
    void takeEverydayBound();
    void showEveryday();
    void showCampaignActive();
    void campaignActiveJump(__E2L_UPDATE_ONE_VALUE msg);
    void takeCampaignActiveBound(__E2L_UPDATE_ONE_VALUE msg);
    void takeCampaignActiveBoxBound(__E2L_UPDATE_ONE_VALUE msg);
    void showCampaignBoundMission();
    void takeFreeDiamond();
    void takeCampaignMissionReward(__E2L_UPDATE_ONE_VALUE msg);
    void campaignMissionJump(__E2L_UPDATE_ONE_VALUE msg);
    void refreshEveryday();                                  // T2L 16
    void refreshCampaignActive();                            // T2L 21
    void resetFreeDiamond();                                 // T2L 22

    // ---- lucky draw ----
    void showLucky();
    void drawNormal();
    void drawSpecial();
    void drawSpecialTen();
    void getLuckyCD();
    void buyLuckySpecialTicket(__E2L_UPDATE_ONE_VALUE msg);
    void restoreDrawNormal();                                // T2L 17
    void restoreDrawSpecial();                               // T2L 18
    void updateLuckyCD(__T2L_UPDATE_LUCKY_CD msg);           // T2L 19

    // ---- shop, VIP and discount ----
    void showHallShop(__E2L_UPDATE_ONE_VALUE msg);
    void showNovice();
    void showVIP();
    void showDiscount();
    void showShop(__E2L_UPDATE_ONE_VALUE msg);               // E2L 105 and 139
    void showFirstRecharge();
    void takeFirstRecharge();
    void buyShopPackage(__E2L_UPDATE_ONE_VALUE msg);
    void takePackageBound(int itemId);                       // buyShopPackage only
    void showShopPackageDetail(__E2L_UPDATE_ONE_VALUE msg);
    void showVIPDetail(__E2L_UPDATE_ONE_VALUE msg);
    void takeVipBound();
    void vipJumpRecharge();
    void getDiscountState();
    void addVipLoginDay();                                   // T2L 20
    void openDiscount();                                     // T2L 23, and the first shop load
    void closeDiscount();                                    // T2L 24
    void updateDiscountState(long seconds);                  // T2L 25
    void uplevelVip(int oldLevel, int newLevel);             // privileges of each level passed

    // ---- load steps, queued by arrangeLoad in this order ----
    void loadVIP();
    void loadShop();
    void loadLucky();
    void loadAccount();
    void loadEquip();
    void loadVIT();
    void loadPet();
    void loadPetOffer();
    void loadHolySword();
    void loadArms();
    void loadProving();
    void loadAbyss();
    void loadTower();
    void loadRandomNames();
    void loadArena();
    void loadPlotMission();
    void loadCampaign();

    // ---- shared rules ----
    // Credits one reward (kind, item id, amount) into entry `index` of `got` and sends the
    // side answers of its kind; the caller sends the list (L2E 124) after all its rewards.
    // Experience (kind 16) is credited only withExp, where the granting table includes it;
    // any other kind outside the table credits nothing and leaves the entry its amount alone.
    void grantBoundByType(int type, int itemId, int count, __L2E_SHOW_GET& got, int index,
                          bool withExp = false);

protected:
    static StoryBattleHooks& battleHooks();

    // Model handles, filled by arrangeLoad; the models are singletons that outlive them.
    Account* m_account = nullptr;
    Equip* m_equip = nullptr;
    VIT* m_vit = nullptr;
    Pet* m_pet = nullptr;
    PetOffer* m_petOffer = nullptr;
    HolySword* m_holySword = nullptr;
    Arms* m_arms = nullptr;
    Proving* m_proving = nullptr;
    Abyss* m_abyss = nullptr;
    Tower* m_tower = nullptr;
    RandomName* m_randomName = nullptr;
    Arena* m_arena = nullptr;
    PlotMission* m_plotMission = nullptr;
    Plot* m_plot = nullptr;
    Dialog* m_dialog = nullptr;
    Campaign* m_campaign = nullptr;
    Lucky* m_lucky = nullptr;
    Shop* m_shop = nullptr;
    VIP* m_vip = nullptr;
    __ROBOT_DATA m_robot;     // matched arena opponent; its name is empty until matched
    int m_currEquipPos = 0;   // selected equipment position
    int m_currPetId = 0;      // selected pet
    int m_currSwordId = 0;    // selected holy sword
    int m_currArmsId = 0;     // selected arms
    bool m_provStagePaid = false;  // the beaten proving guard's reward was credited
    int m_everydayShow = 0;   // 0 loading, 1 loaded, 2 sign-in page opened this launch
    bool m_toHall = true;
    int m_popLayerId = 0;     // hall layer to reopen, 0 none
};
