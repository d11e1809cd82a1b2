// The hall scene: what the snapshot shows, its buttons and their requests, the reopening of a
// pop layer, the story guide on its buttons, the unlock chain and the side answers.
#include "tests/views/ViewsTestSupport.h"

#include "control/E2LProtocol.h"
#include "widgets/StoryOverlays.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "views/GetTipLayer.h"
#include "views/HallOpenings.h"

namespace {

using namespace viewtest;

// Tests feed the scene with L2E records through showHall() and answer(), then read its nodes and
// the words of the requests it sent. HallScene::autoPopLayerId is static, so a value set in one
// place outlives the hall that set it.
class HallViewTest : public ViewsTest {};

// Function numbers start at 1, while the snapshot's unlockState and unlockEffect arrays start at
// 0: function 3, the abyss, is index 2.
struct LockCase {
    int function;
    const char* entry;
    const char* lockText;  // nullptr: the entry has none
};
const LockCase kEntries[] = {
    {1, "hero_button", nullptr},
    {2, "choose_bg/enter_button", "choose_bg/lock_text"},
    {3, "abyss_bg/enter_button", "abyss_bg/lock_text"},
    {4, "monster_button", nullptr},
    {5, "arm_button", nullptr},
    {6, "tower_bg/enter_button", "tower_bg/lock_text"},
    {7, "soul_button", nullptr},
    {8, "prov_bg/enter_button", "prov_bg/lock_text"},
    {9, "pvp_bg/enter_button", "pvp_bg/lock_text"},
    {10, "lucky_button", nullptr},
    {11, "reward_button", nullptr},
};

// Lock texts are hidden when open: look them up in the panels without the visibility rule.
eng::Node* findAnywhere(eng::Scene* scene, const std::string& path) {
    // Tries the path in each direct child of the scene and returns the first match, or null when
    // no panel has it.
    for (eng::Node* panel : scene->getChildren()) {
        if (eng::Node* n = panel->getChildByPath(path)) return n;
    }
    return nullptr;
}

}  // namespace

TEST_F(HallViewTest, LockStatesEnableEntriesShowLockTextsAndPlaceLockAnimations) {
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE("state " + std::to_string(state));
        __L2E_SHOW_HALL snap = openHallSnapshot();
        for (int f = 0; f < kHallFunctionCount; ++f) {
            snap.unlockState[f] = state;
            // Cycles through effects 1, 2 and 3, so that neighbouring functions get different lock
            // animations: index 0 gets 1, index 2 gets 3 and index 3 gets 1 again.
            snap.unlockEffect[f] = 1 + f % 3;
        }
        HallScene* hall = showHall(snap);
        ASSERT_NE(hall, nullptr);
        for (const LockCase& c : kEntries) {
            SCOPED_TRACE(c.entry);
            eng::Node* entry = findAnywhere(hall, c.entry);
            ASSERT_NE(entry, nullptr);
            // The tower differs from the other entries: only state 1 closes it. In state 2 its
            // button already works and its lock text is hidden, while the others are still closed.
            const bool tower = c.function == 6;
            EXPECT_EQ(enabled(entry), tower ? state != 1 : state == 0);
            if (c.lockText != nullptr) {
                EXPECT_EQ(findAnywhere(hall, c.lockText)->isVisible(), tower ? state == 1 : state != 0);
            }
            // The lock animation is the entry's child while the function is not open.
            bool hasLock = false;
            // rfind with position 0 tests for a prefix, so any child whose name begins with
            // "unlock" counts as the lock animation.
            for (eng::Node* child : entry->getChildren()) hasLock |= child->getName().rfind("unlock", 0) == 0;
            // This holds for the tower too: in state 2 it is enabled and still carries the
            // animation.
            EXPECT_EQ(hasLock, state != 0);
        }
        EXPECT_TRUE(enabled(findAnywhere(hall, "battle_bg/enter_button"))) << "the battle entry is always open";
    }
}

