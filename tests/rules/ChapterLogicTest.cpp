// The campaign road in the hall rules: the chapter list, a chapter's stages, the stage card, the
// start of a stage into the battle state and back, and the star boxes.
#include "tests/rules/RulesTestSupport.h"

#include "battle/GameCore.h"
#include "services/GameUtils.h"
#include "data/Account.h"
#include "data/Chapter.h"
#include "data/Proving.h"
#include "data/VIT.h"
#include "rules/ChapterLogic.h"

namespace {

ClientLogic* controller() { return Singleton<ClientLogic>::instance(); }
Chapter* chapter() { return Singleton<Chapter>::instance(); }
VIT* vit() { return Singleton<VIT>::instance(); }


} // namespace

// Fixture for the way from the hall through the chapter list, the stages and the stage card into a
// battle. The view's requests build on one another: a request with only an id works on the chapter
// or stage picked by an earlier one.
class CampaignRoadTest : public RulesTest {
protected:
    // The road from the hall into a campaign battle: chapter list, chapter 1, stage 1001, start.
    void roadIntoStage1001() {
        // The order matters. The hall is loaded before forwards are recorded, and request 21
        // carries no stage id, so it starts the stage that request 20 chose, which in turn lies in
        // the chapter chosen by request 19.
        loadIntoHall();
        recordForwards();
        request(L2EMessage{.id = 30});
        request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
        request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1001});
        request(L2EMessage{.id = 21});
    }
};

// Sends the road step by step instead of through the helper, because it also compares files from
// before and after the start.
TEST_F(CampaignRoadTest, FromTheHallIntoStage1001AndBackAfterADefeat) {
    // Entering the chapter has to create this file, so the test is only meaningful if it is not
    // there yet.
    ASSERT_TRUE(fileText("chapter1.json").empty());
    loadIntoHall();
    // Read after the hall has loaded, so that what loading writes to VIT.json does not count as a
    // change made by the start.
    const std::string vitBefore = fileText("VIT.json");
    recordForwards();
    request(L2EMessage{.id = 30});
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1001});
    request(L2EMessage{.id = 21});

    // One answer per request, in order: 30 gives 32, 19 gives 35, 20 gives 36 and 21 gives 37.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{32, 35, 36, 37, 5}));  // 5: the battle's loading scene
    EXPECT_EQ(m_sent.last<__L2E_START_STAGE>(37).vitShort, 0);
    const auto stages = m_sent.last<__L2E_SHOW_CHAPTER_STAGES>(35);
    ASSERT_EQ(stages.stages.size(), 1u) << "a new chapter file opens its first stage only";
    EXPECT_EQ(stages.stages[0].stageId, 1001);
    EXPECT_FALSE(fileText("chapter1.json").empty());

    EXPECT_EQ(controller()->getCurrState(), GAME_STATE_BATTLE);
    // The stage id is set and the abyss, tower and arena ids are cleared before the state changes
    // to loading, so the battle finds one target and no leftover from another mode.
    const std::vector<std::pair<std::string, int>> toBattle{
        {"GameCore::setStageId", 1001}, {"GameCore::setAbyssId", 0}, {"GameCore::setTowerId", 0},
        {"GameCore::setAreanId", 0}, {"GameCore::changeGameState", FIGHT_STATE_LOADING}};
    // Other forwards may come before these, so the search begins at setStageId. From there the
    // five must follow one another with nothing in between.
    const auto first = std::find(m_forwards.begin(), m_forwards.end(), toBattle.front());
    ASSERT_NE(first, m_forwards.end());
    EXPECT_TRUE(std::equal(toBattle.begin(), toBattle.end(), first));
    EXPECT_EQ(fileText("VIT.json"), vitBefore) << "the start takes no stamina";

    m_sent.clear();
    // Leaving by request 28 reopens the hall with layer 4; the next test leaves by request 25 and
    // gets layer 3.
    request(L2EMessage{.id = 28});
    EXPECT_EQ(controller()->getCurrState(), GAME_STATE_HALL);
    EXPECT_EQ(m_sent.last<__L2E_SHOW_HALL>(40).popLayerId, 4);
}

