// The timer on the engine's virtual clock: requests, firing, answers and "flag_time.json".
#include "control/TimeManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "control/GameTime.h"
#include "services/TimeUtil.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"

namespace {

// One delivery as the hook saw it. The bytes are copied so that they can be read after the call,
// and arg stays empty if the sender passed no data.
struct Fired {
    std::string target;
    std::vector<unsigned char> arg;
};

// Sends requests through ClientLogic to the timer, which keeps its events in the GameTime table
// and in a file. Fired events and answers come back through the forward hook into fired. Time
// moves only when a test moves the clock, so due times can be compared exactly.
class TimeManagerTest : public coretest::CoreTest {
protected:
    // Some tests call this again after destroyAllSingletons(). The three pointers would otherwise
    // still refer to the destroyed objects, and the new logic would have no hook.
    void SetUp() override {
        CoreTest::SetUp();
        logic = Singleton<ClientLogic>::instance();
        logic->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            Fired f{target, {}};
            if (arg) f.arg.assign(static_cast<const unsigned char*>(arg), static_cast<const unsigned char*>(arg) + size);
            fired.push_back(std::move(f));
            // Called while the timer is still delivering, which lets a test send requests from
            // inside a handler.
            if (onFire) onFire(target);
            return true;
        });
        timer = Singleton<TimeManager>::instance();
        table = Singleton<GameTime>::instance();
    }

    void request(std::int32_t id, std::int32_t value = 0, std::int32_t value2 = 0) {
        TimeRequest r{.id = id, .value = value, .value2 = value2};
        logic->pass2Time(&r);
    }
    void start() { request(0); }
    [[nodiscard]] std::uint64_t now() const { return static_cast<std::uint64_t>(TimeUtil::get_system_tick_s()); }
    // Gives hour 0 of the following day by the current clock. After a jump past midnight the same
    // call therefore returns a later time.
    [[nodiscard]] std::uint64_t midnight() const {
        return static_cast<std::uint64_t>(TimeUtil::getTimeWithTomorrowHour(1, 0));
    }
    [[nodiscard]] std::string flagPath() const {
        return eng::FileUtils::getInstance().getWritablePath() + "flag_time.json";
    }
    [[nodiscard]] std::string fileText() const { return eng::FileUtils::getInstance().getStringFromFile(flagPath()); }

    // Rebuilds a record from the copied bytes. A wrong size fails the test and gives a zeroed
    // value. memcpy is used because a byte vector does not hold a T that could be read through a
    // pointer.
    template <typename T>
    static T as(const Fired& f) {
        T v{};
        EXPECT_EQ(f.arg.size(), sizeof v);
        if (f.arg.size() == sizeof v) std::memcpy(&v, f.arg.data(), sizeof v);
        return v;
    }

    ClientLogic* logic = nullptr;
    TimeManager* timer = nullptr;
    GameTime* table = nullptr;
    std::vector<Fired> fired;
    std::function<void(const std::string&)> onFire;
};

}  // namespace

TEST_F(TimeManagerTest, FirstStartAddsTheStandingEventsAndWritesOnce) {
    // The clock stands still during start(), so t + 1200 is the exact due time of event 1.
    const std::uint64_t t = now();
    start();
    EXPECT_TRUE(timer->isStarted());
    std::vector<int> ids;
    for (const auto& [id, e] : table->events()) {
        ids.push_back(static_cast<int>(id));
        EXPECT_TRUE(e.valid);
        EXPECT_EQ(e.time, id == 1 ? t + 1200 : midnight()) << id;
    }
    // The ids must come out in ascending order, which the expected file text below relies on too.
    EXPECT_EQ(ids, (std::vector<int>{1, 7, 8, 10, 12, 15, 20, 21, 22}));
    // The file holds the same table, compact, encoded, in id order, "event" before "time".
    std::string expected = "[{\"event\":1,\"time\":" + std::to_string(t + 1200) + "}";
    for (int id : {7, 8, 10, 12, 15, 20, 21, 22})
        expected += ",{\"event\":" + std::to_string(id) + ",\"time\":" + std::to_string(midnight()) + "}";
    expected += "]";
    EXPECT_EQ(decode(fileText()), expected);
}

