/*
 * Checks the Arena model: a ladder of 30 entries kept by score, a player who is placed by estimate
 * outside it and by sorting inside it, and the draws behind robots and opponents. Two saves are
 * involved, arena_info.json for the player's own numbers and arena_robot_info.json for the list,
 * and several tests check that they agree after a restart. win() and lose() settle a fight, then
 * refreshSelfRobot() puts the player's details in their entry and writes the list. Expected values
 * come from the fixture tables, and random results are pinned by seeding lrand48 or tested by
 * range.
 */
#include "data/Arena.h"

#include "ModelTestSupport.h"
#include "services/GameUtils.h"
#include "services/RandomName.h"
#include "engine/base/Log.h"
#include "engine/io/Json.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The order matters: the keys of a written entry are compared with this array one by one.
const char* const kRobotKeys[] = {"place", "score", "level", "name", "job", "holy_sword_id",
                                  "pet1_id", "pet2_id", "pet3_id", "pet1_level", "pet2_level", "pet3_level",
                                  "hp", "attack", "defence", "crit", "decrit", "robot"};

// How many lrand48 draws fn made: the value drawn after it, looked up in the seeded sequence.
int drawsMadeBy(const std::function<void()>& fn) {
    ::srand48(4242);
    fn();
    // After n draws by fn this is draw n + 1, which the replay below meets at index n. With two
    // draws in fn it is the third value of the sequence, so the loop returns 2.
    const long next = ::lrand48();
    ::srand48(4242);
    for (int n = 0; n < 2000; ++n) {
        if (::lrand48() == next) return n;
    }
    // No match in 2000 values, so fn drew more often than the replay covers; -1 fails any
    // comparison with an expected count.
    return -1;
}

// Builds a player save with the reward flag at 1 and a maximum of 6 tickets; the settlement tests
// vary only score, place and division.
std::string arenaInfo(int score, int place, int division, int tickets = 6) {
    return GameUtils::format("{\"score\":%d,\"place\":%d,\"division\":%d,\"ticket_count\":%d,"
                             "\"max_ticket_count\":6,\"reward_state\":1}",
                             score, place, division, tickets);
}

class ArenaTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        useFixtureTables("data/data2/arena");
        // The list writer logs the whole saved list; keep the test output readable.
        m_oldSink = eng::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        // The sink belongs to the whole process, so it is put back or later tests would run
        // without their log output.
        eng::setLogSink(m_oldSink);
        ModelTest::TearDown();
    }

    // The sink in force before SetUp replaced it, kept so that TearDown can restore it.
    eng::LogSink m_oldSink;

    // The load step as the hall rules run it; the first robots get three pets each.
    static Arena* load() {
        RandomName::instance()->readPart1Config();
        Arena* a = Arena::instance();
        a->readRobotConfig();
        a->readDivisionConfig();
        if (!a->readRobotJson()) {
            // The default ladder gets one robot for each table row. Score and level come from the
            // row: place p scores 3510 + 50 x (30 - p), so places 28, 29 and 30 hold 3610, 3560
            // and 3510, which the tests below count on. Name, job and stats are made up here, and
            // the job cycles through 1 to 4.
            for (const auto& [id, row] : a->robotConfigMap) {
                a->addRobot(id, 3, {{1, 1}, {2, 2}, {3, 3}}, GameUtils::format("R%d", id), 1 + id % 4, 1000 + id,
                            100 + id, 50 + id, 10, 5);
            }
            // The entries are turned into text and parsed back, so the default list goes through
            // the same reader as a saved one, and no file is created.
            a->save2EmptyRobotStr();
            a->parseRobotJson();
        }
        if (!a->readJson()) {
            a->save2EmptyCoreStr();
            a->parseJson();
        }
        return a;
    }

    void expectCore(const Arena* a, int score, int division, int place) {
        const __ARENA_INFO info = a->getCoreData();
        EXPECT_EQ(info.score, score);
        EXPECT_EQ(info.division, division);
        EXPECT_EQ(info.place, place);
    }

    static const int kPets[3];
    static const int kPetLevels[3];
    // Writes the player's details into their list entry and creates the list file if there is
    // none. While the player's own save is unreadable it writes nothing.
    static void refreshSelf(Arena* a) {
        a->refreshSelfRobot(2, "Hero", 12, 1, kPets, kPetLevels, 5000, 400, 300, 20, 10);
    }
};

// The third slot has pet 0 at level 0, which stands for an empty slot, so entries with fewer than
// three pets are covered.
const int ArenaTest::kPets[3] = {4, 5, 0};
const int ArenaTest::kPetLevels[3] = {2, 3, 0};