TEST_F(CampaignRoadTest, AWinBackToTheStagesReopensLayer3AndTheHallEntryStaysQuiet) {
    roadIntoStage1001();
    ASSERT_EQ(controller()->getCurrState(), GAME_STATE_BATTLE);
    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 25, .value = 0});
    EXPECT_EQ(m_sent.last<__L2E_SHOW_HALL>(40).popLayerId, 3);
    m_sent.clear();
    // After the return, request 116 must send nothing, so that the layer just reopened is not
    // followed by another hall record.
    request(L2EMessage{.id = 116});
    EXPECT_TRUE(m_sent.entries().empty());
}

// The first list request picks a chapter by itself. Once the player has entered one, later lists
// keep it, even if a higher chapter is open.
TEST_F(CampaignRoadTest, TheFirstListSelectsTheHighestOpenChapterAndLaterEntriesKeepTheirChoice) {
    loadIntoHall();
    Chapter* c = chapter();  // created by the first request's ChapterLogic
    Singleton<ChapterLogic>::instance();
    // Chapter 2 is opened before the first list request, because that request is the one that
    // selects the highest open chapter.
    c->openChapter(2);
    request(L2EMessage{.id = 30});
    auto list = m_sent.last<__L2E_SHOW_BATTLE_CHAPTERS>(32);
    EXPECT_EQ(list.maxChapterId, 2);
    EXPECT_EQ(list.currChapterId, 2);
    EXPECT_EQ(list.img, "chapter2.png");

    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    // Chapter 1 was entered just before, so the list now reports 1 as current while the highest
    // open one stays 2.
    request(L2EMessage{.id = 30});
    list = m_sent.last<__L2E_SHOW_BATTLE_CHAPTERS>(32);
    EXPECT_EQ(list.maxChapterId, 2);
    EXPECT_EQ(list.currChapterId, 1);

    // Chapter 3 is above the highest open chapter, yet its name and image are answered: request 18
    // only reads the row.
    request(__E2L_CLICK_CHAPTER_NAME{.id = 18, .chapter = 3});
    const auto name = m_sent.last<__L2E_SHOW_CHAPTER_NAME>(34);
    EXPECT_EQ(name.chapterId, 3);
    EXPECT_EQ(name.img, "chapter3.png");
    EXPECT_EQ(c->getCurrChapter(), 1) << "naming a chapter does not enter it";

    // Request 23 answers with the same kind of record as request 30, but under id 33 instead of
    // 32.
    request(L2EMessage{.id = 23});
    EXPECT_EQ(m_sent.last<__L2E_SHOW_BATTLE_CHAPTERS>(33).currChapterId, 1);

    // A chapter without a row: silence on E2L 19, an empty image on E2L 18.
    m_sent.clear();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 9});
    EXPECT_TRUE(m_sent.entries().empty());
    EXPECT_EQ(c->getCurrChapter(), 1);
    request(__E2L_CLICK_CHAPTER_NAME{.id = 18, .chapter = 9});
    EXPECT_EQ(m_sent.last<__L2E_SHOW_CHAPTER_NAME>(34).img, "");
    // count() is used because operator[] would insert the very row whose absence is being checked.
    EXPECT_EQ(Chapter::configMap.count(9), 0u) << "lookups do not insert rows";
    EXPECT_EQ(Chapter::saveMap.count(9), 0u);
}

