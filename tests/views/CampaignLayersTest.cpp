// The campaign screens on recorded logic records fed through the router: the chapter strip,
// a chapter's stages, the stage card and the abyss, each opened from the hall.
#include "tests/views/ViewsTestSupport.h"

#include "engine/anim/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "views/CampaignLayers.h"

namespace {

using namespace viewtest;

// Looks at direct children only and returns the first match, or null. An earlier layer of the same
// type has to be gone before a test opens a new one, or the old one is returned.
template <typename T>
T* layerOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

// A missing node and a node of another type both give the placeholder text, since dynamic_cast of
// null is null. The comparison then fails with a readable message and no null is dereferenced.
std::string imageOf(eng::Node* n) {
    auto* image = dynamic_cast<eng::ui::ImageView*>(n);
    return image != nullptr ? image->getTexturePath() : "<no image>";
}

// Every test starts from an open hall with an empty request log. Each open helper fills a record,
// feeds it through answer(), lets the screen settle and looks the layer up under the hall. The
// helpers don't clear the log afterwards, so a test can check what a screen sends while opening
// and calls clearSent() itself before it checks taps.
class CampaignTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        m_hall = showHall(openHallSnapshot());
        settle();
        clearSent();
    }
    template <typename T>
    T* layer() {
        return layerOf<T>(m_hall);
    }

    // Chapters up to maxChapter are open and current is the highlighted one. The result is null if
    // the layer did not come up.
    BattleChapterLayer* openChapters(int maxChapter, int current) {
        __L2E_SHOW_BATTLE_CHAPTERS msg;
        msg.maxChapterId = maxChapter;
        msg.currChapterId = current;
        msg.img = "chapter1.png";
        answer(msg);
        settle(25);
        return layer<BattleChapterLayer>();
    }
    // One array of three star flags makes one stage. Ids count up from 1001 in the order given, so
    // the second entry is stage 1002, the number its start request carries. The star total is
    // fixed at 4 whatever flags are passed.
    ChapterStagesLayer* openStages(std::vector<std::array<int, 3>> stars, std::array<int, 3> boxes = {0, 0, 0}) {
        __L2E_SHOW_CHAPTER_STAGES msg;
        msg.img = "chapter1.png";
        msg.starCount = 4;
        for (int b = 0; b < 3; ++b) msg.boxState[b] = boxes[static_cast<std::size_t>(b)];
        int id = 1001;
        for (const auto& s : stars) {
            __STAGE_SUBINFO stage;
            stage.stageId = id++;
            stage.img = "1001.png";
            stage.icon = "icon1.png";
            stage.star1 = s[0];
            stage.star2 = s[1];
            stage.star3 = s[2];
            msg.stages.push_back(stage);
        }
        answer(msg);
        settle(25);
        return layer<ChapterStagesLayer>();
    }
    // Only the first star is earned. The three conditions have kinds 0, 1 and 3, and just the
    // second is given a value, 90. The first-clear rewards are parameters because the gold decides
    // whether their block shows.
    StageLayer* openStage(int firstGold = 350, int firstExp = 120) {
        __L2E_SHOW_STAGE msg;
        msg.stageId = 1001;
        msg.img = "1001.png";
        msg.heroImg = "choose01.png";
        msg.star[0] = 1;
        msg.starType[0] = 0;
        msg.starType[1] = 1;
        msg.starValue[1] = 90;
        msg.starType[2] = 3;
        msg.vit = 40;
        msg.vitCap = 60;
        msg.gold = 120;
        msg.exp = 50;
        msg.firstGold = firstGold;
        msg.firstExp = firstExp;
        answer(msg);
        settle(25);
        return layer<StageLayer>();
    }
    // Ids run from 1 while the arrays run from 0. The stage at index 1 is the only one with no
    // fights left, so it is the one row where a reset is on offer; the reset tests therefore tap
    // "#2".
    HallAbyssLayer* openAbyss(int openCount, int currAbyss = 0) {
        __L2E_SHOW_HALL_ABYSS msg;
        for (int k = 0; k < kAbyssStages; ++k) {
            msg.abyssId[k] = k + 1;
            msg.stageIcon[k] = "abyss_icon.png";
            msg.animation[k] = GameUtils::format("boss21%02d", k + 1);
            msg.petIcon[k] = "icon1.png";
            msg.fragmentCount[k] = k + 1;
            msg.gold[k] = 600 + 100 * k;
            msg.exp[k] = 120;
            msg.fightCount[k] = k == 1 ? 0 : 3;
        }
        msg.openStageCount = openCount;
        msg.vit = 30;
        msg.vitCap = 60;
        msg.currAbyss = currAbyss;
        answer(msg);
        settle(25);
        return layer<HallAbyssLayer>();
    }

    // Set anew in SetUp(); layer() searches its children.
    HallScene* m_hall = nullptr;
};

}  // namespace