TEST_F(TimeManagerTest, SavedEventsKeepTheirDueTimes) {
    // Event 7 appears twice, with times long past. Loading must keep 42 as it is and not move it
    // to the next midnight.
    const std::string text = "[{\"event\":7,\"time\":5},{\"event\":9,\"time\":1700000300},{\"event\":7,\"time\":42}]";
    eng::FileUtils::getInstance().writeStringToFile(encode(text), flagPath());
    start();
    ASSERT_NE(table->find(static_cast<T2LProtocol>(7)), nullptr);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(7))->time, 42u) << "the later object wins";
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(9))->time, 1700000300u);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(8))->time, midnight()) << "missing standing events are added";
}

TEST_F(TimeManagerTest, DamagedFileStartsEmptyAndIsRewritten) {
    // In order: no content, text that does not decode to JSON, valid JSON that is not an array,
    // and an array cut short. The last one names event 3, which must not slip into the table.
    for (const std::string& bad : {std::string(""), std::string("not base64 at all"), encode("{\"event\":1}"),
                                  encode("[{\"event\":3,")}) {
        SCOPED_TRACE(bad);
        // Each round needs a timer that has not read a file yet, so everything is rebuilt before
        // the next bad content is written.
        destroyAllSingletons();
        SetUp();
        eng::FileUtils::getInstance().writeStringToFile(bad, flagPath());
        start();
        // Nine is the number of standing events that a first start adds, so nothing came from the
        // damaged file.
        EXPECT_EQ(table->events().size(), 9u);
        EXPECT_EQ(table->find(static_cast<T2LProtocol>(3)), nullptr);
        eng::json::Document doc;
        EXPECT_TRUE(eng::json::parse(doc, decode(fileText())) && doc.IsArray());
    }
}

TEST_F(TimeManagerTest, NothingIsSavedBeforeTheFileWasRead) {
    // An exit from the login screen saves the timer before request 0 has read the file.
    const std::string stored = encode("[{\"event\":2,\"time\":1700009999}]");
    eng::FileUtils::getInstance().writeStringToFile(stored, flagPath());
    timer->saveData();
    request(5, 60, 1);  // schedules and saves: still refused
    EXPECT_EQ(fileText(), stored);
    start();
    // Request 5 for slot 1 concerns event 2 as well. The time from the file must win over the now
    // + 60 asked for before the file was read.
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(2))->time, 1700009999u) << "the stored event survives";
}

TEST_F(TimeManagerTest, SaveLoadSaveGivesTheSameFile) {
    start();
    request(1, 120);
    request(5, 3600, 3);
    const std::string first = fileText();
    destroyAllSingletons();
    SetUp();
    // loadData() must come before saveData(), since saving is refused until the file was read.
    // Calling the two directly keeps start() from adding anything in between.
    timer->loadData();
    timer->saveData();
    EXPECT_EQ(decode(fileText()), decode(first));
}

TEST_F(TimeManagerTest, NoEventFiresBeforeStart) {
    // The event is due at once, so the absent start is the only thing that can hold it back.
    request(1, 0);
    timer->mainLoop(0.f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimeManagerTest, EventDueNowFiresThisFrameOnce) {
    start();
    request(1, 0);  // due exactly now
    timer->mainLoop(0.f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].target, "SystemLogic::restoreVIT");
    const auto msg = as<__T2L_COMMON>(fired[0]);
    EXPECT_EQ(msg.id, 0);
    // value carries the lateness in seconds, which is 0 for an event that fires at its due time.
    EXPECT_EQ(msg.value, 0);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(0)), nullptr) << "fired and not re-armed: gone";
    fired.clear();
    timer->mainLoop(0.f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimeManagerTest, DueEventsFireInIdOrderWithTheirOwnLateness) {
    start();
    // After 20 seconds event 13, due at 5, is 15 late and event 0, due at 10, is 10 late. Event 13
    // was due first but still fires second, because the pass goes by id.
    request(14, 5);   // event 13
    request(1, 10);   // event 0
    eng::Clock::advance(20);
    timer->mainLoop(0.f);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].target, "SystemLogic::restoreVIT");
    EXPECT_EQ(as<__T2L_COMMON>(fired[0]).value, 10);
    EXPECT_EQ(fired[1].target, "SystemLogic::restoreArenaTicket");
    EXPECT_EQ(as<__T2L_COMMON>(fired[1]).id, 13);
    EXPECT_EQ(as<__T2L_COMMON>(fired[1]).value, 15);
}

