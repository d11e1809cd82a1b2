#pragma once
// The controller: keeps the game state, runs each state's enter action and frame function, and
// routes every message. View requests (E2L), timer messages (T2L) and platform answers come in
// through the three dispatchers; logic-to-view records, timer requests and platform requests
// go out through pass2Engine, pass2Time and pass2Service. Everything is immediate: a message
// is handled to its end, with every message it causes, before the call returns.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "services/Singleton.h"

enum E_GAME_STATE : std::int32_t {
    GAME_STATE_NONE = 0,         // before the first change
    GAME_STATE_SYSTEM_LOAD = 1,
    GAME_STATE_LOGIN = 2,
    GAME_STATE_BATTLE = 3,
    GAME_STATE_HALL = 4,
    GAME_STATE_SPLASH = 5,
};

class ClientLogic : public Singleton<ClientLogic> {
public:
    // Slot layout of the one handler table.
    static constexpr int kUIBound = 148;        // E2L ids 0 to 148 at slots 0 to 148
    static constexpr int kServiceBase = 149;    // platform answers 0 to 5
    static constexpr int kServiceBound = 5;
    static constexpr int kTimeBase = 155;       // T2L ids 0 to 26
    static constexpr int kTimeBound = 26;
    static constexpr int kFrameBase = 182;      // game states 0 to 5
    static constexpr int kSlotCount = 188;

    ClientLogic();
    ClientLogic(const ClientLogic&) = delete;
    ClientLogic& operator=(const ClientLogic&) = delete;

    // A change to the current state is ignored; otherwise the new state's enter action runs
    // before this returns (state 1 also sends timer request 0).
    void ChangeState(E_GAME_STATE state);
    // Runs the current state's frame function, if it has one.
    void mainLoop(float dt);

    // Dispatchers: a null message, an id out of range or an empty slot is dropped silently.
    void ProcessUIRequest(void* msg);        // E2L 0 to 148
    void ProcessServiceResponse(void* msg);  // platform answers 0 to 5
    void ProcessTimeResponse(void* msg);     // T2L 0 to 26

    // Senders; each creates its receiver on first use.
    void pass2Engine(void* msg);   // to UIManager::processLogicResponse
    void pass2Time(void* msg);     // to TimeManager::processClientQuest
    void pass2Service(void* msg);  // to ServiceManager::processClientQuest

    [[nodiscard]] E_GAME_STATE getCurrState() const { return m_currState; }
    [[nodiscard]] E_GAME_STATE getLastState() const { return m_lastState; }

    // Test seam: sees every call the controller makes into SystemLogic, ChapterLogic and
    // GameCore, by target name ("SystemLogic::showHallHero") with the address and size of the
    // argument it passes (a copy of the record, the value, or nullptr and 0). Returning true
    // swallows the call. Empty by default.
    using ForwardHook = std::function<bool(const char* target, const void* arg, std::size_t size)>;
    void setForwardHook(ForwardHook hook) { m_forwardHook = std::move(hook); }

    // Test seam on the senders: called first in pass2Engine ("L2E"), pass2Time ("T2L-req") and
    // pass2Service ("S-req") with the message address; returning true swallows the message.
    using OutgoingHook = std::function<bool(const char* family, const void* msg)>;
    void setOutgoingHook(OutgoingHook hook) { m_outgoingHook = std::move(hook); }
    // Test seam on ProcessUIRequest: sees every view request (E2L) with its address before the
    // dispatch, whoever sends it (hall screens, the battle scene, actors); it only watches.
    using IncomingHook = std::function<void(const void* msg)>;
    void setIncomingHook(IncomingHook hook) { m_incomingHook = std::move(hook); }

    // Whether a table slot holds a handler (tests walk the table with it).
    [[nodiscard]] bool hasSlot(int slot) const;

private:
    using MessageHandler = void (ClientLogic::*)(void*);
    using FrameHandler = void (ClientLogic::*)(float);
    // One table slot holds a message handler (slots 0 to 181) or a frame function (182 to 187).
    struct Slot {
        MessageHandler message = nullptr;
        FrameHandler frame = nullptr;
    };

    void setMessage(int slot, MessageHandler handler);
    void setFrame(E_GAME_STATE state, FrameHandler handler);
    void dispatch(void* msg, int base, int bound);

    void exitGameMode(E_GAME_STATE state);
    void enterGameMode(E_GAME_STATE state);