// ---- chapters --------------------------------------------------------------------------------

TEST_F(CampaignTest, ChaptersOpenWithTheOpenCardsTheHighlightAnd106) {
    // A value other than 0, so that the check for 0 further down proves that opening the screen
    // cleared it.
    HallScene::autoPopLayerId = 2;
    BattleChapterLayer* chapters = openChapters(3, 1);
    ASSERT_NE(chapters, nullptr);
    // With chapter 3 the highest open one and chapter 1 current, card 1 rests in "play2", cards 2
    // and 3 in "play1", and cards 4 to 8 loop "close".
    for (int c = 1; c <= 8; ++c) {
        eng::Timeline* t = chapters->cardTimeline(c);
        ASSERT_NE(t, nullptr);
        if (c == 1) {
            EXPECT_EQ(t->getCurrentSection(), "play2") << "the current chapter is highlighted";
        } else {
            EXPECT_EQ(t->getCurrentSection(), c <= 3 ? "play1" : "close") << c;
            EXPECT_EQ(t->isLooping(), c > 3) << c;
        }
    }
    EXPECT_EQ(imageOf(node("chapter_scroll/#1/bg_img/Image_2")), "ui/dungeons/chapter1.png");
    EXPECT_EQ(chapters->shownChapter(), 1);
    EXPECT_EQ(sentIds(), (std::vector<int>{106}));
    // The second word is the number that guideStep() takes first for the same screen: 2 for the
    // chapters, 4 for the stage card.
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{106, 2}));
    EXPECT_EQ(HallScene::autoPopLayerId, 0);
    EXPECT_EQ(chapters->timeline()->getCurrentSection(), "play");
    EXPECT_TRUE(chapters->timeline()->isLooping());
}

TEST_F(CampaignTest, TheStripJumpsToTheCurrentCardAndNeverDividesByZero) {
    // The card is centred and the result kept within 0 to 100. For a card at 1030 the room is 2460
    // - 960 = 1500 and the offset 1030 - 480 = 550, about 36.7 percent. A card at 160 gives a
    // negative offset and 0; one at 2260 gives 1780, more than the room, and 100. Without room the
    // answer is 0 before any division.
    struct Case {
        float cardX, inner, screen, percent;
    } cases[] = {
        {160.f, 2460.f, 960.f, 0.f},    // the left end
        {2260.f, 2460.f, 960.f, 100.f},  // beyond the last full screen
        {1030.f, 2460.f, 960.f, 550.f * 100.f / 1500.f},
        {500.f, 960.f, 960.f, 0.f},      // no room
        {500.f, 800.f, 960.f, 0.f},      // narrower than the screen
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BattleChapterLayer::stripPercent(c.cardX, c.inner, c.screen), c.percent) << c.cardX;
    }
    openChapters(8, 8);
    auto* strip = dynamic_cast<eng::ui::ScrollView*>(node("chapter_scroll"));
    ASSERT_NE(strip, nullptr);
    // The last card moves the strip by its whole room: 960 - 2460 = -1500.
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -1500.f);
}

