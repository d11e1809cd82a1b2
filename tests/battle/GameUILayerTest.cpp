// The battle HUD's displays, driven by the events the fighters and the battle logic send.
#include "BattleUiTestSupport.h"

#include "battle/BattleRecords.h"
#include "widgets/BattleUiSupport.h"
#include "battle/ui/GameUILayer.h"
#include "control/L2EProtocol.h"
#include "widgets/TipsNode.h"
#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/studio/Timeline.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

using battletest::BattleUiTest;

// Drives a live battle HUD through the same named events and records the battle sends, then checks
// the widgets, the stored numbers and the requests the HUD sends back. The small helpers fill a
// record, dispatch it under its event name and let the HUD's handlers react, while direct calls
// such as setTime and setupByType cover what has no event here. Animated results need frames, so
// those tests step the scene before they look. Requests are compared as numeric ids and pile up
// within a test until clearRequests is called. The last test builds its own HUD on the plainer
// fixture, because it has to change the resource folder before the HUD is created.
class GameUILayerTest : public battletest::HudTest {
protected:
    void boss(int barCount, int maxHp, int hp) {
        __SHOW_MONSTER_HP msg;
        msg.name = "Ogre";
        msg.barCount = barCount;
        msg.maxHp = maxHp;
        msg.hp = hp;
        dispatch("SHOW_MONSTER_HP", &msg);
    }
    // The monster record takes the maximum first and the current value second, while the hero and
    // opponent records used below take the current value first. Both fields are ints, so a swapped
    // pair would still compile.
    void bossHp(int maxHp, int hp) { dispatchRecord("UPDATE_MONSTER_HP", __UPDATE_MONSTER_HP{maxHp, hp}); }
    void ap(int a, int maxAp) { dispatchRecord("UPDATE_AP", __UPDATE_AP{a, maxAp}); }
    // Sends one story step. The HUD echoes the mission id in its answer, so tests that check the
    // answer pass their own id instead of the default 7. What the five parameters mean depends on
    // the step type.
    void plot(int type, std::array<int, 5> params, int mission = 7) {
        __L2E_START_PLOT msg;
        msg.missionId = mission;
        msg.type = type;
        for (std::size_t i = 0; i < 5; ++i) msg.param[i] = params[i];
        dispatch("START_PLOT", &msg);
    }
    // A null node counts as hidden, so a false result alone does not prove that the widget exists.
    // Tests that need the node itself assert on its pointer.
    static bool visible(const eng::Node* n) { return n && n->isVisible(); }

};

// ---- boss bars ----

TEST_F(GameUILayerTest, BossBarsSplitTheHitPoints) {
    boss(3, 1000, 1000);
    EXPECT_TRUE(visible(hud->getHpBg()));
    EXPECT_EQ(battleui::textOf(hud->getNameText()), "Ogre");
    // 1000 / 3 rounds down to 333 for an ordinary bar. The first bar, the last one to be emptied,
    // takes the remainder: 1000 - 2 * 333 = 334.
    EXPECT_EQ(hud->getBarHp(), 333);
    EXPECT_EQ(hud->getFirstBarHp(), 334);
    struct Case {
        int hp;
        int bars;
        float percent;
    } cases[] = {{1000, 3, 100.f}, {900, 3, 233.f * 100.f / 333.f}, {667, 2, 100.f}, {500, 2, 166.f * 100.f / 333.f},
                 {334, 1, 100.f}, {167, 1, 167.f * 100.f / 334.f}};
    for (const auto& c : cases) {
        bossHp(1000, c.hp);
        EXPECT_EQ(hud->getBarCount(), c.bars) << c.hp;
        EXPECT_FLOAT_EQ(hud->getHpPercent(), c.percent) << c.hp;
        EXPECT_FLOAT_EQ(hud->getHpBar()->getPercent(), c.percent) << c.hp;
        EXPECT_EQ(battleui::textOf(hud->getCountText()), std::to_string(c.bars));
        // The image of the bar beneath is shown only while there is another bar to uncover, so it
        // goes away on the last one.
        EXPECT_EQ(visible(hud->getHp2Img()), c.bars > 1) << c.hp;
        EXPECT_EQ(hud->getHpBar()->getColor(), GameUILayer::hpColor[static_cast<std::size_t>(c.bars - 1)]);
    }
    dispatch("HIDE_MONSTER_HP");
    EXPECT_FALSE(visible(hud->getHpBg()));
}

