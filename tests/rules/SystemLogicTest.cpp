// The hall rules' frame: loading in game state 1 (steps, progress, first-run bonuses), the hall
// snapshot, the first hall entry, the network check and the free-diamond tick.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Arena.h"
#include "data/Arms.h"
#include "data/Campaign.h"
#include "data/Equip.h"
#include "data/HolySword.h"
#include "data/Lucky.h"
#include "data/Pet.h"
#include "data/PetOffer.h"
#include "data/Proving.h"
#include "data/Shop.h"
#include "data/VIP.h"
#include "data/VIT.h"
#include "engine/core/Director.h"

#include <filesystem>
#include <fstream>

namespace {

// Gathers the five account figures so that one EXPECT_EQ compares them together through the
// defaulted operator==. Brace initialisation fills them by position, so the order of the members
// matters to accountStats() and to the expected values below.
struct Stats {
    int hp = 0, attack = 0, defence = 0, crit = 0, deCrit = 0;
    bool operator==(const Stats&) const = default;
};

// Copies the numbers out of the singleton, so a result taken before restartProcess() can still be
// compared with the account loaded after it.
Stats accountStats() {
    const __ACCOUNT_DATA a = Singleton<Account>::instance()->getData();
    return {a.hp, a.attack, a.defence, a.crit, a.de_crit};
}

} // namespace

// arrangeLoad() queues 17 steps, each of the next 17 load() calls runs one and reports progress,
// and the call after them finds no step left and switches to the hall. A step added to or removed
// from the loading changes the 17 here and in the other tests that count calls.
TEST_F(RulesTest, LoadingRunsSeventeenStepsThenEntersTheHallOnTheEighteenthCall) {
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    rules->arrangeLoad();
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{3});
    EXPECT_EQ(rules->stepCount(), 17);
    m_sent.clear();

    for (int frame = 1; frame <= 17; ++frame) {
        rules->load();
        const auto progress = m_sent.last<__L2E_UPDATE_LOAD>(4);
        EXPECT_EQ(progress.done, frame);
        EXPECT_EQ(progress.total, 17);
        EXPECT_EQ(progress.flag, 0);
        // Checked on frame 17 as well: the last step may report 17 of 17 but must leave the state
        // change to the following call.
        EXPECT_NE(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_HALL) << frame;
    }
    EXPECT_EQ(m_sent.count(4), 17);
    // This value goes from 0 during loading to 1 on entering the hall, and to 2 once HallIn() has
    // opened the sign-in page.
    EXPECT_EQ(rules->getEverydayShow(), 0);

    m_sent.clear();
    rules->load();
    EXPECT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_HALL);
    // The call that enters the hall sends no progress message; an 18th report would read 18 of 17.
    EXPECT_EQ(m_sent.count(4), 0);
    EXPECT_EQ(m_sent.count(40), 1) << "entering the hall sends the snapshot";
    EXPECT_EQ(rules->getEverydayShow(), 1);
    // The finished steps are dropped on entry, so the count falls back to 0 and does not stay at
    // 17.
    EXPECT_EQ(rules->stepCount(), 0);
}

// Calling arrangeLoad() twice must replace the list of steps and rewind the cursor. If it appended
// instead, the count would pass 17 and models would be loaded twice.
TEST_F(RulesTest, ALoadingEnteredAgainMidwayStartsOverWithOneSetOfSteps) {
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    rules->arrangeLoad();
    for (int frame = 0; frame < 5; ++frame) rules->load();
    rules->arrangeLoad();  // the loading state entered again (login, then loading) before the end
    EXPECT_EQ(rules->stepCount(), 17);
    EXPECT_EQ(rules->cursor(), 0);
    // The five steps done before the second arrangeLoad() do not count: it takes 17 fresh calls
    // and then the extra one to reach the hall.
    for (int frame = 0; frame < 17; ++frame) rules->load();
    rules->load();
    EXPECT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_HALL);
}

