// The castle screen: the jobs with their locks and the shown one's look, job taps and their
// answers, the purchase popup (kept on a refusal, closed on success, dead while it leaves), the
// ok button, the name sent and shown exactly as typed, the stored guide, and one walk on the real
// rules.
#include "tests/views/ViewsTestSupport.h"

#include "control/E2LProtocol.h"
#include "data/Account.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "views/HallCastleLayer.h"

namespace {

using namespace viewtest;

constexpr const char* kBuy = "castlebuy/bg_img/buy_button";
constexpr const char* kBuyClose = "castlebuy/bg_img/close_button";

// The arrays count from 0 and the jobs from 1, so lock[2] and lock[3] lock jobs 3 and 4, while
// active[0] and active[1] belong to jobs 1 and 2.
__L2E_SHOW_HALL_CASTLE castleRecord() {
    __L2E_SHOW_HALL_CASTLE r;
    r.currJob = 1;
    r.active[0] = 1;
    r.active[1] = 1;
    r.lock[2] = 1;
    r.lock[3] = 1;
    r.portrait = "job1.png";
    r.description = "A sword and shield fighter.";
    r.name = "Lorne";
    return r;
}

// The id decides what the result means. With 133, a job tap's answer, 0 shows the job and 1 opens
// the purchase popup. With 135, the purchase's answer, 0 is success and 1 a refusal. Job 2 yields
// "job2.png" and "Job 2".
__L2E_SHOW_JOB jobAnswer(int id, int result, int job) {
    __L2E_SHOW_JOB r;
    r.id = id;
    r.result = result;
    r.job = job;
    r.portrait = GameUtils::format("job%d.png", job);
    r.description = GameUtils::format("Job %d", job);
    return r;
}

// jobPath(3, "lock_img") gives "castle/bg_img/#3/lock_img", and without a child the path ends at
// the job's button. The explicit std::string makes both branches of the conditional one type.
std::string jobPath(int job, const char* child = nullptr) {
    return "castle/bg_img/#" + std::to_string(job) + (child != nullptr ? std::string("/") + child : "");
}

// A missing node counts as not shown, so a false result means either that the path found nothing
// or that the node or a parent is invisible.
bool shown(eng::Node* n) { return n != nullptr && n->isVisibleInTree(); }

class HallCastleLayerTest : public ViewsTest {
protected:
    // The hall has to stand before the record arrives, and settle() lets the opening finish. The
    // result is null if no castle screen came up, so callers assert it before use.
    HallCastleLayer* open(const __L2E_SHOW_HALL_CASTLE& record = castleRecord()) {
        showHall(openHallSnapshot());
        answer(record);
        settle();
        return findLayer<HallCastleLayer>();
    }
    // A wrong path gives a text naming that path instead of a crash, so the failed comparison
    // prints which button was missing.
    std::string texture(const std::string& path) {
        auto* b = dynamic_cast<eng::ui::Button*>(node(path));
        return b != nullptr ? b->getNormalTexturePath() : "<no button " + path + ">";
    }
};

TEST_F(HallCastleLayerTest, OpeningShowsTheJobsTheirLocksAndTheShownJob) {
    HallCastleLayer* castle = open();
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(countEffect("open.mp3"), 1u);
    // The message must exist before its words are read. Word 0 is the id, so word 1 is the first
    // value.
    ASSERT_NE(lastSent(106), nullptr);
    EXPECT_EQ(lastSent(106)->word(1), 18);
    EXPECT_EQ(castle->shownJob(), 1);
    // The condition mirrors the record: false for jobs 1 and 2, true for the locked 3 and 4.
    for (int job = 1; job <= 4; ++job) EXPECT_EQ(shown(node(jobPath(job, "lock_img"))), job > 2) << job;
    EXPECT_EQ(texture(jobPath(1)), "ui/castle/choose1-1.png");
    EXPECT_EQ(texture(jobPath(2)), "ui/castle/choose2.png") << "the others keep the layout's look";
    EXPECT_EQ(textAt("castle/bg_img/descript_text"), "A sword and shield fighter.");
    auto* field = dynamic_cast<eng::ui::TextField*>(node("castle/bg_img/name_text_field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Lorne");
}

TEST_F(HallCastleLayerTest, AJobTapAsksForTheJobUnlessItIsShownAndTheAnswerChangesTheLook) {
    HallCastleLayer* castle = open();
    ASSERT_NE(castle, nullptr);
    EXPECT_TRUE(tapSends(jobPath(1)).empty()) << "the shown job sends nothing";
    // tapSends gives the ids of the messages that the tap caused, in order, so this also proves
    // that nothing else went out.
    EXPECT_EQ(tapSends(jobPath(2)), std::vector<int>{117});
    EXPECT_EQ(lastSent(117)->word(1), 2);
    EXPECT_EQ(castle->shownJob(), 1) << "the answer moves it";

    answer(jobAnswer(133, 0, 2));
    EXPECT_EQ(castle->shownJob(), 2);
    // Both buttons are checked because the change has two halves: the old job loses the "-1"
    // picture and the new one gains it.
    EXPECT_EQ(texture(jobPath(1)), "ui/castle/choose1.png");
    EXPECT_EQ(texture(jobPath(2)), "ui/castle/choose2-1.png");
    EXPECT_EQ(textAt("castle/bg_img/descript_text"), "Job 2");
    EXPECT_FALSE(castle->isBuyOpen());

    // A job naming no button changes nothing.
    answer(jobAnswer(133, 0, 7));
    // The answer carried the text "Job 7", so an unchanged description proves that the whole
    // answer was dropped and not just the button's part.
    EXPECT_EQ(castle->shownJob(), 2);
    EXPECT_EQ(textAt("castle/bg_img/descript_text"), "Job 2");

    // Ok makes the shown job the hero's and closes.
    EXPECT_EQ(tapSends("castle/bg_img/ok_button"), std::vector<int>{118});
    // The request takes the shown job, 2, and not the record's current job, 1.
    EXPECT_EQ(lastSent(118)->word(1), 2);
    settle();
    EXPECT_EQ(findLayer<HallCastleLayer>(), nullptr);
    EXPECT_EQ(countEffect("close.mp3"), 1u);
}

TEST_F(HallCastleLayerTest, ThePurchasePopupStaysOnARefusalClosesOnSuccessAndIsDeadWhileLeaving) {
    HallCastleLayer* castle = open();
    ASSERT_NE(castle, nullptr);
    answer(jobAnswer(133, 1, 3));
    settle();
    ASSERT_TRUE(castle->isBuyOpen());
    EXPECT_EQ(castle->shownJob(), 1) << "a job not bought is not shown";
    EXPECT_EQ(tapSends(kBuy), std::vector<int>{119});
    // The popup remembers the job it was opened for: 3 is sent although the screen still shows job
    // 1.
    EXPECT_EQ(lastSent(119)->word(1), 3);

    answer(jobAnswer(135, 1, 0));
    EXPECT_EQ(textAt("tips/Image_1/Text_1"), views::text("diamond_not_enough"));
    settle();
    EXPECT_TRUE(castle->isBuyOpen());

    // Success takes effect on the screen at once: job 3 becomes the shown one and loses its lock
    // while the popup is still leaving. Job 4 keeps its lock.
    answer(jobAnswer(135, 0, 3));
    EXPECT_EQ(castle->shownJob(), 3);
    EXPECT_FALSE(shown(node(jobPath(3, "lock_img"))));
    EXPECT_TRUE(shown(node(jobPath(4, "lock_img"))));
    EXPECT_EQ(texture(jobPath(3)), "ui/castle/choose3-1.png");
    // During its "out" the popup's buttons do nothing.
    step(3);
    // Three steps must fall short of the popup's whole way out. Without this check the taps below
    // could pass merely because the popup had gone.
    ASSERT_TRUE(castle->isBuyOpen());
    EXPECT_TRUE(tapSends(kBuy).empty());
    // The count is taken here and compared after the tap, so it does not matter how many close
    // sounds came earlier.
    const std::size_t closes = countEffect("close.mp3");
    EXPECT_TRUE(tapSends(kBuyClose).empty());
    EXPECT_EQ(countEffect("close.mp3"), closes);
    settle();
    EXPECT_FALSE(castle->isBuyOpen());

    // Opened again and closed by its own button.
    answer(jobAnswer(133, 1, 4));
    settle();
    ASSERT_TRUE(castle->isBuyOpen());
    EXPECT_TRUE(tapSends(kBuyClose).empty());
    settle();
    EXPECT_FALSE(castle->isBuyOpen());
    // The popup was opened for job 4, and closing it without a purchase leaves the shown job at 3.
    EXPECT_EQ(castle->shownJob(), 3);
}

TEST_F(HallCastleLayerTest, TheNameIsSentAndShownExactlyAsTyped) {
    ASSERT_NE(open(), nullptr);
    auto* field = dynamic_cast<eng::ui::TextField*>(node("castle/bg_img/name_text_field"));
    ASSERT_NE(field, nullptr);
    std::vector<std::string> names;
    // The observer gets the raw bytes of each request. The record is read as a name change after
    // both its size and its leading id, 120, have matched.
    views::setRequestObserver([&names](const void* record, std::size_t size) {
        if (size == sizeof(__E2L_CHANGE_NAME) && *static_cast<const std::int32_t*>(record) == 120)
            names.push_back(static_cast<const __E2L_CHANGE_NAME*>(record)->name);
        return true;
    });
    // The percent signs would be changed or misread if the name passed through a format call, and
    // the empty name has to be sent like the others.
    for (const char* typed : {"Ser %s of %d", "", "Brand"}) {
        field->setString(typed);
        ASSERT_TRUE(tapPath("castle/bg_img/name_button"));
        step();
    }
    // Comparing the whole list checks order and count too: three taps give three requests, the
    // empty one included.
    EXPECT_EQ(names, (std::vector<std::string>{"Ser %s of %d", "", "Brand"}));

    __L2E_UPDATE_NAME renamed;
    // Used as a format, this name would ask for arguments that do not exist. The field has to show
    // its six characters unchanged.
    renamed.name = "%s%n%d";
    answer(renamed);
    EXPECT_EQ(field->getString(), "%s%n%d");
}

TEST_F(HallCastleLayerTest, AGuideStepIsKeptButPlacesNoFingerAndBlocksNothing) {
    HallCastleLayer* castle = open();
    ASSERT_NE(castle, nullptr);
    // The arguments are the layer, the button and the mission. Layer 6 is the hero screen, so the
    // castle, 18, must leave its stored step at 0.
    answer(guideStep(6, 2, 11));
    EXPECT_EQ(castle->getPlotButtonId(), 0) << "another layer's step";
    answer(guideStep(18, 2, 12));
    EXPECT_EQ(castle->getPlotButtonId(), 2);
    EXPECT_EQ(castle->getPlotMissionId(), 12);
    // The finger is a child with tag 1000. It is looked for on the background and below each job
    // button, since either could carry it.
    EXPECT_EQ(node("castle/bg_img/#1000"), nullptr);
    for (int job = 1; job <= 4; ++job) EXPECT_EQ(node(jobPath(job, "#1000")), nullptr);
    // On the hero screen a tap on the guided button sends 114 and 112 first. Here the job request
    // goes out alone.
    EXPECT_EQ(tapSends(jobPath(2)), std::vector<int>{117}) << "no 114 or 112 either";
}

TEST_F(HallCastleLayerTest, OnTheRealRulesAJobIsBoughtAndChosen) {
    ASSERT_NE(showRealHall(), nullptr);
    views::sendId(40);
    settle();
    HallCastleLayer* castle = findLayer<HallCastleLayer>();
    ASSERT_NE(castle, nullptr) << "E2L 40 opens the castle through the hall's table";
    Account* account = Singleton<Account>::instance();
    ASSERT_EQ(account->getData().curr_job, 1);
    // The expected text comes from the loaded job table, so the check holds when the sample
    // content is reworded.
    EXPECT_EQ(textAt("castle/bg_img/descript_text"), account->jobConfigMap.at(1).descript);

    // Job 2 is not bought in a new game: the popup opens; without diamonds the purchase is refused.
    account->changeDiamond(-account->getData().diamond);
    ASSERT_TRUE(tapPath(jobPath(2)));
    settle();
    ASSERT_TRUE(castle->isBuyOpen());
    ASSERT_TRUE(tapPath(kBuy));
    // The refusal must leave the popup open, because the second purchase below is made from the
    // same one.
    step();
    EXPECT_TRUE(castle->isBuyOpen());
    // The sum has to cover the price of job 2.
    account->changeDiamond(100000);
    ASSERT_TRUE(tapPath(kBuy));
    settle();
    EXPECT_FALSE(castle->isBuyOpen());
    EXPECT_EQ(castle->shownJob(), 2);
    // Buying moves the shown job alone. The account's current job changes with the ok button, as
    // the last checks prove.
    EXPECT_EQ(account->getData().curr_job, 1) << "bought, not chosen yet";
    ASSERT_TRUE(tapPath("castle/bg_img/ok_button"));
    settle();
    EXPECT_EQ(account->getData().curr_job, 2);
    EXPECT_EQ(findLayer<HallCastleLayer>(), nullptr);
}

}  // namespace