TEST_F(HallViewTest, SnapshotTextsMoneyFreeDiamondAndRedDots) {
    // The gold amounts sit on both sides of the limit for short texts: 100000 is written out, and
    // 100001 already becomes 100K. The free diamond states cover a running countdown, a text ready
    // to collect and a hidden button.
    struct Case {
        int gold;
        const char* goldText;
        int freeState;
        float freeSec;
        const char* countdown;  // nullptr: the online button hides
    } cases[] = {
        {100000, "100000", 0, 75.f, "01:14"},  // one frame has run
        {100001, "100K", 1, 0.f, "Collect"},
        {250000, "250K", 2, 0.f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        __L2E_SHOW_HALL snap = openHallSnapshot();
        snap.gold = c.gold;
        snap.freeDiamondState = c.freeState;
        snap.freeDiamondSec = c.freeSec;
        // Index 0 is the red dot of the VIP button and index 6 that of the lucky button. The
        // checks on the hero and discount buttons below show that no other dot appears there.
        snap.tips[0] = 1;
        snap.tips[6] = 1;
        showHall(snap);
        EXPECT_EQ(textAt("gold_bg/count_text"), c.goldText);
        EXPECT_EQ(textAt("diamond_bg/count_text"), "80");
        EXPECT_EQ(textAt("VIT_bg/count_text"), "40/60");
        EXPECT_EQ(textAt("name_bg/name_text"), "Lorne");
        EXPECT_EQ(textAt("level_bg/level_text"), "5");
        EXPECT_EQ(textAt("force_bg/force_text"), "1200");
        if (c.countdown != nullptr) {
            EXPECT_NE(node("online_button"), nullptr);
            EXPECT_EQ(textAt("countdown_img/countdown_text"), c.countdown);
        } else {
            EXPECT_EQ(node("online_button"), nullptr);
        }
        EXPECT_NE(node("vip_button/tip"), nullptr);
        EXPECT_NE(node("lucky_button/tip"), nullptr);
        EXPECT_EQ(node("hero_button/tip"), nullptr);
        EXPECT_EQ(node("discount_button/tip"), nullptr);
        EXPECT_EQ(node("discount_button/cd_text"), nullptr);
    }
}

TEST_F(HallViewTest, FreeDiamondCountdownRunsDownToTheReadyText) {
    __L2E_SHOW_HALL snap = openHallSnapshot();
    snap.freeDiamondState = 0;
    snap.freeDiamondSec = 2.f;
    HallScene* hall = showHall(snap);
    // With the frame run by showHall(), 91 frames of 1/60 s have passed: 2 - 1.52 leaves 0.48 s,
    // which shows as 00:00 but is not ready yet.
    step(90);
    EXPECT_EQ(textAt("countdown_img/countdown_text"), "00:00") << "whole seconds: 0.48 s left";
    // Now 121 frames, or 2.02 s, have passed. The remaining time is held at 0 and does not go
    // negative.
    step(30);
    EXPECT_EQ(textAt("countdown_img/countdown_text"), "Ready");
    EXPECT_EQ(hall->getFreeDiamondSec(), 0.f);

    __L2E_UPDATE_FREE_DIAMOND update;
    // A result other than 0 brings up the toast, yet the state in the same answer is still
    // applied: 2 hides the online button.
    update.result = 1;
    update.state = 2;
    answer(update);
    EXPECT_EQ(node("online_button"), nullptr);
    EXPECT_EQ(textAt("countdown_img/countdown_text"), "Collect");
    EXPECT_NE(node("tips"), nullptr) << "the refusal's toast";
}

TEST_F(HallViewTest, EnteringSendsTheOpeningAndTheEndOfInSendsHallInThenTheReopenRequest) {
    struct Case {
        int popLayer;
        int reopen;  // 0: none
    } cases[] = {{0, 0}, {2, 30}, {3, 22}, {4, 24}, {13, 37}, {14, 38}, {16, 39}, {6, 0}};
    // The pairs give the layer to reopen and the request that does it. Layer 6 has no such
    // request, so it behaves like 0: nothing is sent and the hall clears the id itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popLayer);
        clearSent();
        __L2E_SHOW_HALL snap = openHallSnapshot();
        snap.popLayerId = c.popLayer;
        showHall(snap);
        ASSERT_FALSE(sent().empty());
        // The opening request goes out on entering, before the in animation has run; 116 and the
        // reopen request follow only when it ends.
        EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{106, 1}));
        EXPECT_EQ(HallScene::autoPopLayerId, c.popLayer);
        settle();
        std::vector<int> expected = {106, 116};
        if (c.reopen != 0) expected.push_back(c.reopen);
        EXPECT_EQ(sentIds(), expected);
        // Nothing answers the reopen request here, so no layer opens and the id keeps its value
        // after settling.
        EXPECT_EQ(HallScene::autoPopLayerId, c.reopen != 0 ? c.popLayer : 0)
            << "a reopening layer clears it when it opens; without one the hall does";
    }
}