// Chapter 1 gets two stars on open stage 1001, an open stage 1002 without stars, and three stars
// on stage 1004, which stays closed. The list must show two stages and two stars.
TEST_F(CampaignRoadTest, TheStageListHoldsAndCountsOnlyOpenStages) {
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    const int won[3] = {1, 1, 0};
    chapter()->boundsStar(1, 1001, won);
    // Marking 1001 as done is what opens the next stage; the stars alone would leave the list with
    // one entry.
    chapter()->updateStageInfo(1, 1001);  // opens 1002
    const int closedStars[3] = {1, 1, 1};
    chapter()->boundsStar(1, 1004, closedStars);  // stars on a closed stage are neither listed nor counted

    // Request 22 names no chapter and answers for the one entered above.
    request(L2EMessage{.id = 22});
    const auto msg = m_sent.last<__L2E_SHOW_CHAPTER_STAGES>(35);
    EXPECT_EQ(msg.img, "chapter1.png");
    ASSERT_EQ(msg.stages.size(), 2u);
    EXPECT_EQ(msg.stages[0].stageId, 1001);
    EXPECT_EQ(msg.stages[0].img, "1001.png");
    EXPECT_EQ(msg.stages[0].icon, "icon1.png");
    EXPECT_EQ(msg.stages[0].star1 + msg.stages[0].star2 + msg.stages[0].star3, 2);
    EXPECT_EQ(msg.stages[1].stageId, 1002);
    // 2 from stage 1001 and 0 from 1002. Counting the closed stage 1004 as well would give 5.
    EXPECT_EQ(msg.starCount, 2);
    EXPECT_EQ(msg.boxState[0], -1) << "chapter 1 has no boxes";
}

// The first place on the card is the win star, kind 0. Then come the conditions the row sets, in
// the order time (1), health (2), potion (3), and the card has room for two of them.
TEST_F(CampaignRoadTest, StageCardListsTheWinStarAndAtMostTwoConditions) {
    struct Case {
        int second, hpPer, bottle;
        std::array<int, 3> kinds, values;
    };
    // In the second row all three conditions are set, so time and health fill the card. The last
    // row shows that a bottle value of 7 only switches the condition on: its kind is 3 but its
    // value is 0. Unused places read 0 and 0, the same as the win star.
    const Case cases[] = {
        {90, 0, 1, {0, 1, 3}, {0, 90, 0}},
        {90, 50, 1, {0, 1, 2}, {0, 90, 50}},  // the potion condition is dropped
        {0, 40, 1, {0, 2, 3}, {0, 40, 0}},
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {0, 0, 7, {0, 3, 0}, {0, 0, 0}},
    };
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    for (const Case& c : cases) {
        // A reference into the live map, so the edits reach the row the rules read. The card is
        // requested again after the edit because the one already sent does not change.
        __STAGE_CONFIG& row = chapter()->stageConfigMap[1001];
        row.star_second = c.second;
        row.star_hp_per = c.hpPer;
        row.star_use_bottle = c.bottle;
        request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1001});
        const auto card = m_sent.last<__L2E_SHOW_STAGE>(36);
        EXPECT_EQ((std::array<int, 3>{card.starType[0], card.starType[1], card.starType[2]}), c.kinds)
            << c.second << " " << c.hpPer << " " << c.bottle;
        EXPECT_EQ((std::array<int, 3>{card.starValue[0], card.starValue[1], card.starValue[2]}), c.values)
            << c.second << " " << c.hpPer << " " << c.bottle;
    }
}