TEST_F(TimeManagerTest, RestoreWhileOneWaitsKeepsTheFirst) {
    start();
    const std::uint64_t t = now();
    request(1, 120);
    eng::Clock::advance(50);
    request(1, 120);
    // Had the second request counted, the due time would be t + 50 + 120 = t + 170.
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(0))->time, t + 120);
}

TEST_F(TimeManagerTest, SweepRestartedAfterStopInOneFrameStays) {
    start();
    request(9, 100);
    eng::Clock::advance(10);
    request(10);       // stop
    // The stopped entry is still in the table, only marked invalid. The new request must make it
    // valid again, or the next pass would erase it.
    request(9, 200);   // and start again before the next pass
    timer->mainLoop(0.f);
    const __TIME_EVENT* e = table->find(static_cast<T2LProtocol>(9));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->valid);
    EXPECT_EQ(e->time, now() + 200);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimeManagerTest, StoppedEventIsErasedAtTheNextPass) {
    start();
    request(5, 600, 2);  // event 3
    request(6, 2);
    // Stopping only marks the entry, and the removal is left to the next pass. Code that looks an
    // event up in between must therefore check valid and not just the pointer.
    EXPECT_NE(table->find(static_cast<T2LProtocol>(3)), nullptr) << "stopping saves nothing and erases nothing";
    timer->mainLoop(0.f);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(3)), nullptr);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimeManagerTest, WorkSlotsOutsideOneToThreeDoNothing) {
    start();
    const auto before = table->events().size();
    // 0 and 4 lie just outside the slots 1 to 3. The bad slot is in value2 for the start request 5
    // and in value for the stop request 6.
    request(5, 60, 0);
    request(5, 60, 4);
    request(6, 7);
    EXPECT_EQ(table->events().size(), before);
}

namespace {
// How the re-arming request gives its due time.
enum class Due { Midnight, After, At };  // next midnight | now + seconds | an absolute time
struct RearmCase {
    int event;       // fired event
    int rearm;       // request that schedules this event again
    const char* target;
    Due due;
};
// Event and request numbers are separate series: event 10 is armed by request 11, and event 20 by
// request 3. The table ties each event to the request that schedules it again.
const RearmCase kRearms[] = {
    {7, 7, "SystemLogic::provRefreshReset", Due::Midnight},
    {8, 8, "SystemLogic::resetVITBuyCount", Due::Midnight},
    {10, 11, "ChapterLogic::refreshTowerReset", Due::Midnight},
    {12, 13, "ChapterLogic::refreshAbyss", Due::Midnight},
    {21, 22, "SystemLogic::refreshCampaignActive", Due::Midnight},
    {22, 23, "SystemLogic::resetFreeDiamond", Due::Midnight},
    {15, 17, "SystemLogic::refreshArenaReward", Due::Midnight},
    {16, 18, "SystemLogic::refreshEveryday", Due::Midnight},
    {20, 3, "SystemLogic::addVipLoginDay", Due::Midnight},
    {23, 24, "SystemLogic::openDiscount", Due::At},   // closed at this hour: asks for the next opening
    {24, 25, "SystemLogic::closeDiscount", Due::At},
    {0, 1, "SystemLogic::restoreVIT", Due::After},
    {13, 14, "SystemLogic::restoreArenaTicket", Due::After},
};
}  // namespace