TEST_F(HallViewTest, AHallGuidePendingBeforeTheEndOfInStopsTheReopeningAndFreesTheButtons) {
    __L2E_SHOW_HALL snap = openHallSnapshot();
    snap.popLayerId = 3;
    showHall(snap);
    // The guide step must arrive before settle(), while the in animation is still running, because
    // the reopening is decided at its end.
    answer(guideStep(1, 2, 11));
    settle();
    EXPECT_EQ(sentIds(), (std::vector<int>{106, 116})) << "no E2L 22 while a hall guide is pending";
    EXPECT_EQ(HallScene::autoPopLayerId, 0);
    ASSERT_TRUE(tapPath("hero_button"));
    // The tap on the guided button first reports the step with 114 and then sends the button's own
    // request, 31.
    EXPECT_EQ(sentIds(), (std::vector<int>{106, 116, 114, 31}));
}

TEST_F(HallViewTest, ButtonsAreDeadWhileALayerIsBeingReopened) {
    __L2E_SHOW_HALL snap = openHallSnapshot();
    snap.popLayerId = 3;
    showHall(snap);
    settle();
    clearSent();
    // The taps must hit their buttons, so an empty sent list means that the pending reopening held
    // the requests back and not that the paths were wrong.
    for (const char* path : {"hero_button", "battle_bg/enter_button", "vip_button", "store_button"}) {
        ASSERT_TRUE(tapPath(path)) << path;
    }
    EXPECT_TRUE(sent().empty());
    // Nothing in this test answers the reopen request, so the id is cleared by hand. The same
    // button then works at once.
    HallScene::autoPopLayerId = 0;  // the reopened layer has opened
    ASSERT_TRUE(tapPath("hero_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{31}));
}

TEST_F(HallViewTest, EveryButtonSendsItsRequest) {
    showHall(openHallSnapshot());
    settle();
    // The words are the whole expected request. Gold, diamond and store share request 43 and
    // differ only in the second word, where diamond and store both use 1. An empty list means that
    // the button sends nothing.
    struct Case {
        const char* path;
        std::vector<std::int32_t> words;
    } cases[] = {
        {"battle_bg/enter_button", {30}}, {"hero_button", {31}},           {"monster_button", {32}},
        {"reward_button", {33}},          {"soul_button", {34}},           {"arm_button", {35}},
        {"prov_bg/enter_button", {36}},   {"abyss_bg/enter_button", {37}}, {"tower_bg/enter_button", {38}},
        {"pvp_bg/enter_button", {39}},    {"choose_bg/enter_button", {40}}, {"first_button", {41}},
        {"lucky_button", {42}},           {"gold_bg/enter_button", {43, 5}}, {"diamond_bg/enter_button", {43, 1}},
        {"store_button", {43, 1}},        {"novice_button", {44}},         {"vip_button", {45}},
        {"discount_button", {46}},        {"VIT_bg/enter_button", {104}},  {"job_bg/enter_button", {}},
    };
    for (const Case& c : cases) {
        clearSent();
        ASSERT_TRUE(tapPath(c.path)) << c.path;
        if (c.words.empty()) {
            EXPECT_TRUE(sent().empty()) << c.path;
        } else {
            // Exactly one request per tap; the fatal check also guards the access to sent()[0] on
            // the next line.
            ASSERT_EQ(sent().size(), 1u) << c.path;
            EXPECT_EQ(sent()[0].words, c.words) << c.path;
        }
    }
    clearSent();
    __L2E_SHOW_HALL withOnline = openHallSnapshot();
    // The online button depends on the free diamond state, so it is tested on a second hall whose
    // state is 1.
    withOnline.freeDiamondState = 1;
    showHall(withOnline);
    settle();
    clearSent();
    ASSERT_TRUE(tapPath("online_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{136}));
    clearSent();
    pressBack();
    EXPECT_EQ(sentIds(), (std::vector<int>{148}));
}

TEST_F(HallViewTest, GuideOnlyLetsTheGuidedButtonActAndCompletesThePlotFirst) {
    showHall(openHallSnapshot());
    settle();
    clearSent();
    // The arguments are the layer, the button, the plot id and the tip: layer 1, button 7, plot 21
    // and tip 3. The plot id comes back in the completion request, and the tip selects the text
    // guide_tip3.
    answer(guideStep(1, 7, 21, 3));  // the abyss entry
    eng::Node* abyss = node("abyss_bg/enter_button");
    ASSERT_NE(abyss, nullptr);
    ASSERT_NE(abyss->getChildByTag(100), nullptr) << "the finger sits on its target with tag 100";
    EXPECT_NE(abyss->getChildByTag(100)->getChildByName("tishikuang"), nullptr);
    EXPECT_EQ(textAt("tishikuang/bg_img/count_text"), views::text("guide_tip3"));

    for (const char* other : {"hero_button", "vip_button", "store_button", "battle_bg/enter_button"}) {
        ASSERT_TRUE(tapPath(other));
    }
    EXPECT_TRUE(sent().empty()) << "other buttons do nothing while a guide is pending";

    // The logic answers the completion with the next step on the hall's battle entry.
    onRequest(114, [this](const Sent&) { answer(guideStep(1, 1, 22, 0)); });
    ASSERT_TRUE(tapPath("abyss_bg/enter_button"));
    ASSERT_EQ(sent().size(), 2u);
    // The completion has to go out before the button's own request, so the order of the two is
    // checked, not only their presence.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{114, 21, 0}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{37}));
    EXPECT_EQ(abyss->getChildByTag(100), nullptr);
    eng::Node* battle = node("battle_bg");
    ASSERT_NE(battle->getChildByTag(100), nullptr) << "the new step stays pending";
    EXPECT_EQ(battle->getChildByTag(100)->getChildByName("tishikuang"), nullptr) << "tip 0: no tip box";

    clearSent();
    answer(guideStep(1, 13));  // no such button: ignored
    answer(guideStep(2, 1));   // another layer's step
    // Neither of the two ignored steps replaced the pending one, so the battle entry is still the
    // guided button and reports 114 before its own 30.
    ASSERT_TRUE(tapPath("battle_bg/enter_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{114, 30}));
    EXPECT_TRUE(logContains("guide: layer 1 has no button 13"));
}

TEST_F(HallViewTest, UnlockChainEnablesTheEntryAfterPlay2AndThenSends113) {
    __L2E_SHOW_HALL snap = openHallSnapshot();
    snap.unlockState[5] = 2;  // the tower: enabled already, its lock text hidden
    snap.unlockState[2] = 2;  // the abyss
    snap.unlockEffect[2] = 2;
    HallScene* hall = showHall(snap);
    settle();
    clearSent();
    eng::Node* abyss = findAnywhere(hall, "abyss_bg/enter_button");
    EXPECT_FALSE(enabled(abyss));
    __L2E_UNLOCK_FUNC unlock;
    // Function 3 is index 2 of the snapshot, the abyss that was set to state 2 above.
    unlock.funcId = 3;
    answer(unlock);
    EXPECT_EQ(hall->getUnlockId(), 3);
    EXPECT_NE(node("newfunction"), nullptr);
    // The chain has two animations in a row. After 95 frames the new-function node has finished
    // and is gone, but the entry stays closed until the lock's own animation ends within the next
    // 60 frames.
    step(95);  // "play" of the new-function node
    EXPECT_EQ(node("newfunction"), nullptr);
    EXPECT_FALSE(enabled(abyss)) << "not before the lock's play2 ends";
    EXPECT_TRUE(sent().empty());
    step(60);
    EXPECT_TRUE(enabled(abyss));
    EXPECT_EQ(sent().size(), 1u);
    // 113 reports the unlocked function only after the entry is enabled, and the unlock id then
    // returns to 0.
    EXPECT_EQ(sent().back().words, (std::vector<std::int32_t>{113, 3}));
    EXPECT_EQ(hall->getUnlockId(), 0);

    clearSent();
    // Function 12 has no entry in kEntries. It plays nothing: 113 goes out at once and the id is 0
    // again without a single step.
    unlock.funcId = 12;
    answer(unlock);
    EXPECT_EQ(sentIds(), (std::vector<int>{113}));
    EXPECT_EQ(hall->getUnlockId(), 0);
}

TEST_F(HallViewTest, SideAnswersUpdateTheTopBarTipsAndTheToasts) {
    HallScene* hall = showHall(openHallSnapshot());
    settle();
    __L2E_UPDATE_GOLD gold;
    gold.gold = 250000;
    answer(gold);
    EXPECT_EQ(textAt("gold_bg/count_text"), "250K");
    __L2E_UPDATE_DIAMOND diamond;
    diamond.diamond = 7;
    answer(diamond);
    EXPECT_EQ(textAt("diamond_bg/count_text"), "7");
    __L2E_UPDATE_VIT vit;
    vit.vit = 12;
    vit.vitCap = 60;
    answer(vit);
    EXPECT_EQ(textAt("VIT_bg/count_text"), "12/60");

    __L2E_UPDATE_HALL_TIP tip;
    // Tip 4 is the red dot of the arm button; the numbers are the same as the indexes of the
    // snapshot's tips array.
    tip.tip = 4;
    tip.flag = 1;
    answer(tip);
    EXPECT_NE(node("arm_button/tip"), nullptr);
    tip.tip = 9;  // outside 0 to 7: ignored
    answer(tip);

    // Earlier sound calls are dropped, so the counts of up.mp3 below start from 0.
    eng::Audio::getInstance().clearCalls();
    __L2E_UPDATE_FORCE force;
    force.force = 1500;
    force.gained = 0;
    answer(force);
    EXPECT_EQ(textAt("force_bg/force_text"), "1500");
    EXPECT_EQ(countEffect("up.mp3"), 0u) << "a gain of 0 only changes the text";
    force.gained = 300;
    answer(force);
    EXPECT_EQ(countEffect("up.mp3"), 1u);
    EXPECT_NE(node("tisheng"), nullptr);
    step(100);
    EXPECT_EQ(node("tisheng"), nullptr) << "the force toast removes itself";

    __L2E_UPDATE_EXP exp;
    exp.level = 6;
    exp.force = 1600;
    // A level-up plays the same sound as a gain in force, so the count goes from 1 to 2.
    exp.levelUp = 1;
    answer(exp);
    EXPECT_EQ(textAt("level_bg/level_text"), "6");
    EXPECT_EQ(countEffect("up.mp3"), 2u);

    __L2E_UPDATE_NAME name;
    name.name = "Mira";
    answer(name);
    EXPECT_EQ(textAt("name_bg/name_text"), "Mira");

    __L2E_UPDATE_DISCOUNT_STATE discount;
    discount.open = true;
    // 3600 seconds show as 60:00, as the minutes are not carried over into hours.
    discount.seconds = 3600;
    answer(discount);
    EXPECT_TRUE(hall->getDiscountEnable());
    EXPECT_EQ(textAt("discount_button/cd_text"), "60:00");
    // The record still holds 3600 seconds, but a closed discount removes the countdown text and
    // sets the hall's seconds to 0 regardless.
    discount.open = false;
    answer(discount);
    EXPECT_EQ(node("discount_button/cd_text"), nullptr);
    EXPECT_EQ(hall->getDiscountSec(), 0.f);
}

TEST_F(HallViewTest, TheVitPopupBuysAndCountsWhileOpenOnly) {
    showHall(openHallSnapshot());
    settle();
    clearSent();
    __L2E_SHOW_BUY_VIT show;
    show.id = 120;
    show.buyCount = 3;
    show.price = 50;
    answer(show);
    settle(20);
    EXPECT_EQ(textAt("VIT/bg_img/count_text"), "3");
    EXPECT_EQ(textAt("VIT/bg_img/price_text"), "50");
    // A value other than 0 blocks the hall's own buttons, and a pending guide does the same to all
    // but its target. The popup's ok button still sends 103.
    HallScene::autoPopLayerId = 5;  // the ok button has neither check
    ASSERT_TRUE(tapPath("VIT/bg_img/ok_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{103}));
    // Put back to 0, because the static id would otherwise keep the hall's buttons blocked.
    HallScene::autoPopLayerId = 0;
    __L2E_BUY_VIT bought;
    bought.buyCount = 2;
    answer(bought);
    EXPECT_EQ(textAt("VIT/bg_img/count_text"), "2");
    // This count comes from a renewal and not from a purchase, so the open popup keeps showing 2
    // and not 5.
    __L2E_UPDATE_VIT_BUY_COUNT renewed;
    renewed.buyCount = 5;
    answer(renewed);
    EXPECT_EQ(textAt("VIT/bg_img/count_text"), "2") << "the hall's popup ignores the renewal";
    ASSERT_TRUE(tapPath("VIT/bg_img/close_button"));
    settle(20);
    EXPECT_EQ(node("VIT"), nullptr);
    // The purchase is refused after the popup has been closed, so there is nothing to update and
    // the toast has to stay away as well.
    bought.result = 3;
    answer(bought);
    EXPECT_EQ(node("tips"), nullptr) << "no popup, no toast";
}

TEST_F(HallViewTest, OpeningEventsOfLayersNotBuiltYetLogOneLine) {
    showHall(openHallSnapshot());
    // Any row still without its layer; the rows fill up as the screens are built.
    const auto& rows = hallOpenings();
    // A row with a null open function has an event but no layer to show for it. The test picks the
    // first such row and does not depend on a particular screen.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const HallOpening& r) { return r.open == nullptr; });
    if (row == rows.end()) GTEST_SKIP() << "every opening has its layer";
    // A plain base message is enough, since no layer reads it. The event keeps only a pointer, so
    // the message has to live until dispatchEvent() returns.
    L2EMessage bare;
    eng::EventCustom event(row->event, &bare);
    eng::Director::getInstance().getEventDispatcher().dispatchEvent(&event);
    // Exactly one line is expected: none would hide the unopened screen, and two would mean that
    // the event was handled twice.
    EXPECT_EQ(logCount(std::string("HallScene: no layer for ") + row->event + " yet"), 1u);
}

TEST_F(HallViewTest, SetupViewCopiesTheSnapshotAndTheBannersLayerSitsOnTop) {
    HallScene* hall = showHall(openHallSnapshot());
    ASSERT_NE(hall->getTipLayer(), nullptr);
    // The high order keeps the banners above the layers that the hall opens later.
    EXPECT_EQ(hall->getTipLayer()->getLocalZOrder(), 10000);
    EXPECT_EQ(hall->snapshot().name, "Lorne");
    EXPECT_TRUE(logContains("HallScene::onEnter()"));
    EXPECT_EQ(eng::Audio::getInstance().musicPlayed().back(), "sound/bg.mp3");
}

TEST_F(HallViewTest, TheStoryDialogueOpensOverTheHallAndFreesItsButtons) {
    __L2E_SHOW_HALL snap = openHallSnapshot();
    // There is no settle() after showHall(), so the reopening of layer 3 is still pending when the
    // dialogue line arrives.
    snap.popLayerId = 3;
    HallScene* hall = showHall(snap);
    __L2E_SHOW_DIALOG line;
    line.name = "Elder";
    line.text = "Welcome.";
    answer(line);
    bool shown = false;
    // The dialogue is looked for among the scene's direct children by its type, as it lies over
    // the hall and not inside one of its panels.
    for (eng::Node* child : hall->getChildren()) shown |= dynamic_cast<DialogLayer*>(child) != nullptr;
    EXPECT_TRUE(shown);
    // Opening the dialogue drops the pending reopening, and with the id at 0 the hall's buttons
    // are no longer blocked by it.
    EXPECT_EQ(HallScene::autoPopLayerId, 0);
}