TEST_F(ArenaTest, FreshPlayerDefaultsTablesAndNoFiles) {
    Arena* a = load();
    const __ARENA_INFO info = a->getCoreData();
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.division, 1);
    EXPECT_EQ(info.place, 2000);
    EXPECT_EQ(info.ticket_count, 6);
    EXPECT_EQ(info.max_ticket_count, 6);
    EXPECT_EQ(info.reward_state, 1);
    EXPECT_FALSE(saveExists("arena_info.json"));
    EXPECT_FALSE(saveExists("arena_robot_info.json"));

    ASSERT_EQ(a->divisionConfigMap.size(), 30u);
    // bottom_place is the worst place a division covers, so it falls as the division number rises.
    // The place estimates start from it.
    EXPECT_EQ(a->divisionConfigMap.at(1).bottom_place, 2000);
    EXPECT_EQ(a->divisionConfigMap.at(2).bottom_place, 1000);
    EXPECT_EQ(a->divisionConfigMap.at(29).bottom_place, 325);
    EXPECT_EQ(a->divisionConfigMap.at(30).bottom_place, 300);

    const auto& list = a->getRobots();
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[0].place, 1);
    EXPECT_EQ(list[0].name, "R1");
    EXPECT_EQ(list[29].score, 3510);
    EXPECT_EQ(list[29].level, 1);

    // The default list text: the 30 entries, keys in file order.
    eng::json::Document doc;
    // getRobotStr() returns the encoded text, so it has to be decoded before it can be parsed.
    ASSERT_TRUE(eng::json::parse(doc, decode(a->getRobotStr())));
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 30u);
    std::vector<std::string> keys;
    for (const auto& m : doc[0].GetObject()) keys.emplace_back(m.name.GetString());
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kRobotKeys), std::end(kRobotKeys)));
}

TEST_F(ArenaTest, DefaultListTextTakesTheFirstThirtyAllRobots) {
    RandomName::instance()->readPart1Config();
    Arena* a = Arena::instance();
    a->readRobotConfig();
    // Ids 31 and 32 make the list two entries longer than the text may hold.
    for (int id = 1; id <= 32; ++id) a->addRobot(id, 1, {{1, 1}, {2, 1}, {3, 1}}, "R", 1, 1, 1, 1, 1, 1);
    // 0 marks the player's own entry. The default text must still say 1, since a new ladder
    // contains only robots.
    a->robotList[0].robot = 0;
    a->save2EmptyRobotStr();
    eng::json::Document doc;
    ASSERT_TRUE(eng::json::parse(doc, decode(a->getRobotStr())));
    ASSERT_EQ(doc.Size(), 30u);
    EXPECT_EQ(eng::json::getInt(doc[0], "robot"), 1);
    EXPECT_FALSE(saveExists("arena_robot_info.json"));
}

