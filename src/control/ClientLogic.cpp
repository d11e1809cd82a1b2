#include "control/ClientLogic.h"

#include <cassert>
#include <type_traits>

#include "battle/GameCore.h"
#include "control/E2LProtocol.h"
#include "control/MessageSlots.h"
#include "control/S2CProtocol.h"
#include "control/ServiceManager.h"
#include "control/T2LProtocol.h"
#include "control/TimeManager.h"
#include "control/UIManager.h"
#include "engine/base/Log.h"
#include "rules/ChapterLogic.h"
#include "rules/SystemLogic.h"

// Index: table | states and frames | dispatch and senders | forwarding | handlers

ClientLogic::ClientLogic() {
    // One line per id; an id not listed keeps its empty slot.
    setMessage(0, &ClientLogic::UIShowLogin);
    setMessage(1, &ClientLogic::UIClickLogin);
    setMessage(2, &ClientLogic::UICheckNet);
    setMessage(3, &ClientLogic::UIClickUnlock);
    setMessage(4, &ClientLogic::FightMonsterHpEmpty);
    setMessage(5, &ClientLogic::FightMonsterDie);
    setMessage(6, &ClientLogic::FightWitnessDie);
    setMessage(7, &ClientLogic::FightHeroDie);
    setMessage(8, &ClientLogic::FightTimeOver);
    setMessage(9, &ClientLogic::FightTimeOver2);
    setMessage(10, &ClientLogic::FightStar);
    setMessage(11, &ClientLogic::FightWitnessArrive);
    setMessage(12, &ClientLogic::FightStart);
    setMessage(13, &ClientLogic::FightUseHpBottle);
    setMessage(14, &ClientLogic::FightAddCombo);
    setMessage(15, &ClientLogic::FightClearCombo);
    setMessage(16, &ClientLogic::FightPause);
    setMessage(17, &ClientLogic::FightResume);
    setMessage(18, &ClientLogic::UIClickChapterName);
    setMessage(19, &ClientLogic::UIClickShowChapter);
    setMessage(20, &ClientLogic::UIClickShowStage);
    setMessage(21, &ClientLogic::UIClickStartStage);
    setMessage(22, &ClientLogic::UIBack2Chapter);
    setMessage(23, &ClientLogic::UIBack2BattleChapters);
    setMessage(24, &ClientLogic::UIBack2Stage);
    setMessage(25, &ClientLogic::FightWinClick);
    setMessage(26, &ClientLogic::FightRevive);
    setMessage(27, &ClientLogic::FightNotRevive);
    setMessage(28, &ClientLogic::FightFailClick);
    setMessage(29, &ClientLogic::UIClickStarBox);
    setMessage(30, &ClientLogic::UIClickMainBattle);
    setMessage(31, &ClientLogic::UIClickMainHero);
    setMessage(32, &ClientLogic::UIClickMainPet);
    setMessage(33, &ClientLogic::UIClickMainPetOffer);
    setMessage(34, &ClientLogic::UIClickMainHolySword);
    setMessage(35, &ClientLogic::UIClickMainArms);
    setMessage(36, &ClientLogic::UIClickProv);
    setMessage(37, &ClientLogic::UIClickMainAbyss);
    setMessage(38, &ClientLogic::UIClickMainTower);
    setMessage(39, &ClientLogic::UIClickMainArena);
    setMessage(40, &ClientLogic::UIClickMainCastle);
    setMessage(41, &ClientLogic::UIClickMainCampaign);
    setMessage(42, &ClientLogic::UIShowLucky);
    setMessage(43, &ClientLogic::UIShowShop);
    setMessage(44, &ClientLogic::UIShowHallNovice);
    setMessage(45, &ClientLogic::UIClickMainVIP);
    setMessage(46, &ClientLogic::UIShowDiscount);
    setMessage(47, &ClientLogic::UISelEquipPos);
    setMessage(48, &ClientLogic::UIClickEquipUplevel);
    setMessage(49, &ClientLogic::UIClickEquipUpgrade);
    setMessage(50, &ClientLogic::UIClickEquipItem);
    setMessage(51, &ClientLogic::UIBuyEquipItem);
    setMessage(52, &ClientLogic::UIShowSweepEquipItem);
    setMessage(53, &ClientLogic::UIStartSweepEquipItem);
    setMessage(54, &ClientLogic::UISelPetPos);
    setMessage(55, &ClientLogic::UIClickPetUplevel);
    setMessage(56, &ClientLogic::UIAddFightPet);
    setMessage(57, &ClientLogic::UIRemoveFightPet);
    setMessage(58, &ClientLogic::UIUpdateAllOfferCD);
    setMessage(59, &ClientLogic::UIRefreshBoardOffer);
    setMessage(60, &ClientLogic::UIOpenBoardOffer);
    setMessage(61, &ClientLogic::UIAddOfferPet);
    setMessage(62, &ClientLogic::UIRemoveOfferPet);
    setMessage(63, &ClientLogic::UITakeBoardOffer);
    setMessage(64, &ClientLogic::UITakeOfferReward);
    setMessage(65, &ClientLogic::UIBuyOffer);
    setMessage(66, &ClientLogic::UISelSword);
    setMessage(67, &ClientLogic::UISetFightSword);
    setMessage(68, &ClientLogic::UIClickSwordUplevel);
    setMessage(69, &ClientLogic::UIClickArms);
    setMessage(70, &ClientLogic::UIClickArmsUplevel);
    setMessage(71, &ClientLogic::UIClickAssembleGem);
    setMessage(72, &ClientLogic::UIClickFillGem);
    setMessage(73, &ClientLogic::UIClickRemoveGem);
    setMessage(74, &ClientLogic::UIShowFillGemBoard);
    setMessage(75, &ClientLogic::UIClickProvStart);
    setMessage(76, &ClientLogic::UIProvConfirmFighter);
    setMessage(77, &ClientLogic::UIProvFight);
    setMessage(78, &ClientLogic::UIProvEndFight);
    setMessage(79, &ClientLogic::UIProvEndWin);
    setMessage(80, &ClientLogic::UIProvEndLose);
    setMessage(81, &ClientLogic::UIProvReset);
    setMessage(82, &ClientLogic::UIProvBuyTicket);
    setMessage(83, &ClientLogic::UICheckStartAbyss);
    setMessage(84, &ClientLogic::UIStartAbyss);
    setMessage(85, &ClientLogic::UIShowResetAbyss);
    setMessage(86, &ClientLogic::UIResetAbyss);
    setMessage(87, &ClientLogic::UIShowTowerSweep);
    setMessage(88, &ClientLogic::UIStartTowerSweep);
    setMessage(89, &ClientLogic::UIStartTower);
    setMessage(90, &ClientLogic::UIResetTower);
    setMessage(91, &ClientLogic::UITowerTakeReward);
    setMessage(92, &ClientLogic::UISpeedupTowerSweep);
    setMessage(93, &ClientLogic::UIUpdateSweepCD);
    setMessage(94, &ClientLogic::UIUpdateArenaCD);
    setMessage(95, &ClientLogic::UIShowArenaDivision);
    setMessage(96, &ClientLogic::UIArenaStartMatchOpp);
    // 97: empty
    setMessage(98, &ClientLogic::UIArenaMatchRobot);
    setMessage(99, &ClientLogic::UIArenaStartFight);
    setMessage(100, &ClientLogic::UIArenaBuyTicket);
    setMessage(101, &ClientLogic::UIArenaTakeReward);
    setMessage(102, &ClientLogic::UIShowBuyVIT);
    setMessage(103, &ClientLogic::UIBuyVIT);
    setMessage(104, &ClientLogic::UIShowHallBuyVIT);
    setMessage(105, &ClientLogic::UIShowShopGold);
    setMessage(106, &ClientLogic::UITriggerOpenLayer);
    setMessage(107, &ClientLogic::UITriggerSetupHero);
    setMessage(108, &ClientLogic::UITriggerPassNpc);
    setMessage(109, &ClientLogic::UITriggerCreateMonster);
    // 110: empty
    setMessage(111, &ClientLogic::UITriggerFightVictory);
    setMessage(112, &ClientLogic::UITriggerClickButton);
    setMessage(113, &ClientLogic::UITriggerUnlockFunc);
    setMessage(114, &ClientLogic::UIPlotComplete);
    setMessage(115, &ClientLogic::UINextDialog);
    setMessage(116, &ClientLogic::UIHallIn);
    setMessage(117, &ClientLogic::UIClickJob);
    setMessage(118, &ClientLogic::UIChangeJob);
    setMessage(119, &ClientLogic::UIActiveJob);
    setMessage(120, &ClientLogic::UIChangeName);
    setMessage(121, &ClientLogic::UITakeEverydayBound);
    setMessage(122, &ClientLogic::UIShowEveryday);
    setMessage(123, &ClientLogic::UIDrawNormal);
    setMessage(124, &ClientLogic::UIDrawSpecial);
    setMessage(125, &ClientLogic::UIDrawSpecialTen);
    setMessage(126, &ClientLogic::UIGetLuckyCD);
    setMessage(127, &ClientLogic::UIBuySpecialTicket);
    // 128: empty
    setMessage(129, &ClientLogic::UIShowFirstRecharge);
    setMessage(130, &ClientLogic::UITakeFirstRecharge);
    setMessage(131, &ClientLogic::UIShowCampaignActive);
    setMessage(132, &ClientLogic::UIClickCampaignActiveJump);
    setMessage(133, &ClientLogic::UITakeCampaignActiveMissionBound);
    setMessage(134, &ClientLogic::UIClickCampaignActiveBox);
    setMessage(135, &ClientLogic::UIShowCampaignBoundMission);
    setMessage(136, &ClientLogic::UIClickFreeDiamond);
    setMessage(137, &ClientLogic::UITakeCampaignBoundReward);
    setMessage(138, &ClientLogic::UIClickCampaignBoundJump);
    setMessage(139, &ClientLogic::UIClickShopButton);
    setMessage(140, &ClientLogic::UIBuyShopPackage);
    setMessage(141, &ClientLogic::UIShowShopPackageDetail);
    // 142: empty
    setMessage(143, &ClientLogic::UIShowVIPDetail);
    setMessage(144, &ClientLogic::UITakeVIPBound);
    setMessage(145, &ClientLogic::UIVIPJumpRecharge);
    setMessage(146, &ClientLogic::UIUpdateDiscountState);
    setMessage(147, &ClientLogic::UIGetVITCD);
    setMessage(148, &ClientLogic::UIExit);
    setMessage(kTimeBase + 0, &ClientLogic::TimeRestoreVIT);
    setMessage(kTimeBase + 1, &ClientLogic::TimeRefreshBoardOffer);
    setMessage(kTimeBase + 2, &ClientLogic::TimeWorkOffer1Over);
    setMessage(kTimeBase + 3, &ClientLogic::TimeWorkOffer2Over);
    setMessage(kTimeBase + 4, &ClientLogic::TimeWorkOffer3Over);
    // 160: T2L 5 empty
    setMessage(kTimeBase + 6, &ClientLogic::TimeUpdateOfferAllCD);
    setMessage(kTimeBase + 7, &ClientLogic::TimeRefreshProvReset);
    setMessage(kTimeBase + 8, &ClientLogic::TimeResetVITBuyCount);
    setMessage(kTimeBase + 9, &ClientLogic::TimeCompleteTowerSweep);
    setMessage(kTimeBase + 10, &ClientLogic::TimeRefreshTowerReset);
    setMessage(kTimeBase + 11, &ClientLogic::TimeUpdateTowerSweepCD);
    setMessage(kTimeBase + 12, &ClientLogic::TimeRefreshAbyss);
    setMessage(kTimeBase + 13, &ClientLogic::TimeRestoreArenaTicket);
    setMessage(kTimeBase + 14, &ClientLogic::TimeUpdateArenaTicketCD);
    setMessage(kTimeBase + 15, &ClientLogic::TimeRefreshArenaReward);
    setMessage(kTimeBase + 16, &ClientLogic::TimeRefreshEveryday);
    setMessage(kTimeBase + 17, &ClientLogic::TimeRestoreDrawNormal);
    setMessage(kTimeBase + 18, &ClientLogic::TimeRestoreDrawSpecial);
    setMessage(kTimeBase + 19, &ClientLogic::TimeUpdateLuckyCD);
    setMessage(kTimeBase + 20, &ClientLogic::TimeAddVipLoginDay);
    setMessage(kTimeBase + 21, &ClientLogic::TimeRefreshCampaignActive);
    setMessage(kTimeBase + 22, &ClientLogic::TimeResetFreeDiamond);
    setMessage(kTimeBase + 23, &ClientLogic::TimeOpenDiscount);
    setMessage(kTimeBase + 24, &ClientLogic::TimeCloseDiscount);
    setMessage(kTimeBase + 25, &ClientLogic::TimeUpdateDiscountCloseSec);
    setMessage(kTimeBase + 26, &ClientLogic::TimeUpdateVITCD);

    setFrame(GAME_STATE_SYSTEM_LOAD, &ClientLogic::onStateInit);
    setFrame(GAME_STATE_BATTLE, &ClientLogic::onStateFight);
    setFrame(GAME_STATE_HALL, &ClientLogic::onStateHall);

    setMessage(kServiceBase + 0, &ClientLogic::ResExit);
    setMessage(kServiceBase + 1, &ClientLogic::ResCheckConnect);

    // The battle sits below the hall rules: its kill reports and moved arena entries reach
    // them through these hooks.
    GameCore::setRuleHooks({
        .killMonster = [](__E2L_TRIGGER_KILL_MONSTER msg) { Singleton<SystemLogic>::instance()->triggerKillMonster(msg); },
        .updateArenaRank = [] { Singleton<SystemLogic>::instance()->updateArenaRank(); },
    });
}