TEST_F(GameUILayerTest, BossBarShakesAndTheDeepBarCatchesUp) {
    boss(3, 1000, 1000);
    const eng::Vec2 rest = hud->getHpBg()->getPosition();
    bossHp(1000, 900);
    EXPECT_FLOAT_EQ(hud->getDeepPercent(), 100.f);  // lags until the shake ends
    // One frame starts the shake and shows the white bar; the six further frames below are enough
    // for it to finish.
    step();
    EXPECT_TRUE(visible(hud->getWhiteBar()));
    step(6);
    // The shake moves the whole background, so it must put back the exact resting position, or
    // repeated hits would make the bar drift.
    EXPECT_EQ(hud->getHpBg()->getPosition(), rest);
    EXPECT_FALSE(visible(hud->getWhiteBar()));
    EXPECT_FLOAT_EQ(hud->getDeepPercent(), hud->getHpPercent());
    EXPECT_FLOAT_EQ(hud->getDeepBar()->getPercent(), hud->getHpPercent());
    // A loss of 100 points stays inside the third bar, so the deep bar catches up without changing
    // its count.
    EXPECT_EQ(hud->getDeepBarCount(), 3);
}

TEST_F(GameUILayerTest, BarColoursRepeatEverySixBars) {
    boss(7, 7000, 7000);
    EXPECT_EQ(hud->getBarCount(), 7);
    // The palette has six entries and is indexed by (bars - 1) % 6. Seven bars give 6 % 6 = 0, and
    // the bar beneath, number six, gives 5.
    EXPECT_EQ(hud->getHpBar()->getColor(), GameUILayer::hpColor[0]);
    EXPECT_EQ(hud->getHp2Img()->getColor(), GameUILayer::hpColor[5]);
    EXPECT_EQ(hud->getDeepBar()->getColor(), GameUILayer::hpColor[0]);
    // Each bar holds 1000 points. 6500 still reaches into the seventh bar, while 5500 ends in the
    // sixth, which moves both colours down by one entry.
    bossHp(7000, 6500);
    EXPECT_EQ(hud->getBarCount(), 7);
    bossHp(7000, 5500);
    EXPECT_EQ(hud->getBarCount(), 6);
    EXPECT_EQ(hud->getHpBar()->getColor(), GameUILayer::hpColor[5]);
    EXPECT_EQ(hud->getHp2Img()->getColor(), GameUILayer::hpColor[4]);
}

TEST_F(GameUILayerTest, TinyBossesAndZeroBarCountsKeepBarsOfOneHitPointAtLeast) {
    struct Case {
        int barCount;
        int maxHp;
        int barHp;
        int firstBarHp;
        int barsAtFull;
    } cases[] = {{3, 2, 1, 1, 2}, {0, 1000, 1000, 1000, 1}, {5, 0, 1, 1, 1}, {-2, 50, 50, 50, 1}};
    for (const auto& c : cases) {
        boss(c.barCount, c.maxHp, c.maxHp);
        EXPECT_EQ(hud->getBarHp(), c.barHp) << c.barCount << " " << c.maxHp;
        EXPECT_EQ(hud->getFirstBarHp(), c.firstBarHp) << c.barCount << " " << c.maxHp;
        EXPECT_EQ(hud->getBarCount(), c.barsAtFull) << c.barCount << " " << c.maxHp;
        // For the boss with a maximum of 0 this sends 0 points, the lowest value tried, and the
        // count must still not fall below one. It is used as a colour index after subtracting 1.
        bossHp(c.maxHp, c.maxHp / 2);
        EXPECT_GE(hud->getBarCount(), 1);
    }
    // An update before any boss was shown divides by nothing either.
    GameUILayer* fresh = GameUILayer::create();
    scene()->addChild(fresh);
    step();
    bossHp(100, 40);
    EXPECT_GE(fresh->getBarCount(), 1);
}

// ---- timer and battle type ----

TEST_F(GameUILayerTest, TimerCountsDownAndReportsTheEndOnce) {
    hud->setTime(2.5f);
    // Seconds are cut, not rounded: 2.5 shows as 02. setTime writes a colon between minutes and
    // seconds, whereas countDownTime writes a slash, so the expected texts differ on purpose of
    // the call used.
    EXPECT_EQ(battleui::textOf(hud->getTimeText()), "00:02");
    hud->countDownTime(0.5f);
    EXPECT_FLOAT_EQ(hud->getStageTime(), 2.f);
    EXPECT_EQ(battleui::textOf(hud->getTimeText()), "00/02");
    EXPECT_TRUE(requests().empty());
    // Taking 5 seconds from the remaining 2 must stop at 0 and not go negative.
    hud->countDownTime(5.f);
    EXPECT_FLOAT_EQ(hud->getStageTime(), 0.f);
    EXPECT_EQ(battleui::textOf(hud->getTimeText()), "00/00");
    // The countdown keeps being called after the time is up. Request 8 must still have been sent a
    // single time over all these calls.
    for (int i = 0; i < 10; ++i) hud->countDownTime(0.5f);
    EXPECT_EQ(requestIds(), std::vector<int>{8});
}