TEST_F(CampaignTest, ChapterNameAsksForAnotherChapterAndTheHighlightFollowsTheAnswer) {
    BattleChapterLayer* chapters = openChapters(3, 1);
    clearSent();
    ASSERT_TRUE(tapPath("chapter_scroll/#1/name_button"));
    EXPECT_TRUE(sent().empty()) << "the shown chapter";
    ASSERT_TRUE(tapPath("chapter_scroll/#2/name_button"));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{18, 2}));
    EXPECT_EQ(chapters->shownChapter(), 1) << "only the answer moves it";
    __L2E_SHOW_CHAPTER_NAME name;
    name.chapterId = 2;
    name.img = "chapter2.png";
    // The answer moves the highlight in two parts: the card left behind goes to "play3" and the
    // new one to "play2".
    answer(name);
    EXPECT_EQ(chapters->shownChapter(), 2);
    EXPECT_EQ(chapters->cardTimeline(1)->getCurrentSection(), "play3");
    EXPECT_EQ(chapters->cardTimeline(2)->getCurrentSection(), "play2");
    EXPECT_EQ(imageOf(node("chapter_scroll/#2/bg_img/Image_2")), "ui/dungeons/chapter2.png");
    // The shown chapter still becomes 12; just the card animation has nothing to act on.
    name.chapterId = 12;  // no such card: skipped
    answer(name);
    EXPECT_EQ(chapters->shownChapter(), 12);
}

TEST_F(CampaignTest, AGuideOnCardTwoLetsOnlyItsEnterButtonActAndReplacesAnEarlierFinger) {
    BattleChapterLayer* chapters = openChapters(3, 1);
    clearSent();
    // Each step puts its finger on a card under tag 100. The second step replaces the first, and
    // the third, for a card that doesn't exist, must leave the second in force.
    answer(guideStep(2, 3, 40));
    answer(guideStep(2, 2, 41));
    answer(guideStep(2, 9, 42));  // no card 9: ignored
    EXPECT_EQ(node("chapter_scroll/#3/bg_img")->getChildByTag(100), nullptr) << "the earlier finger is gone";
    ASSERT_NE(node("chapter_scroll/#2/bg_img")->getChildByTag(100), nullptr);
    EXPECT_EQ(chapters->getPlotButtonId(), 2);
    // Taps on the other buttons must send nothing while the step is pending, the guided card's own
    // name button included.
    for (const char* path : {"chapter_scroll/#2/name_button", "Button_1_0", "chapter_scroll/#1/bg_img/enter_button",
                             "chapter_scroll/#3/bg_img/enter_button"}) {
        ASSERT_TRUE(tapPath(path)) << path;
    }
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(tapPath("chapter_scroll/#2/bg_img/enter_button"));
    ASSERT_TRUE(tapPath("chapter_scroll/#2/bg_img/enter_button"));  // a second tap while it leaves
    // Two taps give two messages, not four: first 114, which completes guide step 41, then 19 with
    // the chapter. The order matters, as the step has to be reported before the screen's own
    // request.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{114, 41, 0}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{19, 2}));
    EXPECT_EQ(node("chapter_scroll/#2/bg_img")->getChildByTag(100), nullptr);
    settle(25);
    EXPECT_EQ(layer<BattleChapterLayer>(), nullptr) << "removed at the end of out";
}

TEST_F(CampaignTest, TheChaptersCloseButtonClosesWithoutARequest) {
    openChapters(1, 1);
    clearSent();
    // Drops the sounds played so far, so the count below covers this one tap.
    eng::Audio::getInstance().clearCalls();
    ASSERT_TRUE(tapPath("Button_1_0"));
    EXPECT_EQ(countEffect("close.mp3"), 1u);
    settle(25);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(layer<BattleChapterLayer>(), nullptr);
}

// ---- stages ----------------------------------------------------------------------------------

