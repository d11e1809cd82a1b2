// The proving ground on the real rules and the sample content: opened from the hall, one run
// stopped by a second press.
#include "tests/views/RealHallSupport.h"

#include "views/HallProvLayer.h"

namespace {

using viewtest::RealHallTest;

class HallProvRulesTest : public RealHallTest {};

TEST_F(HallProvRulesTest, ARunStopsAtTheEndOfTheStepAfterASecondPress) {
    ASSERT_TRUE(tap("prov_bg/enter_button"));
    ProvLayer* prov = find<ProvLayer>();
    ASSERT_NE(prov, nullptr);
    EXPECT_TRUE(wasSent({106, 15}));
    EXPECT_EQ(prov->currentStage(), 1);
    ASSERT_TRUE(tap("proving/bg_img/start_button", 1));
    EXPECT_TRUE(prov->running());
    ASSERT_TRUE(tap("proving/bg_img/start_button", 300));
    EXPECT_FALSE(prov->running());
    EXPECT_TRUE(wasSent({75}));
    ASSERT_TRUE(tap("proving/bg_img/close_button"));
    EXPECT_EQ(find<ProvLayer>(), nullptr);
}

}  // namespace