// A stage time past the int range shows the int's edge in minutes and seconds: converting the
// real as it is was undefined.
TEST_F(GameUILayerTest, TimerPastTheIntRangeIsHeldAtItsEdge) {
    hud->setTime(1e30f);
    // The largest int is 2147483647, which is 35791394 * 60 + 7.
    EXPECT_EQ(battleui::textOf(hud->getTimeText()), "35791394:07");
    hud->countDownTime(0.5f);
    // Only the displayed value is limited; the stored time stays a float. At 1e30 half a second is
    // far below the float's precision, so the subtraction changes nothing.
    EXPECT_FLOAT_EQ(hud->getStageTime(), 1e30f);
}

TEST_F(GameUILayerTest, StorySteps14And17HideTheTimerAndThePauseButton) {
    plot(14, {0, 0, 0, 0, 0}, 31);
    plot(17, {0, 0, 0, 0, 0}, 32);
    // Each step is answered with request 114 carrying its own mission id, which is why the two
    // steps use 31 and 32.
    ASSERT_EQ(requestIds(), (std::vector<int>{114, 114}));
    EXPECT_EQ(requests()[0].as<__E2L_COMPLETE_PLOT>().missionId, 31);
    EXPECT_EQ(requests()[1].as<__E2L_COMPLETE_PLOT>().missionId, 32);
    hud->setTime(1.f);
    // Five seconds are counted against a stage time of one. The time must stand still and request
    // 8 must not be sent, so the steps stop the countdown as well as hiding its text.
    for (int i = 0; i < 5; ++i) hud->countDownTime(1.f);
    EXPECT_FLOAT_EQ(hud->getStageTime(), 1.f);
    EXPECT_EQ(requestCount(8), 0);
    // Type 1 normally shows both the timer and the pause button, as the battle type table shows.
    // The story's hiding has to win over a later setup.
    hud->setupByType(1, true);
    EXPECT_FALSE(visible(hud->getTimeText()));
    EXPECT_FALSE(visible(hud->getPauseButton()));
}

TEST_F(GameUILayerTest, BattleTypesChooseTheirWidgets) {
    struct Case {
        int type;
        bool typeImage;
        bool bottle, wave, time, pause, image;
    } cases[] = {
        {1, true, true, true, true, true, true},    {2, false, true, true, true, true, false},
        {3, true, true, true, true, true, true},    {4, true, true, false, true, true, true},
        {5, true, true, false, false, true, true},  {6, true, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        hud->setupByType(c.type, c.typeImage);
        EXPECT_FALSE(visible(hud->getOpponentIcon())) << c.type;
        EXPECT_EQ(visible(hud->getHpBottleButton()), c.bottle) << c.type;
        EXPECT_EQ(visible(hud->getWaveCountText()), c.wave) << c.type;
        EXPECT_EQ(visible(hud->getTimeText()), c.time) << c.type;
        EXPECT_EQ(visible(hud->getPauseButton()), c.pause) << c.type;
        EXPECT_EQ(visible(hud->getTypeImg()), c.image) << c.type;
        EXPECT_EQ(visible(hud->getTypeBg()), c.image) << c.type;
    }
    hud->setupByType(3, true);
    EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(hud->getTypeImg())->getTexturePath(), "ui/battle/type3.png");
    // The text uses the second and third fields, 2 and 5; the first one, 23, does not appear in
    // it.
    dispatchRecord("STAGE_UPDATE_WAVE_COUNT", __L2E_STAGE_UPDATE_WAVE_COUNT{23, 2, 5});
    EXPECT_EQ(battleui::textOf(hud->getWaveCountText()), "第2/5波");
}

// ---- AP, ghost, pets, cool-downs, seals ----

TEST_F(GameUILayerTest, HeroApLightsItsPointsAndMarksTheSpecialReady) {
    ap(1, 3);
    EXPECT_TRUE(visible(hud->getHeroApPoint(1)));
    EXPECT_FALSE(visible(hud->getHeroApPoint(2)));
    EXPECT_FALSE(visible(hud->getHeroApPoint(3)));
    EXPECT_EQ(hud->getHeroApTimeline(1)->getCurrentSection(), "play");
    EXPECT_EQ(hud->getCoolDownFlag(9), 0);
    // The gauge moves to its new value over time, so the test waits before reading it. One point
    // of three gives 1 * 100 / 3, cut to 33.
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(hud->getSpProgress()->getPercentage(), 33.f);

    ap(3, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(visible(hud->getHeroApPoint(i)));
        // At full AP every point switches from the section "play" to the looping "play2". Entry 9
        // of the cool-down flags is used for the special: 1 means ready, not cooling down.
        EXPECT_EQ(hud->getHeroApTimeline(i)->getCurrentSection(), "play2");
        EXPECT_TRUE(hud->getHeroApTimeline(i)->isLooping());
    }
    EXPECT_EQ(hud->getCoolDownFlag(9), 1);
    EXPECT_EQ(hud->getSPSprite()->getColor(), eng::Color3B::WHITE);
    EXPECT_TRUE(visible(hud->getSpShineNode()));
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(hud->getSpProgress()->getPercentage(), 100.f);

    ap(0, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(hud->getHeroApPoint(i)));
    EXPECT_EQ(hud->getCoolDownFlag(9), 0);
    EXPECT_FALSE(visible(hud->getSpShineNode()));
    EXPECT_EQ(hud->getSPSprite()->getColor(), eng::Color3B::GRAY);
}

