// The result and revive popups as a player meets them: each plays, asks for its settlement,
// shows it and waits for the tap that leaves the battle.
#include "BattleUiTestSupport.h"

#include "widgets/BattleUiSupport.h"
#include "battle/ui/ResultLayers.h"
#include "control/L2EProtocol.h"
#include "engine/audio/Audio.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <functional>

namespace {

using battletest::BattleUiTest;

// Slots 0 and 2 are earned and slot 1 is not, so a screen that merely counted stars and filled
// them from the left would fail the tests. Slot 0 is given no kind or value, since its text does
// not depend on them. The first-clear amounts are left for the tests to set.
__L2E_STAGE_STAR campaignStars() {
    __L2E_STAGE_STAR star;
    star.campaignStage = 1;
    star.starFlags[0] = 1;
    star.starFlags[2] = 1;
    star.starKinds[1] = 1;
    star.starKinds[2] = 2;
    star.starValues[1] = 60;
    star.starValues[2] = 50;
    star.gold = 120;
    star.exp = 45;
    return star;
}

// A null node and a node of another type both fail the cast and give an empty path, so a wrong
// widget shows up as a failed comparison and not as a crash.
std::string imageOf(const eng::Node* n) {
    const auto* image = dynamic_cast<const eng::ui::ImageView*>(n);
    return image ? image->getTexturePath() : std::string();
}

class ResultLayersTest : public BattleUiTest {
protected:
    // The type is kept so that callers can go on using the concrete layer. The pointer returned
    // does not keep the layer alive: a test that looks at it after it has left the scene needs a
    // RefPtr of its own.
    template <typename T>
    T* open(T* layer) {
        scene()->addChild(layer);
        step();
        return layer;
    }
    // "in" is a third of a second long.
    void playIn() { stepSeconds(0.5); }
    // The step is a local whose address is dispatched, so a listener has to copy what it needs,
    // such as the mission id, before the call returns.
    void plotStep(int type, int mission) {
        __L2E_START_PLOT step;
        step.missionId = mission;
        step.type = type;
        dispatch("START_PLOT", &step);
    }
};

TEST_F(ResultLayersTest, CampaignVictoryAsksForItsStarsAndShowsThem) {
    GameWinLayer* win = GameWinLayer::create();
    // The report is sent when "in" ends, so its three values are set before the layer is opened.
    win->setLeftSecond(75);
    win->setHeroHp(400);
    win->setHeroMaxHp(800);
    open(win);
    EXPECT_TRUE(requests().empty());
    playIn();
    // The order matters: the report, 10, goes first and 111 follows it.
    ASSERT_EQ(requestIds(), (std::vector<int>{10, 111}));
    const auto asked = requests()[0].as<__E2L_FIGHT_STAR>();
    EXPECT_EQ(asked.heroHp, 400);
    EXPECT_EQ(asked.heroMaxHp, 800);
    EXPECT_EQ(asked.secondsLeft, 75);

    auto star = campaignStars();
    dispatch("STAGE_STAR", &star);
    EXPECT_EQ(battleui::textOf(win->getStar1Descript()), "副本通关");
    EXPECT_EQ(battleui::textOf(win->getStar2Descript()), "时间剩余60秒");
    EXPECT_EQ(battleui::textOf(win->getStar3Descript()), "生命剩余50%");
    EXPECT_EQ(battleui::textOf(win->getGoldText()), "120");
    EXPECT_EQ(battleui::textOf(win->getExpText()), "45");
    // The answer carries no first-clear gold, so the frame stays hidden.
    EXPECT_FALSE(win->getFirstFrame()->isVisible());
    EXPECT_EQ(win->getTimeline()->getCurrentSection(), "play1");
    stepSeconds(1.0);
    EXPECT_EQ(win->getTimeline()->getCurrentSection(), "play2");
    // An earned star is a child added to its slot's image, so the number of children tells whether
    // it was shown: slots 1 and 3 get one each.
    EXPECT_EQ(win->getStar1Img()->getChildrenCount(), 1u);
    EXPECT_EQ(win->getStar2Img()->getChildrenCount(), 0u);  // not earned: stays empty
    EXPECT_EQ(win->getStar3Img()->getChildrenCount(), 1u);
}

TEST_F(ResultLayersTest, StarTextsByKind) {
    // Kind 3 has a fixed text and ignores its value, which is why it is tried with both 0 and 77.
    // The kinds 0 and 9 give an empty text.
    struct Case {
        int kind;
        int value;
        const char* text;
    } cases[] = {{1, 60, "时间剩余60秒"}, {2, 50, "生命剩余50%"}, {3, 0, "未使用血瓶"}, {3, 77, "未使用血瓶"},
                 {0, 5, ""},              {9, 1, ""}};
    for (const auto& c : cases) EXPECT_EQ(GameWinLayer::getStarText(c.kind, c.value), c.text) << c.kind;
}

// Gold alone decides: firstExp is 30 in both rounds, yet with firstGold 0 the frame stays hidden.
TEST_F(ResultLayersTest, FirstClearShowsItsFrameOnlyWithGold) {
    for (int firstGold : {0, 300}) {
        GameWinLayer* win = open(GameWinLayer::create());
        playIn();
        auto star = campaignStars();
        star.firstGold = firstGold;
        star.firstExp = 30;
        dispatch("STAGE_STAR", &star);
        EXPECT_EQ(win->getFirstFrame()->isVisible(), firstGold > 0) << firstGold;
        if (firstGold > 0) {
            EXPECT_EQ(battleui::textOf(win->getFirstGoldText()), "300");
            EXPECT_EQ(battleui::textOf(win->getFirstExpText()), "30");
        }
        // The layer has to go before the next round, or two of them would hear the next
        // STAGE_STAR.
        win->removeFromParent();
    }
}

// The early taps fall during "in", before the answer, right after it and in the middle of "play1".
// None of them counts, and none is remembered for later: the layer still needs a new tap once it
// is waiting.
TEST_F(ResultLayersTest, TapsCountOnlyOnceTheStarsHavePlayed) {
    GameWinLayer* win = open(GameWinLayer::create());
    tapAt({480.f, 320.f});
    playIn();
    tapAt({480.f, 320.f});
    auto star = campaignStars();
    dispatch("STAGE_STAR", &star);
    tapAt({480.f, 320.f});
    stepSeconds(0.4);  // "play1" is still running
    tapAt({480.f, 320.f});
    EXPECT_FALSE(win->isWaitingForTap());
    EXPECT_EQ(requestCount(25), 0);
    stepSeconds(1.0);
    ASSERT_TRUE(win->isWaitingForTap());
    tapAt({480.f, 320.f});
    // The second tap, at another place, must not send 25 again.
    tapAt({100.f, 100.f});
    ASSERT_EQ(requestCount(25), 1);
    // No story step has arrived, so the request does not ask for the hall.
    EXPECT_EQ(requests().back().toHall, 0);
}

// Each victory screen: a story step of kind 2 makes its tap go straight to the hall.
TEST_F(ResultLayersTest, AStoryStepOfKind2SendsTheVictoryTapToTheHall) {
    struct Case {
        const char* name;
        std::function<VictoryPopupLayer*()> make;
        bool stars;
    } cases[] = {
        {"campaign", [] { return GameWinLayer::create(); }, true},
        {"abyss", [] { return AbyssWinLayer::create(); }, true},
        {"tower", [] { return TowerWinLayer::create(); }, true},
        {"arena", [] { return ArenaWinLayer::create(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests gather over the rounds, so they are cleared for the counts below to belong to
        // one screen.
        clearRequests();
        VictoryPopupLayer* layer = open(c.make());
        plotStep(5, 70);  // other kinds are ignored
        EXPECT_EQ(layer->getToHall(), 0);
        plotStep(2, 71);
        EXPECT_EQ(layer->getToHall(), 1);
        playIn();
        // The arena screen has no stars to ask for, so it takes the tap as soon as "in" is over.
        // The others first need the answer and the time to play it.
        if (c.stars) {
            auto star = campaignStars();
            dispatch("STAGE_STAR", &star);
            stepSeconds(1.5);
        }
        tapAt({480.f, 320.f});
        const auto got = requests();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().id, 25);
        EXPECT_EQ(got.back().toHall, 1);
        // The finished story step is reported once and before the request to leave, as 25 is the
        // last one sent. It names mission 71, from the step of kind 2, and not 70 from the ignored
        // one.
        EXPECT_EQ(requestCount(114), 1);
        for (const auto& r : got) {
            if (r.id == 114) {
                EXPECT_EQ(r.as<__E2L_COMPLETE_PLOT>().missionId, 71);
            }
        }
        layer->removeFromParent();
        step();
    }
}

TEST_F(ResultLayersTest, AbyssAndTowerVictoriesShowTheirReward) {
    for (bool tower : {false, true}) {
        SCOPED_TRACE(tower ? "tower" : "abyss");
        clearRequests();
        // Both arms fit one pointer because TowerWinLayer derives from AbyssWinLayer; the root's
        // name tells which layout was loaded.
        AbyssWinLayer* win = open(tower ? TowerWinLayer::create() : AbyssWinLayer::create());
        EXPECT_EQ(win->getRoot()->getName(), tower ? "win3" : "win2");
        EXPECT_FALSE(win->getFirstFrame()->isVisible());
        playIn();
        // Only the report goes out here; the 111 that follows it on the campaign screen is not
        // sent.
        ASSERT_EQ(requestIds(), std::vector<int>{10});
        const auto asked = requests()[0].as<__E2L_FIGHT_STAR>();
        EXPECT_EQ(asked.heroHp + asked.heroMaxHp + asked.secondsLeft, 0);
        __L2E_STAGE_STAR star;
        star.gold = 80;
        star.exp = 20;
        // First-clear gold is given on purpose: these screens keep the frame hidden even so,
        // unlike the campaign screen.
        star.firstGold = 50;
        star.rewardIcon = "gem3.png";
        star.rewardCount = 4;
        dispatch("STAGE_STAR", &star);
        EXPECT_EQ(battleui::textOf(win->getGoldText()), "80");
        EXPECT_EQ(battleui::textOf(win->getExpText()), "20");
        // The message carries a bare file name, and the screen puts the folder in front of it.
        EXPECT_EQ(imageOf(win->getRewardImg()), "ui/common/gem3.png");
        EXPECT_EQ(battleui::textOf(win->getRewardCountText()), "4");
        EXPECT_FALSE(win->getFirstFrame()->isVisible());
        EXPECT_FALSE(win->isWaitingForTap());
        stepSeconds(1.0);
        tapAt({480.f, 320.f});
        EXPECT_EQ(requestCount(25), 1);
        win->removeFromParent();
        step();
    }
}

// Only the value 1 shows the division frame; 2 is tried to make sure that the check is not simply
// "not zero".
TEST_F(ResultLayersTest, ArenaResultsShowTheScoreAndADivisionChangeOnly) {
    struct Case {
        int changed;
        bool win;
    } cases[] = {{0, true}, {1, true}, {0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        __L2E_ARENA_RESULT result;
        result.id = c.win ? 19 : 20;
        result.gold = 150;
        result.score = 1030;
        result.scoreChange = c.win ? 30 : 10;
        result.divisionChanged = c.changed;
        result.icon = "div2.png";
        result.icon2 = "div2b.png";
        BattlePopupLayer* layer = nullptr;
        const ArenaResultWidgets* w = nullptr;
        if (c.win) {
            auto* l = ArenaWinLayer::create();
            // The result is handed over before the layer enters the scene, so the texts can be
            // checked straight after opening, without an answer to wait for.
            l->setupView(result);
            // This points into the layer, so it must not be used once the layer has been removed.
            w = &l->getWidgets();
            layer = l;
        } else {
            auto* l = ArenaFailLayer::create();
            l->setupView(result);
            w = &l->getWidgets();
            layer = l;
        }
        open(layer);
        EXPECT_EQ(battleui::textOf(w->goldText), "150");
        EXPECT_EQ(battleui::textOf(w->scoreText), "1030");
        EXPECT_EQ(battleui::textOf(w->deltaScoreText), c.win ? "30" : "10");
        EXPECT_EQ(w->divisionFrame->isVisible(), c.changed == 1);
        if (c.changed == 1) {
            EXPECT_EQ(imageOf(w->divisionIcon1), "ui/pvp/div2.png");
            EXPECT_EQ(imageOf(w->divisionIcon2), "ui/pvp/div2b.png");
        }
        clearRequests();
        playIn();
        // There is no "play1" here: the end of "in" leads straight to "play2", where the tap
        // counts.
        EXPECT_EQ(layer->getTimeline()->getCurrentSection(), "play2");
        tapAt({480.f, 320.f});
        // A win leaves with 25 and a loss with 28, the same request as a stage defeat.
        EXPECT_EQ(requestIds(), std::vector<int>{c.win ? 25 : 28});
        layer->removeFromParent();
        step();
    }
}

TEST_F(ResultLayersTest, StageDefeatLoopsAndLeavesOnTheFirstTap) {
    GameFailLayer* lose = open(GameFailLayer::create());
    // This tap falls during "in" and is lost, so the popup cannot be dismissed before it has been
    // seen.
    tapAt({480.f, 320.f});
    EXPECT_TRUE(requests().empty());
    playIn();
    EXPECT_EQ(lose->getTimeline()->getCurrentSection(), "play");
    EXPECT_TRUE(lose->getTimeline()->isLooping());
    tapAt({480.f, 320.f});
    // One tap is enough to leave; the second adds no request.
    tapAt({480.f, 320.f});
    EXPECT_EQ(requestIds(), std::vector<int>{28});
}

TEST_F(ResultLayersTest, TapToContinueRemovesEveryListenerOfTheBattle) {
    int heard = 0;
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "UPDATE_AP", [&heard](eng::EventCustom*) { ++heard; }, -1);
    // This is a reference, so it follows clicks that come after this line.
    const int& clicks = addButtonBeneath();
    open(GameFailLayer::create());
    tapAt({480.f, 320.f});  // swallowed by the popup
    dispatch("UPDATE_AP");
    // Hearing the event once while "in" still plays proves that the listener works, so the silence
    // later can only come from its removal.
    EXPECT_EQ(heard, 1);
    playIn();
    dispatch("UPDATE_AP");
    EXPECT_EQ(heard, 1);
    // The one listener left is not the test's own, which has just stayed silent.
    EXPECT_EQ(eng::Director::getInstance().getEventDispatcher().listenerCount(), 1u);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ResultLayersTest, TimeOverReportsBothFightersOnceAndGoes) {
    // No tap is made in this test: the layer sends its report and leaves by itself.
    GameTimeOverLayer* over = GameTimeOverLayer::create();
    over->setHeroHp(300);
    over->setMaxHeroHp(900);
    // An opponent at 0 hp is reported as 0 like any other value.
    over->setOpponentHp(0);
    over->setMaxOpponentHp(100);
    const eng::RefPtr<GameTimeOverLayer> keep(over);  // to look at it after it left
    open(over);
    playIn();
    stepSeconds(1.0);
    // The whole list is compared, so a second report or any other request would fail here.
    ASSERT_EQ(requestIds(), std::vector<int>{9});
    const auto sent = requests()[0].as<__E2L_FIGHT_TIME_OVER2>();
    EXPECT_EQ(sent.heroHp, 300);
    EXPECT_EQ(sent.heroMaxHp, 900);
    EXPECT_EQ(sent.opponentHp, 0);
    EXPECT_EQ(sent.opponentMaxHp, 100);
    EXPECT_EQ(over->getParent(), nullptr);
}

TEST_F(ResultLayersTest, ReviveTakesOneAnswer) {
    // Each button gets its turn as the first answer, with the other one as the late tap.
    struct Case {
        const char* first;
        const char* second;
        int request;
        const char* sound;
    } cases[] = {{"bg_img/ok_button", "bg_img/close_button", 26, "sound/click.mp3"},
                 {"bg_img/close_button", "bg_img/ok_button", 27, "sound/close.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        clearRequests();
        eng::Audio::getInstance().clearCalls();
        ReviveLayer* revive = open(ReviveLayer::create());
        const eng::RefPtr<ReviveLayer> keep(revive);  // to look at it after it left
        // The buttons work at once, before "in" ends.
        ASSERT_TRUE(tapPath(c.first));
        // The results of these two taps are not checked, because the buttons may no longer take
        // them. What counts is that the other answer and a repeat of the first add neither a
        // request nor a sound.
        tapPath(c.second);
        tapPath(c.first);
        EXPECT_EQ(requestIds(), std::vector<int>{c.request});
        EXPECT_EQ(eng::Audio::getInstance().effectsPlayed(), std::vector<std::string>{c.sound});
        EXPECT_EQ(revive->getTimeline()->getCurrentSection(), "out");
        // The answer only starts "out"; the layer leaves the scene when that has played.
        stepSeconds(1.0);
        EXPECT_EQ(revive->getParent(), nullptr);
    }
}

TEST_F(ResultLayersTest, VictoryAndDefeatPlayTheirTuneTheOthersLeaveTheMusic) {
    struct Case {
        const char* name;
        std::function<BattlePopupLayer*()> make;
        const char* tune;
    } cases[] = {
        {"campaign", [] { return GameWinLayer::create(); }, "sound/win.mp3"},
        {"abyss", [] { return AbyssWinLayer::create(); }, "sound/win.mp3"},
        {"tower", [] { return TowerWinLayer::create(); }, "sound/win.mp3"},
        {"arena win", [] { return ArenaWinLayer::create(); }, "sound/win.mp3"},
        {"arena loss", [] { return ArenaFailLayer::create(); }, "sound/lose.mp3"},
        {"defeat", [] { return GameFailLayer::create(); }, "sound/lose.mp3"},
        {"time over", [] { return GameTimeOverLayer::create(); }, nullptr},
        {"revive", [] { return ReviveLayer::create(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Audio& audio = eng::Audio::getInstance();
        // Battle music is started first so that "left alone" can be told from "nothing playing".
        // The calls are cleared after it, so the lists below hold only what the popup itself does.
        audio.playBackgroundMusic("sound/battle.mp3", true);
        audio.clearCalls();
        BattlePopupLayer* layer = open(c.make());
        if (c.tune) {
            EXPECT_EQ(audio.musicPlayed(), std::vector<std::string>{c.tune});
            EXPECT_TRUE(audio.isPreloaded(c.tune));
            EXPECT_EQ(audio.getBackgroundMusic(), c.tune);
            // The tune is the last call made and it loops, so it lasts as long as the player
            // leaves the screen open.
            EXPECT_TRUE(audio.calls().back().loop);
        } else {
            EXPECT_TRUE(audio.calls().empty());
            EXPECT_EQ(audio.getBackgroundMusic(), "sound/battle.mp3");
        }
        layer->removeFromParent();
        step();
    }
}

} // namespace