// Compares three starts: with no saves, with all saves present, and with one save deleted. The
// bonus of a model is tied to its own file being absent, not to the account being new.
TEST_F(RulesTest, FirstRunBonusesReachTheAccountOnceAndNotOnTheNextLaunch) {
    loadAllModels();
    const Equip* equip = Singleton<Equip>::instance();
    const __PET_INFO pet = Singleton<Pet>::instance()->getInfo();
    const __HOLY_SWORD_INFO sword = Singleton<HolySword>::instance()->getInfo();
    const Arms* arms = Singleton<Arms>::instance();
    // A new account (720, 24, 16, 0, 0) plus every first-run bonus.
    const Stats expected{720 + equip->getTotalHp() + pet.hp + sword.hp + arms->getTotalHp(),
                         24 + equip->getTotalAttack() + pet.attack + sword.attack + arms->getTotalAttack(),
                         16 + equip->getTotalDefence() + pet.defence + sword.defence + arms->getTotalDefence(),
                         arms->getTotalCrit(), arms->getTotalDecrit()};
    // The new account has crit and de-crit of 0, and the sum above takes both from the arms alone.
    EXPECT_EQ(accountStats(), expected);
    EXPECT_EQ(sword.fight_sword, 1);
    const auto& swords = Singleton<HolySword>::instance()->swordDataMap;
    ASSERT_EQ(swords.count(1), 1u);
    EXPECT_EQ(swords.at(1).lock, 0) << "holy sword 1 is unlocked on the first run";

    restartProcess();
    loadAllModels();
    EXPECT_EQ(accountStats(), expected) << "no bonus again from existing files";

    // Only the worn-equipment file gone: its bonus is added once more to the existing account.
    restartProcess();
    // remove() returns false when there is no such file, so this assertion also proves that the
    // earlier loading wrote equip.json.
    ASSERT_TRUE(std::filesystem::remove(savePath("equip.json")));
    loadAllModels();
    const Equip* equipAgain = Singleton<Equip>::instance();
    // Without this guard, equipment worth 0 hit points would let the hit point comparison below
    // pass even if no bonus had been added.
    ASSERT_GT(equipAgain->getTotalHp(), 0) << "the sample equipment should give hit points";
    // The expected figures already hold the equipment once, so adding it here counts it twice. If
    // it gave 100 hit points, the account would end 200 above its total without equipment.
    Stats withEquip = expected;
    withEquip.hp += equipAgain->getTotalHp();
    withEquip.attack += equipAgain->getTotalAttack();
    withEquip.defence += equipAgain->getTotalDefence();
    EXPECT_EQ(accountStats(), withEquip);
}

// Saves two fighters, restarts, and checks that the map is read back whole and that pushing a
// known fighter does not make it grow.
TEST_F(RulesTest, ProvingFightersSurviveTheLoad) {
    loadAllModels();
    Proving* proving = Singleton<Proving>::instance();
    proving->pushPet(1, 1, 300, 10, 50);
    proving->pushPet(2, 1, 400, 10, 50);
    const std::size_t fighters = proving->getFighterMap().size();
    // At least two, not exactly two, because the map may hold fighters besides the ones pushed
    // here. The real size is kept and compared after the restart.
    ASSERT_GE(fighters, 2u);

    restartProcess();
    loadAllModels();
    // The singleton is fetched again because the pointer taken before restartProcess() belongs to
    // the earlier run.
    proving = Singleton<Proving>::instance();
    EXPECT_EQ(proving->getFighterMap().size(), fighters) << "the saved fighters stay in the map";
    // A known fighter pushed again is updated in place, not appended a second time.
    proving->pushPet(1, 2, 330, 10, 50);
    EXPECT_EQ(proving->getFighterMap().size(), fighters);
}

