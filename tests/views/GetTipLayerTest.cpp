// The items-got banners: lists of every length against the sections each banner plays, a second
// list waiting for the first, never more than three stacked, and lists without rewards.
#include "tests/views/ViewsTestSupport.h"

#include "views/GetTipLayer.h"

#include <map>

namespace {

using namespace viewtest;

// Entry i is "Reward i" with a count of 10 + i, so each banner can be told from its text. The size
// n has to fit the message's arrays; the tests go up to 20.
__L2E_SHOW_GET rewards(int n) {
    __L2E_SHOW_GET list;
    for (int i = 0; i < n; ++i) {
        list.icon[i] = GameUtils::format("ui/common/item%d.png", i);
        list.name[i] = GameUtils::format("Reward %d", i);
        list.count[i] = 10 + i;
        // Only the second entry is a fragment, so a list of one has none.
        list.fragment[i] = i == 1;
    }
    return list;
}

class GetTipTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_hall = showHall(openHallSnapshot());
        settle();
        m_tips = m_hall->getTipLayer();
    }
    // Runs the list on screen until its banners are gone (the next list, if any, has started),
    // recording each section each banner plays (by index) and the most stacked at once; false
    // when the chain never ends.
    bool playOut(std::map<int, std::vector<std::string>>& plays, int& maxShown) {
        // Taken once at the start: a later drop below it means that the next list has left the
        // queue and started.
        const std::size_t waiting = m_tips->queued();
        // A bound of 6000 frames, so that a chain that never finishes fails the test instead of
        // hanging it.
        for (int frame = 0; frame < 6000; ++frame) {
            if (!m_tips->isShowing() || m_tips->queued() < waiting) return true;
            for (int i = 0; i < kShowGetEntries; ++i) {
                eng::Timeline* t = m_tips->bannerTimeline(i);
                // Skipped before the map is touched, because plays[i] would create an entry. This
                // keeps plays.size() equal to the number of banners that really played.
                if (t == nullptr || t->getCurrentSection().empty()) continue;
                auto& seen = plays[i];
                // A section lasts many frames but is recorded once, so each vector holds the
                // changes of section in order.
                if (seen.empty() || seen.back() != t->getCurrentSection()) seen.push_back(t->getCurrentSection());
            }
            maxShown = std::max(maxShown, m_tips->shown());
            step();
        }
        return false;
    }

    HallScene* m_hall = nullptr;
    GetTipLayer* m_tips = nullptr;
};

}  // namespace

TEST_F(GetTipTest, ListsOfEveryLengthPlayTheirBannersAndTheNextListWaits) {
    struct Case {
        int n;
        // An empty list still plays one banner.
        int banners;  // banners created
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Makes the sound count at the end of the loop belong to this case alone.
        eng::Audio::getInstance().clearCalls();
        answer(rewards(c.n));
        answer(rewards(2));
        EXPECT_EQ(m_tips->queued(), 1u) << "the second list waits";
        std::map<int, std::vector<std::string>> plays;
        int maxShown = 0;
        ASSERT_TRUE(playOut(plays, maxShown)) << "the first list's chain ended";
        EXPECT_EQ(static_cast<int>(plays.size()), c.banners);
        EXPECT_LE(maxShown, 3);
        for (const auto& [index, sections] : plays) EXPECT_EQ(sections.front(), "move0") << index;
        if (c.n >= 5) {
            // Each new banner moves the older ones up a step, so with five rewards both the first
            // and the second get as far as move3.
            EXPECT_EQ(plays[0].back(), "move3") << "the oldest leaves the stack as the fourth comes";
            EXPECT_EQ(plays[1].back(), "move3");
        }
        if (c.n >= 3) {
            EXPECT_EQ(plays[c.n - 1].back(), "out0") << "a long list ends with out0";
        }
        EXPECT_TRUE(m_tips->isShowing()) << "the queued list started";
        EXPECT_EQ(m_tips->remaining(), 2);
        plays.clear();
        ASSERT_TRUE(playOut(plays, maxShown));
        EXPECT_EQ(plays.size(), 2u);
        // One sound for each banner of both lists: a list of 5 gives 5 + 2 = 7, and the empty one
        // 1 + 2 = 3.
        EXPECT_EQ(countEffect("get.mp3"), static_cast<std::size_t>(c.banners + 2));
        EXPECT_EQ(m_tips->getChildrenCount(), 0u);
        EXPECT_EQ(m_tips->queued(), 0u);
        EXPECT_EQ(m_tips->remaining(), 0) << "never below 0, and a later list is not wedged";
    }
}

TEST_F(GetTipTest, TwoRewardsPlayTheirSectionsInOrderAndShowTheirContent) {
    answer(rewards(2));
    ASSERT_EQ(m_tips->getChildrenCount(), 1u);
    // Banners are tagged from 1, so tag 1 belongs to entry 0.
    eng::Node* banner = m_tips->getChildByTag(1);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(banner->getChildByPath("bg_img/name_text"))->getString(), "Reward 0");
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(banner->getChildByPath("bg_img/count_text"))->getString(), "10");
    EXPECT_FALSE(banner->getChildByPath("bg_img/icon/frag")->isVisible());
    // The banners come in one after the other; 16 frames later the second is there as well.
    step(16);
    ASSERT_NE(m_tips->getChildByTag(2), nullptr);
    EXPECT_TRUE(m_tips->getChildByTag(2)->getChildByPath("bg_img/icon/frag")->isVisible()) << "a fragment";
    std::map<int, std::vector<std::string>> plays;
    int maxShown = 0;
    ASSERT_TRUE(playOut(plays, maxShown));
    // Recording starts after those 16 frames, when the first banner has already left move0. The
    // second is still in it, so only its list begins with move0.
    EXPECT_EQ(plays[0], (std::vector<std::string>{"move1", "move2", "out2"}));
    EXPECT_EQ(plays[1], (std::vector<std::string>{"move0", "move1", "out1"}));
}