// The first-win rewards are shown while the stage has no win star and become 0 afterwards.
TEST_F(CampaignRoadTest, StageCardShowsTheFirstWinRewardsUntilTheStageIsWon) {
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1006});  // the sample stage with two conditions
    auto card = m_sent.last<__L2E_SHOW_STAGE>(36);
    EXPECT_EQ(card.stageId, 1006);
    EXPECT_EQ(card.img, "1006.png");
    // The hero picture follows the account's current job, so the expected name is built from the
    // account and not written out.
    EXPECT_EQ(card.heroImg, GameUtils::format("choose0%d.png", Singleton<Account>::instance()->getData().curr_job));
    EXPECT_EQ((std::array<int, 3>{card.starType[0], card.starType[1], card.starType[2]}), (std::array<int, 3>{0, 1, 3}));
    EXPECT_EQ(card.vit, vit()->getTotalVIT());
    EXPECT_EQ(card.vitCap, vit()->getMaxBaseVIT());
    EXPECT_EQ(card.gold, 220);
    EXPECT_EQ(card.exp, 100);
    EXPECT_EQ(card.firstGold, 600);
    EXPECT_EQ(card.firstExp, 220);

    // Only the first star is set, which is enough to count the stage as won.
    const int stars[3] = {1, 0, 0};
    chapter()->boundsStar(1, 1006, stars);
    // Request 24 carries no stage id and repeats the card for stage 1006, chosen above.
    request(L2EMessage{.id = 24});
    card = m_sent.last<__L2E_SHOW_STAGE>(36);
    EXPECT_EQ(card.star[0], 1);
    EXPECT_EQ(card.firstGold, 0);
    EXPECT_EQ(card.firstExp, 0);

    // A stage without a row or save: empty texts and zero values.
    request(__E2L_SHOW_STAGE{.id = 20, .stageId = 4242});
    card = m_sent.last<__L2E_SHOW_STAGE>(36);
    EXPECT_EQ(card.stageId, 4242);
    EXPECT_EQ(card.img, "");
    EXPECT_EQ(card.gold, 0);
    EXPECT_EQ(chapter()->stageConfigMap.count(4242), 0u);
    EXPECT_EQ(chapter()->stageSaveMap.count(4242), 0u);
}

// The start compares the total VIT with the stage's cost of 5: 4 is refused, 5 is enough.
TEST_F(CampaignRoadTest, TheStartNeedsTheStageCostInTotalVIT) {
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 1});
    request(__E2L_SHOW_STAGE{.id = 20, .stageId = 1001});  // costs 5
    setTotalVIT(4);
    m_sent.clear();
    request(L2EMessage{.id = 21});
    // A refused start sends record 37 alone. Message 5, the loading scene of the first road test,
    // must not appear, and the state stays in the hall.
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{37});
    EXPECT_EQ(m_sent.last<__L2E_START_STAGE>(37).vitShort, 1);
    EXPECT_EQ(controller()->getCurrState(), GAME_STATE_HALL);

    setTotalVIT(5);
    // The stage is not chosen again: the choice made by request 20 survives the refusal.
    request(L2EMessage{.id = 21});
    EXPECT_EQ(m_sent.last<__L2E_START_STAGE>(37).vitShort, 0);
    EXPECT_EQ(controller()->getCurrState(), GAME_STATE_BATTLE);
    // Still 5 after the start, so the check only compares and takes nothing at this point.
    EXPECT_EQ(vit()->getTotalVIT(), 5);
    EXPECT_EQ(Singleton<GameCore>::instance()->getStageId(), 1001);
}