// The place estimates, reproduced from the examples, and the division moves.
TEST_F(ArenaTest, SettlementsOutsideTheListEstimateThePlace) {
    struct Case {
        const char* why;
        int score, place, division;
        bool win;
        int newScore, newDivision, newPlace;
    };
    // A win adds 30 points and a loss takes 10, with a floor of 0. The estimate uses the new score
    // and not the old place. For the second row: 3200 is 200 above 3000, 200 x 270 / 500 is 108,
    // and 300 - 108 + 30 gives 222. In the last row 590 x 270 / 500 is 318, which gives 12, a
    // place inside the list, so it is held at 31. That row also shows that a loss does not enter
    // the list, although 3590 beats place 30's 3510.
    const Case cases[] = {
        {"first win: 2000 - 30 x 1000 / 300", 0, 2000, 1, true, 30, 1, 1900},
        {"division 30: 300 - 200 x 270 / 500 + 30", 3170, 500, 30, true, 3200, 30, 222},
        {"the same place after a loss", 3210, 500, 30, false, 3200, 30, 222},
        {"a win above max_score raises the division", 290, 1500, 1, true, 320, 2, 995},
        {"a loss at 5 stops at 0", 5, 2000, 1, false, 0, 1, 2000},
        {"a loss below min_score lowers the division", 305, 990, 2, false, 295, 1, 1017},
        {"division 1 never falls", 0, 2000, 1, false, 0, 1, 2000},
        {"division 29 rises to 30; a negative D truncates toward zero: 300 + 10 + 30", 2950, 400, 29, true, 2980, 30,
         340},
        {"equal to place 30 does not enter: 300 - 510 x 270 / 500 + 30", 3480, 100, 30, true, 3510, 30, 55},
        {"an estimate of 12 outside the list is kept at 31", 3600, 31, 30, false, 3590, 30, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        restartProcess();
        // Must come after the restart and before load(), which reads this file.
        writeSave("arena_info.json", arenaInfo(c.score, c.place, c.division));
        Arena* a = load();
        // Both answer 0 while the player stays outside the list; 2 means that the player has an
        // entry after the fight.
        EXPECT_EQ(c.win ? a->win() : a->lose(), 0);
        expectCore(a, c.newScore, c.newDivision, c.newPlace);
        eng::json::Document doc;
        ASSERT_TRUE(eng::json::parse(doc, readSave("arena_info.json")));
        EXPECT_EQ(eng::json::getInt(doc, "place"), c.newPlace);
        EXPECT_EQ(eng::json::getInt(doc, "score"), c.newScore);
        EXPECT_EQ(eng::json::getInt(doc, "division"), c.newDivision);
        EXPECT_EQ(a->getRobots().size(), 30u);
    }
}

TEST_F(ArenaTest, ZeroDivisorsInTheTablesNeverDivide) {
    // The loss leaves 410, which is not below the min_score of 400 set below, so the player stays
    // in division 2 and the estimate meets the span of 0.
    writeSave("arena_info.json", arenaInfo(420, 1500, 2));
    Arena* a = load();
    a->divisionConfigMap[2].min_score = 400;  // a division of one score: span 0
    a->divisionConfigMap[2].max_score = 400;
    EXPECT_EQ(a->lose(), 0);
    EXPECT_EQ(a->getCoreData().place, 1000) << "the division's worst place";

    restartProcess();
    writeSave("arena_info.json", arenaInfo(3200, 500, 30));
    a = load();
    // The loss makes 3190, above this lowered 3010, and still answers 0: only a win can enter the
    // list.
    a->robotList[29].score = 3010;  // place 30's score - 10 - min_score = 0
    EXPECT_EQ(a->lose(), 0);
    EXPECT_EQ(a->getCoreData().place, 300);
    a->robotList.clear();  // no place 30 to measure against
    // With no entries there is no place 30 to beat, so the win must neither enter nor read past
    // the end; the place stays at the division's worst.
    EXPECT_EQ(a->win(), 0);
    EXPECT_EQ(a->getCoreData().place, 300);

    restartProcess();
    writeSave("arena_info.json", arenaInfo(100, 1500, 7));
    a = load();
    a->divisionConfigMap.erase(7);  // a missing row reads as zeros
    EXPECT_EQ(a->lose(), 0);
    // With zeros for the whole row the exact place means little; what must hold is the range for a
    // player outside the list, 31 to 2000.
    EXPECT_GE(a->getCoreData().place, 31);
    EXPECT_LE(a->getCoreData().place, 2000);
}

TEST_F(ArenaTest, AWinThatBeatsPlaceThirtyEntersTheListAheadOfEqualScores) {
    struct Case {
        int score;
        int place;  // place after entering
    };
    // The scores are those before the win. 3481 + 30 is 3511, one more than place 30 holds, while
    // 3510 itself would not be enough, as the settlement table shows.
    const Case cases[] = {
        {3481, 30},  // one point above place 30's 3510
        {3530, 29},  // 3560 ties place 29's robot and goes ahead of it
    };
    for (const Case& c : cases) {
        restartProcess();
        writeSave("arena_info.json", arenaInfo(c.score, 400, 30));
        Arena* a = load();
        EXPECT_EQ(a->win(), 2);
        EXPECT_EQ(a->getCoreData().place, c.place);
        const auto& list = a->getRobots();
        // The player takes a slot and the robot with the lowest score leaves, so the length stays
        // at 30.
        ASSERT_EQ(list.size(), 30u);
        EXPECT_EQ(list[c.place - 1].robot, 0);
        EXPECT_EQ(list[c.place - 1].score, c.score + 30);
        // More than one entry with robot 0 would leave it unclear which one a refresh should
        // update.
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const __ROBOT_DATA& r) { return r.robot == 0; }), 1);
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const __ROBOT_DATA& r) { return r.score == 3510; }), 0)
            << "the last robot drops out";
        EXPECT_FALSE(saveExists("arena_robot_info.json")) << "the list is written by refreshSelfRobot";
    }
}

