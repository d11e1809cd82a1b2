// Jumps from a campaign mission to the feature that fulfils it, over every mission type.
#include "tests/rules/RulesTestSupport.h"

#include "data/Account.h"
#include "data/Campaign.h"

namespace {

Campaign* campaign() { return Singleton<Campaign>::instance(); }
Account* account() { return Singleton<Account>::instance(); }

struct JumpCase {
    int request;  // 132 activity mission, 138 bound mission
    int type;     // the mission's active_type
    int lock;     // function whose lock the jump tests, 0 none
    int answer;   // the feature's show answer, 0 none
};

const JumpCase kJumps[] = {
    {132, 1, 10, 52},  // lucky draw
    {132, 2, 0, 32},   // battle chapters
    {132, 3, 3, 47},   // abyss
    {132, 4, 6, 48},   // tower
    {132, 5, 8, 46},   // proving ground
    {132, 6, 9, 49},   // arena
    {132, 7, 11, 43},  // pet offers
    {132, 8, 0, 0},    // free diamonds: the panel only closes
    {132, 42, 0, 0},   // unknown
    {138, 1, 1, 41},   // hero
    {138, 2, 4, 42},   // pets
    {138, 3, 7, 44},   // holy swords
    {138, 4, 5, 45},   // arms
    {138, 5, 5, 45},
    {138, 6, 11, 43},
    {138, 7, 0, 32},
    {138, 8, 9, 49},
    {138, 9, 3, 47},
    {138, 10, 0, 53},  // the shop
    {138, 11, 0, 32},
    {138, 42, 0, 0},
};

} // namespace

class JumpRulesTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        loadIntoHall();
    }
    // A mission row of that type, in the table the request reads.
    static int missionOfType(int request, int type) {
        const int id = 500 + type;
        if (request == 132) {
            campaign()->activeMissionConfigMap[id].id = id;
            campaign()->activeMissionConfigMap[id].active_type = type;
        } else {
            campaign()->boundMissionConfigMap[id].id = id;
            campaign()->boundMissionConfigMap[id].active_type = type;
        }
        return id;
    }
};

TEST_F(JumpRulesTest, EveryTypeOpensItsFeatureUnlessItIsLocked) {
    for (const JumpCase& c : kJumps) {
        SCOPED_TRACE(::testing::Message() << c.request << " type " << c.type);
        const int mission = missionOfType(c.request, c.type);
        for (int lock : {1, 2, 0}) {
            SCOPED_TRACE(lock);
            for (int func = 1; func <= 11; ++func) account()->unlockDataMap[func].lock = lock;
            m_sent.clear();
            request(c.request, mission);
            const std::vector<int> ids = m_sent.l2eIds();
            if (c.lock != 0 && lock == 1) {
                EXPECT_EQ(ids, (std::vector<int>{155}));
                continue;
            }
            ASSERT_FALSE(ids.empty());
            EXPECT_EQ(ids[0], 147);
            if (c.answer == 0) {
                EXPECT_EQ(ids, (std::vector<int>{147}));
            } else {
                EXPECT_EQ(m_sent.count(c.answer), 1);
            }
        }
    }
}

TEST_F(JumpRulesTest, AMissionWithoutARowOnlyClosesThePanel) {
    for (int req : {132, 138}) {
        m_sent.clear();
        request(req, 9999);
        EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{147}));
    }
}
