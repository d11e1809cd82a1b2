// The arms screen on the real rules and the sample content, opened from the hall.
#include "tests/views/RealHallSupport.h"

#include "engine/ui/Button.h"
#include "views/HallArmsLayer.h"

namespace {

using viewtest::RealHallTest;

class HallArmsRulesTest : public RealHallTest {};

TEST_F(HallArmsRulesTest, TheHallEntryOpensTheScreenAndASelectionRedrawsIt) {
    ASSERT_TRUE(tap("arm_button"));
    HallArmsLayer* arms = find<HallArmsLayer>();
    ASSERT_NE(arms, nullptr);
    // The first number is the message id and the second its value. Here 9 goes out with 106, as
    // the castle screen sends 18 and the hero screen 6 when they open.
    EXPECT_TRUE(wasSent({106, 9}));
    EXPECT_EQ(arms->selectedArms(), 1);
    auto* second = dynamic_cast<eng::ui::Button*>(node("badge/bg_img/left_bg/#2"));
    ASSERT_NE(second, nullptr);
    // The title check proves that the second entry was filled from the content before the test
    // taps it.
    EXPECT_FALSE(second->getTitleText().empty()) << "the sample has five arms";
    ASSERT_TRUE(tap("badge/bg_img/left_bg/#2"));
    EXPECT_TRUE(wasSent({69, 2}));
    EXPECT_EQ(arms->selectedArms(), 2);
    ASSERT_TRUE(tap("badge/bg_img/close_button"));
    EXPECT_EQ(find<HallArmsLayer>(), nullptr);
}

}  // namespace
