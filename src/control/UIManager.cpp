/*
 * Turns messages from the game logic into scene changes and named engine events.
 * processLogicResponse picks a method from m_handlers for the record; ids 0, 1, 3, 5 and 40 lead
 * to putUpScene, and the other filled slots send one event through dispatchEvent. The record
 * pointer is passed along, and the handler methods neither read nor copy it. Scenes come from a
 * table of factories shared by the whole process, which setSceneFactory has to fill before the
 * first scene message arrives. In the other direction, loop passes the frame time on to the logic.
 */
#include "control/UIManager.h"

#include <map>

#include "control/ClientLogic.h"
#include "control/MessageSlots.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace {
// One map for the process, built on first use. That lets setSceneFactory run from another file's
// static initialiser, where a plain global might not exist yet. It is returned by reference, so
// the setters and putUpScene work on the same map.
std::map<UIManager::SceneKind, UIManager::SceneFactory>& factories() {
    static std::map<UIManager::SceneKind, UIManager::SceneFactory> f;
    return f;
}
}  // namespace

// A second call for the same kind replaces the earlier factory; a scene already built by the old
// one is not touched.
void UIManager::setSceneFactory(SceneKind kind, SceneFactory factory) { factories()[kind] = std::move(factory); }
// After this, scene messages end in the log line of putUpScene and the current scene stays, until
// factories are set again. It must not be called from inside a create function, since putUpScene
// still holds an iterator into the map at that moment.
void UIManager::clearSceneFactories() { factories().clear(); }

