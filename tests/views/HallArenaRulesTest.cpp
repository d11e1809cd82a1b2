// The arena hub on the real rules and the sample content: opened from the hall, its division
// table, and the start through the matching screen into the arena fight.
#include "tests/views/RealHallSupport.h"

#include "engine/ui/ListView.h"
#include "views/ArenaMatchOppLayer.h"
#include "views/HallArenaLayer.h"

#include <cstdlib>

namespace {

using viewtest::RealHallTest;

class HallArenaRulesTest : public RealHallTest {};

TEST_F(HallArenaRulesTest, TheHubLeadsThroughTheMatchingIntoTheFight) {
    srand48(7);
    ASSERT_TRUE(tap("pvp_bg/enter_button"));
    HallArenaLayer* arena = find<HallArenaLayer>();
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(wasSent({94}));
    EXPECT_TRUE(wasSent({106, 16}));
    if (arena->rewardPopup() != nullptr) {
        ASSERT_TRUE(tap("pvpget/bg_img"));  // the daily reward first
    }
    ASSERT_TRUE(tap("pvp/bg_img/right_bg/division_button"));
    ASSERT_NE(arena->divisionPopup(), nullptr);
    EXPECT_EQ(arena->divisionPopup()->find<eng::ui::ListView>("division_list")->getItems().size(), 30u);
    ASSERT_TRUE(tap("division/bg_img/close_button"));

    ASSERT_TRUE(tap("pvp/bg_img/right_bg/start_button", 2));
    ASSERT_NE(find<ArenaMatchOppLayer>(), nullptr);
    EXPECT_TRUE(m_run->stepUntil(GAME_STATE_BATTLE, 60 * 20));
    EXPECT_TRUE(wasSent({98}));
    EXPECT_TRUE(wasSent({99}));
}

}  // namespace