TEST_F(CampaignTest, StagesShowBoxesStarsAndFlagsAndJumpToTheNewest) {
    // State -1 hides a box but leaves it bright. State 1 shows it bright with the particle, 0
    // bright without it, and 2 dimmed without it.
    struct BoxCase {
        std::array<int, 3> states;
        std::array<bool, 3> shown, bright, particle;
    } boxCases[] = {
        {{-1, -1, -1}, {false, false, false}, {true, true, true}, {false, false, false}},
        {{1, 0, 2}, {true, true, true}, {true, true, false}, {true, false, false}},
    };
    for (const BoxCase& c : boxCases) {
        ChapterStagesLayer* stages = openStages({{0, 0, 0}, {1, 0, 1}}, c.states);
        ASSERT_NE(stages, nullptr);
        for (int b = 1; b <= 3; ++b) {
            // Searches from the layer's root, because a box in state -1 is invisible and must
            // still be found to check its other properties.
            eng::Node* box = stages->root()->getChildByPath(GameUtils::format("bg_img/box_text/#%d", b));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isVisible(), c.shown[b - 1]) << b;
            EXPECT_EQ(dynamic_cast<eng::ui::Widget*>(box)->isBright(), c.bright[b - 1]) << b;
            EXPECT_EQ(box->getChildByName("enable_particle")->isVisible(), c.particle[b - 1]) << b;
        }
        // The old layer has to go before the next round, since layer() returns the first match.
        // The step() gives the removal a frame to take effect.
        stages->removeOff();
        step();
    }
    // Six stages make the list wider than its view; with fewer, the jump to the right end might
    // not move it at all.
    ChapterStagesLayer* stages = openStages({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    eng::ui::ListView* list = stages->stageList();
    ASSERT_EQ(list->getItemCount(), 6u);
    eng::Node* first = list->getItem(0);
    eng::Node* second = list->getItem(1);
    EXPECT_EQ(first->getChildByName("start_button")->getTag(), 1001);
    // The flag marks a stage without any star. The second stage has stars 1 and 3, so its flag is
    // hidden and the star under tag 2 stays off.
    EXPECT_TRUE(first->getChildByName("flag_img")->isVisible());
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(first->getChildByTag(k)->isVisible()) << k;
    EXPECT_FALSE(second->getChildByName("flag_img")->isVisible());
    EXPECT_TRUE(second->getChildByTag(1)->isVisible());
    EXPECT_FALSE(second->getChildByTag(2)->isVisible());
    EXPECT_TRUE(second->getChildByTag(3)->isVisible());
    EXPECT_EQ(imageOf(second->getChildByName("title_img")), "ui/dungeons/1001.png");
    // The total comes from the record and is not summed from the stages, whose flags add up to 5
    // here.
    EXPECT_EQ(textAt("box_text/star_count_text"), "4");
    EXPECT_LT(list->getInnerContainerPosition().x, 0.f) << "jumped to the right end";
}

TEST_F(CampaignTest, StagesGuideOnTheSecondItemAndTheirRequests) {
    ChapterStagesLayer* stages = openStages({{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, {1, 0, 0});
    clearSent();
    // The list has three items, so item 5 has no button to point at. A step left pending here
    // would block every button with nothing to tap that completes it.
    answer(guideStep(3, 5));  // past the end of the list: ignored, nothing blocked
    EXPECT_FALSE(stages->guide().pending());
    answer(guideStep(3, 2, 51));
    ASSERT_NE(stages->stageList()->getItem(1)->getChildByTag(100), nullptr);
    // Box, close button and the first item's start button are all blocked while the guide points
    // at the second item.
    for (const char* path : {"box_text/#1", "bg_img/close_button"}) ASSERT_TRUE(tapPath(path));
    ASSERT_TRUE(tapNode(stages->stageList()->getItem(0)->getChildByName("start_button")));
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(tapNode(stages->stageList()->getItem(1)->getChildByName("start_button")));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{114, 51, 0}));
    // 1002 is the id of the second item, sent after the guide step is reported.
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{20, 1002}));
    settle(25);
    EXPECT_EQ(layer<ChapterStagesLayer>(), nullptr);

    // A fresh screen without a guide, where the same box and close button act again.
    stages = openStages({{1, 1, 1}}, {1, 0, 0});
    clearSent();
    ASSERT_TRUE(tapPath("box_text/#1"));
    EXPECT_EQ(sent().back().words, (std::vector<std::int32_t>{29, 1}));
    __L2E_OPEN_STAR_BOX opened;
    opened.box = 1;
    // The answer, not the tap, turns the box from state 1 to its opened look: dimmed and without
    // the particle.
    answer(opened);
    eng::Node* box1 = stages->root()->getChildByPath("bg_img/box_text/#1");
    EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(box1)->isBright());
    EXPECT_FALSE(box1->getChildByName("enable_particle")->isVisible());
    // A box number outside 1 to 3 changes nothing, and the screen keeps working: the close request
    // below still goes out.
    opened.box = 7;  // no such box
    answer(opened);
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{23}));
}