// A special skill spends a point: the HUD shows as many points as the hero has AP, and the
// special stays marked ready as before.
TEST_F(GameUILayerTest, ASpentPointGoesOut) {
    ap(3, 3);
    ap(2, 3);
    EXPECT_TRUE(visible(hud->getHeroApPoint(1)));
    EXPECT_TRUE(visible(hud->getHeroApPoint(2)));
    EXPECT_FALSE(visible(hud->getHeroApPoint(3)));
    EXPECT_EQ(hud->getHeroApTimeline(2)->getCurrentSection(), "play");
    EXPECT_EQ(hud->getCoolDownFlag(9), 1);
    ap(1, 3);
    EXPECT_TRUE(visible(hud->getHeroApPoint(1)));
    EXPECT_FALSE(visible(hud->getHeroApPoint(2)));
    EXPECT_FALSE(visible(hud->getHeroApPoint(3)));

    // The opponent's points must go out too when the count drops from 3 to 1.
    dispatchRecord("UPDATE_OPPONENT_AP", __UPDATE_OPPONENT_AP{3, 3});
    dispatchRecord("UPDATE_OPPONENT_AP", __UPDATE_OPPONENT_AP{1, 3});
    EXPECT_TRUE(visible(hud->getOpponentApPoint(1)));
    EXPECT_FALSE(visible(hud->getOpponentApPoint(2)));
    EXPECT_FALSE(visible(hud->getOpponentApPoint(3)));
}

TEST_F(GameUILayerTest, ApWithoutAMaximumShowsAnEmptyGauge) {
    ap(3, 3);
    // Starting from a full gauge shows that a maximum of 0 really empties it, with no division by
    // zero.
    ap(0, 0);
    stepSeconds(0.6);
    EXPECT_FLOAT_EQ(hud->getSpProgress()->getPercentage(), 0.f);
    EXPECT_EQ(hud->getCoolDownFlag(9), 0);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(hud->getHeroApPoint(i)));
    // Two points are more than a maximum of 0, yet this must not count as full and mark the
    // special ready.
    ap(2, 0);
    EXPECT_EQ(hud->getCoolDownFlag(9), 0);
}

TEST_F(GameUILayerTest, GhostPointsFollowTheCount) {
    // The counts go downwards, so points lit by the first update have to be put out by the later
    // ones. The skill icon is grey only at 0.
    for (int g : {3, 1, 0}) {
        dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{g});
        EXPECT_EQ(hud->getGhostCount(), g);
        EXPECT_EQ(visible(hud->getGhost1Sprite()), g >= 1);
        EXPECT_EQ(visible(hud->getGhost2Sprite()), g >= 2);
        EXPECT_EQ(visible(hud->getGhost3Sprite()), g >= 3);
        EXPECT_EQ(hud->getSkill3Sprite()->getColor(), g > 0 ? eng::Color3B::WHITE : eng::Color3B::GRAY);
    }
}

