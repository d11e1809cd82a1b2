// The matching screen with a seeded random source: the request for the opponent after the drawn
// delay, both sides shown, the bars filling over their drawn durations and the fight asked for
// once, in the frame the second bar fills.
#include "tests/views/ViewsTestSupport.h"

#include "engine/ui/LoadingBar.h"
#include "views/ArenaMatchOppLayer.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace viewtest;

// Sets only the opponent's first pet and sword. Both own slots and the opponent's other pets keep
// their defaults, and the test for hidden slots relies on that.
__L2E_ARENA_SHOW_ROBOT robot() {
    __L2E_ARENA_SHOW_ROBOT r;
    r.ownJobImg = "job1.png";
    r.ownName = "Lorne";
    r.ownForce = 1200;
    r.oppJobImg = "job2.png";
    r.oppName = "Rival";
    r.oppForce = 1500;
    r.oppPetImg[0] = "pet1.png";
    r.oppPetName[0] = "Fang";
    r.oppSwordImg = "sword1.png";
    r.oppSwordName = "Edge";
    return r;
}


class ArenaMatchLayerTest : public ViewsTest {
protected:
    // Seeds before the layer exists, so its draws repeat on each run. The final step() already
    // uses up one frame of the search delay. Returns null when no matching layer came up, so
    // callers have to check.
    ArenaMatchOppLayer* open() {
        srand48(22);
        showHall(openHallSnapshot());
        settle();
        HallScene::autoPopLayerId = 16;
        clearSent();
        answer(__L2E_ARENA_START_MATCH_OPP{.id = 107, .result = 0});
        step();
        return findInScene<ArenaMatchOppLayer>();
    }
    // Through the opponent's answer and "play2" to the filling bars.
    void showRobot(ArenaMatchOppLayer* match) {
        // Runs out what is left of the delay first, so that the opponent's answer arrives after
        // the request for it.
        stepSeconds(match->searchDelay());
        answer(robot());
        // The limit of 120 frames ends the loop even if the bar never starts, so a caller that
        // needs moving bars checks percent(0) itself.
        for (int f = 0; f < 120 && match->percent(0) == 0; ++f) step();  // to the end of "play2"
    }
};

TEST_F(ArenaMatchLayerTest, TheOpponentIsAskedForAfterTheDrawnDelay) {
    // Draws with the seed that open() sets again, so this predicts the layer's own draw: a whole
    // number of seconds from 1 to 5.
    srand48(22);
    const float expected = static_cast<float>(std::labs(lrand48()) % 5 + 1);
    ArenaMatchOppLayer* match = open();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(HallScene::autoPopLayerId, 0) << "the opener frees the hall's pending layer";
    EXPECT_FLOAT_EQ(match->searchDelay() + 1.f / 60.f, expected);
    // With the frame spent in open(), this stops about 0.08 s short of the drawn delay; the next
    // 0.2 s cross it.
    stepSeconds(expected - 0.1);
    EXPECT_EQ(lastSent(98), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(sentIds(), std::vector<int>{98});
    stepSeconds(10);
    EXPECT_EQ(sentIds(), std::vector<int>{98}) << "asked once";
}

TEST_F(ArenaMatchLayerTest, BothSidesAreShownAndEmptySlotsHidden) {
    ArenaMatchOppLayer* match = open();
    showRobot(match);
    EXPECT_EQ(textAt("left_job_icon/name_text"), "Lorne");
    EXPECT_EQ(textAt("right_job_icon/force_text"), "1500");
    for (const char* slot : {"left_pet1_img", "left_pet2_img", "left_pet3_img", "left_sword_img", "right_pet2_img"})
        EXPECT_EQ(node(slot), nullptr) << slot;
    EXPECT_EQ(textAt("right_pet1_img/name_text"), "Fang");
    EXPECT_EQ(textAt("right_sword_img/name_text"), "Edge");
}

TEST_F(ArenaMatchLayerTest, TheFightIsAskedForOnceInTheFrameTheSecondBarFills) {
    ArenaMatchOppLayer* match = open();
    showRobot(match);
    ASSERT_GE(match->percent(0), 1);
    const float own = match->duration(0);
    const float opp = match->duration(1);
    EXPECT_GE(own, 3.f);
    EXPECT_LE(own, 6.f);
    EXPECT_GE(opp, 4.f);
    EXPECT_LE(opp, 7.f);
    clearSent();
    // Both bars run at the same time, so the longer one decides: with 4 s and 6 s the request is
    // due after 6 s.
    const float longer = std::max(own, opp);
    float elapsed = 0.f;
    int frames = 0;
    // 1000 frames are over 16 s, well beyond the 7 s upper bound, so a missing request ends in a
    // failed assertion and not in an endless loop.
    while (lastSent(99) == nullptr && frames < 1000) {
        step();
        elapsed += 1.f / 60.f;
        ++frames;
        // While 99 is unsent the bars must not both be full; otherwise the request would come a
        // frame late.
        if (lastSent(99) == nullptr) {
            EXPECT_FALSE(match->percent(0) == 100 && match->percent(1) == 100);
        }
    }
    ASSERT_NE(lastSent(99), nullptr);
    EXPECT_NEAR(elapsed, longer, 2.f / 60.f);
    stepSeconds(3);
    EXPECT_EQ(sentIds(), std::vector<int>{99}) << "once";
}

TEST_F(ArenaMatchLayerTest, ALongFrameFillsTheBarsAtOnce) {
    ArenaMatchOppLayer* match = open();
    showRobot(match);
    clearSent();
    // 30 s exceed both durations in a single call. The second call below finds full bars and must
    // not ask again.
    match->update(30.f);
    EXPECT_EQ(sentIds(), std::vector<int>{99});
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(match->getChildByPath("pvpstart/left_job_icon/bar_bg/bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    match->update(30.f);
    EXPECT_EQ(sentIds(), std::vector<int>{99});
}

}  // namespace