TEST_F(CampaignTest, TheBoxPreviewShowsTheSlotsWithAmounts) {
    openStages({{1, 1, 1}});
    // A slot with count 0 is hidden. The second case reuses the same screen after the first popup
    // has closed, so slots hidden in the first case must show again in the second.
    struct Case {
        std::array<int, 3> counts;
        std::array<bool, 3> shown;
    } cases[] = {{{500, 0, 0}, {true, false, false}}, {{500, 2, 3}, {true, true, true}}};
    for (const Case& c : cases) {
        __L2E_SHOW_STAR_BOUNDS bounds;
        for (int k = 0; k < 3; ++k) {
            bounds.icon[k] = GameUtils::format("ui/common/drop-%d.png", k);
            bounds.count[k] = c.counts[static_cast<std::size_t>(k)];
        }
        answer(bounds);
        const char* slots[3] = {"gold_img", "stone_img", "vit_img"};
        for (int k = 0; k < 3; ++k) {
            eng::Node* slot = node(GameUtils::format("bound/bg_img/%s", slots[k]));
            EXPECT_EQ(slot != nullptr, c.shown[k]) << slots[k];
            if (slot != nullptr) {
                EXPECT_EQ(imageOf(slot), bounds.icon[k]);
                EXPECT_EQ(textAt(GameUtils::format("bound/bg_img/%s/count_text", slots[k])),
                          std::to_string(c.counts[static_cast<std::size_t>(k)]));
            }
        }
        // The popup has to be gone before the next case; otherwise the lookups by "bound" could
        // hit the old one.
        ASSERT_TRUE(tapPath("bound/bg_img/close_button"));
        settle(25);
        EXPECT_EQ(node("bound"), nullptr);
    }
}

// ---- stage card ------------------------------------------------------------------------------

TEST_F(CampaignTest, TheStageCardShowsStarsRewardsAndAsksForTheVitCountdown) {
    // The kind picks the sentence, and the value appears only for kinds 1 and 2. An unknown kind
    // such as 7 gives an empty text instead of a wrong condition.
    struct Star {
        int kind, value;
        const char* text;
    } stars[] = {{0, 0, "副本通关"}, {1, 90, "时间剩余90秒"}, {2, 50, "生命剩余50%"}, {3, 0, "未使用血瓶"}, {7, 1, ""}};
    for (const Star& s : stars) EXPECT_EQ(StageLayer::getStarText(s.kind, s.value), s.text) << s.kind;

    StageLayer* card = openStage();
    ASSERT_NE(card, nullptr);
    // The card sends two requests by itself on opening: 147 for the VIT countdown, then 106.
    EXPECT_EQ(sentIds(), (std::vector<int>{147, 106}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{106, 4}));
    EXPECT_EQ(textAt("star1_text"), "副本通关");
    EXPECT_EQ(textAt("star2_text"), "时间剩余90秒");
    EXPECT_EQ(textAt("star3_text"), "未使用血瓶");
    EXPECT_NE(node("star1_flag"), nullptr);
    EXPECT_EQ(node("star2_flag"), nullptr);
    EXPECT_EQ(textAt("VIT_img/curr_VIT_text"), "40");
    EXPECT_EQ(textAt("VIT_img/max_VIT_text"), "60");
    EXPECT_EQ(textAt("bounds_bg/gold/count_text"), "120");
    EXPECT_EQ(textAt("first_bg/exp/count_text"), "120");
    auto* hero = dynamic_cast<eng::ui::Button*>(node("sel_button"));
    ASSERT_NE(hero, nullptr);
    // Both button states use the same picture, so pressing the hero does not change it.
    EXPECT_EQ(hero->getNormalTexturePath(), "ui/head/choose01.png");
    EXPECT_EQ(hero->getPressedTexturePath(), "ui/head/choose01.png");
    EXPECT_EQ(imageOf(node("name_bg_img/name_img")), "ui/dungeons/1001.png");
    card->removeOff();
    step();
    // Gold alone decides: with 0 gold and 120 experience the whole first-clear block is hidden.
    openStage(0, 120);
    EXPECT_EQ(node("first_bg"), nullptr) << "no first-clear gold: hidden even with experience";
}