TEST_F(GameUILayerTest, CoolDownShowsItsSecondsAndSweepUntilItEnds) {
    __START_SKILL_CD start;
    start.slot = 2;
    start.seconds = 5.7f;
    start.icon = "skill2.png";
    dispatch("START_SKILL_CD", &start);
    EXPECT_EQ(hud->getSkill2Sprite()->getColor(), eng::Color3B::GRAY);
    EXPECT_TRUE(visible(hud->getSkill2CDText()));
    // 5.7 seconds are cut to 5 for the text.
    EXPECT_EQ(battleui::textOf(hud->getSkill2CDText()), "5");
    EXPECT_EQ(hud->getCoolDownFlag(2), 1);
    // The sweep is a child of the skill icon, found by the tag 1000 plus the slot's display entry.
    auto* sweep = dynamic_cast<eng::ProgressTimer*>(hud->getSkill2Sprite()->getChildByTag(1002));
    ASSERT_NE(sweep, nullptr);
    EXPECT_TRUE(sweep->isReverseDirection());
    stepSeconds(1.0);
    // After 1 of 5.7 seconds about 82 percent is left. The wide range allows for frame timing and
    // checks only that the sweep runs down at a plausible speed.
    EXPECT_LT(sweep->getPercentage(), 100.f);
    EXPECT_GT(sweep->getPercentage(), 70.f);

    dispatchRecord("UPDATE_SKILL_CD", __UPDATE_SKILL_CD{2, 3});
    EXPECT_EQ(battleui::textOf(hud->getSkill2CDText()), "3");
    // A remaining time of 0 is what ends a cool-down: it clears the text, removes the sweep,
    // whitens the icon and resets the flag.
    dispatchRecord("UPDATE_SKILL_CD", __UPDATE_SKILL_CD{2, 0});
    EXPECT_EQ(hud->getSkill2Sprite()->getColor(), eng::Color3B::WHITE);
    EXPECT_FALSE(visible(hud->getSkill2CDText()));
    EXPECT_EQ(battleui::textOf(hud->getSkill2CDText()), "");
    EXPECT_EQ(hud->getSkill2Sprite()->getChildByTag(1002), nullptr);
    EXPECT_EQ(hud->getCoolDownFlag(2), 0);

    // The ghost skill shows nothing without ghost points, but its flag is set all the same.
    start.slot = 3;
    dispatch("START_SKILL_CD", &start);
    EXPECT_FALSE(visible(hud->getSkill3CDText()));
    EXPECT_EQ(hud->getSkill3Sprite()->getChildByTag(1003), nullptr);
    EXPECT_EQ(hud->getCoolDownFlag(3), 1);
    // Pet slots share one display and entry 6.
    start.slot = 7;
    dispatch("START_SKILL_CD", &start);
    EXPECT_NE(hud->getPetSprite()->getChildByTag(1006), nullptr);
    EXPECT_EQ(hud->getCoolDownFlag(6), 1);
    EXPECT_EQ(hud->getCoolDownFlag(7), 1);
}

