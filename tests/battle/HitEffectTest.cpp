// Damage numbers, marks and armature hit effects on the hit-effect layer.
#include "BattleTestSupport.h"
#include "battle/Effect.h"
#include "engine/ui/AtlasLabel.h"

using namespace battletest;

namespace {

// Adds numbers, marks and armature effects through the layer and checks them by reading its child
// list back. The newest pop is taken to be the last child, so each check depends on the order of
// adding.
class HitEffectTest : public BattleTest {
protected:
    HitEffectLayer* fx() { return layer()->getHitEffeLayer(); }
    // Image and digits of the last pop.
    std::string last() {
        // back() needs a non-empty list, so call this only after a pop was added. A last child
        // that is no Effect, or one without digits, gives an empty string.
        auto* e = dynamic_cast<Effect*>(fx()->getChildren().back());
        if (!e || !e->getHurtText()) return {};
        return e->getHurtText()->getCharMapFile() + ":" + e->getHurtText()->getString();
    }
    std::size_t pops() {
        std::size_t n = 0;
        for (eng::Node* c : fx()->getChildren()) n += dynamic_cast<Effect*>(c) != nullptr;
        return n;
    }
};

// A negative value takes the hpNum image for either victim and loses its sign: -35 shows as 35. A
// positive one picks its image by victim and by crit.
TEST_F(HitEffectTest, DigitsBySignAndVictim) {
    struct Case {
        bool crit;
        bool hero;
        int value;
        const char* shown;
    } cases[] = {
        {false, false, -35, "ui/battle/hpNum.png:35"},
        {false, true, -35, "ui/battle/hpNum.png:35"},
        {false, false, 35, "ui/battle/hurtNum.png:35"},
        {false, true, 35, "ui/battle/MhurtNum.png:35"},
        {true, false, 70, "ui/battle/critNum.png:70"},
        {true, true, 70, "ui/battle/McritNum.png:70"},
    };
    for (const Case& c : cases) {
        if (c.crit) fx()->addCritHurtNum(c.hero, c.value, {100.f, 120.f});
        else fx()->addHurtNum(c.hero, c.value, {100.f, 120.f});
        EXPECT_EQ(last(), c.shown);
        // Read before any step runs, so this is the starting height: 330 for a given y of 120.
        EXPECT_FLOAT_EQ(fx()->getChildren().back()->getPositionY(), 330.f);
    }
}

TEST_F(HitEffectTest, NumbersLastOneSecondAndMarksFourTenths) {
    fx()->addHurtNum(false, 12, {100.f, 120.f});
    fx()->addCritFlag({100.f, 120.f});
    fx()->addMissFlag({100.f, 120.f});
    EXPECT_EQ(pops(), 3u);
    // Index 0 is the number; the two marks stand 20 to either side of the given x of 100.
    EXPECT_FLOAT_EQ(fx()->getChildren()[1]->getPositionX(), 120.f);
    EXPECT_FLOAT_EQ(fx()->getChildren()[2]->getPositionX(), 80.f);
    stepSeconds(0.35);
    EXPECT_EQ(pops(), 3u);
    stepSeconds(0.1);
    // At 0.45 s both marks are gone and the number remains; it is still there at 0.95 s and gone
    // at 1.05 s.
    EXPECT_EQ(pops(), 1u);
    stepSeconds(0.5);
    EXPECT_EQ(pops(), 1u);
    stepSeconds(0.1);
    EXPECT_EQ(pops(), 0u);
}

TEST_F(HitEffectTest, APausedEffectResumesWhereItStood) {
    fx()->addArmatureEff("fx_hit", {200.f, 120.f});  // 12 frames
    auto* e = dynamic_cast<Effect*>(fx()->getChildren().back());
    ASSERT_NE(e, nullptr);
    step(5);
    const float frame = e->getArmature()->getAnimation()->getCurrentFrame();
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("PAUSE_FIGHT");
    // Thirty steps would outlast the movement if it were still running. Only the steps outside the
    // pause count: 5 + 3 = 8 leave the 12 frames unfinished, 10 more finish them.
    step(30);
    EXPECT_FLOAT_EQ(e->getArmature()->getAnimation()->getCurrentFrame(), frame);
    EXPECT_EQ(pops(), 1u);
    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("RESUME_FIGHT");
    step(3);
    EXPECT_EQ(pops(), 1u);
    step(10);
    EXPECT_EQ(pops(), 0u);  // removed when its movement completed
}

} // namespace