// Request 29 does one of two things for a box, depending on its state: an available box pays out
// and is then opened, an opened one answers with a preview in record 39.
TEST_F(CampaignRoadTest, AnAvailableStarBoxGrantsItsRewardsInOrderThenShowsItsPreview) {
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 3});
    chapter()->enableStarBox(3, 3);
    Account* account = Singleton<Account>::instance();
    // Totals from before the boxes are opened. The checks below add to them, so they do not depend
    // on what a new game starts with.
    const int gold = account->getData().gold;
    const int diamond = account->getData().diamond;
    const int vitTotal = vit()->getTotalVIT();
    const int tickets = Singleton<Proving>::instance()->getProvData().sweep_ticket_count;
    chapter()->enableStarBox(3, 1);
    m_sent.clear();

    request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = 1});  // 6000 gold, 10 VIT, 3 diamonds
    // One message per reward in the box's own order, gold, VIT, diamonds, then the summary 124 and
    // the opened box 38. The preview further down sends none of these.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 115, 114, 124, 38}));
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_GOLD>(113).gold, gold + 6000);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_VIT>(115).vit, vitTotal + 10);
    EXPECT_EQ(m_sent.last<__L2E_UPDATE_DIAMOND>(114).diamond, diamond + 3);
    auto got = m_sent.last<__L2E_SHOW_GET>(124);
    EXPECT_EQ(got.icon[0], "ui/common/drop-16.png");
    EXPECT_EQ(got.icon[1], "ui/common/tilibiao.png");
    EXPECT_EQ(got.icon[2], "ui/common/drop-17.png");
    EXPECT_EQ(got.name[0], StringData::shared()->stringFromKey("gold"));
    // The summary has four places and this box three rewards, so the last count must be 0.
    EXPECT_EQ((std::array<int, 4>{got.count[0], got.count[1], got.count[2], got.count[3]}),
              (std::array<int, 4>{6000, 10, 3, 0}));
    EXPECT_EQ(m_sent.last<__L2E_OPEN_STAR_BOX>(38).box, 1);

    m_sent.clear();
    request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = 1});
    EXPECT_EQ(m_sent.l2eIds(), std::vector<int>{39});
    const auto preview = m_sent.last<__L2E_SHOW_STAR_BOUNDS>(39);
    EXPECT_EQ(preview.icon[0], "ui/common/drop-16.png");
    EXPECT_EQ((std::array<int, 3>{preview.count[0], preview.count[1], preview.count[2]}),
              (std::array<int, 3>{6000, 10, 3}));
    EXPECT_EQ(account->getData().gold, gold + 6000) << "the preview grants nothing";

    // Box 3 ends with proving tickets: granted without a side answer.
    m_sent.clear();
    // Box 3 was made available before box 1 was opened, and opening box 1 must not have changed
    // that.
    request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = 3});
    // Its third reward has no update message of its own, so 124 follows directly after gold and
    // VIT. The five tickets are seen in the summary icon and in the Proving model.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 115, 124, 38}));
    EXPECT_EQ(m_sent.last<__L2E_SHOW_GET>(124).icon[2], "ui/common/saodangquan.png");
    EXPECT_EQ(Singleton<Proving>::instance()->getProvData().sweep_ticket_count, tickets + 5);
}

TEST_F(CampaignRoadTest, UnknownStarBoxKindsAndIndicesGrantNothing) {
    loadIntoHall();
    request(__E2L_SHOW_CHAPTER{.id = 19, .chapterId = 3});
    // Rewards are indexed from 0, so bound[1] is the second one. It replaces the VIT reward with a
    // kind the rules do not know.
    Chapter::configMap[3].bound[1] = {.type = 9, .count = 7};  // box 1, second reward
    chapter()->enableStarBox(3, 1);
    // Taken after the box was made available, so a difference later can only come from the
    // requests with a wrong index.
    const std::string saved = chapter()->getCoreStr();
    m_sent.clear();

    // Boxes are numbered 1 to 3. 0 and 4 lie just outside, and -1 covers a negative index.
    for (int box : {0, 4, -1}) request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = box});
    EXPECT_TRUE(m_sent.entries().empty());
    EXPECT_EQ(chapter()->getCoreStr(), saved);

    request(__E2L_UPDATE_ONE_VALUE{.id = 29, .value = 1});
    // The same box normally sends 113, 115, 114, 124, 38. Here 115 is missing, while the gold
    // before and the diamonds after the unknown reward are still granted.
    EXPECT_EQ(m_sent.l2eIds(), (std::vector<int>{113, 114, 124, 38}));
    const auto got = m_sent.last<__L2E_SHOW_GET>(124);
    // The summary keeps the unknown reward's place and count but leaves its icon and name empty,
    // so the third reward does not move up.
    EXPECT_EQ(got.count[1], 7);
    EXPECT_EQ(got.icon[1], "");
    EXPECT_EQ(got.name[1], "");
    EXPECT_FALSE(got.fragment[1]);
}