void ClientLogic::setMessage(int slot, MessageHandler handler) {
    assert(slot >= 0 && slot < kFrameBase && "message slot out of the table");
    auto& s = m_table[static_cast<std::size_t>(slot)];
    assert(s.message == nullptr && "message slot filled twice");
    s.message = handler;
}

void ClientLogic::setFrame(E_GAME_STATE state, FrameHandler handler) {
    auto& s = m_table[static_cast<std::size_t>(kFrameBase + state)];
    assert(s.frame == nullptr && "frame slot filled twice");
    s.frame = handler;
}

bool ClientLogic::hasSlot(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return false;
    const auto& s = m_table[static_cast<std::size_t>(slot)];
    return s.message != nullptr || s.frame != nullptr;
}

// ---- states and frames ----

void ClientLogic::ChangeState(E_GAME_STATE state) {
    if (state == m_currState) return;
    exitGameMode(m_currState);
    m_lastState = m_currState;
    m_currState = state;
    enterGameMode(state);
}

void ClientLogic::exitGameMode(E_GAME_STATE /*state*/) {}  // no state has a leave action

void ClientLogic::enterGameMode(E_GAME_STATE state) {
    switch (state) {
    case GAME_STATE_SYSTEM_LOAD: {
        forwardNone("SystemLogic::arrangeLoad", &SystemLogic::arrangeLoad);
        TimeRequest start{.id = 0};
        pass2Time(&start);
        break;
    }
    case GAME_STATE_LOGIN:
        forwardNone("SystemLogic::showLogo", &SystemLogic::showLogo);
        break;
    case GAME_STATE_BATTLE: {
        const ChapterLogic* chapter = Singleton<ChapterLogic>::instance();
        const int stage = chapter->getCurrStage();
        const int abyss = chapter->getCurrAbyss();
        const int tower = chapter->getCurrTower();
        const int arena = chapter->getCurrArena();
        forwardValue("GameCore::setStageId", &GameCore::setStageId, stage);
        forwardValue("GameCore::setAbyssId", &GameCore::setAbyssId, abyss);
        forwardValue("GameCore::setTowerId", &GameCore::setTowerId, tower);
        forwardValue("GameCore::setAreanId", &GameCore::setAreanId, arena);
        forwardValue("GameCore::changeGameState", &GameCore::changeGameState, FIGHT_STATE_LOADING);
        break;
    }
    case GAME_STATE_HALL:
        forwardNone("SystemLogic::showHall", &SystemLogic::showHall);
        break;
    case GAME_STATE_SPLASH:
        forwardNone("SystemLogic::showSplash", &SystemLogic::showSplash);
        break;
    default:
        break;
    }
}