// Compares the fields of message 40 with the models they come from. The expected values are mostly
// read from the models and not written out, so a change in the data tables does not break the
// test.
TEST_F(RulesTest, HallSnapshotCarriesTheModelsAndAsksForNoTimerWhenFull) {
    SystemLogic* rules = loadAllModels();
    rules->setPopLayerId(13);
    rules->showHall();

    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{40});
    EXPECT_TRUE(m_sent.timerRequests().empty()) << "full VIT and full arena tickets";
    const auto hall = m_sent.last<__L2E_SHOW_HALL>(40);
    const Account* account = Singleton<Account>::instance();
    const __ACCOUNT_DATA data = account->getData();
    EXPECT_EQ(hall.force, account->getForce());
    EXPECT_EQ(hall.level, 1);
    EXPECT_EQ(hall.name, data.name);
    EXPECT_EQ(hall.headIcon, account->jobConfigMap.at(data.curr_job).head_icon);
    EXPECT_FALSE(hall.headIcon.empty());
    EXPECT_EQ(hall.gold, data.gold);
    EXPECT_EQ(hall.diamond, data.diamond);
    EXPECT_EQ(hall.vit, Singleton<VIT>::instance()->getTotalVIT());
    EXPECT_EQ(hall.vitCap, Singleton<VIT>::instance()->getMaxBaseVIT());
    // Function numbers start at 1 and the arrays at 0, so function 11 is found in unlockState[10].
    // The state comes from the saved data, the effect from the configuration table.
    for (int func = 1; func <= kHallFunctionCount; ++func) {
        EXPECT_EQ(hall.unlockState[func - 1], account->unlockDataMap.at(func).lock) << func;
        EXPECT_EQ(hall.unlockEffect[func - 1], account->unlockConfigMap.at(func).lock_type) << func;
    }
    // The tips travel by position alone, so this order is a contract between the snapshot and
    // whoever reads it. A new tip inserted in the middle would shift the later ones to the wrong
    // model.
    EXPECT_EQ(hall.tips[0], Singleton<VIP>::instance()->getTip());
    EXPECT_EQ(hall.tips[1], Singleton<Equip>::instance()->getTip());
    EXPECT_EQ(hall.tips[2], Singleton<Pet>::instance()->getTip());
    EXPECT_EQ(hall.tips[3], Singleton<HolySword>::instance()->getTip());
    EXPECT_EQ(hall.tips[4], Singleton<Arms>::instance()->getTip());
    EXPECT_EQ(hall.tips[5], Singleton<PetOffer>::instance()->getTip());
    EXPECT_EQ(hall.tips[6], Singleton<Lucky>::instance()->getTip());
    EXPECT_EQ(hall.tips[7], Singleton<Campaign>::instance()->getTip());
    const auto campaign = Singleton<Campaign>::instance()->getCoreData();
    EXPECT_FLOAT_EQ(hall.freeDiamondSec, campaign.online_duration);
    EXPECT_EQ(hall.freeDiamondState, campaign.free_diamond_state);
    // The model keeps a number while the message carries a flag: any state other than 0 counts as
    // open.
    EXPECT_EQ(hall.discountOpen, Singleton<Shop>::instance()->getCoreData().discount_state != 0);
    EXPECT_EQ(hall.popLayerId, 13);
}

TEST_F(RulesTest, HallSnapshotAsksForTheRestoresThatAreShort) {
    SystemLogic* rules = loadAllModels();
    // The two calls report success differently: useVIT() returns 1 and startFight() returns 0.
    // Each takes something from a full store, so that the snapshot has two restores to ask for.
    ASSERT_EQ(Singleton<VIT>::instance()->useVIT(5), 1);
    ASSERT_EQ(Singleton<Arena>::instance()->startFight(), 0);
    rules->showHall();

    const auto requests = m_sent.timerRequests();
    ASSERT_EQ(requests.size(), 2u);
    // Stamina comes first with its 120 second step, then the arena ticket with 3600 seconds. The
    // indexes below depend on that order.
    EXPECT_EQ(requests[0].id, 1);
    EXPECT_EQ(requests[0].value, 120);
    EXPECT_EQ(requests[1].id, 14);
    EXPECT_EQ(requests[1].value, 3600);
}