// The index is the message id, so a method cannot move to another number unless the sender changes
// with it. The pairing is kept by hand: all handlers share one signature, and the compiler accepts
// any of them in any slot.
UIManager::UIManager() {
    // One line per id; 145 stays empty.
    m_handlers[0] = &UIManager::showSplash;
    m_handlers[1] = &UIManager::showLogin;
    m_handlers[2] = &UIManager::updateNetState;
    // Ids 3 and 5 change the scene, while 4 and 6 only send events, so whatever shows the progress
    // must be listening before 4 or 6 arrives.
    m_handlers[3] = &UIManager::showSystemLoad;
    m_handlers[4] = &UIManager::updateSystemLoad;
    m_handlers[5] = &UIManager::showLoadStage;
    m_handlers[6] = &UIManager::updateLoadStage;
    m_handlers[7] = &UIManager::setupTmxMap;
    m_handlers[8] = &UIManager::setupTmxEffect;
    m_handlers[9] = &UIManager::setupHero;
    m_handlers[10] = &UIManager::setupWitness;
    m_handlers[11] = &UIManager::setupOpponent;
    m_handlers[12] = &UIManager::setupMonsterTeam;
    m_handlers[13] = &UIManager::showFight;
    m_handlers[14] = &UIManager::readyVictory;
    m_handlers[15] = &UIManager::stageVictory;
    m_handlers[16] = &UIManager::showRevive;
    m_handlers[17] = &UIManager::revive;
    m_handlers[18] = &UIManager::stageFail;
    m_handlers[19] = &UIManager::arenaVictory;
    m_handlers[20] = &UIManager::arenaFail;
    m_handlers[21] = &UIManager::stageTimeOver;
    m_handlers[22] = &UIManager::stageStar;
    m_handlers[23] = &UIManager::stageUpdateWaveCount;
    m_handlers[24] = &UIManager::unlockView;
    m_handlers[25] = &UIManager::fullHeroHp;
    m_handlers[26] = &UIManager::updateHpBottlePrice;
    m_handlers[27] = &UIManager::updateCombo;
    m_handlers[28] = &UIManager::clearCombo;
    m_handlers[29] = &UIManager::pauseFight;
    m_handlers[30] = &UIManager::resumeFight;
    m_handlers[31] = &UIManager::preloadMonsterRes;
    m_handlers[32] = &UIManager::showBattleChapters;
    m_handlers[33] = &UIManager::back2BattleChapters;
    m_handlers[34] = &UIManager::showChapterName;
    m_handlers[35] = &UIManager::showChapter;
    m_handlers[36] = &UIManager::showStage;
    m_handlers[37] = &UIManager::startStage;
    m_handlers[38] = &UIManager::openStarBox;
    m_handlers[39] = &UIManager::showStarBounds;
    // Of the showHall methods this is the one that changes the scene; 41 to 56 send events to
    // whatever is listening.
    m_handlers[40] = &UIManager::showHallScene;
    m_handlers[41] = &UIManager::showHallHero;
    m_handlers[42] = &UIManager::showHallPet;
    m_handlers[43] = &UIManager::showHallPetOffer;
    m_handlers[44] = &UIManager::showHallHolySword;
    m_handlers[45] = &UIManager::showHallArms;
    m_handlers[46] = &UIManager::showHallProv;
    m_handlers[47] = &UIManager::showHallAbyss;
    m_handlers[48] = &UIManager::showHallTower;
    m_handlers[49] = &UIManager::showHallArena;
    m_handlers[50] = &UIManager::showHallCastle;
    m_handlers[51] = &UIManager::showHallEveryday;
    m_handlers[52] = &UIManager::showHallLucky;
    m_handlers[53] = &UIManager::showHallShop;
    m_handlers[54] = &UIManager::showHallNovice;
    m_handlers[55] = &UIManager::showHallVIP;
    m_handlers[56] = &UIManager::showHallDiscount;
    m_handlers[57] = &UIManager::selEquipPos;
    m_handlers[58] = &UIManager::updateEquipLevel;
    m_handlers[59] = &UIManager::updateEquipStar;
    m_handlers[60] = &UIManager::updateItemCount;
    m_handlers[61] = &UIManager::showItemWay;
    m_handlers[62] = &UIManager::showItemSweep;
    m_handlers[63] = &UIManager::sweepItem;
    m_handlers[64] = &UIManager::updateEquipTip;
    m_handlers[65] = &UIManager::selPetPos;
    m_handlers[66] = &UIManager::updatePetLevel;
    m_handlers[67] = &UIManager::updateFightPet;
    m_handlers[68] = &UIManager::updatePetTip;
    m_handlers[69] = &UIManager::updateHallPetOfferAllCD;
    m_handlers[70] = &UIManager::updatePetBoardOffer;
    m_handlers[71] = &UIManager::openBoardOffer;
    m_handlers[72] = &UIManager::addOfferPet;
    m_handlers[73] = &UIManager::removeOfferPet;
    m_handlers[74] = &UIManager::takeBoardOffer;
    m_handlers[75] = &UIManager::workOfferOver;
    m_handlers[76] = &UIManager::takeOfferReward;
    m_handlers[77] = &UIManager::showBuyOffer;
    m_handlers[78] = &UIManager::buyOffer;
    m_handlers[79] = &UIManager::updateSword;
    m_handlers[80] = &UIManager::updateFightSword;
    m_handlers[81] = &UIManager::updateSwordLevel;
    m_handlers[82] = &UIManager::updateArms;
    m_handlers[83] = &UIManager::updateArmsLevel;
    m_handlers[84] = &UIManager::updateGemCount;
    m_handlers[85] = &UIManager::updateArmsGem;
    m_handlers[86] = &UIManager::showFillGemBoard;
    m_handlers[87] = &UIManager::updateArmsTip;
    m_handlers[88] = &UIManager::confirmProvStage;
    m_handlers[89] = &UIManager::confirmProvFighter;
    m_handlers[90] = &UIManager::provFight;
    m_handlers[91] = &UIManager::provWin;
    m_handlers[92] = &UIManager::provLose;
    m_handlers[93] = &UIManager::provReset;
    m_handlers[94] = &UIManager::provAddTicket;
    m_handlers[95] = &UIManager::provRefreshReset;
    m_handlers[96] = &UIManager::checkAbyssStart;
    m_handlers[97] = &UIManager::showAbyssReset;
    m_handlers[98] = &UIManager::resetAbyss;
    m_handlers[99] = &UIManager::showTowerSweep;
    m_handlers[100] = &UIManager::resetTower;
    m_handlers[101] = &UIManager::startTowerSweep;
    m_handlers[102] = &UIManager::completeTowerSweep;
    m_handlers[103] = &UIManager::towerTakeReward;
    m_handlers[104] = &UIManager::speedupTowerSweep;
    // TimeManager has a method of the same name with numbers of its own: there the request is 12
    // and the answer 11, here the message is 105. The two tables must not be mixed up.
    m_handlers[105] = &UIManager::updateTowerSweepCD;
    m_handlers[106] = &UIManager::showArenaDivision;
    m_handlers[107] = &UIManager::arenaStartMatch;
    m_handlers[108] = &UIManager::arenaShowRobot;
    m_handlers[109] = &UIManager::updateArenaTicket;
    m_handlers[110] = &UIManager::arenaBuyTicket;
    m_handlers[111] = &UIManager::updateArenaTIcketCD;
    m_handlers[112] = &UIManager::showArenaReward;
    m_handlers[113] = &UIManager::updateGold;
    m_handlers[114] = &UIManager::updateDiamond;
    m_handlers[115] = &UIManager::updateVIT;
    m_handlers[116] = &UIManager::updateExp;
    m_handlers[117] = &UIManager::updateForce;
    m_handlers[118] = &UIManager::updateHallTip;
    m_handlers[119] = &UIManager::updateVITCD;
    m_handlers[120] = &UIManager::showHallBuyVIT;
    m_handlers[121] = &UIManager::showBuyVIT;
    m_handlers[122] = &UIManager::buyVIT;
    m_handlers[123] = &UIManager::updateVITBuyCount;
    m_handlers[124] = &UIManager::showGetTip;
    m_handlers[125] = &UIManager::startPlot;
    m_handlers[126] = &UIManager::showDialog;
    m_handlers[127] = &UIManager::updateDialog;
    m_handlers[128] = &UIManager::completeDialog;
    m_handlers[129] = &UIManager::completePlot;
    m_handlers[130] = &UIManager::addNPC;
    m_handlers[131] = &UIManager::removeNPC;
    m_handlers[132] = &UIManager::unlockFunc;
    m_handlers[133] = &UIManager::showCastleJob;
    m_handlers[134] = &UIManager::changeJob;
    m_handlers[135] = &UIManager::activeJob;
    m_handlers[136] = &UIManager::updateName;
    m_handlers[137] = &UIManager::showEveryday;
    m_handlers[138] = &UIManager::showDrawNormalOne;
    m_handlers[139] = &UIManager::showDrawSpecialOne;
    m_handlers[140] = &UIManager::showDrawSpecialTen;
    m_handlers[141] = &UIManager::updateFreeNormal;
    m_handlers[142] = &UIManager::updateFreeSpecial;
    m_handlers[143] = &UIManager::updateLuckyCD;
    m_handlers[144] = &UIManager::updateLuckySpecialTicket;
    // 145: empty
    m_handlers[146] = &UIManager::updateFirstRecharge;
    m_handlers[147] = &UIManager::hideCampaign;
    m_handlers[148] = &UIManager::showCampaignActive;
    m_handlers[149] = &UIManager::updateCampaignActiveMission;
    m_handlers[150] = &UIManager::updateCampaignActiveBox;
    m_handlers[151] = &UIManager::refreshCampaignActive;
    m_handlers[152] = &UIManager::updateFreeDiamond;
    m_handlers[153] = &UIManager::showCampaignBoundMission;
    m_handlers[154] = &UIManager::updateCampaignTip;
    m_handlers[155] = &UIManager::jumpLocked;
    m_handlers[156] = &UIManager::showShop;
    m_handlers[157] = &UIManager::showPackageDetail;
    m_handlers[158] = &UIManager::showPackageResult;
    m_handlers[159] = &UIManager::takeVIPBound;
    m_handlers[160] = &UIManager::showVIPDetail;
    m_handlers[161] = &UIManager::hideVIP;
    // The highest index in use, so m_handlers needs at least 163 slots.
    m_handlers[162] = &UIManager::updateDiscountState;
}