TEST_F(GameUILayerTest, PetCountZeroSealsThePetButton) {
    dispatchRecord("UPDATE_PET_COUNT", __UPDATE_PET_COUNT{2});
    EXPECT_TRUE(visible(hud->getPetCount1Sprite()));
    EXPECT_TRUE(visible(hud->getPetCount2Sprite()));
    EXPECT_FALSE(visible(hud->getPetCount3Sprite()));

    __START_SKILL_CD start;
    start.slot = 6;
    start.seconds = 4.f;
    // A running pet cool-down is set up first, so that the count of 0 has a sweep and a text to
    // remove.
    dispatch("START_SKILL_CD", &start);
    int none = 0;  // the scene sends a plain int
    // The handler receives only a pointer, so a bare int works as long as the count is the first
    // thing it reads.
    dispatch("UPDATE_PET_COUNT", &none);
    for (int s = 6; s <= 8; ++s) EXPECT_EQ(hud->getSkillEnabled(s), 0) << s;
    EXPECT_EQ(hud->getPetSprite()->getColor(), (eng::Color3B{80, 80, 80}));
    EXPECT_EQ(hud->getPetSprite()->getChildByTag(1006), nullptr);
    EXPECT_FALSE(visible(hud->getPetCDText()));
    EXPECT_FALSE(visible(hud->getPetCount1Sprite()));

    // The cool-down end whitens the icon, the button stays sealed.
    dispatchRecord("UPDATE_SKILL_CD", __UPDATE_SKILL_CD{6, 0});
    EXPECT_EQ(hud->getPetSprite()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(hud->getSkillEnabled(6), 0);
    touchDown(1, hud->getPetSprite()->getWorldCenter());
    touchUp(1, hud->getPetSprite()->getWorldCenter());
    // The touch lands on the pet icon, but the sealed entry keeps the key from being set, even
    // though the icon is white again.
    EXPECT_EQ(hud->getCurrKey(), 0);
}

TEST_F(GameUILayerTest, SealsFollowTheBuffsAndIgnoreSlotsThatDoNotExist) {
    dispatchRecord("SWITCH_SKILL_ENABLE", __SWITCH_SKILL_ENABLE{1, 0});
    EXPECT_EQ(hud->getSkillEnabled(1), 0);
    EXPECT_TRUE(visible(hud->getSkill1Disable()));
    EXPECT_TRUE(visible(hud->getSkill1CDBg()));
    // Slot 7 has no display of its own: sealing it also seals entry 6, whose widgets stand for the
    // pets.
    dispatchRecord("SWITCH_SKILL_ENABLE", __SWITCH_SKILL_ENABLE{7, 0});
    EXPECT_EQ(hud->getSkillEnabled(6), 0);
    EXPECT_TRUE(visible(hud->getPetDisable()));
    dispatchRecord("SWITCH_SKILL_ENABLE", __SWITCH_SKILL_ENABLE{1, 1});
    EXPECT_EQ(hud->getSkillEnabled(1), 1);
    EXPECT_FALSE(visible(hud->getSkill1Disable()));
    EXPECT_FALSE(visible(hud->getSkill1CDBg()));

    // Valid entries run from 0 to 10, so 11 and -1 are the nearest values outside. Each goes
    // through four handlers, since each of them indexes by slot.
    for (int slot : {11, -1, 1000}) {
        dispatchRecord("SWITCH_SKILL_ENABLE", __SWITCH_SKILL_ENABLE{slot, 0});
        plot(9, {slot, 1, 0, 0, 0});
        __START_SKILL_CD start;
        start.slot = slot;
        dispatch("START_SKILL_CD", &start);
        dispatchRecord("UPDATE_SKILL_CD", __UPDATE_SKILL_CD{slot, 0});
    }
    for (int s = 0; s <= 10; ++s) {
        // Only 6 and 7 remain sealed, from the pet seal above. Any other change would mean that a
        // slot out of range had touched a real entry.
        EXPECT_EQ(hud->getSkillEnabled(s), s == 6 || s == 7 ? 0 : 1) << s;
        EXPECT_EQ(hud->getCoolDownFlag(s), 0) << s;
    }
    // The story's seal step seals and unseals too.
    plot(9, {2, 1, 0, 0, 0});
    EXPECT_EQ(hud->getSkillEnabled(2), 0);
    EXPECT_TRUE(visible(hud->getSkill2Disable()));
    plot(9, {2, 0, 0, 0, 0});
    EXPECT_EQ(hud->getSkillEnabled(2), 1);
    EXPECT_FALSE(visible(hud->getSkill2Disable()));
}

TEST_F(GameUILayerTest, OpponentPanelShowsItsBarAndPoints) {
    __SHOW_OPPONENT_HP show;
    show.name = "Rival";
    show.job = 2;
    // Four AP are more than the three points on the panel, so all three light and nothing past
    // them is looked up.
    show.ap = 4;
    show.maxHp = 1000;
    show.hp = 500;
    dispatch("SHOW_OPPONENT_HP", &show);
    EXPECT_TRUE(visible(hud->getOpponentIcon()));
    EXPECT_FLOAT_EQ(hud->getOpponentHpBar()->getPercent(), 50.f);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(visible(hud->getOpponentApPoint(i)));
    dispatchRecord("UPDATE_OPPONENT_HP", __UPDATE_OPPONENT_HP{250, 1000});
    EXPECT_FLOAT_EQ(hud->getOpponentHpBar()->getPercent(), 25.f);
    dispatchRecord("UPDATE_OPPONENT_AP", __UPDATE_OPPONENT_AP{0, 3});
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(visible(hud->getOpponentApPoint(i)));
    dispatchRecord("UPDATE_OPPONENT_AP", __UPDATE_OPPONENT_AP{2, 3});
    EXPECT_TRUE(visible(hud->getOpponentApPoint(2)));
    // Unlike the hero's points, going from 0 to 2 lights point 2 alone and leaves point 1 dark.
    EXPECT_FALSE(visible(hud->getOpponentApPoint(1)));
    EXPECT_EQ(hud->getOpponentApTimeline(2)->getCurrentSection(), "play");
}

TEST_F(GameUILayerTest, ReadyVictoryFreezesTheDisplays) {
    ap(1, 3);
    dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{2});
    hud->setTime(30.f);
    dispatch("READY_VICTORY");
    EXPECT_TRUE(hud->getWaitResult());
    ap(3, 3);
    dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{0});
    dispatchRecord("UPDATE_OPPONENT_AP", __UPDATE_OPPONENT_AP{3, 3});
    // 40 seconds would run past the 30 left and send the end-of-time request, so both the
    // unchanged time and the empty request list prove the freeze.
    hud->countDownTime(40.f);
    hud->clickUnlock();
    EXPECT_EQ(hud->getCoolDownFlag(9), 0);
    EXPECT_FALSE(visible(hud->getHeroApPoint(2)));
    EXPECT_EQ(hud->getGhostCount(), 2);
    EXPECT_TRUE(visible(hud->getGhost2Sprite()));
    EXPECT_FALSE(visible(hud->getOpponentApPoint(1)));
    EXPECT_FLOAT_EQ(hud->getStageTime(), 30.f);
    EXPECT_TRUE(requests().empty());
}

// ---- combo, bottle, pause ----