TEST_F(RulesTest, HallSnapshotReadsMissingUnlockEntriesWithoutAddingThem) {
    SystemLogic* rules = loadAllModels();
    Account* account = Singleton<Account>::instance();
    // An old save that knows fewer features than the table.
    account->unlockDataMap.erase(11);
    account->unlockDataMap.erase(7);
    const std::size_t entries = account->unlockDataMap.size();

    rules->showHall();
    const auto hall = m_sent.last<__L2E_SHOW_HALL>(40);
    // Index 10 is function 11 and index 6 is function 7, the two entries erased above. A missing
    // entry gives 0, the same value as an unlocked one.
    EXPECT_EQ(hall.unlockState[10], 0) << "an unknown feature reads as unlocked";
    EXPECT_EQ(hall.unlockState[6], 0);
    // Reading a standard map with operator[] would insert a default entry for each missing key.
    // The unchanged size shows that the lookup leaves the account as it was, so nothing extra can
    // reach its save.
    EXPECT_EQ(account->unlockDataMap.size(), entries);
    EXPECT_EQ(account->unlockDataMap.count(11), 0u);
}

TEST_F(RulesTest, HallInAnnouncesTheLowestWaitingUnlockFirst) {
    SystemLogic* rules = loadAllModels();
    Account* account = Singleton<Account>::instance();
    // Opened in the order 6, 3 on purpose: announcing 3 first then proves that the lowest number
    // wins and not the earliest call.
    account->openLock(6);
    account->openLock(3);
    // A false flag makes HallIn() skip the sign-in page, as the next test shows, but a waiting
    // unlock is still announced. The same call sets the flag back to true.
    rules->setToHall(false);

    rules->HallIn();
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{132});
    EXPECT_EQ(m_sent.last<__L2E_UNLOCK_FUNC>(132).funcId, 3);
    EXPECT_TRUE(rules->getToHall());

    account->unlock(3);  // the hall confirmed the animation
    m_sent.clear();
    rules->HallIn();
    EXPECT_EQ(m_sent.last<__L2E_UNLOCK_FUNC>(132).funcId, 6);
}

// Walks through three calls of HallIn(): the first uses up the false flag, the second opens the
// page, and the third finds it already shown.
TEST_F(RulesTest, HallInOpensTheSignInPageOncePerLaunchAndNotAfterABattleThatReopensALayer) {
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    rules->arrangeLoad();
    // Seventeen steps plus the call that enters the hall. The entry is needed here because it is
    // what raises getEverydayShow() to 1, without which no page would be due.
    for (int i = 0; i < 18; ++i) rules->load();
    ASSERT_EQ(rules->getEverydayShow(), 1);
    ASSERT_EQ(Singleton<Campaign>::instance()->getCoreData().everyday_state, 1) << "a new save can sign in";

    // Back from a battle that reopens a layer: only the flag changes.
    rules->setToHall(false);
    m_sent.clear();
    rules->HallIn();
    EXPECT_TRUE(m_sent.l2eIds().empty());
    EXPECT_TRUE(rules->getToHall());

    rules->HallIn();
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{51});
    const auto page = m_sent.last<__L2E_SHOW_EVERYDAY>(51);
    const auto& days = Singleton<Campaign>::instance()->everydayConfigMap;
    EXPECT_EQ(page.state, 1);
    EXPECT_EQ(page.day, Singleton<Campaign>::instance()->getCoreData().everyday_id);
    for (int d = 1; d <= kEverydayDays; ++d) {
        const auto it = days.find(d);
        // A day absent from the table is expected as 0, so the page has a defined count for each
        // of its kEverydayDays places.
        EXPECT_EQ(page.count[d - 1], it == days.end() ? 0 : it->second.bound_count) << d;
    }
    // Moving from 1 to 2 is what blocks the page for the rest of the launch; the flag is true
    // again and would not stop it.
    EXPECT_EQ(rules->getEverydayShow(), 2);

    m_sent.clear();
    rules->HallIn();
    EXPECT_TRUE(m_sent.l2eIds().empty()) << "at most once per launch";
}