TEST_F(CampaignTest, StartWaitsForTheAnswerAndTheCardLeavesOnlyWhenTheBattleStarts) {
    openStage();
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/start_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{21}));
    __L2E_START_STAGE start;
    // The start request doesn't close the card. An answer with vitShort set shows a tip and keeps
    // it open; only an answer with 0 lets it leave.
    start.vitShort = 1;
    answer(start);
    EXPECT_NE(node("tips"), nullptr);
    settle(25);
    ASSERT_NE(layer<StageLayer>(), nullptr) << "VIT short: the card stays";
    start.vitShort = 0;
    answer(start);
    settle(25);
    EXPECT_EQ(layer<StageLayer>(), nullptr);

    openStage();
    clearSent();
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    // The first tap already starts the card leaving, so the second must not send 22 again.
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{22})) << "a double tap closes once";
}

TEST_F(CampaignTest, TheVitCountdownCountsDownPerFrameAndStopsOnFlagZero) {
    StageLayer* card = openStage();
    __L2E_UPDATE_VIT_CD cd;
    // 75 seconds show as 01:15 at once. One frame takes off 1/60 s, and the remaining 74.98 s show
    // as 01:14 because fractions are cut off, not rounded.
    cd.running = 1;
    cd.seconds = 75;
    answer(cd);
    EXPECT_EQ(textAt("VIT_cd_text"), "01:15");
    EXPECT_NE(node("VIT_cd_tip_text"), nullptr);
    step();
    EXPECT_EQ(textAt("VIT_cd_text"), "01:14") << "the frame lowers it first";
    step(74 * 60 - 1);
    EXPECT_EQ(textAt("VIT_cd_text"), "00:00");
    // These frames carry the count past zero. From there the text stays "Ready" and never shows a
    // negative time.
    step(61);
    EXPECT_EQ(textAt("VIT_cd_text"), "Ready");
    step(10);
    EXPECT_EQ(textAt("VIT_cd_text"), "Ready");
    // Reaching zero does not hide the countdown; only a record with running at 0 removes the time
    // and its label.
    cd.running = 0;
    cd.seconds = 0;
    answer(cd);
    EXPECT_EQ(node("VIT_cd_text"), nullptr);
    EXPECT_EQ(node("VIT_cd_tip_text"), nullptr);
    (void)card;
    __L2E_UPDATE_VIT vit;
    vit.vit = 12;
    vit.vitCap = 60;
    answer(vit);
    EXPECT_EQ(textAt("VIT_img/curr_VIT_text"), "12");
}