TEST_F(ArenaTest, InsideTheListThePlaceFollowsTheSortAndALossAtThirtyLeavesIt) {
    writeSave("arena_info.json", arenaInfo(3530, 400, 30));
    Arena* a = load();
    // 3560 ties with the robot at place 29 and goes ahead of it, so the player takes place 29 and
    // that robot moves to 30.
    ASSERT_EQ(a->win(), 2);
    refreshSelf(a);
    ASSERT_TRUE(saveExists("arena_robot_info.json"));
    {
        eng::json::Document doc;
        ASSERT_TRUE(eng::json::parse(doc, readSave("arena_robot_info.json")));
        ASSERT_EQ(doc.Size(), 30u);
        // Index 28 is place 29: the saved array runs in place order from 0.
        EXPECT_EQ(eng::json::getString(doc[28], "name"), "Hero");
        EXPECT_EQ(eng::json::getInt(doc[28], "robot"), 0);
        EXPECT_EQ(eng::json::getInt(doc[28], "pet2_id"), 5);
        EXPECT_EQ(eng::json::getInt(doc[28], "hp"), 5000);
    }

    EXPECT_EQ(a->lose(), 2);  // 3550: below the robot at 3560
    EXPECT_EQ(a->getCoreData().place, 30);
    refreshSelf(a);
    EXPECT_EQ(a->win(), 0);  // 3580: ahead of it again, re-sorted inside the list
    EXPECT_EQ(a->getCoreData().place, 29);
    EXPECT_EQ(a->lose(), 2);  // 3570: still ahead
    EXPECT_EQ(a->getCoreData().place, 29);
    // Sorting turns tied entries round. The player stood at 29 and the robot at 30, so the robot
    // now comes first and the player drops to 30.
    EXPECT_EQ(a->lose(), 2);  // 3560: a tie, and the robot that stood later goes first
    EXPECT_EQ(a->getCoreData().place, 30);
    refreshSelf(a);

    // Read before the loss, because the robot that fills the empty slot takes its score from place
    // 29: 3560 - 10 is 3550.
    const int above = a->getRobots()[28].score;
    // A loss at place 30 takes the player out of the list, so the answer is 0 and not 2, and the
    // place becomes 31.
    EXPECT_EQ(a->lose(), 0);
    expectCore(a, 3550, 30, 31);
    const __ROBOT_DATA& slot = a->getRobots()[29];
    EXPECT_EQ(slot.robot, 1);
    EXPECT_EQ(slot.place, 30);
    EXPECT_EQ(slot.score, above - 10);
    EXPECT_EQ(slot.name.rfind("Robot", 0), 0u) << slot.name;

    // The saved list agrees with the place after a restart.
    restartProcess();
    // No refresh followed the last loss, and the last refresh had saved the player's entry.
    // Finding only robots here shows that lose() itself rewrote the existing list file.
    a = load();
    expectCore(a, 3550, 30, 31);
    ASSERT_EQ(a->getRobots().size(), 30u);
    for (const auto& r : a->getRobots()) EXPECT_EQ(r.robot, 1) << r.place;
    EXPECT_EQ(a->getRobots()[29].score, above - 10);
}

// A win inside the list answers 0, so the hall writes nothing after it; the saved list must
// still follow the sort, or a restart pairs the new place with a robot's slot.
TEST_F(ArenaTest, AWinInsideTheListKeepsTheSavedListInStepWithThePlace) {
    writeSave("arena_info.json", arenaInfo(3530, 400, 30));
    Arena* a = load();
    ASSERT_EQ(a->win(), 2);  // 3560: place 29, ahead of the robot with the same score
    // 3590 stays between the robots at 3560 and 3610, so the place does not change.
    EXPECT_EQ(a->win(), 0);  // 3590, still place 29
    EXPECT_FALSE(saveExists("arena_robot_info.json")) << "no list file is created here";
    // Creates the list file. From here on a win inside the list has a file that must be kept up to
    // date.
    refreshSelf(a);
    ASSERT_EQ(a->win(), 0);  // 3620: passes the robot at 3610
    ASSERT_EQ(a->getCoreData().place, 28);

    // The process ends before the arena screen refreshes the player's entry.
    restartProcess();
    a = load();
    auto selfEntries = [](const Arena* arena) {
        const auto& list = arena->getRobots();
        return std::count_if(list.begin(), list.end(), [](const __ROBOT_DATA& r) { return r.robot == 0; });
    };
    ASSERT_EQ(a->getRobots().size(), 30u);
    EXPECT_EQ(a->getCoreData().place, 28);
    // Index 27 is place 28. A list saved before the last win would have the robot with 3610 here,
    // while the player's save already says 28.
    EXPECT_EQ(a->getRobots()[27].robot, 0);
    EXPECT_EQ(a->getRobots()[27].name, "Hero");
    EXPECT_EQ(a->getRobots()[27].score, 3620);
    EXPECT_EQ(a->getRobots()[28].score, 3610);
    EXPECT_EQ(selfEntries(a), 1);
    // If list and place disagreed, this call would write the player over a robot and leave two
    // entries with robot 0.
    refreshSelf(a);
    EXPECT_EQ(selfEntries(a), 1) << "the refresh finds the player's own entry, not a robot's";
    EXPECT_EQ(a->getRobots()[28].robot, 1);
}

TEST_F(ArenaTest, SortPutsHigherScoresFirstAndReversesTies) {
    Arena* a = Arena::instance();
    auto entry = [](const char* name, int score) {
        __ROBOT_DATA r;
        r.name = name;
        r.score = score;
        return r;
    };
    a->robotList = {entry("A", 100), entry("B", 100), entry("C", 120)};
    // Places are numbered again after the sort, so the last of three entries has place 3 whatever
    // it held before.
    a->sortTop30();
    ASSERT_EQ(a->robotList.size(), 3u);
    EXPECT_EQ(a->robotList[0].name, "C");
    EXPECT_EQ(a->robotList[1].name, "B");
    EXPECT_EQ(a->robotList[2].name, "A");
    EXPECT_EQ(a->robotList[2].place, 3);

    // A longer run of ties across the merge halves comes out fully reversed.
    a->robotList = {entry("t1", 5), entry("x", 9), entry("t2", 5), entry("t3", 5), entry("y", 1),
                    entry("t4", 5), entry("t5", 5)};
    a->sortTop30();
    std::string order;
    for (const auto& r : a->robotList) order += r.name + " ";
    EXPECT_EQ(order, "x t5 t4 t3 t2 t1 y ");
    // Equal scores compare as true, in line with the reversed ties above.
    EXPECT_TRUE(Arena::compRobotScore(entry("a", 1), entry("b", 1)));
}