// The call is direct, with no queue: by the time it returns, the scene has been built or the
// listeners have run. A listener that causes another message therefore nests that message inside
// this call.
void UIManager::processLogicResponse(void* msg) { callSlot(*this, m_handlers, msg); }

// Nothing is stored in this class between messages, so there is no backlog to work off here; the
// logic gets dt unchanged.
void UIManager::loop(float dt) { Singleton<ClientLogic>::instance()->mainLoop(dt); }

// Synchronous: every listener has run, and the record may die, when this returns.
void UIManager::dispatchEvent(const char* name, void* msg) {
    // The event lives on the stack and carries msg as a bare pointer, so a listener that needs the
    // data later must copy it before returning. The name is what ties a sender to its listeners: a
    // changed literal still compiles but no longer reaches a listener registered under the old
    // one.
    eng::EventCustom event(name, msg);
    eng::Director::getInstance().getEventDispatcher().dispatchEvent(&event);
}

// The swap itself is deferred by the director to the start of the next frame; the scene is
// built, and its setup read the record, inside this call.
void UIManager::putUpScene(SceneKind kind, void* msg) {
    const auto it = factories().find(kind);
    // Three cases end as null: no factory for the kind, a factory with an empty create, and a
    // create that returns null. The end test must stay first, because the end iterator cannot be
    // dereferenced.
    eng::Scene* scene = (it != factories().end() && it->second.create) ? it->second.create() : nullptr;
    // Leaving before the director is touched is what keeps the current scene up. setup is skipped
    // as well, so the record has no effect.
    if (!scene) {
        eng::log("UIManager: scene %d could not be built, the running scene stays", static_cast<int>(kind));
        return;
    }
    eng::Director& director = eng::Director::getInstance();
    // getNextScene covers the time before the first swap. If Splash and Login arrive in the same
    // frame at start-up, Login finds no running scene but Splash waiting as the next one, so it
    // goes through replaceScene. runWithScene is left for the case where the director has no scene
    // at all.
    if (director.getRunningScene() || director.getNextScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
    // Runs now, not at the swap, because msg may be gone by then. setup may be empty for a scene
    // that needs no data. The iterator can be used without another test, since a non-null scene
    // proves that the kind was found.
    if (it->second.setup) it->second.setup(scene, msg);
}

// ---- scene changes ----

void UIManager::showSplash(void* msg) { putUpScene(SceneKind::Splash, msg); }
void UIManager::showLogin(void* msg) { putUpScene(SceneKind::Login, msg); }
void UIManager::showSystemLoad(void* msg) { putUpScene(SceneKind::SystemLoad, msg); }
void UIManager::showLoadStage(void* msg) { putUpScene(SceneKind::LoadStage, msg); }
// An event sent right after this message, before the swap, reaches only listeners registered by
// then. What the hall scene registers during create or setup is ready in time; what it registers
// on entering is not.
void UIManager::showHallScene(void* msg) { putUpScene(SceneKind::Hall, msg); }

// ---- named events, in id order ----

void UIManager::updateNetState(void* msg) { dispatchEvent("UPDATE_NET_STATE", msg); }
// The literal is UPDATE_LOAD, without the system part. UPDATE_LOAD_STAGE is a different event that
// belongs to the stage loading scene's messages, so the two must not be swapped.
void UIManager::updateSystemLoad(void* msg) { dispatchEvent("UPDATE_LOAD", msg); }
void UIManager::updateLoadStage(void* msg) { dispatchEvent("UPDATE_LOAD_STAGE", msg); }
void UIManager::setupTmxMap(void* msg) { dispatchEvent("SETUP_TMX_MAP", msg); }
void UIManager::setupTmxEffect(void* msg) { dispatchEvent("SETUP_TMX_MAP_EFFECT", msg); }
void UIManager::setupHero(void* msg) { dispatchEvent("SETUP_HERO", msg); }
void UIManager::setupWitness(void* msg) { dispatchEvent("SETUP_WITNESS", msg); }
void UIManager::setupOpponent(void* msg) { dispatchEvent("SETUP_OPPONENT", msg); }
void UIManager::setupMonsterTeam(void* msg) { dispatchEvent("SETUP_MONSTER_TEAM", msg); }
void UIManager::showFight(void* msg) { dispatchEvent("SHOW_FIGHT", msg); }
void UIManager::readyVictory(void* msg) { dispatchEvent("READY_VICTORY", msg); }
void UIManager::stageVictory(void* msg) { dispatchEvent("STAGE_VICTORY", msg); }
void UIManager::showRevive(void* msg) { dispatchEvent("SHOW_REVIVE", msg); }
// Id 16 sends SHOW_REVIVE and id 17 sends this one. The literal starts with FIGHT, unlike the
// method name.
void UIManager::revive(void* msg) { dispatchEvent("FIGHT_REVIVE", msg); }
void UIManager::stageFail(void* msg) { dispatchEvent("STAGE_FAIL", msg); }
// Arena results have events of their own, apart from STAGE_VICTORY and STAGE_FAIL. A screen that
// serves both kinds of fight has to register for both sets of names.
void UIManager::arenaVictory(void* msg) { dispatchEvent("ARENA_VICTORY", msg); }
void UIManager::arenaFail(void* msg) { dispatchEvent("ARENA_FAIL", msg); }
void UIManager::stageTimeOver(void* msg) { dispatchEvent("STAGE_TIME_OVER", msg); }
void UIManager::stageStar(void* msg) { dispatchEvent("STAGE_STAR", msg); }
void UIManager::stageUpdateWaveCount(void* msg) { dispatchEvent("STAGE_UPDATE_WAVE_COUNT", msg); }
void UIManager::unlockView(void* msg) { dispatchEvent("UNLOCK_VIEW", msg); }
void UIManager::fullHeroHp(void* msg) { dispatchEvent("FULL_HERO_HP", msg); }
void UIManager::updateHpBottlePrice(void* msg) { dispatchEvent("UPDATE_HP_BOTTLE_PRICE", msg); }
void UIManager::updateCombo(void* msg) { dispatchEvent("UPDATE_COMBO", msg); }
void UIManager::clearCombo(void* msg) { dispatchEvent("CLEAR_COMBO", msg); }
// Nothing here counts pauses or pairs them with resumes: two pause messages in a row send two
// events, and a listener has to cope with the second.
void UIManager::pauseFight(void* msg) { dispatchEvent("PAUSE_FIGHT", msg); }
void UIManager::resumeFight(void* msg) { dispatchEvent("RESUME_FIGHT", msg); }
void UIManager::preloadMonsterRes(void* msg) { dispatchEvent("PRELOAD_MONSTER_RES", msg); }
void UIManager::showBattleChapters(void* msg) { dispatchEvent("SHOW_BATTLE_CHAPTERS", msg); }
// Ids 32 and 33 end in the same event. A listener cannot tell from the name which of the two was
// sent; any difference has to come from the record. Giving this one a new name would cut it off
// from the listeners of SHOW_BATTLE_CHAPTERS.
void UIManager::back2BattleChapters(void* msg) { dispatchEvent("SHOW_BATTLE_CHAPTERS", msg); }
void UIManager::showChapterName(void* msg) { dispatchEvent("SHOW_CHAPTER_NAME", msg); }
void UIManager::showChapter(void* msg) { dispatchEvent("SHOW_CHAPTER", msg); }
void UIManager::showStage(void* msg) { dispatchEvent("SHOW_STAGE", msg); }
void UIManager::startStage(void* msg) { dispatchEvent("START_STAGE", msg); }
void UIManager::openStarBox(void* msg) { dispatchEvent("OPEN_STAR_BOX", msg); }
void UIManager::showStarBounds(void* msg) { dispatchEvent("SHOW_STAR_BOUNDS", msg); }
// The showHall events from here to showHallDiscount bring up no scene themselves. If the listener
// belongs to the hall scene, message 40 has to build that scene first.
void UIManager::showHallHero(void* msg) { dispatchEvent("SHOW_HALL_HERO", msg); }
void UIManager::showHallPet(void* msg) { dispatchEvent("SHOW_HALL_PET", msg); }
void UIManager::showHallPetOffer(void* msg) { dispatchEvent("SHOW_HALL_PET_OFFER", msg); }
void UIManager::showHallHolySword(void* msg) { dispatchEvent("SHOW_HALL_HOLY_SWORD", msg); }
void UIManager::showHallArms(void* msg) { dispatchEvent("SHOW_HALL_ARMS", msg); }
void UIManager::showHallProv(void* msg) { dispatchEvent("SHOW_HALL_PROV", msg); }
void UIManager::showHallAbyss(void* msg) { dispatchEvent("SHOW_HALL_ABYSS", msg); }
void UIManager::showHallTower(void* msg) { dispatchEvent("SHOW_HALL_TOWER", msg); }
void UIManager::showHallArena(void* msg) { dispatchEvent("SHOW_HALL_ARENA", msg); }
void UIManager::showHallCastle(void* msg) { dispatchEvent("SHOW_HALL_CASTLE", msg); }
void UIManager::showHallEveryday(void* msg) { dispatchEvent("SHOW_HALL_EVERYDAY", msg); }
void UIManager::showHallLucky(void* msg) { dispatchEvent("SHOW_HALL_LUCKY", msg); }
void UIManager::showHallShop(void* msg) { dispatchEvent("SHOW_HALL_SHOP", msg); }
void UIManager::showHallNovice(void* msg) { dispatchEvent("SHOW_HALL_NOVICE", msg); }
void UIManager::showHallVIP(void* msg) { dispatchEvent("SHOW_HALL_VIP", msg); }
void UIManager::showHallDiscount(void* msg) { dispatchEvent("SHOW_HALL_DISCOUNT", msg); }
void UIManager::selEquipPos(void* msg) { dispatchEvent("SEL_EQUIP_POS", msg); }
void UIManager::updateEquipLevel(void* msg) { dispatchEvent("UPDATE_EQUIP_LEVEL", msg); }
void UIManager::updateEquipStar(void* msg) { dispatchEvent("UPDATE_EQUIP_STAR", msg); }
void UIManager::updateItemCount(void* msg) { dispatchEvent("UPDATE_ITEM_COUNT", msg); }
void UIManager::showItemWay(void* msg) { dispatchEvent("SHOW_ITEM_WAY", msg); }
void UIManager::showItemSweep(void* msg) { dispatchEvent("SHOW_ITEM_SWEEP", msg); }
void UIManager::sweepItem(void* msg) { dispatchEvent("SWEEP_ITEM", msg); }
void UIManager::updateEquipTip(void* msg) { dispatchEvent("UPDATE_EQUIP_TIP", msg); }
void UIManager::selPetPos(void* msg) { dispatchEvent("SEL_PET_POS", msg); }
void UIManager::updatePetLevel(void* msg) { dispatchEvent("UPDATE_PET_LEVEL", msg); }
void UIManager::updateFightPet(void* msg) { dispatchEvent("UPDATE_FIGHT_PET", msg); }
void UIManager::updatePetTip(void* msg) { dispatchEvent("UPDATE_PET_TIP", msg); }
// The literal leaves out the PET of the method name, while openBoardOffer does the opposite and
// adds it.
void UIManager::updateHallPetOfferAllCD(void* msg) { dispatchEvent("UPDATE_HALL_OFFER_ALL_CD", msg); }
void UIManager::updatePetBoardOffer(void* msg) { dispatchEvent("UPDATE_PET_BOARD_OFFER", msg); }
void UIManager::openBoardOffer(void* msg) { dispatchEvent("OPEN_PET_BOARD_OFFER", msg); }
void UIManager::addOfferPet(void* msg) { dispatchEvent("ADD_OFFER_PET", msg); }
void UIManager::removeOfferPet(void* msg) { dispatchEvent("REMOVE_OFFER_PET", msg); }
void UIManager::takeBoardOffer(void* msg) { dispatchEvent("TAKE_BOARD_OFFER", msg); }
void UIManager::workOfferOver(void* msg) { dispatchEvent("WORK_OFFER_OVER", msg); }
void UIManager::takeOfferReward(void* msg) { dispatchEvent("TAKE_OFFER_REWARD", msg); }
void UIManager::showBuyOffer(void* msg) { dispatchEvent("SHOW_BUY_OFFER", msg); }
void UIManager::buyOffer(void* msg) { dispatchEvent("BUY_OFFER", msg); }
void UIManager::updateSword(void* msg) { dispatchEvent("UPDATE_SWORD", msg); }
void UIManager::updateFightSword(void* msg) { dispatchEvent("UPDATE_FIGHT_SWORD", msg); }
void UIManager::updateSwordLevel(void* msg) { dispatchEvent("UPDATE_SWORD_LEVEL", msg); }
void UIManager::updateArms(void* msg) { dispatchEvent("UPDATE_ARMS", msg); }
void UIManager::updateArmsLevel(void* msg) { dispatchEvent("UPDATE_ARMS_LEVEL", msg); }
void UIManager::updateGemCount(void* msg) { dispatchEvent("UPDATE_GEM_COUNT", msg); }
void UIManager::updateArmsGem(void* msg) { dispatchEvent("UPDATE_ARMS_GEM", msg); }
// The literal ends at GEM and has no BOARD in it.
void UIManager::showFillGemBoard(void* msg) { dispatchEvent("SHOW_FILL_GEM", msg); }
void UIManager::updateArmsTip(void* msg) { dispatchEvent("UPDATE_ARMS_TIP", msg); }
void UIManager::confirmProvStage(void* msg) { dispatchEvent("CONFIRM_PROV_STAGE", msg); }
void UIManager::confirmProvFighter(void* msg) { dispatchEvent("CONFIRM_PROV_FIGHTER", msg); }
void UIManager::provFight(void* msg) { dispatchEvent("PROV_FIGHT", msg); }
void UIManager::provWin(void* msg) { dispatchEvent("PROV_WIN", msg); }
void UIManager::provLose(void* msg) { dispatchEvent("PROV_LOSE", msg); }
void UIManager::provReset(void* msg) { dispatchEvent("PROV_RESET", msg); }
void UIManager::provAddTicket(void* msg) { dispatchEvent("PROV_ADD_TICKET", msg); }
// Separate from PROV_RESET, which provReset sends under id 93; this is id 95. A screen that must
// react to both needs both names.
void UIManager::provRefreshReset(void* msg) { dispatchEvent("PROV_REFRESH_RESET", msg); }
// The word order is turned round here and in showAbyssReset: START_ABYSS and RESET_ABYSS instead
// of ABYSS_START and ABYSS_RESET. That puts SHOW_RESET_ABYSS close to RESET_ABYSS, which is an
// event of its own under id 98.
void UIManager::checkAbyssStart(void* msg) { dispatchEvent("CHECK_START_ABYSS", msg); }
void UIManager::showAbyssReset(void* msg) { dispatchEvent("SHOW_RESET_ABYSS", msg); }
void UIManager::resetAbyss(void* msg) { dispatchEvent("RESET_ABYSS", msg); }
void UIManager::showTowerSweep(void* msg) { dispatchEvent("SHOW_TOWER_SWEEP", msg); }
void UIManager::resetTower(void* msg) { dispatchEvent("RESET_TOWER", msg); }
// This only tells the listeners. The countdown is armed by TimeManager::startTowerSweep through a
// request of its own, so sending this message alone starts no timer.
void UIManager::startTowerSweep(void* msg) { dispatchEvent("START_TOWER_SWEEP", msg); }
void UIManager::completeTowerSweep(void* msg) { dispatchEvent("COMPLETE_TOWER_SWEEP", msg); }
void UIManager::towerTakeReward(void* msg) { dispatchEvent("TOWER_TAKE_REWARD", msg); }
void UIManager::speedupTowerSweep(void* msg) { dispatchEvent("SPEEDUP_TOWER_SWEEP", msg); }
// The literal ends in SEC where the method says CD; the arena and VIT countdowns keep CD in
// theirs.
void UIManager::updateTowerSweepCD(void* msg) { dispatchEvent("UPDATE_TOWER_SWEEP_SEC", msg); }
void UIManager::showArenaDivision(void* msg) { dispatchEvent("SHOW_ARENA_DIVISION", msg); }
// The literal has an extra OPP at the end that the method name does not show.
void UIManager::arenaStartMatch(void* msg) { dispatchEvent("ARENA_START_MATCH_OPP", msg); }
void UIManager::arenaShowRobot(void* msg) { dispatchEvent("ARENA_SHOW_ROBOT", msg); }
void UIManager::updateArenaTicket(void* msg) { dispatchEvent("UPDATE_ARENA_TICKET", msg); }
// BUY comes first in this literal, unlike ARENA_START_MATCH_OPP and ARENA_SHOW_ROBOT, so a search
// for strings starting with ARENA misses it.
void UIManager::arenaBuyTicket(void* msg) { dispatchEvent("BUY_ARENA_TICKET", msg); }
void UIManager::updateArenaTIcketCD(void* msg) { dispatchEvent("UPDATE_ARENA_TICKET_CD", msg); }
void UIManager::showArenaReward(void* msg) { dispatchEvent("SHOW_ARENA_REWARD", msg); }
// Each value has its own event, so a change to both gold and diamonds takes two messages, 113 and
// 114. Between them a listener sees the new gold next to the old diamonds.
void UIManager::updateGold(void* msg) { dispatchEvent("UPDATE_GOLD", msg); }
void UIManager::updateDiamond(void* msg) { dispatchEvent("UPDATE_DIAMOND", msg); }
void UIManager::updateVIT(void* msg) { dispatchEvent("UPDATE_VIT", msg); }
void UIManager::updateExp(void* msg) { dispatchEvent("UPDATE_EXP", msg); }
void UIManager::updateForce(void* msg) { dispatchEvent("UPDATE_FORCE", msg); }
void UIManager::updateHallTip(void* msg) { dispatchEvent("UPDATE_HALL_TIP", msg); }
void UIManager::updateVITCD(void* msg) { dispatchEvent("UPDATE_VIT_CD", msg); }
// Ids 120 and 121 differ only by HALL in the name, yet they are two events, and a listener for one
// does not get the other.
void UIManager::showHallBuyVIT(void* msg) { dispatchEvent("SHOW_HALL_BUY_VIT", msg); }
void UIManager::showBuyVIT(void* msg) { dispatchEvent("SHOW_BUY_VIT", msg); }
void UIManager::buyVIT(void* msg) { dispatchEvent("BUY_VIT", msg); }
void UIManager::updateVITBuyCount(void* msg) { dispatchEvent("UPDATE_VIT_BUY_COUNT", msg); }
void UIManager::showGetTip(void* msg) { dispatchEvent("SHOW_GET_TIP", msg); }
void UIManager::startPlot(void* msg) { dispatchEvent("START_PLOT", msg); }
void UIManager::showDialog(void* msg) { dispatchEvent("SHOW_DIALOG", msg); }
void UIManager::updateDialog(void* msg) { dispatchEvent("UPDATE_DIALOG", msg); }
void UIManager::completeDialog(void* msg) { dispatchEvent("COMPLETE_DIALOG", msg); }
void UIManager::completePlot(void* msg) { dispatchEvent("COMPLETE_PLOT", msg); }
void UIManager::addNPC(void* msg) { dispatchEvent("ADD_NPC", msg); }
void UIManager::removeNPC(void* msg) { dispatchEvent("REMOVE_NPC", msg); }
void UIManager::unlockFunc(void* msg) { dispatchEvent("UNLOCK_FUNC", msg); }
void UIManager::showCastleJob(void* msg) { dispatchEvent("SHOW_CASTLE_JOB", msg); }
void UIManager::changeJob(void* msg) { dispatchEvent("CHANGE_JOB", msg); }
void UIManager::activeJob(void* msg) { dispatchEvent("ACTIVE_JOB", msg); }
void UIManager::updateName(void* msg) { dispatchEvent("UPDATE_NAME", msg); }
// Not the same as SHOW_HALL_EVERYDAY, which id 51 sends. SHOW_SHOP under id 156 and SHOW_HALL_SHOP
// under id 53 form the same kind of pair. Mixing them up compiles, because the names are plain
// strings.
void UIManager::showEveryday(void* msg) { dispatchEvent("SHOW_EVERYDAY", msg); }
void UIManager::showDrawNormalOne(void* msg) { dispatchEvent("SHOW_DRAW_NORMAL_ONE", msg); }
void UIManager::showDrawSpecialOne(void* msg) { dispatchEvent("SHOW_DRAW_SPECIAL_ONE", msg); }
void UIManager::showDrawSpecialTen(void* msg) { dispatchEvent("SHOW_DRAW_SPECIAL_TEN", msg); }
void UIManager::updateFreeNormal(void* msg) { dispatchEvent("UPDATE_FREE_NORMAL", msg); }
void UIManager::updateFreeSpecial(void* msg) { dispatchEvent("UPDATE_FREE_SPECIAL", msg); }
void UIManager::updateLuckyCD(void* msg) { dispatchEvent("UPDATE_LUCKY_CD", msg); }
// The literal leaves out LUCKY, so it does not turn up next to UPDATE_LUCKY_CD in a search.
void UIManager::updateLuckySpecialTicket(void* msg) { dispatchEvent("UPDATE_SPECIAL_TICKET", msg); }
void UIManager::updateFirstRecharge(void* msg) { dispatchEvent("UPDATE_FIRST_RECHARGE", msg); }
void UIManager::hideCampaign(void* msg) { dispatchEvent("HIDE_CAMPAIGN", msg); }
void UIManager::showCampaignActive(void* msg) { dispatchEvent("SHOW_CAMPAIGN_ACTIVE", msg); }
// The literal says MISSION_BOUND and has no ACTIVE in it. showCampaignBoundMission uses the two
// words the other way round, BOUND_MISSION, for a different event.
void UIManager::updateCampaignActiveMission(void* msg) { dispatchEvent("UPDATE_CAMPAIGN_MISSION_BOUND", msg); }
void UIManager::updateCampaignActiveBox(void* msg) { dispatchEvent("UPDATE_CAMPAIGN_ACTIVE_BOX", msg); }
// Sends UPDATE, not REFRESH. TimeManager has a method of the same name that arms event 21 for the
// next midnight; this one only passes the news on and arms nothing.
void UIManager::refreshCampaignActive(void* msg) { dispatchEvent("UPDATE_CAMPAIGN_ACTIVE", msg); }
void UIManager::updateFreeDiamond(void* msg) { dispatchEvent("UPDATE_FREE_DIAMOND", msg); }
void UIManager::showCampaignBoundMission(void* msg) { dispatchEvent("SHOW_CAMPAIGN_BOUND_MISSION", msg); }
void UIManager::updateCampaignTip(void* msg) { dispatchEvent("UPDATE_CAMPAIGN_TIP", msg); }
void UIManager::jumpLocked(void* msg) { dispatchEvent("JUMP_LOCKED", msg); }
void UIManager::showShop(void* msg) { dispatchEvent("SHOW_SHOP", msg); }
void UIManager::showPackageDetail(void* msg) { dispatchEvent("SHOW_PACKAGE_DEATIL", msg); }
void UIManager::showPackageResult(void* msg) { dispatchEvent("SHOW_PACKAGE_RESULT", msg); }
void UIManager::takeVIPBound(void* msg) { dispatchEvent("TAKE_VIP_BOUND", msg); }
void UIManager::showVIPDetail(void* msg) { dispatchEvent("SHOW_VIP_DETAIL", msg); }
void UIManager::hideVIP(void* msg) { dispatchEvent("HIDE_VIP", msg); }
// The state is in the record alone; nothing is kept here, so a screen that opens later does not
// get it from this class. The waiting times for opening and closing are events 23 and 24 in
// TimeManager.
void UIManager::updateDiscountState(void* msg) { dispatchEvent("UPDATE_DISCOUNT_STATE", msg); }