TEST_F(CampaignTest, AGuideOnTheStartButtonBlocksCloseAndVitAndCompletesFirst) {
    StageLayer* card = openStage();
    clearSent();
    // The guide points at the start button, so closing and buying VIT are blocked until it is
    // tapped.
    answer(guideStep(4, 1, 61, 2));
    ASSERT_NE(node("bg_img/start_button")->getChildByTag(100), nullptr);
    EXPECT_EQ(card->getPlotMissionId(), 61);
    ASSERT_TRUE(tapPath("bg_img/close_button"));
    ASSERT_TRUE(tapPath("VIT_img/VIT_button"));
    EXPECT_TRUE(sent().empty());
    // The tap reports step 61 first and then sends the start request. The card is still open, as
    // no answer to 21 has come.
    ASSERT_TRUE(tapPath("bg_img/start_button"));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{114, 61, 0}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{21}));
    clearSent();
    // With the step completed the same VIT button, silent before, sends its request again.
    ASSERT_TRUE(tapPath("VIT_img/VIT_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{102}));
}

TEST_F(CampaignTest, BuyVitWithTheCardsPopupOpenActsOnce) {
    openStage();
    __L2E_SHOW_BUY_VIT show;
    show.id = 121;
    show.buyCount = 3;
    show.price = 50;
    answer(show);
    settle(20);
    EXPECT_EQ(textAt("VIT/bg_img/count_text"), "3");
    clearSent();
    ASSERT_TRUE(tapPath("VIT/bg_img/ok_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{103}));
    __L2E_BUY_VIT refused;
    // A result other than 0 is a refusal. It shows a toast but leaves the popup open, so the count
    // can still be renewed and checked below.
    refused.result = 3;
    answer(refused);
    int toasts = 0;
    // Walks the whole hall and counts the toasts; looking one up by name could not tell one from
    // two.
    m_hall->visitInDrawOrder([&toasts](eng::Node* n) { toasts += n->getName() == "tips" ? 1 : 0; }, true);
    EXPECT_EQ(toasts, 1) << "the card's popup answers; the hall's (closed) one does not";
    __L2E_UPDATE_VIT_BUY_COUNT renewed;
    renewed.buyCount = 5;
    answer(renewed);
    EXPECT_EQ(textAt("VIT/bg_img/count_text"), "5");
    ASSERT_TRUE(tapPath("VIT/bg_img/close_button"));
    settle(20);
    EXPECT_EQ(node("VIT"), nullptr);
    // Closing the popup must not take the card below it along.
    EXPECT_NE(layer<StageLayer>(), nullptr);
}

// ---- abyss -----------------------------------------------------------------------------------

TEST_F(CampaignTest, TheAbyssShowsOpenStagesWithBossesAndVeilsTheOthers) {
    // Three of ten stages are open: rows 1 to 3 show their picture and a boss, the others the veil
    // and an empty platform.
    HallAbyssLayer* abyss = openAbyss(3);
    ASSERT_NE(abyss, nullptr);
    EXPECT_EQ(sentIds(), (std::vector<int>{147, 106}));
    EXPECT_EQ(sent()[1].words, (std::vector<std::int32_t>{106, 13}));
    eng::ui::ListView* list = abyss->abyssList();
    ASSERT_EQ(list->getItemCount(), 10u);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        eng::Node* row = list->getItem(k);
        EXPECT_EQ(row->getTag(), k + 1) << "tagged with the record's abyss id";
        const bool open = k < 3;
        EXPECT_EQ(row->getChildByName("shimobg")->isVisible(), !open);
        EXPECT_EQ(row->getChildByName("name_img")->isVisible(), open);
        // A locked row has no boss node at all, not just a hidden one.
        EXPECT_EQ(row->getChildByName("platform_node")->getChildrenCount(), open ? 1u : 0u);
    }
    eng::Node* boss = list->getItem(0)->getChildByName("platform_node")->getChildren()[0];
    EXPECT_FLOAT_EQ(boss->getScale(), 0.7f);
    EXPECT_EQ(boss->getLocalZOrder(), 10);
    EXPECT_EQ(dynamic_cast<eng::Armature*>(boss)->getAnimation()->getCurrentMovementID(), "wait");
    eng::Node* picture = list->getItem(0)->getChildByName("name_img");
    EXPECT_EQ(imageOf(picture), "ui/abyss/abyss_icon.png");
    EXPECT_EQ(imageOf(picture->getChildByName("icon")), "ui/common/icon1.png");
    // The first record has 1 fragment, 600 gold and 3 fights left, so its reset button is hidden;
    // the second has no fights left and shows it.
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(picture->getChildByPath("icon/count_text"))->getString(), "1");
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(picture->getChildByName("gold_count"))->getString(), "600");
    EXPECT_FALSE(picture->getChildByName("reset_button")->isVisible());
    EXPECT_TRUE(list->getItem(1)->getChildByPath("name_img/reset_button")->isVisible()) << "no fights left";
    EXPECT_EQ(textAt("VIT_img/curr_VIT_text"), "30");
}