TEST_F(ArenaTest, AddRobotDrawsTheSwordThenShufflesThePets) {
    Arena* a = Arena::instance();
    a->readRobotConfig();

    // n pets -> one sword draw and n / 2 shuffle draws.
    struct Case {
        int maxSword;
        int pets;
        int draws;
    };
    // Five pets take 1 + 2 draws, two take 1 + 1, and one pet needs no shuffle. The last two rows
    // are the edges: without pets the sword draw remains, and with no sword to draw from only the
    // shuffle draw is made.
    const Case cases[] = {{3, 3, 2}, {3, 5, 3}, {4, 2, 2}, {2, 1, 1}, {5, 0, 1}, {0, 3, 1}};
    for (const Case& c : cases) {
        std::map<int, int> pets;
        // Ids are ten times their level, so the check on pet_level below can tell whether a level
        // stayed with its pet through the shuffle.
        for (int i = 1; i <= c.pets; ++i) pets[10 * i] = i;
        EXPECT_EQ(drawsMadeBy([&] { a->addRobot(7, c.maxSword, pets, "N", 2, 1, 2, 3, 4, 5); }), c.draws);
        // Taken after the call, because appending to the list may move its elements and leave an
        // older reference dangling.
        const __ROBOT_DATA& r = a->robotList.back();
        EXPECT_EQ(r.place, 7);
        // Row 7 lies 23 places above place 30, in steps of 50 points: 3510 + 1150 is 4660.
        EXPECT_EQ(r.score, 3510 + 23 * 50);
        EXPECT_EQ(r.level, 24);
        EXPECT_EQ(r.robot, 1);
        if (c.maxSword >= 1) {
            EXPECT_GE(r.holy_sword_id, 1);
            EXPECT_LE(r.holy_sword_id, c.maxSword);
        } else {
            EXPECT_EQ(r.holy_sword_id, 0) << "no sword to draw from";
        }
        std::set<int> seen;
        for (int k = 0; k < 3; ++k) {
            // At most three pets are dealt; with fewer, the remaining slots hold 0.
            if (k < std::min(c.pets, 3)) {
                EXPECT_EQ(pets.count(r.pet_id[k]), 1u);
                EXPECT_EQ(r.pet_level[k], r.pet_id[k] / 10);
                seen.insert(r.pet_id[k]);
            } else {
                EXPECT_EQ(r.pet_id[k], 0);
                EXPECT_EQ(r.pet_level[k], 0);
            }
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(std::min(c.pets, 3)));
    }

    // The order: sword first, then the deck of 1..3 with one swap; pets from its back.
    ::srand48(5);
    const long v0 = ::lrand48();
    const long v1 = ::lrand48();
    std::vector<int> deck = {1, 2, 3};
    // Repeats the single swap that three pets need. If v1 % 3 is 1, the deck becomes 2, 1, 3 and
    // the pets are dealt from the back as 3, 1, 2. With 0 the first card is swapped with itself
    // and the order is 3, 2, 1.
    std::swap(deck[0], deck[static_cast<std::size_t>(v1 % 3)]);
    ::srand48(5);
    a->addRobot(1, 4, {{1, 11}, {2, 12}, {3, 13}}, "N", 1, 0, 0, 0, 0, 0);
    const __ROBOT_DATA& r = a->robotList.back();
    // The first draw belongs to the sword. Drawing for the pets first would give other robots for
    // the same seed.
    EXPECT_EQ(r.holy_sword_id, static_cast<int>(v0 % 4) + 1);
    EXPECT_EQ(r.pet_id[0], deck[2]);
    EXPECT_EQ(r.pet_id[1], deck[1]);
    EXPECT_EQ(r.pet_id[2], deck[0]);
    EXPECT_EQ(r.pet_level[0], 10 + deck[2]);
}