void ClientLogic::mainLoop(float dt) {
    if (m_currState < GAME_STATE_NONE || m_currState > GAME_STATE_SPLASH) return;
    const FrameHandler frame = m_table[static_cast<std::size_t>(kFrameBase + m_currState)].frame;
    if (frame) (this->*frame)(dt);
}

void ClientLogic::onStateInit(float /*dt*/) { forwardNone("SystemLogic::load", &SystemLogic::load); }

void ClientLogic::onStateFight(float dt) {
    forwardValue("GameCore::logic", &GameCore::logic, dt);
    Singleton<TimeManager>::instance()->mainLoop(dt);
}

void ClientLogic::onStateHall(float dt) {
    forwardValue("SystemLogic::logic", &SystemLogic::logic, dt);
    Singleton<TimeManager>::instance()->mainLoop(dt);
}

// ---- dispatch and senders ----

void ClientLogic::dispatch(void* msg, int base, int bound) {
    if (!msg) return;
    const std::int32_t id = messageId(msg);
    if (id < 0 || id > bound) return;
    const MessageHandler handler = m_table[static_cast<std::size_t>(base + id)].message;
    if (handler) (this->*handler)(msg);
}

void ClientLogic::ProcessUIRequest(void* msg) {
    if (msg && m_incomingHook) m_incomingHook(msg);
    dispatch(msg, 0, kUIBound);
}
void ClientLogic::ProcessServiceResponse(void* msg) { dispatch(msg, kServiceBase, kServiceBound); }
void ClientLogic::ProcessTimeResponse(void* msg) { dispatch(msg, kTimeBase, kTimeBound); }