    bool intercept(const char* target, const void* arg, std::size_t size) const;
    template <typename Record, typename Target, typename Arg>
    void forwardRecord(const char* target, void* msg, void (Target::*op)(Arg));
    template <typename Target>
    void forwardNone(const char* target, void (Target::*op)());
    template <typename Target, typename Value>
    void forwardValue(const char* target, void (Target::*op)(Value), Value value);

    // ---- frame functions ----
    void onStateInit(float dt);   // state 1
    void onStateFight(float dt);  // state 3
    void onStateHall(float dt);   // state 4

    // ---- platform answers ----
    void ResExit(void* msg);
    void ResCheckConnect(void* msg);

    // ---- E2L and T2L handlers, in id order ----
    void UIShowLogin(void* msg);
    void UIClickLogin(void* msg);
    void UICheckNet(void* msg);
    void UIClickUnlock(void* msg);
    void FightMonsterHpEmpty(void* msg);
    void FightMonsterDie(void* msg);
    void FightWitnessDie(void* msg);
    void FightHeroDie(void* msg);
    void FightTimeOver(void* msg);
    void FightTimeOver2(void* msg);
    void FightStar(void* msg);
    void FightWitnessArrive(void* msg);
    void FightStart(void* msg);
    void FightUseHpBottle(void* msg);
    void FightAddCombo(void* msg);
    void FightClearCombo(void* msg);
    void FightPause(void* msg);
    void FightResume(void* msg);
    void UIClickChapterName(void* msg);
    void UIClickShowChapter(void* msg);
    void UIClickShowStage(void* msg);
    void UIClickStartStage(void* msg);
    void UIBack2Chapter(void* msg);
    void UIBack2BattleChapters(void* msg);
    void UIBack2Stage(void* msg);
    void FightWinClick(void* msg);
    void FightRevive(void* msg);
    void FightNotRevive(void* msg);
    void FightFailClick(void* msg);
    void UIClickStarBox(void* msg);
    void UIClickMainBattle(void* msg);
    void UIClickMainHero(void* msg);
    void UIClickMainPet(void* msg);
    void UIClickMainPetOffer(void* msg);
    void UIClickMainHolySword(void* msg);
    void UIClickMainArms(void* msg);
    void UIClickProv(void* msg);
    void UIClickMainAbyss(void* msg);
    void UIClickMainTower(void* msg);
    void UIClickMainArena(void* msg);
    void UIClickMainCastle(void* msg);
    void UIClickMainCampaign(void* msg);
    void UIShowLucky(void* msg);
    void UIShowShop(void* msg);
    void UIShowHallNovice(void* msg);
    void UIClickMainVIP(void* msg);
    void UIShowDiscount(void* msg);
    void UISelEquipPos(void* msg);
    void UIClickEquipUplevel(void* msg);
    void UIClickEquipUpgrade(void* msg);
    void UIClickEquipItem(void* msg);
    void UIBuyEquipItem(void* msg);
    void UIShowSweepEquipItem(void* msg);
    void UIStartSweepEquipItem(void* msg);
    void UISelPetPos(void* msg);
    void UIClickPetUplevel(void* msg);
    void UIAddFightPet(void* msg);
    void UIRemoveFightPet(void* msg);
    void UIUpdateAllOfferCD(void* msg);
    void UIRefreshBoardOffer(void* msg);
    void UIOpenBoardOffer(void* msg);
    void UIAddOfferPet(void* msg);
    void UIRemoveOfferPet(void* msg);
    void UITakeBoardOffer(void* msg);
    void UITakeOfferReward(void* msg);
    void UIBuyOffer(void* msg);
    void UISelSword(void* msg);
    void UISetFightSword(void* msg);
    void UIClickSwordUplevel(void* msg);
    void UIClickArms(void* msg);
    void UIClickArmsUplevel(void* msg);
    void UIClickAssembleGem(void* msg);
    void UIClickFillGem(void* msg);
    void UIClickRemoveGem(void* msg);
    void UIShowFillGemBoard(void* msg);
    void UIClickProvStart(void* msg);
    void UIProvConfirmFighter(void* msg);
    void UIProvFight(void* msg);
    void UIProvEndFight(void* msg);
    void UIProvEndWin(void* msg);
    void UIProvEndLose(void* msg);
    void UIProvReset(void* msg);
    void UIProvBuyTicket(void* msg);
    void UICheckStartAbyss(void* msg);
    void UIStartAbyss(void* msg);
    void UIShowResetAbyss(void* msg);
    void UIResetAbyss(void* msg);
    void UIShowTowerSweep(void* msg);
    void UIStartTowerSweep(void* msg);
    void UIStartTower(void* msg);
    void UIResetTower(void* msg);
    void UITowerTakeReward(void* msg);
    void UISpeedupTowerSweep(void* msg);
    void UIUpdateSweepCD(void* msg);
    void UIUpdateArenaCD(void* msg);
    void UIShowArenaDivision(void* msg);
    void UIArenaStartMatchOpp(void* msg);
    void UIArenaMatchRobot(void* msg);
    void UIArenaStartFight(void* msg);
    void UIArenaBuyTicket(void* msg);
    void UIArenaTakeReward(void* msg);
    void UIShowBuyVIT(void* msg);
    void UIBuyVIT(void* msg);
    void UIShowHallBuyVIT(void* msg);
    void UIShowShopGold(void* msg);
    void UITriggerOpenLayer(void* msg);
    void UITriggerSetupHero(void* msg);
    void UITriggerPassNpc(void* msg);
    void UITriggerCreateMonster(void* msg);
    void UITriggerFightVictory(void* msg);
    void UITriggerClickButton(void* msg);
    void UITriggerUnlockFunc(void* msg);
    void UIPlotComplete(void* msg);
    void UINextDialog(void* msg);
    void UIHallIn(void* msg);
    void UIClickJob(void* msg);
    void UIChangeJob(void* msg);
    void UIActiveJob(void* msg);
    void UIChangeName(void* msg);
    void UITakeEverydayBound(void* msg);
    void UIShowEveryday(void* msg);
    void UIDrawNormal(void* msg);
    void UIDrawSpecial(void* msg);
    void UIDrawSpecialTen(void* msg);
    void UIGetLuckyCD(void* msg);
    void UIBuySpecialTicket(void* msg);
    void UIShowFirstRecharge(void* msg);
    void UITakeFirstRecharge(void* msg);
    void UIShowCampaignActive(void* msg);
    void UIClickCampaignActiveJump(void* msg);
    void UITakeCampaignActiveMissionBound(void* msg);
    void UIClickCampaignActiveBox(void* msg);
    void UIShowCampaignBoundMission(void* msg);
    void UIClickFreeDiamond(void* msg);
    void UITakeCampaignBoundReward(void* msg);
    void UIClickCampaignBoundJump(void* msg);
    void UIClickShopButton(void* msg);
    void UIBuyShopPackage(void* msg);
    void UIShowShopPackageDetail(void* msg);
    void UIShowVIPDetail(void* msg);
    void UITakeVIPBound(void* msg);
    void UIVIPJumpRecharge(void* msg);
    void UIUpdateDiscountState(void* msg);
    void UIGetVITCD(void* msg);
    void UIExit(void* msg);