TEST_F(ArenaTest, MatchInTheListStaysNearThePlayerAndNeverMeetsThePlayer) {
    // From place 10 the draw covers 16 places, from 5 to 20. Drawing the player's own place moves
    // on by two, to 12, so 15 different places remain.
    writeSave("arena_info.json", arenaInfo(4000, 10, 30));
    Arena* a = load();
    std::map<int, int> hits;
    for (int i = 0; i < 1600; ++i) {
        __ROBOT_DATA out;
        a->matchRobotInTop30(out);
        ++hits[out.place];
    }
    EXPECT_EQ(hits.begin()->first, 5);
    EXPECT_EQ(hits.rbegin()->first, 20);
    EXPECT_EQ(hits.count(10), 0u);
    EXPECT_EQ(hits.size(), 15u);
    // In 1600 matches place 12 is expected about 200 times and place 11 about 100; the factor of
    // 1.5 leaves room for chance.
    EXPECT_GT(hits[12], hits[11] * 3 / 2) << "place 12 has two chances in 16";

    // Place 1: a draw of 0 (the player's own position) gives place 3.
    restartProcess();
    writeSave("arena_info.json", arenaInfo(6000, 1, 30));
    a = load();
    long seed = 0;
    // Looks for a seed whose first draw is 0 modulo 16. That draw is then used up, so the seed is
    // set again before the match.
    for (;; ++seed) {
        ::srand48(seed);
        if (::lrand48() % 16 == 0) break;
    }
    ::srand48(seed);
    __ROBOT_DATA out;
    a->matchRobotInTop30(out);
    EXPECT_EQ(out.place, 3);
    EXPECT_EQ(drawsMadeBy([&] { a->matchRobotInTop30(out); }), 1);

    // Outside its range the draw may fall past the list: the opponent is left as it was.
    restartProcess();
    // From place 29 the 16 places start at 24 and run past the 30 entries, so a draw may point at
    // nobody.
    writeSave("arena_info.json", arenaInfo(100, 29, 30));
    a = load();
    for (int i = 0; i < 200; ++i) {
        __ROBOT_DATA keep;
        // No entry has place -7, so seeing it afterwards proves that the match left the opponent
        // alone.
        keep.place = -7;
        a->matchRobotInTop30(keep);
        EXPECT_TRUE(keep.place == -7 || (keep.place >= 24 && keep.place <= 30)) << keep.place;
    }
}

TEST_F(ArenaTest, MatchByDivisionBuildsAnOpponentFromTheAdviceStats) {
    Arena* a = load();
    const std::vector<int> pets = {3, 6, 8, 9};
    for (int i = 0; i < 50; ++i) {
        __ROBOT_DATA out;
        // A value left by the caller, to show that the level is overwritten with 1.
        out.level = 77;
        a->matchRobotByDivision(4, 3, "Opp", 2, pets, out);
        EXPECT_EQ(out.place, 2000);
        EXPECT_EQ(out.level, 1);
        EXPECT_EQ(out.score, 0);
        EXPECT_EQ(out.robot, 1);
        EXPECT_EQ(out.job, 3);
        EXPECT_EQ(out.name, "Opp");
        EXPECT_EQ(out.holy_sword_id, 2);
        // Three distinct ids show that no pet is dealt twice.
        std::set<int> chosen(out.pet_id, out.pet_id + 3);
        EXPECT_EQ(chosen.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NE(std::find(pets.begin(), pets.end(), out.pet_id[k]), pets.end());
            EXPECT_EQ(out.pet_level[k], 0);
        }
        EXPECT_EQ(out.crit, 34);
        EXPECT_EQ(out.decrit, 24);
        // At most one of these stats is shifted. The count may also be 0, so the check is an upper
        // limit, and hp has to stay within -10 to +9 of the base.
        const int moved = (out.hp != 1004) + (out.attack != 504) + (out.defence != 204);
        EXPECT_LE(moved, 1);
        EXPECT_GE(out.hp, 1004 - 10);
        EXPECT_LE(out.hp, 1004 + 9);
    }
    __ROBOT_DATA out;
    // Four pets take 4 draws and one pet takes 2: two draws are made whatever the pets, and the
    // rest fits the n / 2 shuffle draws of addRobot().
    EXPECT_EQ(drawsMadeBy([&] { a->matchRobotByDivision(4, 3, "Opp", 2, pets, out); }), 4);
    EXPECT_EQ(drawsMadeBy([&] { a->matchRobotByDivision(4, 3, "Opp", 2, {5}, out); }), 2);
    EXPECT_EQ(out.pet_id[0], 5);
    EXPECT_EQ(out.pet_id[1], 0);
    // A missing division row gives zero stats, and nothing divides.
    a->matchRobotByDivision(99, 1, "Opp", 1, {}, out);
    EXPECT_EQ(out.hp, 0);
    EXPECT_EQ(out.attack, 0);
}