// The fired entry is invalid while its handler runs; a request for the same id must schedule
// the successor then, or every daily cycle would fire once per launch.
TEST_F(TimeManagerTest, HandlerRearmsItsOwnEventFromInsideItsDelivery) {
    for (const auto& c : kRearms) {
        SCOPED_TRACE(c.event);
        destroyAllSingletons();
        SetUp();
        // The handler of the previous round holds a reference to that round's expected, which no
        // longer exists. It must be gone before anything can be delivered again.
        onFire = nullptr;
        start();
        request(18);  // the sign-in event, which the start does not add
        // start() does not add the events of these two kinds, so they are armed here, 60 seconds
        // ahead, to be due after the jump.
        if (c.due == Due::At) request(c.rearm, static_cast<std::int32_t>(now() + 60));
        if (c.due == Due::After) request(c.rearm, 60);
        // Jump to just after the first midnight: every armed event is due.
        eng::Clock::setVirtual(static_cast<double>(midnight() + 5));
        std::uint64_t expected = 0;
        onFire = [&](const std::string& target) {
            // All due events fire in the same pass, but only the one under test is scheduled
            // again.
            if (target != c.target) return;
            switch (c.due) {  // as a hall handler would
            case Due::Midnight:
                expected = midnight();
                request(c.rearm);
                break;
            case Due::After:
                expected = now() + 120;
                request(c.rearm, 120);
                break;
            case Due::At:
                expected = now() + 3600;
                request(c.rearm, static_cast<std::int32_t>(expected));
                break;
            }
        };
        timer->mainLoop(0.f);
        // expected is set only inside the handler, so 0 would mean that the event never arrived.
        ASSERT_NE(expected, 0u) << "the handler ran";
        const __TIME_EVENT* e = table->find(static_cast<T2LProtocol>(c.event));
        // The pass removes spent entries. It must tell the one just scheduled from the one that
        // fired, although both have the same id.
        ASSERT_NE(e, nullptr) << "the successor must survive the pass";
        EXPECT_TRUE(e->valid);
        EXPECT_EQ(e->time, expected);
        EXPECT_GT(e->time, now());
        // And it is in the file.
        destroyAllSingletons();
        SetUp();
        // loadData() is used without start(), which would add absent standing events and so hide a
        // successor that was never saved.
        timer->loadData();
        ASSERT_NE(table->find(static_cast<T2LProtocol>(c.event)), nullptr);
        EXPECT_EQ(table->find(static_cast<T2LProtocol>(c.event))->time, expected);
    }
}

// Request 3 arms the VIP day (event 20) at the next midnight, like the other day requests: added
// and saved when absent or spent, a waiting one kept.
TEST_F(TimeManagerTest, VipDayRequestArmsEventTwentyUnlessOneWaits) {
    start();
    // The entry is marked as spent directly in the table, and the pass below then erases it. Only
    // after that can request 3 be seen to add the event anew.
    table->invalidEvent(static_cast<T2LProtocol>(20));
    timer->mainLoop(0.f);  // the spent entry goes
    ASSERT_EQ(table->find(static_cast<T2LProtocol>(20)), nullptr);
    request(3);
    const __TIME_EVENT* e = table->find(static_cast<T2LProtocol>(20));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->valid);
    EXPECT_EQ(e->time, midnight());
    EXPECT_TRUE(fired.empty());

    destroyAllSingletons();
    SetUp();
    // Only the file is read here, because start() would add event 20 by itself and prove nothing
    // about the save.
    timer->loadData();
    ASSERT_NE(table->find(static_cast<T2LProtocol>(20)), nullptr) << "saved";
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(20))->time, midnight());

    // A due time other than midnight is set, so that a kept event can be told from one that
    // request 3 armed again.
    table->addEvent(static_cast<T2LProtocol>(20), now() + 60);
    request(3);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(20))->time, now() + 60);
}