TEST_F(RulesTest, NetworkAnswerReadsOnlyTheLowByte) {
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    struct Cases {
        unsigned char byte;
        int connected;
    } const cases[] = {{1, 1}, {0, 0}, {0x80, 1}};
    for (const auto& c : cases) {
        __S2C_CHECK_CONNECT msg;
        // Writes just the first byte in memory, which is the low byte on a little-endian machine,
        // and leaves the others as they are. The answer must be the same whatever those hold. 0x80
        // has to give 1, so the byte is tested against zero and not passed on as 128 or as a
        // negative number.
        std::memcpy(&msg.connected, &c.byte, 1);
        m_sent.clear();
        rules->responseNetCheck(msg);
        EXPECT_EQ(m_sent.last<__L2E_UPDATE_NET_STATE>(2).connected, c.connected) << int(c.byte);
    }
}

TEST_F(RulesTest, HallTickAnnouncesTheFreeDiamondOnceItsCountdownEnds) {
    SystemLogic* rules = loadAllModels();
    const float wait = Singleton<Campaign>::instance()->getCoreData().online_duration;
    // Keeps the first tick below positive, since it is one second shorter than the wait.
    ASSERT_GT(wait, 1.f);
    rules->logic(wait - 1.f);
    EXPECT_TRUE(m_sent.l2eIds().empty());
    // The two ticks add up to wait + 1, one second past the end. The duration sent must stop at 0
    // and not show -1.
    rules->logic(2.f);
    ASSERT_EQ(m_sent.l2eIds(), std::vector<int>{152});
    const auto answer = m_sent.last<__L2E_UPDATE_FREE_DIAMOND>(152);
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.state, 1);
    EXPECT_FLOAT_EQ(answer.onlineDuration, 0.f);
}

// Loads the shop without a save at five times of day. The windows are 11:00 to 14:00 and 17:00 to
// 21:00: inside one the discount opens and request 25 asks for its close, outside them it stays
// closed and request 24 asks for the next opening.
TEST_F(RulesTest, FirstShopLoadStartsTheDiscountChainByTheLocalHour) {
    constexpr int kHour = 3600;
    // kNow stands at 08:00, so taking eight hours off gives midnight. The cases hold as long as
    // local time in the test run equals UTC.
    const int day = static_cast<int>(kNow) - 8 * kHour;  // 2027-01-15 00:00 UTC
    // An opening lasts 1800 seconds or until the window ends, whichever is shorter: at 13:45 only
    // 900 seconds are left before 14:00. Hours above 24 belong to the next day, so 35 hours after
    // midnight is 11:00 tomorrow.
    struct Case {
        const char* why;
        int at;         // seconds after midnight
        bool open;
        int seconds;    // shown until the close
        int request;    // timer request sent
        int due;        // its absolute time
    } const cases[] = {
        {"before the first window: closed, open at 11:00", 8 * kHour, false, 0, 24, day + 11 * kHour},
        {"inside the first window: open for the longest 30 minutes", 12 * kHour, true, 1800, 25,
         day + 12 * kHour + 1800},
        {"near the window's end: open until 14:00", 13 * kHour + 45 * 60, true, 900, 25, day + 14 * kHour},
        {"between the windows: open at 17:00", 15 * kHour + 10 * 60, false, 0, 24, day + 17 * kHour},
        {"after 21:00: open tomorrow at 11:00", 22 * kHour, false, 0, 24, day + 35 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // The chain starts on a load that finds no shop save, so the file written by the previous
        // case has to go.
        std::filesystem::remove(savePath("shop_info.json"));
        // The clock must be set before the loading, because the shop step reads the hour while it
        // runs.
        eng::Clock::setVirtual(day + c.at);
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        rules->load();  // loadVIP
        // Clearing between the two steps leaves the shop's messages alone in the record. This
        // relies on the shop being the second step; moving it in arrangeLoad() means changing the
        // calls here.
        m_sent.clear();
        rules->load();  // loadShop
        const auto state = m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162);
        EXPECT_EQ(state.open, c.open);
        EXPECT_EQ(state.seconds, c.seconds);
        const Shop* shop = Singleton<Shop>::instance();
        if (c.open) {
            const __SHOP_CONFIG item = shop->getShopConfig(state.itemId);
            EXPECT_EQ(item.type, 6) << "a discount package is offered";
            EXPECT_GT(state.contentCount, 0);
            EXPECT_FALSE(state.contentIcon[0].empty());
        }
        const auto requests = m_sent.timerRequests();
        // Exactly one request: opening and closing are asked for in turn, and two pending at once
        // would run two chains side by side.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].id, c.request);
        EXPECT_EQ(requests[0].value, c.due);
    }
}