TEST_F(ArenaTest, DerivedRobotsAndTheRefreshKeepTheLadderWhole) {
    Arena* a = load();
    // A copy, not a reference, since the ladder is changed and put back to this state several
    // times below.
    const std::vector<__ROBOT_DATA> before = a->getRobots();
    EXPECT_EQ(drawsMadeBy([&] {
                  a->robotList = before;
                  a->addRobot2Top30();
              }),
              80)
        << "eight draws per derived robot";
    // The counting run above has already added its ten robots, so the list is put back before the
    // checked run.
    a->robotList = before;
    a->addRobot2Top30();
    const auto& list = a->getRobots();
    ASSERT_EQ(list.size(), 40u);
    for (int p = 40; p >= 31; --p) {
        // The derived robots are appended from place 40 down to 31, so place 40 is at index 30 and
        // place 31 at index 39. Each comes from the entry ten places above it: place 40 from place
        // 30, which is index 29, and place 31 from place 21.
        const __ROBOT_DATA& d = list[static_cast<std::size_t>(70 - p)];
        const __ROBOT_DATA& src = before[static_cast<std::size_t>(p - 11)];
        EXPECT_EQ(d.place, p);
        EXPECT_LE(std::abs(d.level - src.level), 3);
        EXPECT_GE(d.level, 1);
        const int delta = d.score - src.score;
        // The score moves in steps of 10, between -100 and +90.
        EXPECT_TRUE(delta >= -100 && delta <= 90 && delta % 10 == 0) << delta;
        EXPECT_EQ(d.job, src.job);
        EXPECT_EQ(d.name.rfind("Robot", 0), 0u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(d.pet_id[k], src.pet_id[k]);
            // The pets keep their ids while their levels may change, within 1 to 5.
            EXPECT_GE(d.pet_level[k], 1);
            EXPECT_LE(d.pet_level[k], 5);
        }
        const int moved = (d.hp != src.hp) + (d.attack != src.attack) + (d.defence != src.defence) +
                          (d.crit != src.crit) + (d.decrit != src.decrit);
        EXPECT_LE(moved, 1);
        EXPECT_EQ(d.robot, 1);
    }

    a->robotList = before;
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector lines, so it must be replaced before this
    // test returns. The quiet sink goes in again below, and TearDown() restores the real one.
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    a->refreshTop30();
    eng::setLogSink([](const std::string&) {});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "end refresh"), lines.end());
    // The ten derived robots compete with the old entries, and after sorting only the best 30
    // remain, with new place numbers.
    ASSERT_EQ(a->getRobots().size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_EQ(a->getRobots()[i].place, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(a->getRobots()[i - 1].score, a->getRobots()[i].score);
        }
    }

    // Too short a list to derive from is left alone.
    a->robotList.resize(12);
    a->refreshTop30();
    // Robots are derived from places 21 to 30, which a list of 12 does not have.
    EXPECT_EQ(a->getRobots().size(), 12u);
}

TEST_F(ArenaTest, TicketsAndTheRewardFlag) {
    Arena* a = load();
    EXPECT_EQ(a->startFight(), 0);
    EXPECT_EQ(a->getCoreData().ticket_count, 5);
    // 5 + 3 would be 8; the count stops at max_ticket_count, which is 6.
    EXPECT_EQ(a->addTicket(3), 0);
    EXPECT_EQ(a->getCoreData().ticket_count, 6) << "never above the maximum";
    for (int i = 0; i < 6; ++i) ASSERT_EQ(a->startFight(), 0);
    const std::string before = fileBytes("arena_info.json");
    // With no tickets left the fight is refused with 2 and nothing is written.
    EXPECT_EQ(a->startFight(), 2);
    EXPECT_EQ(fileBytes("arena_info.json"), before);
    EXPECT_EQ(a->addMaxTicket(2), 0);
    EXPECT_EQ(a->getCoreData().max_ticket_count, 8);
    // Raising the maximum hands out no tickets: the count stays at 0 until addTicket().
    EXPECT_EQ(a->getCoreData().ticket_count, 0);
    EXPECT_EQ(a->addTicket(20), 0);
    EXPECT_EQ(a->getCoreData().ticket_count, 8);

    EXPECT_EQ(a->takeReward(), 0);
    EXPECT_EQ(a->getCoreData().reward_state, 0);
    // Taking the reward twice answers 0 both times, so the return code does not tell whether it
    // was still there; reward_state does.
    EXPECT_EQ(a->takeReward(), 0);
    EXPECT_EQ(a->reward(), 0);
    EXPECT_EQ(a->getCoreData().reward_state, 1);

    restartProcess();
    a = load();
    EXPECT_EQ(a->getCoreData().ticket_count, 8);
    EXPECT_EQ(a->getCoreData().max_ticket_count, 8);
}