TEST_F(GameUILayerTest, ComboCyclesItsFourAnimations) {
    // The fifth update wraps round to the first animation.
    const char* expected[] = {"play1", "play2", "play3", "play4", "play1"};
    for (const char* section : expected) {
        dispatchRecord("UPDATE_COMBO", __L2E_UPDATE_COMBO{27, 12, 2, 10, 2});
        EXPECT_EQ(hud->getComboTimeline()->getCurrentSection(), section);
    }
    EXPECT_TRUE(visible(hud->getComboNode()));
    EXPECT_EQ(battleui::textOf(hud->getComboCountText()), "12");
    EXPECT_EQ(battleui::textOf(hud->getComboFactorText()), "2");
    // The bar shows 2 of 10 as 20 percent.
    EXPECT_FLOAT_EQ(hud->getComboBar()->getPercent(), 20.f);
    EXPECT_TRUE(logContains("comboIdx=1"));
    dispatch("CLEAR_COMBO");
    EXPECT_FALSE(visible(hud->getComboNode()));
    EXPECT_EQ(hud->getComboIdx(), 0);
}

TEST_F(GameUILayerTest, BottleAsksOnlyWhenTheHeroIsHurtAndShowsThePrice) {
    struct Case {
        int hp;
        bool asks;
    } cases[] = {{100, false}, {0, false}, {50, true}, {120, false}};
    for (const auto& c : cases) {
        clearRequests();
        dispatchRecord("UPDATE_HERO_HP", __UPDATE_HERO_HP{c.hp, 100});
        ASSERT_TRUE(tapNode(hud->getHpBottleButton()));
        EXPECT_EQ(requestCount(13), c.asks ? 1 : 0) << c.hp;
    }
    // Four taps were made but one click sound was played, so the sound belongs to the tap that
    // sends the request.
    EXPECT_EQ(eng::Audio::getInstance().effectsPlayed(), std::vector<std::string>{"sound/click.mp3"});

    dispatchRecord("UPDATE_HP_BOTTLE_PRICE", __L2E_UPDATE_HP_BOTTLE_PRICE{26, 0, 20});
    EXPECT_EQ(battleui::textOf(hud->getHpBottleButton()->getChildByName("Text_2")), "20");
    // With 1 in the second field the price stays at 20 and a toast appears instead, centred and
    // above the HUD's other children.
    dispatchRecord("UPDATE_HP_BOTTLE_PRICE", __L2E_UPDATE_HP_BOTTLE_PRICE{26, 1, 0});
    EXPECT_EQ(battleui::textOf(hud->getHpBottleButton()->getChildByName("Text_2")), "20");
    TipsNode* toast = nullptr;
    for (eng::Node* child : hud->getChildren()) {
        if (auto* t = dynamic_cast<TipsNode*>(child)) toast = t;
    }
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLocalZOrder(), 100);
    EXPECT_EQ(toast->getPosition(), (eng::Vec2{480.f, 320.f}));
    EXPECT_FALSE(toast->getTextLabel()->getString().empty());
}