TEST_F(CampaignTest, TheAbyssListStartsAtTheLastAbyss) {
    // The list stays at the left end for 0, which is no abyss, for 1, which is the first row, and
    // for 11, which lies past the ten rows. Abyss 7 scrolls it.
    struct Case {
        int curr;
        bool atLeft;
    } cases[] = {{0, true}, {1, true}, {7, false}, {11, true}};
    for (const Case& c : cases) {
        HallAbyssLayer* abyss = openAbyss(10, c.curr);
        EXPECT_EQ(abyss->abyssList()->getInnerContainerPosition().x == 0.f, c.atLeft) << c.curr;
        abyss->removeOff();
        step();
    }
}

TEST_F(CampaignTest, StartIsSentOnceUntilARefusalAndAPassedCheckRunsStartThen84) {
    HallAbyssLayer* abyss = openAbyss(3);
    clearSent();
    ASSERT_TRUE(tapPath("#1/start_button"));
    // The layer counts as starting from the first tap, so the second sends nothing until an answer
    // comes.
    ASSERT_TRUE(tapPath("#1/start_button"));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{83, 1}));
    __L2E_CHECK_START_ABYSS check;
    // A refusal ends the starting state and shows a tip. Without that reset the tap on the second
    // row would be swallowed.
    check.result = 3;
    answer(check);
    EXPECT_FALSE(abyss->isStarting());
    EXPECT_NE(node("tips"), nullptr);
    ASSERT_TRUE(tapPath("#2/start_button"));
    EXPECT_EQ(sent().back().words, (std::vector<std::int32_t>{83, 2}));
    // A passed check runs the "start" section first; 84 goes out during the frames after it, not
    // together with the answer.
    check.result = 0;
    answer(check);
    EXPECT_EQ(abyss->timeline()->getCurrentSection(), "start");
    EXPECT_EQ(node("VIT_cd_text"), nullptr);
    clearSent();
    settle(45);
    EXPECT_EQ(sentIds(), (std::vector<int>{84}));
}

TEST_F(CampaignTest, AResetIsOfferedBoughtOnceAndShown) {
    openAbyss(3);
    clearSent();
    ASSERT_TRUE(tapPath("#2/name_img/reset_button"));
    EXPECT_EQ(sent().back().words, (std::vector<std::int32_t>{85, 2}));
    // The tap only asks for an offer. The popup is built from this record, and the purchase later
    // carries the abyss id 2.
    __L2E_SHOW_RESET_ABYSS offer;
    offer.price = 10;
    offer.resetCount = 1;
    offer.abyssId = 2;
    answer(offer);
    settle(20);
    EXPECT_EQ(textAt("buy/bg_img/count_text"), "1");
    EXPECT_EQ(textAt("buy/bg_img/price_text"), "10");
    clearSent();
    ASSERT_TRUE(tapPath("buy/bg_img/buy_button"));
    // Buying costs something, so a popup that is already leaving must not send 86 a second time.
    ASSERT_TRUE(tapPath("buy/bg_img/buy_button"));
    EXPECT_EQ(sentIds(), (std::vector<int>{86})) << "a second tap while the popup leaves costs nothing";
    EXPECT_EQ(sent()[0].words, (std::vector<std::int32_t>{86, 2}));
    __L2E_RESET_ABYSS done;
    done.abyssId = 2;
    done.fightCount = 1;
    // The row has a fight again, so the count shows 1 and the reset button goes away.
    answer(done);
    EXPECT_EQ(textAt("#2/name_img/fight_count_text"), "1");
    EXPECT_EQ(node("#2/name_img/reset_button"), nullptr);
    // Id 40 matches no row and is skipped. The refusal sent next has the same id and must still
    // show its tip.
    done.abyssId = 40;  // no such stand: skipped
    answer(done);
    done.result = 3;
    answer(done);
    EXPECT_NE(node("tips"), nullptr);
    settle(20);
    EXPECT_EQ(node("buy"), nullptr);
}