TEST_F(ArenaTest, DamagedSavesRefuseChangesAndStayUntouched) {
    for (const char* garbage : {kGarbageNotBase64, kGarbageBase64}) {
        restartProcess();
        writeRaw("arena_info.json", garbage);
        Arena* a = load();
        EXPECT_EQ(a->startFight(), 1);
        EXPECT_EQ(a->win(), 1);
        EXPECT_EQ(a->lose(), 1);
        EXPECT_EQ(a->addTicket(1), 1);
        EXPECT_EQ(a->addMaxTicket(1), 1);
        EXPECT_EQ(a->reward(), 1);
        EXPECT_EQ(a->takeReward(), 1);
        // Has no return code, so the two file checks below are what show that it refused.
        refreshSelf(a);
        EXPECT_EQ(fileBytes("arena_info.json"), garbage);
        EXPECT_FALSE(saveExists("arena_robot_info.json"));
    }

    // A damaged list: the ladder runs on in memory, and the file is never replaced.
    restartProcess();
    writeRaw("arena_robot_info.json", kGarbageBase64);
    writeSave("arena_info.json", arenaInfo(3530, 400, 30));
    Arena* a = load();
    // The damaged list is reported with 0, while win() and lose() below still answer 2 as with a
    // readable one; only writing the list file is held back.
    EXPECT_EQ(a->parseRobotJson(), 0);
    EXPECT_EQ(a->win(), 2);
    refreshSelf(a);
    EXPECT_EQ(a->lose(), 2);
    EXPECT_EQ(fileBytes("arena_robot_info.json"), kGarbageBase64);
}

TEST_F(ArenaTest, SavedListRoundTrips) {
    writeSave("arena_info.json", arenaInfo(3481, 400, 30));
    Arena* a = load();
    ASSERT_EQ(a->win(), 2);
    refreshSelf(a);
    const std::vector<__ROBOT_DATA> list = a->getRobots();
    const std::string text = a->getRobotStr();

    restartProcess();
    a = load();
    ASSERT_EQ(a->getRobots().size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Covers fields of each kind, because a key written but not read back would return as a
        // default value.
        const __ROBOT_DATA& x = a->getRobots()[i];
        EXPECT_EQ(x.place, list[i].place);
        EXPECT_EQ(x.name, list[i].name);
        EXPECT_EQ(x.score, list[i].score);
        EXPECT_EQ(x.holy_sword_id, list[i].holy_sword_id);
        EXPECT_EQ(x.pet_id[1], list[i].pet_id[1]);
        EXPECT_EQ(x.pet_level[0], list[i].pet_level[0]);
        EXPECT_EQ(x.decrit, list[i].decrit);
        EXPECT_EQ(x.robot, list[i].robot);
    }
    refreshSelf(a);
    // The same details written again must give the same text, so a refresh without changes leaves
    // the saved list as it was.
    EXPECT_EQ(a->getRobotStr(), text);
    // 3481 + 30 is 3511, which is just enough for place 30.
    expectCore(a, 3511, 30, 30);
}

// The sample tables under res/: a ladder of 30 robots with three pets or more of the ten pets
// (two per quality), and 30 divisions with consecutive score ranges over 2000 places.
class ArenaSampleTest : public ModelTest {};

TEST_F(ArenaSampleTest, RobotsAndDivisionsFitTogether) {
    Arena* a = Arena::instance();
    a->readRobotConfig();
    a->readDivisionConfig();
    ASSERT_EQ(a->robotConfigMap.size(), 30u);
    int place = 0;
    // Higher than the scores in the table, so that the first robot passes the falling-score check.
    int lastScore = 1 << 30;
    for (const auto& [id, row] : a->robotConfigMap) {
        // The map runs in ascending id order, so counting along shows that the ids are 1 to 30
        // without a gap.
        EXPECT_EQ(id, ++place);
        int pets = 0;
        for (int q = 0; q < 5; ++q) {
            EXPECT_LE(row.pet_count[q], 2) << "two pets per quality";
            pets += row.pet_count[q];
        }
        // A robot has three pet slots, so fewer pets in its row would leave a slot empty.
        EXPECT_GE(pets, 3) << "robot " << id;
        // Strictly falling scores keep the table free of ties, which the sort would turn round.
        EXPECT_LT(row.score, lastScore);
        lastScore = row.score;
        EXPECT_GE(row.level, 1);
        EXPECT_LE(row.level, 30);
    }
    ASSERT_EQ(a->divisionConfigMap.size(), 30u);
    EXPECT_EQ(a->divisionConfigMap.at(1).bottom_place, 2000);
    for (int d = 1; d <= 30; ++d) {
        const auto& row = a->divisionConfigMap.at(d);
        // An equal pair would make the span 0, the divisor in the place estimate.
        EXPECT_GT(row.max_score, row.min_score) << d;
        EXPECT_GE(row.max_holy_sword, 1);
        if (d > 1) {
            // Ranges that join without gap or overlap put any score in between into exactly one
            // division.
            EXPECT_EQ(row.min_score, a->divisionConfigMap.at(d - 1).max_score + 1) << d;
        }
    }
    // The top division's estimates need place 30 above min_score + 10.
    EXPECT_GT(a->robotConfigMap.at(30).score, a->divisionConfigMap.at(30).min_score + 10);
}

} // namespace
