// The controller's table, state machine and frame, checked through its forward hook: every
// call it makes into the logic singletons is seen (and swallowed) by the test.
#include "control/ClientLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "app/GameWiring.h"
#include "battle/GameCore.h"
#include "control/E2LProtocol.h"
#include "control/S2CProtocol.h"
#include "control/T2LProtocol.h"
#include "control/TimeManager.h"
#include "engine/base/Log.h"
#include "rules/SystemLogic.h"

namespace {

// One call the controller made through its forward hook. The bytes are copied while the hook runs,
// so tests can read them after the argument is gone; addr is only compared with the address of the
// message sent, never followed.
struct Call {
    std::string target;
    const void* addr = nullptr;
    std::vector<unsigned char> bytes;  // the argument as passed
};

// Fixture that puts both hooks on the controller singleton. A message goes in through one of the
// Process methods, and the resulting calls pile up in calls and outgoing in the order they were
// made.
class ClientLogicTest : public coretest::CoreTest {
protected:
    // The base SetUp must run first, because it wires the game before the controller is created
    // here. The recorded vectors are not emptied, so a test that calls SetUp again has to clear
    // them itself.
    void SetUp() override {
        CoreTest::SetUp();
        logic = Singleton<ClientLogic>::instance();
        logic->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            Call c{target, arg, {}};
            // A null argument stands for a target without parameters. Its bytes stay empty, which
            // is what a recordSize of 0 is compared with.
            if (arg) c.bytes.assign(static_cast<const unsigned char*>(arg), static_cast<const unsigned char*>(arg) + size);
            calls.push_back(std::move(c));
            // True tells the controller that the call has been dealt with and the real target must
            // not run; false lets it through.
            return swallow;
        });
        // Requests the controller sends out are noted as family and id, for example "T2L-req:0".
        // The id is read from the first four bytes, so the hook needs no knowledge of the record
        // type.
        logic->setOutgoingHook([this](const char* family, const void* msg) {
            std::int32_t id = 0;
            std::memcpy(&id, msg, sizeof id);
            outgoing.push_back(std::string(family) + ":" + std::to_string(id));
            return swallowOutgoing;
        });
    }

    // Reduces the recorded calls to their names in call order, so one comparison checks which
    // targets ran, how often and in what sequence.
    [[nodiscard]] std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.target);
        return out;
    }

    ClientLogic* logic = nullptr;
    std::vector<Call> calls;
    std::vector<std::string> outgoing;
    bool swallow = true;
    // Set to false by a test whose requests have to reach the real timer.
    bool swallowOutgoing = true;
};

// A record buffer: the id, then bytes that differ at every offset, so a copy that moved or cut
// a field shows.
struct Patterned {
    // The alignment lets the controller read the buffer as a record with members of up to 8 bytes.
    // Tests compare a whole record against this buffer, so 64 bytes is also the largest record
    // they can check.
    alignas(8) unsigned char bytes[64] = {};
    explicit Patterned(std::int32_t id) {
        // The factor 7 is odd, so the 64 values stay distinct modulo 256: offset 0 gives 3, offset
        // 36 gives 255 and offset 37 wraps from 262 to 6.
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        // Has to follow the fill loop, which would otherwise overwrite the id.
        std::memcpy(bytes, &id, sizeof id);
    }
};

// One expected table row: the message id, the name the hook must report and the number of argument
// bytes it must see. Sizes come from sizeof, so a changed record layout is followed without
// editing the rows.
struct ForwardCase {
    int id;
    const char* target;
    std::size_t recordSize;  // 0: the target takes nothing
};