void ClientLogic::pass2Engine(void* msg) {
    if (m_outgoingHook && m_outgoingHook("L2E", msg)) return;
    Singleton<UIManager>::instance()->processLogicResponse(msg);
}

void ClientLogic::pass2Time(void* msg) {
    if (m_outgoingHook && m_outgoingHook("T2L-req", msg)) return;
    Singleton<TimeManager>::instance()->processClientQuest(msg);
}

void ClientLogic::pass2Service(void* msg) {
    if (m_outgoingHook && m_outgoingHook("S-req", msg)) return;
    Singleton<ServiceManager>::instance()->processClientQuest(msg);
}

// ---- forwarding: every call into the logic singletons passes here ----

bool ClientLogic::intercept(const char* target, const void* arg, std::size_t size) const {
    return m_forwardHook && m_forwardHook(target, arg, size);
}

template <typename Record, typename Target, typename Arg>
void ClientLogic::forwardRecord(const char* target, void* msg, void (Target::*op)(Arg)) {
    static_assert(std::is_same_v<Record, Arg>, "a handler passes exactly the record its target takes");
    Record copy = *static_cast<const Record*>(msg);  // the sender's record lives only for the call
    if (intercept(target, &copy, sizeof copy)) return;
    (Singleton<Target>::instance()->*op)(std::move(copy));
}

template <typename Target>
void ClientLogic::forwardNone(const char* target, void (Target::*op)()) {
    if (intercept(target, nullptr, 0)) return;
    (Singleton<Target>::instance()->*op)();
}

template <typename Target, typename Value>
void ClientLogic::forwardValue(const char* target, void (Target::*op)(Value), Value value) {
    if (intercept(target, &value, sizeof value)) return;
    (Singleton<Target>::instance()->*op)(value);
}

// ---- platform answers ----

void ClientLogic::ResExit(void*) { forwardNone("SystemLogic::exitApp", &SystemLogic::exitApp); }

void ClientLogic::ResCheckConnect(void* msg) {
    eng::log("ClientLogic::ResCheckConnect");
    forwardRecord<__S2C_CHECK_CONNECT>("SystemLogic::responseNetCheck", msg, &SystemLogic::responseNetCheck);
}

// ---- handlers that act themselves ----

void ClientLogic::UIShowLogin(void*) { ChangeState(GAME_STATE_LOGIN); }

void ClientLogic::UIClickLogin(void*) { ChangeState(GAME_STATE_SYSTEM_LOAD); }

namespace {
// The hall layer a battle's mode reopens: abyss 13, arena 16, tower 14, else `otherwise`.
int layerAfterBattle(int otherwise) {
    const GameCore* core = Singleton<GameCore>::instance();
    if (core->getAbyssId() != 0) return 13;
    if (core->getAreanId() != 0) return 16;
    if (core->getTowerId() != 0) return 14;
    return otherwise;
}
}  // namespace

void ClientLogic::FightWinClick(void* msg) {
    const auto rec = *static_cast<const __E2L_UPDATE_ONE_VALUE*>(msg);  // {25, to-hall flag}
    if (rec.value != 0) {
        forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, 0);
        forwardValue("SystemLogic::setToHall", &SystemLogic::setToHall, true);
    } else {
        forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, layerAfterBattle(3));
        forwardValue("SystemLogic::setToHall", &SystemLogic::setToHall, false);
    }
    ChangeState(GAME_STATE_HALL);
}

void ClientLogic::FightFailClick(void*) {
    forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, layerAfterBattle(4));
    ChangeState(GAME_STATE_HALL);
}

// ---- forwarding handlers, in id order ----