TEST_F(RulesTest, StoredArenaRobotsAddUpTheirLevelsSwordsAndPets) {
    SystemLogic* rules = loadAllModels();
    Arena* arena = Singleton<Arena>::instance();
    ASSERT_EQ(arena->getRobots().size(), 30u) << "the first start keeps 30 stored robots";

    const HolySword* swords = Singleton<HolySword>::instance();
    // Twenty-five sword levels reach into the third sword, so the table needs at least three.
    ASSERT_GE(swords->swordConfigMap.size(), 3u);
    __ARENA_ROBOT_CONFIG plain;
    plain.id = 1;
    plain.level = 1;
    __ARENA_ROBOT_CONFIG swordy = plain;
    swordy.id = 2;
    swordy.holy_sword_level = 25;  // sword 1 and 2 at levels 1-10, sword 3 at 1-5
    // Replaces the whole table with two rows, so that exactly two robots are added and their
    // figures can be worked out by hand.
    arena->robotConfigMap = {{1, plain}, {2, swordy}};
    const std::size_t before = arena->getRobots().size();

    rules->initArenaTopRobot();
    const auto& robots = arena->getRobots();
    ASSERT_EQ(robots.size(), before + 2);
    // New robots are appended, so the old size is the index of the first one. At level 1 with no
    // swords it has the figures of a new account: 720, 24 and 16.
    const __ROBOT_DATA& a = robots[before];
    EXPECT_EQ(a.place, 1);
    EXPECT_EQ(a.hp, 720);
    EXPECT_EQ(a.attack, 24);
    EXPECT_EQ(a.defence, 16);
    EXPECT_EQ(a.crit, 0);
    EXPECT_EQ(a.decrit, 0);
    EXPECT_EQ(a.holy_sword_id, 1) << "the first sword when no sword level counts";
    EXPECT_EQ(a.pet_id[0], 0);

    int hp = 720, attack = 24, defence = 16;
    for (int i = 0; i < 25; ++i) {
        // Each sword takes ten levels before the next begins: i = 9 gives sword 1 at level 10, i =
        // 10 gives sword 2 at level 1, and i = 24 gives sword 3 at level 5. The rows add up, so
        // every level reached counts and not just the highest.
        const auto& row = swords->levelConfigMap.at(swords->getLevelId(i / 10 + 1, i % 10 + 1));
        hp += row.hp;
        attack += row.attack;
        defence += row.defence;
    }
    const __ROBOT_DATA& b = robots[before + 1];
    EXPECT_EQ(b.hp, hp);
    EXPECT_EQ(b.attack, attack);
    EXPECT_EQ(b.defence, defence);
    // Any of the three swords that received levels is accepted as the one carried.
    EXPECT_GE(b.holy_sword_id, 1);
    EXPECT_LE(b.holy_sword_id, 3);
    EXPECT_FALSE(b.name.empty()) << "a random name from the name table";
}

TEST_F(RulesTest, HallRequestsBeforeTheLoadingDoNothing) {
    // The login screen can only send the network check and the exit; anything else that
    // arrives before the models exist must not touch them.
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    __L2E_SHOW_GET got;
    rules->showHall();
    rules->HallIn();
    rules->showCampaignEveryday();
    rules->openDiscount();
    rules->logic(1.f);
    rules->grantBoundByType(1, 0, 10, got, 0);
    // Story reports from a battle built without the hall (the actor layer's spawn report).
    rules->triggerCreateMonster(__E2L_TRIGGER_CREATE_MONSTER{.id = 109, .monsterId = 2006});
    rules->triggerKillMonster(__E2L_TRIGGER_KILL_MONSTER{.id = 110, .monsterId = 2006});
    // Looks at every recorded family, so a timer or platform request would fail the test as well
    // as a message to the view.
    EXPECT_TRUE(m_sent.entries().empty());
    EXPECT_EQ(got.count[0], 0);
}