// Every filled E2L slot but the four the controller acts on itself (0, 1, 25, 28).
const ForwardCase kE2LForwards[] = {
    {2, "SystemLogic::checkNet", 0},
    {3, "GameCore::unlockView", 0},
    {4, "GameCore::monsterHpEmpty", sizeof(__E2L_MONSTER_HP_EMPTY)},
    {5, "GameCore::monsterDie", sizeof(__E2L_MONSTER_DIE)},
    {6, "GameCore::witnessDie", 0},
    {7, "GameCore::heroDie", 0},
    {8, "GameCore::fightTimeOver", 0},
    {9, "GameCore::fightTimeOver2", sizeof(__E2L_FIGHT_TIME_OVER2)},
    {10, "GameCore::fightStar", sizeof(__E2L_FIGHT_STAR)},
    {11, "GameCore::witnessArrive", 0},
    {12, "GameCore::startFight", 0},
    {13, "GameCore::useHpBottle", 0},
    {14, "GameCore::addCombo", sizeof(__E2L_ADD_COMBO)},
    {15, "GameCore::clearCombo", 0},
    {16, "GameCore::pauseFight", 0},
    {17, "GameCore::resumeFight", 0},
    {18, "ChapterLogic::clickChapterName", sizeof(__E2L_CLICK_CHAPTER_NAME)},
    {19, "ChapterLogic::showChapter", sizeof(__E2L_SHOW_CHAPTER)},
    {20, "ChapterLogic::showStage", sizeof(__E2L_SHOW_STAGE)},
    {21, "ChapterLogic::startStage", 0},
    {22, "ChapterLogic::back2Chapter", 0},
    {23, "ChapterLogic::back2Battle", 0},
    {24, "ChapterLogic::back2Stage", 0},
    {26, "GameCore::revive", 0},
    {27, "GameCore::notRevive", 0},
    {29, "ChapterLogic::openStarBox", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {30, "ChapterLogic::showBattle", 0},
    {31, "SystemLogic::showHallHero", 0},
    {32, "SystemLogic::showHallPet", 0},
    {33, "SystemLogic::showHallPetOffer", 0},
    {34, "SystemLogic::showHallHolySword", 0},
    {35, "SystemLogic::showHallArms", 0},
    {36, "SystemLogic::showHallProv", 0},
    {37, "SystemLogic::showHallAbyss", 0},
    {38, "ChapterLogic::showTower", 0},
    {39, "SystemLogic::showHallArena", 0},
    {40, "SystemLogic::showHallCastle", 0},
    {41, "SystemLogic::showCampaignEveryday", 0},
    {42, "SystemLogic::showLucky", 0},
    {43, "SystemLogic::showHallShop", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {44, "SystemLogic::showNovice", 0},
    {45, "SystemLogic::showVIP", 0},
    {46, "SystemLogic::showDiscount", 0},
    {47, "SystemLogic::selEquipPos", sizeof(__E2L_SEL_EQUIP_POS)},
    {48, "SystemLogic::uplevelCurrEquip", 0},
    {49, "SystemLogic::upgradeCurrEquip", 0},
    {50, "SystemLogic::selEquipItem", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {51, "SystemLogic::buyEquipItem", sizeof(__E2L_BUY_EQUIP_ITEM)},
    {52, "SystemLogic::showSweepItem", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {53, "SystemLogic::startSweepItem", sizeof(__E2L_START_ITEM_SWEEP)},
    {54, "SystemLogic::selPetPos", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {55, "SystemLogic::uplevelCurrPet", 0},
    {56, "SystemLogic::addFightPet", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {57, "SystemLogic::removeFightPet", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {58, "SystemLogic::getAllOfferCD", 0},
    {59, "SystemLogic::refreshOptBoardOffer", 0},
    {60, "SystemLogic::openBoardOffer", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {61, "SystemLogic::addOfferPet", sizeof(__E2L_ADD_OFFER_PET)},
    {62, "SystemLogic::removeOfferPet", sizeof(__E2L_REMOVE_OFFER_PET)},
    {63, "SystemLogic::takeBoardOffer", sizeof(__E2L_TAKE_BOARD_OFFER)},
    {64, "SystemLogic::takeOfferReward", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {65, "SystemLogic::buyOffer", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {66, "SystemLogic::selSword", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {67, "SystemLogic::setFightSword", 0},
    {68, "SystemLogic::uplevelSword", 0},
    {69, "SystemLogic::selArms", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {70, "SystemLogic::uplevelArms", 0},
    {71, "SystemLogic::assembleGem", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {72, "SystemLogic::fillGem", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {73, "SystemLogic::removeGem", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {74, "SystemLogic::showFillGemBoard", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {75, "SystemLogic::confirmProvStage", 0},
    {76, "SystemLogic::confirmProvFighter", 0},
    {77, "SystemLogic::provFight", 0},
    {78, "SystemLogic::provEndFight", 0},
    {79, "SystemLogic::provEndWin", 0},
    {80, "SystemLogic::provEndLose", 0},
    {81, "SystemLogic::provReset", 0},
    {82, "SystemLogic::provBuyTicket", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {83, "ChapterLogic::checkCheckAbyss", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {84, "ChapterLogic::startAbyss", 0},
    {85, "ChapterLogic::showAyssReset", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {86, "ChapterLogic::resetAbyss", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {87, "ChapterLogic::showTowerSweep", 0},
    {88, "ChapterLogic::startTowerSweep", 0},
    {89, "ChapterLogic::startTower", 0},
    {90, "ChapterLogic::resetTower", 0},
    {91, "ChapterLogic::towerTakeReward", 0},
    {92, "ChapterLogic::speedupTowerSweep", 0},
    {93, "ChapterLogic::getTowerSweepCD", 0},
    {94, "SystemLogic::getArenaCD", 0},
    {95, "SystemLogic::showArenaDivision", 0},
    {96, "SystemLogic::startMatchOpp", 0},
    {98, "SystemLogic::arenaMatchRobot", 0},
    {99, "ChapterLogic::startArenaFight", 0},
    {100, "SystemLogic::buyArenaTicket", 0},
    {101, "SystemLogic::takeArenaReward", 0},
    {102, "SystemLogic::showBuyVIT", 0},
    {103, "SystemLogic::buyVIT", 0},
    {104, "SystemLogic::showHallBuyVIT", 0},
    {105, "SystemLogic::showShop", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {106, "SystemLogic::triggerOpenLayer", sizeof(__E2L_TRIGGER_OPEN_LAYER)},
    {107, "SystemLogic::triggerSetupHero", 0},
    {108, "SystemLogic::triggerPassNpc", sizeof(__E2L_TRIGGER_PASS_NPC)},
    {109, "SystemLogic::triggerCreateMonster", sizeof(__E2L_TRIGGER_CREATE_MONSTER)},
    {111, "SystemLogic::triggerFightVictory", 0},
    {112, "SystemLogic::triggerClickButton", sizeof(__E2L_TRIGGER_CLICK_BUTTON)},
    {113, "SystemLogic::triggerUnlockFunc", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {114, "SystemLogic::plotComplete", sizeof(__E2L_COMPLETE_PLOT)},
    {115, "SystemLogic::nextDialog", 0},
    {116, "SystemLogic::HallIn", 0},
    {117, "SystemLogic::showJob", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {118, "SystemLogic::changeJob", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {119, "SystemLogic::activeJob", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {120, "SystemLogic::changeName", sizeof(__E2L_CHANGE_NAME)},
    {121, "SystemLogic::takeEverydayBound", 0},
    {122, "SystemLogic::showEveryday", 0},
    {123, "SystemLogic::drawNormal", 0},
    {124, "SystemLogic::drawSpecial", 0},
    {125, "SystemLogic::drawSpecialTen", 0},
    {126, "SystemLogic::getLuckyCD", 0},
    {127, "SystemLogic::buyLuckySpecialTicket", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {129, "SystemLogic::showFirstRecharge", 0},
    {130, "SystemLogic::takeFirstRecharge", 0},
    {131, "SystemLogic::showCampaignActive", 0},
    {132, "SystemLogic::campaignActiveJump", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {133, "SystemLogic::takeCampaignActiveBound", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {134, "SystemLogic::takeCampaignActiveBoxBound", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {135, "SystemLogic::showCampaignBoundMission", 0},
    {136, "SystemLogic::takeFreeDiamond", 0},
    {137, "SystemLogic::takeCampaignMissionReward", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {138, "SystemLogic::campaignMissionJump", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {139, "SystemLogic::showShop", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {140, "SystemLogic::buyShopPackage", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {141, "SystemLogic::showShopPackageDetail", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {143, "SystemLogic::showVIPDetail", sizeof(__E2L_UPDATE_ONE_VALUE)},
    {144, "SystemLogic::takeVipBound", 0},
    {145, "SystemLogic::vipJumpRecharge", 0},
    {146, "SystemLogic::getDiscountState", 0},
    {147, "SystemLogic::getVITCD", 0},
    {148, "SystemLogic::clickExit", 0},
};

}  // namespace

// Sends one patterned message per row and expects exactly one call, with the right name and an
// unchanged copy of the record.
TEST_F(ClientLogicTest, EveryForwardingE2LSlotReachesItsTargetWithACopy) {
    // Guards the list itself: 149 - 4 - 4 = 141, so a row lost from it fails here instead of
    // silently narrowing the test.
    ASSERT_EQ(std::size(kE2LForwards), 141u);  // 149 less 4 empty, less 0, 1, 25, 28
    for (const auto& c : kE2LForwards) {
        // The pattern bytes would not make a valid string for a record that holds a name.
        if (c.id == 120) continue;  // carries a string; checked on its own below
        SCOPED_TRACE(c.id);
        calls.clear();
        Patterned msg(c.id);
        logic->ProcessUIRequest(msg.bytes);
        // Fatal on purpose, since the next lines index calls[0].
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].target, c.target);
        // Fatal as well: the comparison below reads recordSize bytes from the recorded copy.
        ASSERT_EQ(calls[0].bytes.size(), c.recordSize);
        if (c.recordSize > 0) {
            // The address comparison is meaningful because msg is still alive here, so a copy
            // cannot have been placed at the same address.
            EXPECT_NE(calls[0].addr, static_cast<const void*>(msg.bytes)) << "the target must get a copy";
            EXPECT_EQ(0, std::memcmp(calls[0].bytes.data(), msg.bytes, c.recordSize));
        }
    }
}

// Replaces the recording hook with one that reads the name during the call, while the copied
// record is certain to exist. The empty name is included because it must be forwarded like any
// other.
TEST_F(ClientLogicTest, ChangeNameForwardsACopyOfTheName) {
    for (const char* name : {"Arthur", ""}) {
        calls.clear();
        __E2L_CHANGE_NAME msg{.id = 120, .name = name};
        // A start value that neither name equals, so the empty case cannot pass when the hook was
        // never called.
        std::string seen = "unset";
        logic->setForwardHook([&](const char* target, const void* arg, std::size_t) {
            EXPECT_STREQ(target, "SystemLogic::changeName");
            EXPECT_NE(arg, static_cast<const void*>(&msg));
            seen = static_cast<const __E2L_CHANGE_NAME*>(arg)->name;
            return true;
        });
        logic->ProcessUIRequest(&msg);
        EXPECT_EQ(seen, name);
    }
}

TEST_F(ClientLogicTest, EmptyAndOutOfRangeE2LAreDropped) {
    // The first four ids lie inside the E2L range but have no handler. 149 is the first id past
    // the range, yet slot 149 is filled with a platform answer, so an id checked only against the
    // whole table would call the wrong target. The extremes cover negative and overflowing index
    // arithmetic.
    for (int id : {97, 110, 128, 142, -1, 149, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        Patterned msg(id);
        logic->ProcessUIRequest(msg.bytes);
    }
    // A null message must be dropped before its id is read.
    logic->ProcessUIRequest(nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(outgoing.empty());
    EXPECT_EQ(logic->getCurrState(), GAME_STATE_NONE);
    // E2L ids are slot numbers without an offset, so the four gaps can be asked for directly.
    for (int slot : {97, 110, 128, 142}) EXPECT_FALSE(logic->hasSlot(slot)) << slot;
}

// Ids 0 and 1 are handled by the controller itself: each changes the state, and entering the state
// makes the call that is recorded. Id 0 leads to showLogo, id 1 to arrangeLoad and a timer
// request.
TEST_F(ClientLogicTest, LoginIdsChangeTheState) {
    E2LRequest showLogin{.id = 0};
    logic->ProcessUIRequest(&showLogin);
    EXPECT_EQ(logic->getCurrState(), GAME_STATE_LOGIN);
    E2LRequest clickLogin{.id = 1};
    logic->ProcessUIRequest(&clickLogin);
    logic->ProcessUIRequest(&clickLogin);  // a second tap before the loading scene is up
    EXPECT_EQ(logic->getCurrState(), GAME_STATE_SYSTEM_LOAD);
    // Still the login state: the repeated tap did not count as a change from loading to loading,
    // which would have overwritten it.
    EXPECT_EQ(logic->getLastState(), GAME_STATE_LOGIN);
    EXPECT_EQ(targets(), (std::vector<std::string>{"SystemLogic::showLogo", "SystemLogic::arrangeLoad"}));
    EXPECT_EQ(outgoing, (std::vector<std::string>{"T2L-req:0"})) << "loading starts the timer once";
}

namespace {
// One way a battle can end: the message, the ids and flag in force before it, and the layer and
// flag that must be stored afterwards.
struct BattleEndCase {
    const char* why;
    int e2l;
    int flag;          // to-hall flag of E2L 25
    // Zero means the battle was not of that kind; all three at zero is a campaign stage.
    int abyss, arena, tower;
    // Needed because E2L 28 leaves the flag alone while E2L 25 overwrites it, so both start values
    // have to be tried.
    bool toHallBefore;
    int layer;         // expected pop layer
    bool toHall;       // expected to-hall flag
};
// The rows pin the order of the checks. A win with the flag set gives layer 0 even with abyss 3
// present. Otherwise an abyss id gives 13, ahead of arena (16) and tower (14), and with none of
// them the campaign gives 3 after a win and 4 after a defeat. The last row has abyss 5, arena 1
// and tower 3, and so expects 13.
const BattleEndCase kBattleEnds[] = {
    {"win straight to the hall", 25, 1, 3, 0, 0, false, 0, true},
    {"tower win", 25, 0, 0, 0, 7, true, 14, false},
    {"campaign win", 25, 0, 0, 0, 0, true, 3, false},
    {"abyss win", 25, 0, 2, 0, 0, true, 13, false},
    {"arena win, abyss 0", 25, 0, 0, 1, 0, true, 16, false},
    {"campaign defeat keeps the flag", 28, 0, 0, 0, 0, true, 4, true},
    {"defeat keeps a clear flag", 28, 0, 0, 0, 0, false, 4, false},
    {"arena defeat", 28, 0, 0, 1, 0, true, 16, true},
    {"abyss before arena and tower", 28, 0, 5, 1, 3, true, 13, true},
};
}  // namespace

TEST_F(ClientLogicTest, BattleResultChoosesTheLayerToReopen) {
    for (const auto& c : kBattleEnds) {
        SCOPED_TRACE(c.why);
        // Each row starts from new singletons, so no id, flag or state is carried over from the
        // row before. SetUp then fetches the new controller, as the old pointer is no longer
        // valid.
        destroyAllSingletons();
        SetUp();
        // Let the two setters through so the stored values can be read back.
        logic->setForwardHook([this](const char* target, const void*, std::size_t) {
            calls.push_back({target, nullptr, {}});
            // find gives 0 only when the name starts with the prefix. Those calls return false and
            // run for real, while all others, such as showHall, are swallowed.
            return std::string(target).find("SystemLogic::set") != 0;
        });
        GameCore* core = Singleton<GameCore>::instance();
        // The ids are written straight into the battle logic, since the controller looks there
        // when the battle ends.
        core->setAbyssId(c.abyss);
        core->setAreanId(c.arena);
        core->setTowerId(c.tower);
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->setToHall(c.toHallBefore);
        // 99 is not the expected layer of any row, so even the row expecting 0 proves that the
        // controller stored a value.
        rules->setPopLayerId(99);
        // Entering the battle also forwards setters for these ids, with 0 when nothing was chosen.
        // Their names start with GameCore, so the hook swallows them and the values set above
        // survive.
        logic->ChangeState(GAME_STATE_BATTLE);
        // Drops the calls made on entering the battle, leaving only those caused by the result
        // message.
        calls.clear();

        // The same record serves both messages; the rows for id 28 leave the value at 0.
        __E2L_UPDATE_ONE_VALUE msg{.id = c.e2l, .value = c.flag};
        logic->ProcessUIRequest(&msg);
        EXPECT_EQ(rules->getPopLayerId(), c.layer);
        EXPECT_EQ(rules->getToHall(), c.toHall);
        EXPECT_EQ(logic->getCurrState(), GAME_STATE_HALL);
        ASSERT_FALSE(calls.empty());
        // The hall must be opened last, once the layer and the flag it is to use are in place.
        EXPECT_EQ(calls.back().target, "SystemLogic::showHall");
    }
}

// Walks through the states and checks the calls made on entering each. The four ids must reach the
// battle logic before changeGameState, because the sub-state change starts the loading.
TEST_F(ClientLogicTest, StateEntryActions) {
    logic->ChangeState(GAME_STATE_SPLASH);
    logic->ChangeState(GAME_STATE_LOGIN);
    logic->ChangeState(GAME_STATE_SYSTEM_LOAD);
    logic->ChangeState(GAME_STATE_HALL);
    logic->ChangeState(GAME_STATE_HALL);  // no second hall
    logic->ChangeState(GAME_STATE_BATTLE);
    logic->ChangeState(GAME_STATE_HALL);
    EXPECT_EQ(targets(), (std::vector<std::string>{
                             "SystemLogic::showSplash", "SystemLogic::showLogo", "SystemLogic::arrangeLoad",
                             "SystemLogic::showHall", "GameCore::setStageId", "GameCore::setAbyssId",
                             "GameCore::setTowerId", "GameCore::setAreanId", "GameCore::changeGameState",
                             "SystemLogic::showHall"}));
    // Nothing chosen in the hall: the battle logic gets 0 for every id and sub-state 3.
    for (std::size_t i = 4; i < 8; ++i) {
        // Starts at -1 so that a value never copied cannot pass for the expected 0.
        int v = -1;
        std::memcpy(&v, calls[i].bytes.data(), sizeof v);
        EXPECT_EQ(v, 0) << calls[i].target;
    }
    FIGHT_GAME_STATES sub{};
    // Entry 8 is changeGameState, right after the four setters.
    std::memcpy(&sub, calls[8].bytes.data(), sizeof sub);
    EXPECT_EQ(sub, FIGHT_STATE_LOADING);
    EXPECT_EQ(logic->getLastState(), GAME_STATE_BATTLE);
}

// Goes through the states in turn and runs one frame in each. States without a frame function must
// make no call at all.
TEST_F(ClientLogicTest, FrameRunsOnlyTheCurrentStatesFunction) {
    struct Row {
        E_GAME_STATE state;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {GAME_STATE_NONE, {}},
        {GAME_STATE_SPLASH, {}},
        {GAME_STATE_LOGIN, {}},
        {GAME_STATE_SYSTEM_LOAD, {"SystemLogic::load"}},
        {GAME_STATE_HALL, {"SystemLogic::logic"}},
        {GAME_STATE_BATTLE, {"GameCore::logic"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.state));
        logic->ChangeState(r.state);
        // Entering a state makes calls of its own, which must not be counted as part of the frame.
        calls.clear();
        logic->mainLoop(0.25f);
        EXPECT_EQ(targets(), r.expected);
        // The time step is checked only where the recorded argument has the size of a float; a
        // target called without one is judged by its name alone.
        if (!calls.empty() && calls[0].bytes.size() == sizeof(float)) {
            float dt = 0;
            std::memcpy(&dt, calls[0].bytes.data(), sizeof dt);
            EXPECT_FLOAT_EQ(dt, 0.25f);
        }
    }
}

// An overdue timer must wait until the game is in the hall or in battle, and must then fire after
// the state's own frame function.
TEST_F(ClientLogicTest, TimedEventsFireOnlyInHallAndBattleFrames) {
    swallowOutgoing = false;  // let request 0 and 1 reach the real timer
    // Entering this state sends request 0, which starts the timer, so it has to come before the
    // restore request.
    logic->ChangeState(GAME_STATE_SYSTEM_LOAD);
    TimeRequest restore{.id = 1, .value = 10};
    logic->pass2Time(&restore);
    // The clock is virtual, so the wait costs no time and the overdue amount below is exact.
    eng::Clock::advance(500);  // long overdue
    logic->ChangeState(GAME_STATE_LOGIN);
    calls.clear();
    logic->mainLoop(0.016f);
    EXPECT_TRUE(calls.empty());
    logic->ChangeState(GAME_STATE_SPLASH);
    calls.clear();
    logic->mainLoop(0.016f);
    EXPECT_TRUE(calls.empty());
    logic->ChangeState(GAME_STATE_HALL);
    calls.clear();
    logic->mainLoop(0.016f);
    ASSERT_EQ(targets(), (std::vector<std::string>{"SystemLogic::logic", "SystemLogic::restoreVIT"}));
    __T2L_COMMON fired{};
    std::memcpy(&fired, calls[1].bytes.data(), sizeof fired);
    EXPECT_EQ(fired.id, 0);
    // The event was due after 10 seconds and 500 have passed, so it reports 500 - 10 = 490 seconds
    // of delay.
    EXPECT_EQ(fired.value, 490);

    // The first event has been delivered, so a new one is requested for the battle half: due after
    // 10 seconds, with the clock moved by 15.
    logic->pass2Time(&restore);
    eng::Clock::advance(15);
    logic->ChangeState(GAME_STATE_BATTLE);
    calls.clear();
    logic->mainLoop(0.016f);
    EXPECT_EQ(targets(), (std::vector<std::string>{"GameCore::logic", "SystemLogic::restoreVIT"}));
}

namespace {
// What a target receives: nothing, a copy of the whole record, a number fixed by the slot, or the
// record's value widened to long.
enum class Arg { None, Record, Int, Long };
struct TimeCase {
    int id;
    const char* target;
    Arg arg;
    std::size_t size;
    int slot = 0;  // workOfferOver's argument
};
// Ids 2, 3 and 4 share one target and differ only in the number passed, 1, 2 and 3. Id 5 has no
// handler and so no row.
const TimeCase kT2LForwards[] = {
    {0, "SystemLogic::restoreVIT", Arg::Record, sizeof(__T2L_COMMON)},
    {1, "SystemLogic::refreshBoardOffer", Arg::None, 0},
    {2, "SystemLogic::workOfferOver", Arg::Int, sizeof(int), 1},
    {3, "SystemLogic::workOfferOver", Arg::Int, sizeof(int), 2},
    {4, "SystemLogic::workOfferOver", Arg::Int, sizeof(int), 3},
    {6, "SystemLogic::updateAllOfferCD", Arg::Record, sizeof(__T2L_UPDATE_OFFER_ALL_CD)},
    {7, "SystemLogic::provRefreshReset", Arg::None, 0},
    {8, "SystemLogic::resetVITBuyCount", Arg::None, 0},
    {9, "ChapterLogic::completeTowerSweep", Arg::None, 0},
    {10, "ChapterLogic::refreshTowerReset", Arg::None, 0},
    {11, "ChapterLogic::updateTowerSweepCD", Arg::Record, sizeof(__T2L_COMMON)},
    {12, "ChapterLogic::refreshAbyss", Arg::None, 0},
    {13, "SystemLogic::restoreArenaTicket", Arg::Record, sizeof(__T2L_COMMON)},
    {14, "SystemLogic::updateArenaTicketCD", Arg::Record, sizeof(__T2L_COMMON)},
    {15, "SystemLogic::refreshArenaReward", Arg::None, 0},
    {16, "SystemLogic::refreshEveryday", Arg::None, 0},
    {17, "SystemLogic::restoreDrawNormal", Arg::None, 0},
    {18, "SystemLogic::restoreDrawSpecial", Arg::None, 0},
    {19, "SystemLogic::updateLuckyCD", Arg::Record, sizeof(__T2L_UPDATE_LUCKY_CD)},
    {20, "SystemLogic::addVipLoginDay", Arg::None, 0},
    {21, "SystemLogic::refreshCampaignActive", Arg::None, 0},
    {22, "SystemLogic::resetFreeDiamond", Arg::None, 0},
    {23, "SystemLogic::openDiscount", Arg::None, 0},
    {24, "SystemLogic::closeDiscount", Arg::None, 0},
    {25, "SystemLogic::updateDiscountState", Arg::Long, sizeof(long)},
    {26, "SystemLogic::updateVITCD", Arg::Record, sizeof(__T2L_COMMON)},
};
}  // namespace

TEST_F(ClientLogicTest, EveryT2LSlotReachesItsTarget) {
    // Ids 0 to 26 are 27 slots, less the empty 5.
    ASSERT_EQ(std::size(kT2LForwards), 26u);
    for (const auto& c : kT2LForwards) {
        SCOPED_TRACE(c.id);
        calls.clear();
        Patterned msg(c.id);
        logic->ProcessTimeResponse(msg.bytes);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].target, c.target);
        ASSERT_EQ(calls[0].bytes.size(), c.size);
        switch (c.arg) {
        case Arg::None:
            break;
        case Arg::Record:
            EXPECT_NE(calls[0].addr, static_cast<const void*>(msg.bytes));
            EXPECT_EQ(0, std::memcmp(calls[0].bytes.data(), msg.bytes, c.size));
            break;
        // The number must come from the slot and not from the message: id 3 has to pass 2,
        // whatever the pattern bytes hold.
        case Arg::Int: {
            int v = 0;
            std::memcpy(&v, calls[0].bytes.data(), sizeof v);
            EXPECT_EQ(v, c.slot);
            break;
        }
        case Arg::Long: {
            long v = 0;
            std::memcpy(&v, calls[0].bytes.data(), sizeof v);
            std::int32_t value = 0;
            // The value follows the four-byte id, so it is made of pattern bytes 31, 38, 45 and
            // 52. The handler must read just these four and then widen them, not read a long from
            // the record.
            std::memcpy(&value, msg.bytes + 4, sizeof value);
            EXPECT_EQ(v, static_cast<long>(value));
            break;
        }
        }
    }
}

TEST_F(ClientLogicTest, EmptyAndOutOfRangeT2LAreDropped) {
    // 5 is the gap and 27 the first id past the range. T2L ids start at slot 155, so -1 would land
    // on slot 154 among the platform answers, and 155 checks that a slot number is not taken for
    // an id.
    for (int id : {5, 27, -1, 155, INT_MIN}) {
        Patterned msg(id);
        logic->ProcessTimeResponse(msg.bytes);
    }
    logic->ProcessTimeResponse(nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ClientLogicTest, PlatformAnswers) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the previous one is kept and put back at the end of
    // the test.
    auto previous = eng::setLogSink([&](const std::string& line) { lines.push_back(line); });

    // Both answers are tried, so a handler that passed a constant would fail one round.
    for (bool connected : {true, false}) {
        calls.clear();
        __S2C_CHECK_CONNECT answer{.id = 1, .connected = connected};
        logic->ProcessServiceResponse(&answer);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].target, "SystemLogic::responseNetCheck");
        EXPECT_NE(calls[0].addr, static_cast<const void*>(&answer));
        ASSERT_EQ(calls[0].bytes.size(), sizeof answer);
        __S2C_CHECK_CONNECT copy{};
        std::memcpy(&copy, calls[0].bytes.data(), sizeof copy);
        EXPECT_EQ(copy.connected, connected);
    }
    // One log line for each of the two answers.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ClientLogic::ResCheckConnect"), 2);

    calls.clear();
    ServiceRequest exitAnswer{.id = 0};
    logic->ProcessServiceResponse(&exitAnswer);
    EXPECT_EQ(targets(), (std::vector<std::string>{"SystemLogic::exitApp"}));

    calls.clear();
    // Platform answers start at slot 149. Ids 2 to 5 fall on empty slots, while -1 would reach
    // slot 148 (clickExit) and 6 would reach slot 155 (restoreVIT) if the range were not checked.
    for (int id : {2, 3, 4, 5, 6, -1, 150}) {
        Patterned msg(id);
        logic->ProcessServiceResponse(msg.bytes);
    }
    logic->ProcessServiceResponse(nullptr);
    EXPECT_TRUE(calls.empty());
    eng::setLogSink(previous);
}

// Pins where each family starts: E2L at 0, platform answers at 149, T2L at 155 and the frame
// functions from 182. Moving a boundary would send messages to another family's handlers.
TEST_F(ClientLogicTest, TableLayout) {
    int filled = 0;
    // Counting the filled slots catches an extra or missing entry that the single probes below
    // would not notice.
    for (int slot = 0; slot < ClientLogic::kSlotCount; ++slot) filled += logic->hasSlot(slot) ? 1 : 0;
    // 145 E2L, 2 platform answers, 26 T2L, 3 frame functions.
    EXPECT_EQ(filled, 145 + 2 + 26 + 3);
    EXPECT_TRUE(logic->hasSlot(149));
    EXPECT_TRUE(logic->hasSlot(150));
    EXPECT_FALSE(logic->hasSlot(151));
    // T2L id 5, the gap in that family.
    EXPECT_FALSE(logic->hasSlot(155 + 5));
    for (int slot : {182, 184, 187}) EXPECT_FALSE(logic->hasSlot(slot)) << slot;
    for (int slot : {183, 185, 186}) EXPECT_TRUE(logic->hasSlot(slot)) << slot;
}

// The wiring is set once per process; every controller built afterwards is filled by it, so a
// test that destroys the singletons still talks to the whole game.
TEST_F(ClientLogicTest, EveryNewControllerGetsTheWiredTable) {
    destroyAllSingletons();
    // The pointer from SetUp is dead after the destruction, so the test works only with the new
    // controller.
    ClientLogic* fresh = Singleton<ClientLogic>::instance();
    int filled = 0;
    for (int slot = 0; slot < ClientLogic::kSlotCount; ++slot) filled += fresh->hasSlot(slot) ? 1 : 0;
    EXPECT_EQ(filled, 145 + 2 + 26 + 3);
    wireGame();  // a second call changes nothing
    int again = 0;
    for (int slot = 0; slot < ClientLogic::kSlotCount; ++slot) again += fresh->hasSlot(slot) ? 1 : 0;
    EXPECT_EQ(again, filled);
    // The hooks from SetUp went with the old controller. Without a new one the message below would
    // run the real target.
    fresh->setForwardHook([this](const char* target, const void*, std::size_t) {
        calls.push_back({target, nullptr, {}});
        return true;
    });
    E2LRequest hero{.id = 31};
    fresh->ProcessUIRequest(&hero);
    // A filled slot could still hold the wrong entry, so one message is sent through to check it.
    EXPECT_EQ(targets(), (std::vector<std::string>{"SystemLogic::showHallHero"}));
}
