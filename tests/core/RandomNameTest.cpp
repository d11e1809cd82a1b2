/*
 * Checks that name tables load from JSON and that a name is picked with a single lrand48 draw. The
 * tests replay the generator from a known seed to predict the picks and to count the draws. Log
 * output is captured as well, since finishing a table is reported there.
 */
#include "services/RandomName.h"

#include "BuildSettings.h"
#include "CoreTestSupport.h"
#include "engine/base/Log.h"

#include <cstdlib>
#include <vector>

namespace {

class RandomNameTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The sink captures this fixture, so TearDown() must put the old one back before the
        // fixture goes away.
        m_oldSink = eng::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(m_oldSink);
        CoreTest::TearDown();
    }
    std::vector<std::string> m_log;

private:
    eng::LogSink m_oldSink;
};

TEST_F(RandomNameTest, PicksByOneDrawFromTheFirstPart) {
    res().write("data/system_xing.json", R"([{"id":1,"name":"Ash"},{"id":2,"name":"Birch"},{"id":3,"name":"Cedar"}])");
    RandomName* names = Singleton<RandomName>::instance();
    names->readPart1Config();
    ASSERT_EQ(names->getPart1Names().size(), 3u);
    EXPECT_EQ(RandomName::part1IdTable, (GameReader::IdTable{{1, 0}, {2, 1}, {3, 2}}));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0], "RandomName::readPart1config() finished!");

    const char* byIndex[] = {"Ash", "Birch", "Cedar"};
    srand48(2024);
    std::vector<long> draws;
    // Five draws predict the five names. The sixth is kept to show that no name used more than
    // one.
    for (int i = 0; i < 6; ++i) draws.push_back(lrand48());
    srand48(2024);
    // The remainder selects the row: a draw of 7 gives 7 % 3 = 1, which is "Birch".
    for (int i = 0; i < 5; ++i) EXPECT_EQ(names->getRandomName(), byIndex[draws[static_cast<std::size_t>(i)] % 3]);
    EXPECT_EQ(lrand48(), draws[5]) << "one draw per name";
}

TEST_F(RandomNameTest, EmptyOrGappedTablesGiveEmptyNames) {
    RandomName* names = Singleton<RandomName>::instance();
    names->readPart1Config();  // no file
    srand48(5);
    const long next = lrand48();
    srand48(5);
    EXPECT_EQ(names->getRandomName(), "");
    EXPECT_EQ(lrand48(), next) << "an empty table draws nothing";

    // The old RandomName dies here, so names must be fetched again before its next use. The purge
    // makes the new table come from the file written below.
    destroyAllSingletons();
    GameReader::purgeCacheForTests();
    res().write("data/system_xing.json", R"([{"id":1,"name":"A"},{"id":5,"name":"E"}])");
    names = Singleton<RandomName>::instance();
    names->readPart1Config();
    int empty = 0;
    // With two rows a draw leads to id 1 or id 2, and only id 1 exists. The generator carries on
    // from the fixed seed 5, so the 40 picks are the same in every run.
    for (int i = 0; i < 40; ++i) empty += names->getRandomName().empty() ? 1 : 0;
    EXPECT_GT(empty, 0) << "id 2 is missing: its draw yields an empty name";
    EXPECT_LT(empty, 40);
}

TEST_F(RandomNameTest, ShippedNameTablesAreGapless) {
    // Reads the real resource folder in place of the files written by a test.
    eng::FileUtils::getInstance().setResourceRoot(build_settings::kResDir);
    RandomName* names = Singleton<RandomName>::instance();
    names->readPart1Config();
    names->readPart2Config();
    EXPECT_EQ(m_log.back(), "RandomName::readPart2Config() finished!");
    for (const auto* table : {&names->getPart1Names(), &names->getPart2Names()}) {
        // A minimum size keeps the loop below from passing on an empty table.
        ASSERT_GE(table->size(), 24u);
        // Ids must run 1, 2, 3 and so on, because a gap would make some draws return an empty
        // name, as the test above shows.
        int expectedId = 1;
        for (const auto& [id, name] : *table) {
            EXPECT_EQ(id, expectedId++);
            EXPECT_FALSE(name.empty()) << id;
        }
    }
}

} // namespace