    void TimeRestoreVIT(void* msg);
    void TimeRefreshBoardOffer(void* msg);
    void TimeWorkOffer1Over(void* msg);
    void TimeWorkOffer2Over(void* msg);
    void TimeWorkOffer3Over(void* msg);
    void TimeUpdateOfferAllCD(void* msg);
    void TimeRefreshProvReset(void* msg);
    void TimeResetVITBuyCount(void* msg);
    void TimeCompleteTowerSweep(void* msg);
    void TimeRefreshTowerReset(void* msg);
    void TimeUpdateTowerSweepCD(void* msg);
    void TimeRefreshAbyss(void* msg);
    void TimeRestoreArenaTicket(void* msg);
    void TimeUpdateArenaTicketCD(void* msg);
    void TimeRefreshArenaReward(void* msg);
    void TimeRefreshEveryday(void* msg);
    void TimeRestoreDrawNormal(void* msg);
    void TimeRestoreDrawSpecial(void* msg);
    void TimeUpdateLuckyCD(void* msg);
    void TimeAddVipLoginDay(void* msg);
    void TimeRefreshCampaignActive(void* msg);
    void TimeResetFreeDiamond(void* msg);
    void TimeOpenDiscount(void* msg);
    void TimeCloseDiscount(void* msg);
    void TimeUpdateDiscountCloseSec(void* msg);
    void TimeUpdateVITCD(void* msg);
    std::array<Slot, kSlotCount> m_table{};
    E_GAME_STATE m_lastState = GAME_STATE_NONE;
    E_GAME_STATE m_currState = GAME_STATE_NONE;
    ForwardHook m_forwardHook;
    OutgoingHook m_outgoingHook;
    IncomingHook m_incomingHook;
};