TEST_F(TimeManagerTest, DayRequestWhileWaitingKeepsTheDueTime) {
    start();
    // Request 24 takes an absolute time for event 23. The later time in the second call must not
    // replace the one that waits.
    request(24, 1700005000);
    request(24, 1700009000);
    EXPECT_EQ(table->find(static_cast<T2LProtocol>(23))->time, 1700005000u);
}

TEST_F(TimeManagerTest, AnswersArriveBeforeTheRequestReturns) {
    start();
    request(5, 100, 1);   // event 2
    request(9, 30);       // event 9
    request(14, 3600);    // event 13
    request(19, 43200);   // event 17
    request(25, static_cast<std::int32_t>(now() + 1800));  // event 24
    request(1, 120);      // event 0
    // The events above were armed at one moment, so 10 seconds are now gone from each waiting
    // time.
    eng::Clock::advance(10);

    struct AnswerCase {
        int req;
        const char* target;
        std::vector<std::int32_t> words;  // the record as ints, id first
    };
    // The numbers are seconds left: 1200 - 10 = 1190 for event 1, 100 - 10 = 90 for slot 1 and
    // 43200 - 10 = 43190 for event 17. The two -1 values in the first row stand for slots with no
    // event.
    const AnswerCase cases[] = {
        {4, "SystemLogic::updateAllOfferCD", {6, 1190, 90, -1, -1}},
        {12, "ChapterLogic::updateTowerSweepCD", {11, 20}},
        {16, "SystemLogic::updateArenaTicketCD", {14, 3590}},
        {21, "SystemLogic::updateLuckyCD", {19, 43190, 0}},
        {26, "SystemLogic::updateDiscountState", {}},
        {27, "SystemLogic::updateVITCD", {26, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.req);
        fired.clear();
        request(c.req);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].target, c.target);
        // This answer is a bare long and not a record of ints, so its row has no words and it is
        // checked here: 1800 - 10 = 1790.
        if (c.req == 26) {
            EXPECT_EQ(as<long>(fired[0]), 1790L);
            continue;
        }
        // Reading the record as 4-byte words lets one loop compare records of different lengths,
        // and a field too many or too few shows up as a different size.
        std::vector<std::int32_t> words(fired[0].arg.size() / 4);
        std::memcpy(words.data(), fired[0].arg.data(), words.size() * 4);
        EXPECT_EQ(words, c.words);
    }
}

TEST_F(TimeManagerTest, AnswersForAbsentEvents) {
    start();
    request(6, 1);  // nothing to stop
    struct AbsentCase {
        int req;
        std::vector<std::int32_t> words;
    };
    // An absent event does not read the same in every answer: requests 4, 12 and 16 use -1, while
    // 21, 27 and 26 use 0. The 1200 belongs to event 1, which start() has just armed.
    const AbsentCase cases[] = {
        {4, {6, 1200, -1, -1, -1}},
        {12, {11, -1}},
        {16, {14, -1}},
        {21, {19, 0, 0}},
        {27, {26, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.req);
        fired.clear();
        request(c.req);
        ASSERT_EQ(fired.size(), 1u);
        std::vector<std::int32_t> words(fired[0].arg.size() / 4);
        std::memcpy(words.data(), fired[0].arg.data(), words.size() * 4);
        EXPECT_EQ(words, c.words);
    }
    fired.clear();
    // Checked apart from the table, because this answer is a long and not a row of ints.
    request(26);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(as<long>(fired[0]), 0L);
}

TEST_F(TimeManagerTest, BadRequestsAreDropped) {
    start();
    const auto before = table->events();
    // 27 is the highest request used in the tests above, so 28 is the first number past it.
    for (std::int32_t id : {28, -1, 1000}) request(id, 10, 1);
    // Passed straight to the timer, since request() always builds a record and could not send a
    // null.
    timer->processClientQuest(nullptr);
    EXPECT_EQ(table->events().size(), before.size());
    EXPECT_TRUE(fired.empty());
}