TEST_F(GameUILayerTest, PauseMenuFreezesTheSweepsUntilItCloses) {
    struct Case {
        const char* button;
        int request;
    } cases[] = {{"continue", 17}, {"close_button", 17}, {"exit", 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        clearRequests();
        __START_SKILL_CD start;
        start.slot = 1;
        start.seconds = 10.f;
        dispatch("START_SKILL_CD", &start);
        auto* sweep = dynamic_cast<eng::ProgressTimer*>(hud->getSkill1Sprite()->getChildByTag(1001));
        ASSERT_NE(sweep, nullptr);
        stepSeconds(1.0);
        ASSERT_TRUE(tapNode(hud->getPauseButton()));
        EXPECT_EQ(requestIds(), std::vector<int>{16});
        ASSERT_NE(hud->getPauseLayer(), nullptr);
        const float frozen = sweep->getPercentage();
        stepSeconds(1.0);
        // A whole second passes with the menu open, and the sweep may not move at all.
        EXPECT_FLOAT_EQ(sweep->getPercentage(), frozen);
        // The menu swallows touches: the attack button beneath does nothing.
        tapNode(hud->getAtkSprite());
        EXPECT_EQ(hud->getCurrKey(), 0);

        ASSERT_TRUE(tapPath(std::string("bg_img/") + c.button));
        stepSeconds(1.0);
        EXPECT_EQ(requestIds(), (std::vector<int>{16, c.request}));
        EXPECT_EQ(hud->getPauseLayer(), nullptr);
        // Only the two buttons that resume the battle are expected to set the sweep moving again.
        if (c.request == 17) {
            EXPECT_LT(sweep->getPercentage(), frozen);
        }
        // Ends the cool-down so that the next round starts with a fresh sweep under tag 1001.
        dispatchRecord("UPDATE_SKILL_CD", __UPDATE_SKILL_CD{1, 0});
    }
    auto effects = eng::Audio::getInstance().effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/close.mp3"), 2);
}

// ---- story guide ----

TEST_F(GameUILayerTest, GuideFingerPointsAtTheControlWithItsTip) {
    // The first parameter picks the finger's layout file and the fourth the control: 2 is the
    // attack button, 3 the first skill, 4 the second.
    plot(3, {1, 0, 0, 2, 1}, 12);
    ASSERT_EQ(requestIds(), std::vector<int>{114});
    EXPECT_EQ(requests()[0].as<__E2L_COMPLETE_PLOT>().missionId, 12);
    EXPECT_EQ(hud->getPlotButtonId(), 2);
    EXPECT_EQ(hud->getPlotMissionId(), 12);
    eng::Node* finger = hud->getAtkBg()->getChildByTag(GameUILayer::kGuideFingerTag);
    ASSERT_NE(finger, nullptr);
    // The tip is taken as the last child added to the finger.
    eng::Node* tipText = finger->getChildren().back()->getChildByPath("bg_img/count_text");
    ASSERT_NE(tipText, nullptr);
    EXPECT_FALSE(battleui::textOf(tipText).empty());

    // A new step moves the finger; an unknown finger places none and says so.
    plot(3, {1, 0, 0, 3, 0});
    EXPECT_EQ(hud->getAtkBg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    EXPECT_NE(hud->getSkill1Bg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    plot(3, {99, 0, 0, 4, 0});
    EXPECT_EQ(hud->getSkill1Bg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    EXPECT_EQ(hud->getSkill2Bg()->getChildByTag(GameUILayer::kGuideFingerTag), nullptr);
    EXPECT_TRUE(logContains("csb/story/shouzhi99.csb"));
    // Kinds without a guide meaning are not answered.
    plot(5, {1, 0, 0, 2, 0});
    // The three steps of type 3 were each answered, even the one whose finger file does not exist,
    // so a missing picture cannot hold up the story. The step of type 5 adds none.
    EXPECT_EQ(requestCount(114), 3);
}

TEST_F(GameUILayerTest, UnlockRequestWaitsForNoWidget) {
    hud->clickUnlock();
    EXPECT_EQ(requestIds(), std::vector<int>{3});
}

// Without its layouts the HUD names what is missing and keeps going.
TEST_F(BattleUiTest, HudWithoutItsLayoutsLogsAndKeepsWorking) {
    eng::TempDir empty("varno-hud");
    // The root has to point at the empty folder before create, which is when the layouts are
    // loaded.
    eng::FileUtils::getInstance().setResourceRoot(empty.path());
    GameUILayer* bare = GameUILayer::create();
    ASSERT_NE(bare, nullptr);
    scene()->addChild(bare);
    step();
    EXPECT_TRUE(logContains("csb/battle/battle_right.csb has no atk_bg"));
    EXPECT_TRUE(logContains("csb/battle/battle_mid.csb has no boss_hp_bg"));
    __SHOW_MONSTER_HP boss;
    boss.barCount = 3;
    boss.maxHp = 100;
    boss.hp = 100;
    // From here on each event reaches a handler whose widgets were never found, so every one of
    // them has to cope with null nodes.
    dispatch("SHOW_MONSTER_HP", &boss);
    dispatchRecord("UPDATE_MONSTER_HP", __UPDATE_MONSTER_HP{100, 50});
    dispatchRecord("UPDATE_AP", __UPDATE_AP{3, 3});
    dispatchRecord("UPDATE_GHOST", __UPDATE_GHOST{1});
    dispatchRecord("UPDATE_PET_COUNT", __UPDATE_PET_COUNT{0});
    dispatchRecord("UPDATE_COMBO", __L2E_UPDATE_COMBO{27, 3, 3, 10, 0});
    __START_SKILL_CD start;
    start.slot = 1;
    dispatch("START_SKILL_CD", &start);
    __L2E_START_PLOT guide;
    guide.type = 3;
    guide.param[0] = 1;
    guide.param[3] = 2;
    dispatch("START_PLOT", &guide);
    bare->setupByType(1, true);
    bare->setTime(3.f);
    bare->countDownTime(1.f);
    tapAt({850.f, 120.f});
    step(10);
    // The numbers are kept apart from the widgets: 100 points over 3 bars give 33 each and 34 for
    // the first, so 50 points reach into the second bar.
    EXPECT_EQ(bare->getBarCount(), 2);
    // Without a stick to read, the direction is -1.
    EXPECT_EQ(bare->decodeJoyStick(1.f / 60.f), -1);
}

} // namespace
