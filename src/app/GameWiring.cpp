/*
 * Turns states, request ids and timer ids into calls on the hall rules, the chapter logic and the
 * battle, and joins the battle and the rules by hooks. wireGame only registers wireController; the
 * table is filled when that function runs for a controller. Handlers that need nothing from the
 * message are entered with none, those that read it with record, and those that get a number fixed
 * here with value. Lambdas stand where an entry makes several calls, changes the state or unpacks
 * the message itself.
 */
#include "app/GameWiring.h"

#include "battle/GameCore.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "control/S2CProtocol.h"
#include "control/T2LProtocol.h"
#include "engine/base/Log.h"
#include "rules/ChapterLogic.h"
#include "rules/SystemLogic.h"

// Index: the hall layer after a battle | the controller's table | the cross hooks

namespace {

// The hall layer a battle's mode reopens: abyss 13, arena 16, tower 14, else `otherwise`.
int layerAfterBattle(int otherwise) {
    // The first id that is not zero decides, in the order abyss, arena, tower. With abyss 0, arena
    // 0 and tower 7 the result is 14; with all three at zero the caller's own number comes back,
    // such as 3. The ids are the battle's own, handed over when the battle state was entered, not
    // the hall's current choice.
    const GameCore* core = Singleton<GameCore>::instance();
    if (core->getAbyssId() != 0) return 13;
    if (core->getAreanId() != 0) return 16;
    if (core->getTowerId() != 0) return 14;
    return otherwise;
}

// Runs in the constructor of every controller: it fills the table and sets the battle's hooks
// into the hall rules (a test may have cleared them since the last controller).
void wireController(ClientLogic& c) {
    // States: enter actions, then frame functions (the controller adds the timer after the
    // battle's and the hall's frame, and timer request 0 after the loading's enter action).
    c.onEnter(GAME_STATE_SYSTEM_LOAD, [&c] { c.forwardNone("SystemLogic::arrangeLoad", &SystemLogic::arrangeLoad); });
    // The lambdas here hold the controller by reference, so an entry must not outlive the
    // controller it was made for, nor be carried over to another one.
    c.onEnter(GAME_STATE_LOGIN, [&c] { c.forwardNone("SystemLogic::showLogo", &SystemLogic::showLogo); });
    c.onEnter(GAME_STATE_BATTLE, [&c] {
        // The hall's choice of battle, handed to the battle before it loads.
        const ChapterLogic* chapter = Singleton<ChapterLogic>::instance();
        // All four choices are read into locals before the first call into the battle, so that the
        // battle gets one consistent set.
        const int stage = chapter->getCurrStage();
        const int abyss = chapter->getCurrAbyss();
        const int tower = chapter->getCurrTower();
        const int arena = chapter->getCurrArena();
        // The ids are handed over on each entry, zeros included. Without that, a tower id left
        // from an earlier battle would still be set during a plain stage, and layerAfterBattle
        // would reopen layer 14 instead of the caller's fallback.
        c.forwardValue("GameCore::setStageId", &GameCore::setStageId, stage);
        c.forwardValue("GameCore::setAbyssId", &GameCore::setAbyssId, abyss);
        c.forwardValue("GameCore::setTowerId", &GameCore::setTowerId, tower);
        c.forwardValue("GameCore::setAreanId", &GameCore::setAreanId, arena);
        // Has to come last: the battle goes into its loading state with the stage and the three
        // mode ids already in place.
        c.forwardValue("GameCore::changeGameState", &GameCore::changeGameState, FIGHT_STATE_LOADING);
    });
    c.onEnter(GAME_STATE_HALL, [&c] { c.forwardNone("SystemLogic::showHall", &SystemLogic::showHall); });
    // The launch changes to this state, so this is the enter action that gets the first screen
    // going. Splash and login have no frame function in the table below.
    c.onEnter(GAME_STATE_SPLASH, [&c] { c.forwardNone("SystemLogic::showSplash", &SystemLogic::showSplash); });
    // Loading goes forward by one call per frame and is not told the time passed, unlike the
    // battle and the hall below, which get dt.
    c.onFrame(GAME_STATE_SYSTEM_LOAD, [&c](float) { c.forwardNone("SystemLogic::load", &SystemLogic::load); });
    c.onFrame(GAME_STATE_BATTLE, [&c](float dt) { c.forwardValue("GameCore::logic", &GameCore::logic, dt); });
    c.onFrame(GAME_STATE_HALL, [&c](float dt) { c.forwardValue("SystemLogic::logic", &SystemLogic::logic, dt); });

    // View requests (E2L), one line per id; 0 and 1 are the controller's own.
    c.onRequest(2, c.none("SystemLogic::checkNet", &SystemLogic::checkNet));
    // The ids are plain numbers that must match those in the protocol's records. A line under the
    // wrong number still compiles, but its messages would go to another handler, which could then
    // read them as a record of the wrong type.
    c.onRequest(3, c.none("GameCore::unlockView", &GameCore::unlockView));
    // A record handler reads the message through its own parameter type, so the sender has to
    // build exactly that record for this id. Changing the parameter of such a handler means
    // changing the senders as well.
    c.onRequest(4, c.record("GameCore::monsterHpEmpty", &GameCore::monsterHpEmpty));
    c.onRequest(5, c.record("GameCore::monsterDie", &GameCore::monsterDie));
    c.onRequest(6, c.none("GameCore::witnessDie", &GameCore::witnessDie));
    c.onRequest(7, c.none("GameCore::heroDie", &GameCore::heroDie));
    c.onRequest(8, c.none("GameCore::fightTimeOver", &GameCore::fightTimeOver));
    // Unlike request 8, this one brings data along, so the two cannot trade handlers.
    c.onRequest(9, c.record("GameCore::fightTimeOver2", &GameCore::fightTimeOver2));
    c.onRequest(10, c.record("GameCore::fightStar", &GameCore::fightStar));
    c.onRequest(11, c.none("GameCore::witnessArrive", &GameCore::witnessArrive));
    c.onRequest(12, c.none("GameCore::startFight", &GameCore::startFight));
    c.onRequest(13, c.none("GameCore::useHpBottle", &GameCore::useHpBottle));
    c.onRequest(14, c.record("GameCore::addCombo", &GameCore::addCombo));
    c.onRequest(15, c.none("GameCore::clearCombo", &GameCore::clearCombo));
    c.onRequest(16, c.none("GameCore::pauseFight", &GameCore::pauseFight));
    c.onRequest(17, c.none("GameCore::resumeFight", &GameCore::resumeFight));
    // From here to 24 the chapter logic answers. What it holds as current stage, abyss, tower and
    // arena is what the battle's enter action picks up later.
    c.onRequest(18, c.record("ChapterLogic::clickChapterName", &ChapterLogic::clickChapterName));
    c.onRequest(19, c.record("ChapterLogic::showChapter", &ChapterLogic::showChapter));
    c.onRequest(20, c.record("ChapterLogic::showStage", &ChapterLogic::showStage));
    c.onRequest(21, c.none("ChapterLogic::startStage", &ChapterLogic::startStage));
    c.onRequest(22, c.none("ChapterLogic::back2Chapter", &ChapterLogic::back2Chapter));
    c.onRequest(23, c.none("ChapterLogic::back2Battle", &ChapterLogic::back2Battle));
    c.onRequest(24, c.none("ChapterLogic::back2Stage", &ChapterLogic::back2Stage));
    // Leaves the battle for the hall, in one of two ways. {25, 1} opens the hall with layer 0 and
    // the to-hall flag set. {25, 0} clears the flag and goes back to the layer of the mode just
    // played: 14 after a tower fight, 3 after a plain stage.
    c.onRequest(25, [&c](void* msg) {
        // The record is copied out first, so the choice below does not depend on the sender's
        // memory.
        const auto rec = *static_cast<const __E2L_UPDATE_ONE_VALUE*>(msg);  // {25, to-hall flag}
        if (rec.value != 0) {
            c.forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, 0);
            c.forwardValue("SystemLogic::setToHall", &SystemLogic::setToHall, true);
        } else {
            // Asked before the state changes, while the battle's ids still tell which mode was
            // played.
            c.forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, layerAfterBattle(3));
            c.forwardValue("SystemLogic::setToHall", &SystemLogic::setToHall, false);
        }
        // Entering the hall calls SystemLogic::showHall, so the layer and the flag have to be set
        // before this line.
        c.ChangeState(GAME_STATE_HALL);
    });
    c.onRequest(26, c.none("GameCore::revive", &GameCore::revive));
    c.onRequest(27, c.none("GameCore::notRevive", &GameCore::notRevive));
    // Another way back to the hall, with no message to read. Abyss, arena and tower lead to the
    // same layers as in request 25, but a plain stage falls back to layer 4 instead of 3.
    c.onRequest(28, [&c](void*) {
        c.forwardValue("SystemLogic::setPopLayerId", &SystemLogic::setPopLayerId, layerAfterBattle(4));
        c.ChangeState(GAME_STATE_HALL);
    });
    c.onRequest(29, c.record("ChapterLogic::openStarBox", &ChapterLogic::openStarBox));
    c.onRequest(30, c.none("ChapterLogic::showBattle", &ChapterLogic::showBattle));
    c.onRequest(31, c.none("SystemLogic::showHallHero", &SystemLogic::showHallHero));
    c.onRequest(32, c.none("SystemLogic::showHallPet", &SystemLogic::showHallPet));
    c.onRequest(33, c.none("SystemLogic::showHallPetOffer", &SystemLogic::showHallPetOffer));
    c.onRequest(34, c.none("SystemLogic::showHallHolySword", &SystemLogic::showHallHolySword));
    c.onRequest(35, c.none("SystemLogic::showHallArms", &SystemLogic::showHallArms));
    c.onRequest(36, c.none("SystemLogic::showHallProv", &SystemLogic::showHallProv));
    c.onRequest(37, c.none("SystemLogic::showHallAbyss", &SystemLogic::showHallAbyss));
    // The tower is opened by the chapter logic, while its neighbours 37 and 39 go to the hall
    // rules. The table follows the order of the ids, not of the classes, so look at each line's
    // class before moving or copying it.
    c.onRequest(38, c.none("ChapterLogic::showTower", &ChapterLogic::showTower));
    c.onRequest(39, c.none("SystemLogic::showHallArena", &SystemLogic::showHallArena));
    c.onRequest(40, c.none("SystemLogic::showHallCastle", &SystemLogic::showHallCastle));
    c.onRequest(41, c.none("SystemLogic::showCampaignEveryday", &SystemLogic::showCampaignEveryday));
    c.onRequest(42, c.none("SystemLogic::showLucky", &SystemLogic::showLucky));
    c.onRequest(43, c.record("SystemLogic::showHallShop", &SystemLogic::showHallShop));
    c.onRequest(44, c.none("SystemLogic::showNovice", &SystemLogic::showNovice));
    c.onRequest(45, c.none("SystemLogic::showVIP", &SystemLogic::showVIP));
    c.onRequest(46, c.none("SystemLogic::showDiscount", &SystemLogic::showDiscount));
    c.onRequest(47, c.record("SystemLogic::selEquipPos", &SystemLogic::selEquipPos));
    // Requests 48 and 49 pass nothing on, so the equipment they work on has to come from what
    // SystemLogic already holds. A script or a test that sends them alone gets whatever is current
    // at that moment.
    c.onRequest(48, c.none("SystemLogic::uplevelCurrEquip", &SystemLogic::uplevelCurrEquip));
    c.onRequest(49, c.none("SystemLogic::upgradeCurrEquip", &SystemLogic::upgradeCurrEquip));
    c.onRequest(50, c.record("SystemLogic::selEquipItem", &SystemLogic::selEquipItem));
    c.onRequest(51, c.record("SystemLogic::buyEquipItem", &SystemLogic::buyEquipItem));
    c.onRequest(52, c.record("SystemLogic::showSweepItem", &SystemLogic::showSweepItem));
    c.onRequest(53, c.record("SystemLogic::startSweepItem", &SystemLogic::startSweepItem));
    c.onRequest(54, c.record("SystemLogic::selPetPos", &SystemLogic::selPetPos));
    // Works on the current pet in the same way, without data; 56 and 57, which change the fighting
    // pets, bring a record.
    c.onRequest(55, c.none("SystemLogic::uplevelCurrPet", &SystemLogic::uplevelCurrPet));
    c.onRequest(56, c.record("SystemLogic::addFightPet", &SystemLogic::addFightPet));
    c.onRequest(57, c.record("SystemLogic::removeFightPet", &SystemLogic::removeFightPet));
    c.onRequest(58, c.none("SystemLogic::getAllOfferCD", &SystemLogic::getAllOfferCD));
    c.onRequest(59, c.none("SystemLogic::refreshOptBoardOffer", &SystemLogic::refreshOptBoardOffer));
    c.onRequest(60, c.record("SystemLogic::openBoardOffer", &SystemLogic::openBoardOffer));
    c.onRequest(61, c.record("SystemLogic::addOfferPet", &SystemLogic::addOfferPet));
    c.onRequest(62, c.record("SystemLogic::removeOfferPet", &SystemLogic::removeOfferPet));
    c.onRequest(63, c.record("SystemLogic::takeBoardOffer", &SystemLogic::takeBoardOffer));
    c.onRequest(64, c.record("SystemLogic::takeOfferReward", &SystemLogic::takeOfferReward));
    c.onRequest(65, c.record("SystemLogic::buyOffer", &SystemLogic::buyOffer));
    c.onRequest(66, c.record("SystemLogic::selSword", &SystemLogic::selSword));
    // Both 67 and 68 depend on the sword held as current, and 70 likewise on the current arms. The
    // selecting requests 66 and 69 are the ones that carry a record.
    c.onRequest(67, c.none("SystemLogic::setFightSword", &SystemLogic::setFightSword));
    c.onRequest(68, c.none("SystemLogic::uplevelSword", &SystemLogic::uplevelSword));
    c.onRequest(69, c.record("SystemLogic::selArms", &SystemLogic::selArms));
    c.onRequest(70, c.none("SystemLogic::uplevelArms", &SystemLogic::uplevelArms));
    c.onRequest(71, c.record("SystemLogic::assembleGem", &SystemLogic::assembleGem));
    c.onRequest(72, c.record("SystemLogic::fillGem", &SystemLogic::fillGem));
    c.onRequest(73, c.record("SystemLogic::removeGem", &SystemLogic::removeGem));
    c.onRequest(74, c.record("SystemLogic::showFillGemBoard", &SystemLogic::showFillGemBoard));
    // From 75 to 81 the steps carry no data: the id alone says which step is meant, and how far
    // the player has come is known only to SystemLogic. Only the ticket purchase, 82, brings a
    // record.
    c.onRequest(75, c.none("SystemLogic::confirmProvStage", &SystemLogic::confirmProvStage));
    c.onRequest(76, c.none("SystemLogic::confirmProvFighter", &SystemLogic::confirmProvFighter));
    c.onRequest(77, c.none("SystemLogic::provFight", &SystemLogic::provFight));
    c.onRequest(78, c.none("SystemLogic::provEndFight", &SystemLogic::provEndFight));
    c.onRequest(79, c.none("SystemLogic::provEndWin", &SystemLogic::provEndWin));
    c.onRequest(80, c.none("SystemLogic::provEndLose", &SystemLogic::provEndLose));
    c.onRequest(81, c.none("SystemLogic::provReset", &SystemLogic::provReset));
    c.onRequest(82, c.record("SystemLogic::provBuyTicket", &SystemLogic::provBuyTicket));
    c.onRequest(83, c.record("ChapterLogic::checkCheckAbyss", &ChapterLogic::checkCheckAbyss));
    // Starts without data, so the abyss to enter has to be known to the chapter logic beforehand.
    c.onRequest(84, c.none("ChapterLogic::startAbyss", &ChapterLogic::startAbyss));
    c.onRequest(85, c.record("ChapterLogic::showAyssReset", &ChapterLogic::showAyssReset));
    c.onRequest(86, c.record("ChapterLogic::resetAbyss", &ChapterLogic::resetAbyss));
    // The tower requests 87 to 93 all go to the chapter logic without data; the sweep and the
    // tower's progress are its own state.
    c.onRequest(87, c.none("ChapterLogic::showTowerSweep", &ChapterLogic::showTowerSweep));
    c.onRequest(88, c.none("ChapterLogic::startTowerSweep", &ChapterLogic::startTowerSweep));
    c.onRequest(89, c.none("ChapterLogic::startTower", &ChapterLogic::startTower));
    c.onRequest(90, c.none("ChapterLogic::resetTower", &ChapterLogic::resetTower));
    c.onRequest(91, c.none("ChapterLogic::towerTakeReward", &ChapterLogic::towerTakeReward));
    c.onRequest(92, c.none("ChapterLogic::speedupTowerSweep", &ChapterLogic::speedupTowerSweep));
    c.onRequest(93, c.none("ChapterLogic::getTowerSweepCD", &ChapterLogic::getTowerSweepCD));
    c.onRequest(94, c.none("SystemLogic::getArenaCD", &SystemLogic::getArenaCD));
    c.onRequest(95, c.none("SystemLogic::showArenaDivision", &SystemLogic::showArenaDivision));
    c.onRequest(96, c.none("SystemLogic::startMatchOpp", &SystemLogic::startMatchOpp));
    // 97: empty
    c.onRequest(98, c.none("SystemLogic::arenaMatchRobot", &SystemLogic::arenaMatchRobot));
    // The arena's other requests go to the hall rules, but the start goes to the chapter logic,
    // where the battle's enter action reads the arena id through getCurrArena.
    c.onRequest(99, c.none("ChapterLogic::startArenaFight", &ChapterLogic::startArenaFight));
    c.onRequest(100, c.none("SystemLogic::buyArenaTicket", &SystemLogic::buyArenaTicket));
    c.onRequest(101, c.none("SystemLogic::takeArenaReward", &SystemLogic::takeArenaReward));
    c.onRequest(102, c.none("SystemLogic::showBuyVIT", &SystemLogic::showBuyVIT));
    c.onRequest(103, c.none("SystemLogic::buyVIT", &SystemLogic::buyVIT));
    c.onRequest(104, c.none("SystemLogic::showHallBuyVIT", &SystemLogic::showHallBuyVIT));
    c.onRequest(105, c.record("SystemLogic::showShop", &SystemLogic::showShop));
    // The trigger requests 106 to 113 drive the story from the views. Kill reports do not come
    // this way: they reach triggerKillMonster through the battle's hook, set at the end of this
    // function.
    c.onRequest(106, c.record("SystemLogic::triggerOpenLayer", &SystemLogic::triggerOpenLayer));
    c.onRequest(107, c.none("SystemLogic::triggerSetupHero", &SystemLogic::triggerSetupHero));
    c.onRequest(108, c.record("SystemLogic::triggerPassNpc", &SystemLogic::triggerPassNpc));
    c.onRequest(109, c.record("SystemLogic::triggerCreateMonster", &SystemLogic::triggerCreateMonster));
    // 110: empty
    c.onRequest(111, c.none("SystemLogic::triggerFightVictory", &SystemLogic::triggerFightVictory));
    c.onRequest(112, c.record("SystemLogic::triggerClickButton", &SystemLogic::triggerClickButton));
    c.onRequest(113, c.record("SystemLogic::triggerUnlockFunc", &SystemLogic::triggerUnlockFunc));
    c.onRequest(114, c.record("SystemLogic::plotComplete", &SystemLogic::plotComplete));
    c.onRequest(115, c.none("SystemLogic::nextDialog", &SystemLogic::nextDialog));
    c.onRequest(116, c.none("SystemLogic::HallIn", &SystemLogic::HallIn));
    c.onRequest(117, c.record("SystemLogic::showJob", &SystemLogic::showJob));
    c.onRequest(118, c.record("SystemLogic::changeJob", &SystemLogic::changeJob));
    c.onRequest(119, c.record("SystemLogic::activeJob", &SystemLogic::activeJob));
    c.onRequest(120, c.record("SystemLogic::changeName", &SystemLogic::changeName));
    c.onRequest(121, c.none("SystemLogic::takeEverydayBound", &SystemLogic::takeEverydayBound));
    c.onRequest(122, c.none("SystemLogic::showEveryday", &SystemLogic::showEveryday));
    // The kind of draw is told by the id alone: 123, 124 and 125 each have a handler of their own
    // and no record.
    c.onRequest(123, c.none("SystemLogic::drawNormal", &SystemLogic::drawNormal));
    c.onRequest(124, c.none("SystemLogic::drawSpecial", &SystemLogic::drawSpecial));
    c.onRequest(125, c.none("SystemLogic::drawSpecialTen", &SystemLogic::drawSpecialTen));
    c.onRequest(126, c.none("SystemLogic::getLuckyCD", &SystemLogic::getLuckyCD));
    c.onRequest(127, c.record("SystemLogic::buyLuckySpecialTicket", &SystemLogic::buyLuckySpecialTicket));
    // 128: empty
    c.onRequest(129, c.none("SystemLogic::showFirstRecharge", &SystemLogic::showFirstRecharge));
    c.onRequest(130, c.none("SystemLogic::takeFirstRecharge", &SystemLogic::takeFirstRecharge));
    c.onRequest(131, c.none("SystemLogic::showCampaignActive", &SystemLogic::showCampaignActive));
    c.onRequest(132, c.record("SystemLogic::campaignActiveJump", &SystemLogic::campaignActiveJump));
    c.onRequest(133, c.record("SystemLogic::takeCampaignActiveBound", &SystemLogic::takeCampaignActiveBound));
    c.onRequest(134, c.record("SystemLogic::takeCampaignActiveBoxBound", &SystemLogic::takeCampaignActiveBoxBound));
    c.onRequest(135, c.none("SystemLogic::showCampaignBoundMission", &SystemLogic::showCampaignBoundMission));
    c.onRequest(136, c.none("SystemLogic::takeFreeDiamond", &SystemLogic::takeFreeDiamond));
    c.onRequest(137, c.record("SystemLogic::takeCampaignMissionReward", &SystemLogic::takeCampaignMissionReward));
    c.onRequest(138, c.record("SystemLogic::campaignMissionJump", &SystemLogic::campaignMissionJump));
    // Shares its handler with request 105, so both senders must use the record type that showShop
    // takes, and a change to that type touches both.
    c.onRequest(139, c.record("SystemLogic::showShop", &SystemLogic::showShop));
    c.onRequest(140, c.record("SystemLogic::buyShopPackage", &SystemLogic::buyShopPackage));
    c.onRequest(141, c.record("SystemLogic::showShopPackageDetail", &SystemLogic::showShopPackageDetail));
    // 142: empty
    c.onRequest(143, c.record("SystemLogic::showVIPDetail", &SystemLogic::showVIPDetail));
    c.onRequest(144, c.none("SystemLogic::takeVipBound", &SystemLogic::takeVipBound));
    c.onRequest(145, c.none("SystemLogic::vipJumpRecharge", &SystemLogic::vipJumpRecharge));
    c.onRequest(146, c.none("SystemLogic::getDiscountState", &SystemLogic::getDiscountState));
    c.onRequest(147, c.none("SystemLogic::getVITCD", &SystemLogic::getVITCD));
    c.onRequest(148, c.none("SystemLogic::clickExit", &SystemLogic::clickExit));

    // Timer messages (T2L), one line per id.
    c.onTime(0, c.record("SystemLogic::restoreVIT", &SystemLogic::restoreVIT));
    // Timer ids are counted apart from the view requests: timer message 1 has nothing to do with
    // request 1.
    c.onTime(1, c.none("SystemLogic::refreshBoardOffer", &SystemLogic::refreshBoardOffer));
    // Timer ids 2, 3 and 4 share one handler. The argument is fixed here and is the id less one,
    // so id 4 calls workOfferOver(3); nothing is read from the message.
    c.onTime(2, c.value("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 1));
    c.onTime(3, c.value("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 2));
    c.onTime(4, c.value("SystemLogic::workOfferOver", &SystemLogic::workOfferOver, 3));
    // 5: empty
    c.onTime(6, c.record("SystemLogic::updateAllOfferCD", &SystemLogic::updateAllOfferCD));
    c.onTime(7, c.none("SystemLogic::provRefreshReset", &SystemLogic::provRefreshReset));
    c.onTime(8, c.none("SystemLogic::resetVITBuyCount", &SystemLogic::resetVITBuyCount));
    c.onTime(9, c.none("ChapterLogic::completeTowerSweep", &ChapterLogic::completeTowerSweep));
    c.onTime(10, c.none("ChapterLogic::refreshTowerReset", &ChapterLogic::refreshTowerReset));
    c.onTime(11, c.record("ChapterLogic::updateTowerSweepCD", &ChapterLogic::updateTowerSweepCD));
    c.onTime(12, c.none("ChapterLogic::refreshAbyss", &ChapterLogic::refreshAbyss));
    c.onTime(13, c.record("SystemLogic::restoreArenaTicket", &SystemLogic::restoreArenaTicket));
    c.onTime(14, c.record("SystemLogic::updateArenaTicketCD", &SystemLogic::updateArenaTicketCD));
    c.onTime(15, c.none("SystemLogic::refreshArenaReward", &SystemLogic::refreshArenaReward));
    c.onTime(16, c.none("SystemLogic::refreshEveryday", &SystemLogic::refreshEveryday));
    c.onTime(17, c.none("SystemLogic::restoreDrawNormal", &SystemLogic::restoreDrawNormal));
    c.onTime(18, c.none("SystemLogic::restoreDrawSpecial", &SystemLogic::restoreDrawSpecial));
    c.onTime(19, c.record("SystemLogic::updateLuckyCD", &SystemLogic::updateLuckyCD));
    c.onTime(20, c.none("SystemLogic::addVipLoginDay", &SystemLogic::addVipLoginDay));
    c.onTime(21, c.none("SystemLogic::refreshCampaignActive", &SystemLogic::refreshCampaignActive));
    c.onTime(22, c.none("SystemLogic::resetFreeDiamond", &SystemLogic::resetFreeDiamond));
    c.onTime(23, c.none("SystemLogic::openDiscount", &SystemLogic::openDiscount));
    c.onTime(24, c.none("SystemLogic::closeDiscount", &SystemLogic::closeDiscount));
    // updateDiscountState takes a bare number rather than a record, so the value is unpacked here.
    // The cast needs a __T2L_COMMON, and the message must not be null.
    c.onTime(25, [&c](void* msg) {
        const long seconds = static_cast<const __T2L_COMMON*>(msg)->value;
        c.forwardValue("SystemLogic::updateDiscountState", &SystemLogic::updateDiscountState, seconds);
    });
    // The CD requests 58, 93, 94, 126 and 147 carry no data; the update handlers that go with them
    // are here in the timer table, at 6, 11, 14, 19 and 26, and take a record.
    c.onTime(26, c.record("SystemLogic::updateVITCD", &SystemLogic::updateVITCD));

    // Platform answers; 2 to 5 stay empty.
    c.onService(0, c.none("SystemLogic::exitApp", &SystemLogic::exitApp));
    // Platform answers have a third set of ids. This one is logged before it is handed on, so the
    // log shows that the answer arrived even if the handler does nothing visible.
    c.onService(1, [&c](void* msg) {
        eng::log("ClientLogic::ResCheckConnect");
        c.forwardRecord("SystemLogic::responseNetCheck", msg, &SystemLogic::responseNetCheck);
    });

    // The battle sits below the hall rules: its kill reports and moved arena entries reach
    // them through these hooks.
    GameCore::setRuleHooks({
        .killMonster = [](__E2L_TRIGGER_KILL_MONSTER msg) { Singleton<SystemLogic>::instance()->triggerKillMonster(msg); },
        .updateArenaRank = [] { Singleton<SystemLogic>::instance()->updateArenaRank(); },
    });
}

}  // namespace

// The hooks look the battle up through its singleton at each call and keep no pointer, so they
// stay valid when a test destroys the battle and builds a new one. The story's hooks are set
// before the controller's wiring, so they are in place by the time a controller can pass on its
// first message.
void wireGame() {
    // The story's steps that belong to the battle, which sits beside the rules.
    SystemLogic::setBattleHooks({
        .sendMonster = [](int mode, int missionId) { Singleton<GameCore>::instance()->plotOpenSendMonster(mode, missionId); },
        .stageId = [] { return Singleton<GameCore>::instance()->getStageId(); },
    });
    ClientLogic::setWiring(&wireController);
}