// The counterpart of the deleted file in the first-run test: a file that exists but cannot be read
// must not be taken for a new player, or each such start would add the bonus again.
TEST_F(RulesTest, DamagedSaveFilesPayNoFirstRunBonusAgain) {
    loadAllModels();
    const Stats before = accountStats();
    for (const char* file : {"equip.json", "holy_swords.json", "shop_info.json"}) {
        std::ofstream(savePath(file), std::ios::binary | std::ios::trunc) << "not a save file";
    }
    restartProcess();
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    rules->arrangeLoad();
    // Stops after the 17 steps, before the call that would enter the hall and send the snapshot.
    for (int i = 0; i < 17; ++i) rules->load();
    EXPECT_EQ(accountStats(), before);
    // All 17 reports arrive, so an unreadable file does not cut the loading short.
    EXPECT_EQ(m_sent.count(4), 17);
    EXPECT_EQ(m_sent.count(162), 0) << "a damaged shop save does not restart the discount chain";
}

TEST_F(RulesTest, OpeningEventWithAnUnreadableShopWaitsForTomorrow) {
    // The shop cannot open inside a window; asking for the window's opening hour, already gone,
    // would deliver the opening event again at every timer frame.
    constexpr int kHour = 3600;
    const int day = static_cast<int>(kNow) - 8 * kHour;  // 2027-01-15 00:00 UTC
    // The first load writes a full set of saves; after the restart just the shop's file is spoilt,
    // so the other models read normally.
    loadAllModels();
    restartProcess();
    std::ofstream(savePath("shop_info.json"), std::ios::binary | std::ios::trunc) << "not a save file";
    SystemLogic* rules = loadAllModels();
    // Noon and 18:00 each lie inside a window, where a readable shop could open. With this one the
    // next request must skip even the 17:00 window of the same day and name 11:00 tomorrow.
    for (const int at : {12 * kHour, 18 * kHour}) {
        SCOPED_TRACE(at / kHour);
        eng::Clock::setVirtual(day + at);
        m_sent.clear();
        rules->openDiscount();
        EXPECT_FALSE(m_sent.last<__L2E_UPDATE_DISCOUNT_STATE>(162).open);
        const auto requests = m_sent.timerRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].id, 24);
        EXPECT_EQ(requests[0].value, day + 35 * kHour) << "tomorrow at 11:00";
    }
}

TEST_F(RulesTest, ExitFromTheLoginScreenAsksThePlatformAndWritesNoTimedEvents) {
    SystemLogic* rules = Singleton<SystemLogic>::instance();
    // clickExit() merely asks the platform, through request 1; the program ends with exitApp()
    // further down. Neither may write models that were not loaded, as that would replace real
    // saves with empty ones.
    rules->clickExit();
    ASSERT_EQ(m_sent.entries().size(), 1u);
    EXPECT_EQ(m_sent.entries()[0].family, "S-req");
    EXPECT_EQ(m_sent.entries()[0].id, 1);
    EXPECT_FALSE(std::filesystem::exists(savePath("flag_time.json"))) << "nothing was read, nothing is saved";
    EXPECT_FALSE(std::filesystem::exists(savePath("campaign.json")));

    rules->exitApp();
    EXPECT_TRUE(eng::Director::getInstance().hasEnded());
    // Drops the director that has ended, so a later test does not start with hasEnded() already
    // true.
    eng::Director::destroyInstance();
}

TEST_F(RulesTest, NetworkCheckGoesToThePlatform) {
    // Sends the question, request 0 of the platform family; the answer comes back separately
    // through responseNetCheck().
    Singleton<SystemLogic>::instance()->checkNet();
    ASSERT_EQ(m_sent.entries().size(), 1u);
    EXPECT_EQ(m_sent.entries()[0].family, "S-req");
    EXPECT_EQ(m_sent.entries()[0].id, 0);
}