void ClientLogic::UICheckNet(void*) { forwardNone("SystemLogic::checkNet", &SystemLogic::checkNet); }
void ClientLogic::UIClickUnlock(void*) { forwardNone("GameCore::unlockView", &GameCore::unlockView); }
void ClientLogic::FightMonsterHpEmpty(void* msg) { forwardRecord<__E2L_MONSTER_HP_EMPTY>("GameCore::monsterHpEmpty", msg, &GameCore::monsterHpEmpty); }
void ClientLogic::FightMonsterDie(void* msg) { forwardRecord<__E2L_MONSTER_DIE>("GameCore::monsterDie", msg, &GameCore::monsterDie); }
void ClientLogic::FightWitnessDie(void*) { forwardNone("GameCore::witnessDie", &GameCore::witnessDie); }
void ClientLogic::FightHeroDie(void*) { forwardNone("GameCore::heroDie", &GameCore::heroDie); }
void ClientLogic::FightTimeOver(void*) { forwardNone("GameCore::fightTimeOver", &GameCore::fightTimeOver); }
void ClientLogic::FightTimeOver2(void* msg) { forwardRecord<__E2L_FIGHT_TIME_OVER2>("GameCore::fightTimeOver2", msg, &GameCore::fightTimeOver2); }
void ClientLogic::FightStar(void* msg) { forwardRecord<__E2L_FIGHT_STAR>("GameCore::fightStar", msg, &GameCore::fightStar); }
void ClientLogic::FightWitnessArrive(void*) { forwardNone("GameCore::witnessArrive", &GameCore::witnessArrive); }
void ClientLogic::FightStart(void*) { forwardNone("GameCore::startFight", &GameCore::startFight); }
void ClientLogic::FightUseHpBottle(void*) { forwardNone("GameCore::useHpBottle", &GameCore::useHpBottle); }
void ClientLogic::FightAddCombo(void* msg) { forwardRecord<__E2L_ADD_COMBO>("GameCore::addCombo", msg, &GameCore::addCombo); }
void ClientLogic::FightClearCombo(void*) { forwardNone("GameCore::clearCombo", &GameCore::clearCombo); }
void ClientLogic::FightPause(void*) { forwardNone("GameCore::pauseFight", &GameCore::pauseFight); }
void ClientLogic::FightResume(void*) { forwardNone("GameCore::resumeFight", &GameCore::resumeFight); }
void ClientLogic::UIClickChapterName(void* msg) { forwardRecord<__E2L_CLICK_CHAPTER_NAME>("ChapterLogic::clickChapterName", msg, &ChapterLogic::clickChapterName); }
void ClientLogic::UIClickShowChapter(void* msg) { forwardRecord<__E2L_SHOW_CHAPTER>("ChapterLogic::showChapter", msg, &ChapterLogic::showChapter); }
void ClientLogic::UIClickShowStage(void* msg) { forwardRecord<__E2L_SHOW_STAGE>("ChapterLogic::showStage", msg, &ChapterLogic::showStage); }
void ClientLogic::UIClickStartStage(void*) { forwardNone("ChapterLogic::startStage", &ChapterLogic::startStage); }
void ClientLogic::UIBack2Chapter(void*) { forwardNone("ChapterLogic::back2Chapter", &ChapterLogic::back2Chapter); }
void ClientLogic::UIBack2BattleChapters(void*) { forwardNone("ChapterLogic::back2Battle", &ChapterLogic::back2Battle); }
void ClientLogic::UIBack2Stage(void*) { forwardNone("ChapterLogic::back2Stage", &ChapterLogic::back2Stage); }
void ClientLogic::FightRevive(void*) { forwardNone("GameCore::revive", &GameCore::revive); }
void ClientLogic::FightNotRevive(void*) { forwardNone("GameCore::notRevive", &GameCore::notRevive); }
void ClientLogic::UIClickStarBox(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("ChapterLogic::openStarBox", msg, &ChapterLogic::openStarBox); }
void ClientLogic::UIClickMainBattle(void*) { forwardNone("ChapterLogic::showBattle", &ChapterLogic::showBattle); }
void ClientLogic::UIClickMainHero(void*) { forwardNone("SystemLogic::showHallHero", &SystemLogic::showHallHero); }
void ClientLogic::UIClickMainPet(void*) { forwardNone("SystemLogic::showHallPet", &SystemLogic::showHallPet); }
void ClientLogic::UIClickMainPetOffer(void*) { forwardNone("SystemLogic::showHallPetOffer", &SystemLogic::showHallPetOffer); }
void ClientLogic::UIClickMainHolySword(void*) { forwardNone("SystemLogic::showHallHolySword", &SystemLogic::showHallHolySword); }
void ClientLogic::UIClickMainArms(void*) { forwardNone("SystemLogic::showHallArms", &SystemLogic::showHallArms); }
void ClientLogic::UIClickProv(void*) { forwardNone("SystemLogic::showHallProv", &SystemLogic::showHallProv); }
void ClientLogic::UIClickMainAbyss(void*) { forwardNone("SystemLogic::showHallAbyss", &SystemLogic::showHallAbyss); }
void ClientLogic::UIClickMainTower(void*) { forwardNone("ChapterLogic::showTower", &ChapterLogic::showTower); }
void ClientLogic::UIClickMainArena(void*) { forwardNone("SystemLogic::showHallArena", &SystemLogic::showHallArena); }
void ClientLogic::UIClickMainCastle(void*) { forwardNone("SystemLogic::showHallCastle", &SystemLogic::showHallCastle); }
void ClientLogic::UIClickMainCampaign(void*) { forwardNone("SystemLogic::showCampaignEveryday", &SystemLogic::showCampaignEveryday); }
void ClientLogic::UIShowLucky(void*) { forwardNone("SystemLogic::showLucky", &SystemLogic::showLucky); }
void ClientLogic::UIShowShop(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showHallShop", msg, &SystemLogic::showHallShop); }
void ClientLogic::UIShowHallNovice(void*) { forwardNone("SystemLogic::showNovice", &SystemLogic::showNovice); }
void ClientLogic::UIClickMainVIP(void*) { forwardNone("SystemLogic::showVIP", &SystemLogic::showVIP); }
void ClientLogic::UIShowDiscount(void*) { forwardNone("SystemLogic::showDiscount", &SystemLogic::showDiscount); }
void ClientLogic::UISelEquipPos(void* msg) { forwardRecord<__E2L_SEL_EQUIP_POS>("SystemLogic::selEquipPos", msg, &SystemLogic::selEquipPos); }
void ClientLogic::UIClickEquipUplevel(void*) { forwardNone("SystemLogic::uplevelCurrEquip", &SystemLogic::uplevelCurrEquip); }
void ClientLogic::UIClickEquipUpgrade(void*) { forwardNone("SystemLogic::upgradeCurrEquip", &SystemLogic::upgradeCurrEquip); }
void ClientLogic::UIClickEquipItem(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::selEquipItem", msg, &SystemLogic::selEquipItem); }
void ClientLogic::UIBuyEquipItem(void* msg) { forwardRecord<__E2L_BUY_EQUIP_ITEM>("SystemLogic::buyEquipItem", msg, &SystemLogic::buyEquipItem); }
void ClientLogic::UIShowSweepEquipItem(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showSweepItem", msg, &SystemLogic::showSweepItem); }
void ClientLogic::UIStartSweepEquipItem(void* msg) { forwardRecord<__E2L_START_ITEM_SWEEP>("SystemLogic::startSweepItem", msg, &SystemLogic::startSweepItem); }
void ClientLogic::UISelPetPos(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::selPetPos", msg, &SystemLogic::selPetPos); }
void ClientLogic::UIClickPetUplevel(void*) { forwardNone("SystemLogic::uplevelCurrPet", &SystemLogic::uplevelCurrPet); }
void ClientLogic::UIAddFightPet(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::addFightPet", msg, &SystemLogic::addFightPet); }
void ClientLogic::UIRemoveFightPet(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::removeFightPet", msg, &SystemLogic::removeFightPet); }
void ClientLogic::UIUpdateAllOfferCD(void*) { forwardNone("SystemLogic::getAllOfferCD", &SystemLogic::getAllOfferCD); }
void ClientLogic::UIRefreshBoardOffer(void*) { forwardNone("SystemLogic::refreshOptBoardOffer", &SystemLogic::refreshOptBoardOffer); }
void ClientLogic::UIOpenBoardOffer(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::openBoardOffer", msg, &SystemLogic::openBoardOffer); }
void ClientLogic::UIAddOfferPet(void* msg) { forwardRecord<__E2L_ADD_OFFER_PET>("SystemLogic::addOfferPet", msg, &SystemLogic::addOfferPet); }
void ClientLogic::UIRemoveOfferPet(void* msg) { forwardRecord<__E2L_REMOVE_OFFER_PET>("SystemLogic::removeOfferPet", msg, &SystemLogic::removeOfferPet); }
void ClientLogic::UITakeBoardOffer(void* msg) { forwardRecord<__E2L_TAKE_BOARD_OFFER>("SystemLogic::takeBoardOffer", msg, &SystemLogic::takeBoardOffer); }
void ClientLogic::UITakeOfferReward(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::takeOfferReward", msg, &SystemLogic::takeOfferReward); }
void ClientLogic::UIBuyOffer(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::buyOffer", msg, &SystemLogic::buyOffer); }
void ClientLogic::UISelSword(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::selSword", msg, &SystemLogic::selSword); }
void ClientLogic::UISetFightSword(void*) { forwardNone("SystemLogic::setFightSword", &SystemLogic::setFightSword); }
void ClientLogic::UIClickSwordUplevel(void*) { forwardNone("SystemLogic::uplevelSword", &SystemLogic::uplevelSword); }
void ClientLogic::UIClickArms(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::selArms", msg, &SystemLogic::selArms); }
void ClientLogic::UIClickArmsUplevel(void*) { forwardNone("SystemLogic::uplevelArms", &SystemLogic::uplevelArms); }
void ClientLogic::UIClickAssembleGem(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::assembleGem", msg, &SystemLogic::assembleGem); }
void ClientLogic::UIClickFillGem(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::fillGem", msg, &SystemLogic::fillGem); }
void ClientLogic::UIClickRemoveGem(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::removeGem", msg, &SystemLogic::removeGem); }
void ClientLogic::UIShowFillGemBoard(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showFillGemBoard", msg, &SystemLogic::showFillGemBoard); }
void ClientLogic::UIClickProvStart(void*) { forwardNone("SystemLogic::confirmProvStage", &SystemLogic::confirmProvStage); }
void ClientLogic::UIProvConfirmFighter(void*) { forwardNone("SystemLogic::confirmProvFighter", &SystemLogic::confirmProvFighter); }
void ClientLogic::UIProvFight(void*) { forwardNone("SystemLogic::provFight", &SystemLogic::provFight); }
void ClientLogic::UIProvEndFight(void*) { forwardNone("SystemLogic::provEndFight", &SystemLogic::provEndFight); }
void ClientLogic::UIProvEndWin(void*) { forwardNone("SystemLogic::provEndWin", &SystemLogic::provEndWin); }
void ClientLogic::UIProvEndLose(void*) { forwardNone("SystemLogic::provEndLose", &SystemLogic::provEndLose); }
void ClientLogic::UIProvReset(void*) { forwardNone("SystemLogic::provReset", &SystemLogic::provReset); }
void ClientLogic::UIProvBuyTicket(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::provBuyTicket", msg, &SystemLogic::provBuyTicket); }
void ClientLogic::UICheckStartAbyss(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("ChapterLogic::checkCheckAbyss", msg, &ChapterLogic::checkCheckAbyss); }
void ClientLogic::UIStartAbyss(void*) { forwardNone("ChapterLogic::startAbyss", &ChapterLogic::startAbyss); }
void ClientLogic::UIShowResetAbyss(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("ChapterLogic::showAyssReset", msg, &ChapterLogic::showAyssReset); }
void ClientLogic::UIResetAbyss(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("ChapterLogic::resetAbyss", msg, &ChapterLogic::resetAbyss); }
void ClientLogic::UIShowTowerSweep(void*) { forwardNone("ChapterLogic::showTowerSweep", &ChapterLogic::showTowerSweep); }
void ClientLogic::UIStartTowerSweep(void*) { forwardNone("ChapterLogic::startTowerSweep", &ChapterLogic::startTowerSweep); }
void ClientLogic::UIStartTower(void*) { forwardNone("ChapterLogic::startTower", &ChapterLogic::startTower); }
void ClientLogic::UIResetTower(void*) { forwardNone("ChapterLogic::resetTower", &ChapterLogic::resetTower); }
void ClientLogic::UITowerTakeReward(void*) { forwardNone("ChapterLogic::towerTakeReward", &ChapterLogic::towerTakeReward); }
void ClientLogic::UISpeedupTowerSweep(void*) { forwardNone("ChapterLogic::speedupTowerSweep", &ChapterLogic::speedupTowerSweep); }
void ClientLogic::UIUpdateSweepCD(void*) { forwardNone("ChapterLogic::getTowerSweepCD", &ChapterLogic::getTowerSweepCD); }
void ClientLogic::UIUpdateArenaCD(void*) { forwardNone("SystemLogic::getArenaCD", &SystemLogic::getArenaCD); }
void ClientLogic::UIShowArenaDivision(void*) { forwardNone("SystemLogic::showArenaDivision", &SystemLogic::showArenaDivision); }
void ClientLogic::UIArenaStartMatchOpp(void*) { forwardNone("SystemLogic::startMatchOpp", &SystemLogic::startMatchOpp); }
void ClientLogic::UIArenaMatchRobot(void*) { forwardNone("SystemLogic::arenaMatchRobot", &SystemLogic::arenaMatchRobot); }
void ClientLogic::UIArenaStartFight(void*) { forwardNone("ChapterLogic::startArenaFight", &ChapterLogic::startArenaFight); }
void ClientLogic::UIArenaBuyTicket(void*) { forwardNone("SystemLogic::buyArenaTicket", &SystemLogic::buyArenaTicket); }
void ClientLogic::UIArenaTakeReward(void*) { forwardNone("SystemLogic::takeArenaReward", &SystemLogic::takeArenaReward); }
void ClientLogic::UIShowBuyVIT(void*) { forwardNone("SystemLogic::showBuyVIT", &SystemLogic::showBuyVIT); }
void ClientLogic::UIBuyVIT(void*) { forwardNone("SystemLogic::buyVIT", &SystemLogic::buyVIT); }
void ClientLogic::UIShowHallBuyVIT(void*) { forwardNone("SystemLogic::showHallBuyVIT", &SystemLogic::showHallBuyVIT); }
void ClientLogic::UIShowShopGold(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showShop", msg, &SystemLogic::showShop); }
void ClientLogic::UITriggerOpenLayer(void* msg) { forwardRecord<__E2L_TRIGGER_OPEN_LAYER>("SystemLogic::triggerOpenLayer", msg, &SystemLogic::triggerOpenLayer); }
void ClientLogic::UITriggerSetupHero(void*) { forwardNone("SystemLogic::triggerSetupHero", &SystemLogic::triggerSetupHero); }
void ClientLogic::UITriggerPassNpc(void* msg) { forwardRecord<__E2L_TRIGGER_PASS_NPC>("SystemLogic::triggerPassNpc", msg, &SystemLogic::triggerPassNpc); }
void ClientLogic::UITriggerCreateMonster(void* msg) { forwardRecord<__E2L_TRIGGER_CREATE_MONSTER>("SystemLogic::triggerCreateMonster", msg, &SystemLogic::triggerCreateMonster); }
void ClientLogic::UITriggerFightVictory(void*) { forwardNone("SystemLogic::triggerFightVictory", &SystemLogic::triggerFightVictory); }
void ClientLogic::UITriggerClickButton(void* msg) { forwardRecord<__E2L_TRIGGER_CLICK_BUTTON>("SystemLogic::triggerClickButton", msg, &SystemLogic::triggerClickButton); }
void ClientLogic::UITriggerUnlockFunc(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::triggerUnlockFunc", msg, &SystemLogic::triggerUnlockFunc); }
void ClientLogic::UIPlotComplete(void* msg) { forwardRecord<__E2L_COMPLETE_PLOT>("SystemLogic::plotComplete", msg, &SystemLogic::plotComplete); }
void ClientLogic::UINextDialog(void*) { forwardNone("SystemLogic::nextDialog", &SystemLogic::nextDialog); }
void ClientLogic::UIHallIn(void*) { forwardNone("SystemLogic::HallIn", &SystemLogic::HallIn); }
void ClientLogic::UIClickJob(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showJob", msg, &SystemLogic::showJob); }
void ClientLogic::UIChangeJob(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::changeJob", msg, &SystemLogic::changeJob); }
void ClientLogic::UIActiveJob(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::activeJob", msg, &SystemLogic::activeJob); }
void ClientLogic::UIChangeName(void* msg) { forwardRecord<__E2L_CHANGE_NAME>("SystemLogic::changeName", msg, &SystemLogic::changeName); }
void ClientLogic::UITakeEverydayBound(void*) { forwardNone("SystemLogic::takeEverydayBound", &SystemLogic::takeEverydayBound); }
void ClientLogic::UIShowEveryday(void*) { forwardNone("SystemLogic::showEveryday", &SystemLogic::showEveryday); }
void ClientLogic::UIDrawNormal(void*) { forwardNone("SystemLogic::drawNormal", &SystemLogic::drawNormal); }
void ClientLogic::UIDrawSpecial(void*) { forwardNone("SystemLogic::drawSpecial", &SystemLogic::drawSpecial); }
void ClientLogic::UIDrawSpecialTen(void*) { forwardNone("SystemLogic::drawSpecialTen", &SystemLogic::drawSpecialTen); }
void ClientLogic::UIGetLuckyCD(void*) { forwardNone("SystemLogic::getLuckyCD", &SystemLogic::getLuckyCD); }
void ClientLogic::UIBuySpecialTicket(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::buyLuckySpecialTicket", msg, &SystemLogic::buyLuckySpecialTicket); }
void ClientLogic::UIShowFirstRecharge(void*) { forwardNone("SystemLogic::showFirstRecharge", &SystemLogic::showFirstRecharge); }
void ClientLogic::UITakeFirstRecharge(void*) { forwardNone("SystemLogic::takeFirstRecharge", &SystemLogic::takeFirstRecharge); }
void ClientLogic::UIShowCampaignActive(void*) { forwardNone("SystemLogic::showCampaignActive", &SystemLogic::showCampaignActive); }
void ClientLogic::UIClickCampaignActiveJump(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::campaignActiveJump", msg, &SystemLogic::campaignActiveJump); }
void ClientLogic::UITakeCampaignActiveMissionBound(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::takeCampaignActiveBound", msg, &SystemLogic::takeCampaignActiveBound); }
void ClientLogic::UIClickCampaignActiveBox(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::takeCampaignActiveBoxBound", msg, &SystemLogic::takeCampaignActiveBoxBound); }
void ClientLogic::UIShowCampaignBoundMission(void*) { forwardNone("SystemLogic::showCampaignBoundMission", &SystemLogic::showCampaignBoundMission); }
void ClientLogic::UIClickFreeDiamond(void*) { forwardNone("SystemLogic::takeFreeDiamond", &SystemLogic::takeFreeDiamond); }
void ClientLogic::UITakeCampaignBoundReward(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::takeCampaignMissionReward", msg, &SystemLogic::takeCampaignMissionReward); }
void ClientLogic::UIClickCampaignBoundJump(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::campaignMissionJump", msg, &SystemLogic::campaignMissionJump); }
void ClientLogic::UIClickShopButton(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showShop", msg, &SystemLogic::showShop); }
void ClientLogic::UIBuyShopPackage(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::buyShopPackage", msg, &SystemLogic::buyShopPackage); }
void ClientLogic::UIShowShopPackageDetail(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showShopPackageDetail", msg, &SystemLogic::showShopPackageDetail); }
void ClientLogic::UIShowVIPDetail(void* msg) { forwardRecord<__E2L_UPDATE_ONE_VALUE>("SystemLogic::showVIPDetail", msg, &SystemLogic::showVIPDetail); }
void ClientLogic::UITakeVIPBound(void*) { forwardNone("SystemLogic::takeVipBound", &SystemLogic::takeVipBound); }
void ClientLogic::UIVIPJumpRecharge(void*) { forwardNone("SystemLogic::vipJumpRecharge", &SystemLogic::vipJumpRecharge); }
void ClientLogic::UIUpdateDiscountState(void*) { forwardNone("SystemLogic::getDiscountState", &SystemLogic::getDiscountState); }
void ClientLogic::UIGetVITCD(void*) { forwardNone("SystemLogic::getVITCD", &SystemLogic::getVITCD); }
void ClientLogic::UIExit(void*) { forwardNone("SystemLogic::clickExit", &SystemLogic::clickExit); }
void ClientLogic::TimeRestoreVIT(void* msg) { forwardRecord<__T2L_COMMON>("SystemLogic::restoreVIT", msg, &SystemLogic::restoreVIT); }
void ClientLogic::TimeRefreshBoardOffer(void*) { forwardNone("SystemLogic::refreshBoardOffer", &SystemLogic::refreshBoardOffer); }
void ClientLogic::TimeWorkOffer1Over(void*) { forwardValue("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 1); }
void ClientLogic::TimeWorkOffer2Over(void*) { forwardValue("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 2); }
void ClientLogic::TimeWorkOffer3Over(void*) { forwardValue("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 3); }
void ClientLogic::TimeUpdateOfferAllCD(void* msg) { forwardRecord<__T2L_UPDATE_OFFER_ALL_CD>("SystemLogic::updateAllOfferCD", msg, &SystemLogic::updateAllOfferCD); }
void ClientLogic::TimeRefreshProvReset(void*) { forwardNone("SystemLogic::provRefreshReset", &SystemLogic::provRefreshReset); }
void ClientLogic::TimeResetVITBuyCount(void*) { forwardNone("SystemLogic::resetVITBuyCount", &SystemLogic::resetVITBuyCount); }
void ClientLogic::TimeCompleteTowerSweep(void*) { forwardNone("ChapterLogic::completeTowerSweep", &ChapterLogic::completeTowerSweep); }
void ClientLogic::TimeRefreshTowerReset(void*) { forwardNone("ChapterLogic::refreshTowerReset", &ChapterLogic::refreshTowerReset); }
void ClientLogic::TimeUpdateTowerSweepCD(void* msg) { forwardRecord<__T2L_COMMON>("ChapterLogic::updateTowerSweepCD", msg, &ChapterLogic::updateTowerSweepCD); }
void ClientLogic::TimeRefreshAbyss(void*) { forwardNone("ChapterLogic::refreshAbyss", &ChapterLogic::refreshAbyss); }
void ClientLogic::TimeRestoreArenaTicket(void* msg) { forwardRecord<__T2L_COMMON>("SystemLogic::restoreArenaTicket", msg, &SystemLogic::restoreArenaTicket); }
void ClientLogic::TimeUpdateArenaTicketCD(void* msg) { forwardRecord<__T2L_COMMON>("SystemLogic::updateArenaTicketCD", msg, &SystemLogic::updateArenaTicketCD); }
void ClientLogic::TimeRefreshArenaReward(void*) { forwardNone("SystemLogic::refreshArenaReward", &SystemLogic::refreshArenaReward); }
void ClientLogic::TimeRefreshEveryday(void*) { forwardNone("SystemLogic::refreshEveryday", &SystemLogic::refreshEveryday); }
void ClientLogic::TimeRestoreDrawNormal(void*) { forwardNone("SystemLogic::restoreDrawNormal", &SystemLogic::restoreDrawNormal); }
void ClientLogic::TimeRestoreDrawSpecial(void*) { forwardNone("SystemLogic::restoreDrawSpecial", &SystemLogic::restoreDrawSpecial); }
void ClientLogic::TimeUpdateLuckyCD(void* msg) { forwardRecord<__T2L_UPDATE_LUCKY_CD>("SystemLogic::updateLuckyCD", msg, &SystemLogic::updateLuckyCD); }
void ClientLogic::TimeAddVipLoginDay(void*) { forwardNone("SystemLogic::addVipLoginDay", &SystemLogic::addVipLoginDay); }
void ClientLogic::TimeRefreshCampaignActive(void*) { forwardNone("SystemLogic::refreshCampaignActive", &SystemLogic::refreshCampaignActive); }
void ClientLogic::TimeResetFreeDiamond(void*) { forwardNone("SystemLogic::resetFreeDiamond", &SystemLogic::resetFreeDiamond); }
void ClientLogic::TimeOpenDiscount(void*) { forwardNone("SystemLogic::openDiscount", &SystemLogic::openDiscount); }
void ClientLogic::TimeCloseDiscount(void*) { forwardNone("SystemLogic::closeDiscount", &SystemLogic::closeDiscount); }
void ClientLogic::TimeUpdateDiscountCloseSec(void* msg) {
    forwardValue("SystemLogic::updateDiscountState", &SystemLogic::updateDiscountState, static_cast<long>(static_cast<const __T2L_COMMON*>(msg)->value));
}
void ClientLogic::TimeUpdateVITCD(void* msg) { forwardRecord<__T2L_COMMON>("SystemLogic::updateVITCD", msg, &SystemLogic::updateVITCD); }
