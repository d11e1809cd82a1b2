/*
 * Drives the dialogue cursor over small fixture tables, and once over the sample resources.
 * readDialogConfig selects a file and group and puts the cursor on the group's first line;
 * getNextLine then moves it on and returns 1, or returns 0 at the end. Segments and lines are
 * looked up by id among the rows loaded for that group, so changing the group or file also changes
 * which lines can be read.
 */
#include "data/Dialog.h"

#include "ModelTestSupport.h"

#include <utility>
#include <vector>

namespace {

class DialogTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        useFixtureTables("data/story");
    }

    // Line ids shown from the first line until getNextLine reports the end (capped, so a cursor
    // that never ends fails instead of hanging).
    static std::vector<int> walk(Dialog* d) {
        // The current line is recorded before the first step, so the list has at least one entry,
        // even for a group that could not be loaded.
        std::vector<int> shown{d->getLineId()};
        for (int i = 0; i < 50 && d->getNextLine() == 1; ++i) shown.push_back(d->getLineId());
        return shown;
    }
};

TEST_F(DialogTest, FreshCursorIsUnplaced) {
    auto* d = Dialog::instance();
    EXPECT_EQ(d->getLineId(), -1);
    EXPECT_EQ(d->getSegId(), -1);
    EXPECT_EQ(d->getGroupId(), -1);
    EXPECT_EQ(d->getFileId(), -1);
    EXPECT_EQ(d->getNextLine(), 0);  // no group loaded: nothing to show
}

TEST_F(DialogTest, CursorWalksAcrossSegmentsAndStopsAtTheGroupsEnd) {
    auto* d = Dialog::instance();
    d->readDialogConfig(1, 1);
    EXPECT_EQ(d->getFileId(), 1);
    EXPECT_EQ(d->getGroupId(), 1);
    EXPECT_EQ(d->getSegId(), 3);
    EXPECT_EQ(d->getLineId(), 10);
    EXPECT_EQ(d->getNextLine(), 1);
    EXPECT_EQ(d->getLineId(), 11);
    EXPECT_EQ(d->getNextLine(), 1);
    EXPECT_EQ(std::make_pair(d->getSegId(), d->getLineId()), std::make_pair(4, 12));
    EXPECT_EQ(d->getNextLine(), 0);
    // Asking again at the end is harmless: the result stays 0 and the cursor stays on the last
    // line.
    EXPECT_EQ(d->getNextLine(), 0);
    EXPECT_EQ(std::make_pair(d->getSegId(), d->getLineId()), std::make_pair(4, 12));
}

TEST_F(DialogTest, RowsOfTheLoadedGroup) {
    auto* d = Dialog::instance();
    d->readDialogConfig(1, 1);
    EXPECT_EQ(d->getSeg(3).face, "face_a.png");
    EXPECT_EQ(d->getSeg(3).dialogName, "Ann");
    EXPECT_TRUE(d->getSeg(3).direct);   // exactly "1"
    EXPECT_FALSE(d->getSeg(4).direct);  // "01" is not "1"
    EXPECT_FALSE(d->getSeg(8).direct);  // ""
    EXPECT_EQ(d->getLine(12).content, "line twelve");
    // Only lines 10 to 12 belong to the group's segments.
    EXPECT_EQ(d->getLineMap().size(), 3u);
    EXPECT_FALSE(d->getLineMap().contains(9));
    EXPECT_FALSE(d->getLineMap().contains(13));
    EXPECT_EQ(d->getLine(13).content, "");  // a line without a row reads empty
}

TEST_F(DialogTest, SameFileAndGroupKeepsTheCursor) {
    auto* d = Dialog::instance();
    d->readDialogConfig(1, 1);
    ASSERT_EQ(d->getNextLine(), 1);
    d->readDialogConfig(1, 1);
    EXPECT_EQ(d->getLineId(), 11);
}

TEST_F(DialogTest, AnotherGroupOrFileRestartsAndLoadsItsLines) {
    auto* d = Dialog::instance();
    d->readDialogConfig(1, 1);
    d->readDialogConfig(1, 3);
    EXPECT_EQ(walk(d), (std::vector<int>{13}));
    EXPECT_EQ(d->getLine(13).content, "line thirteen");

    d->readDialogConfig(2, 1);
    EXPECT_EQ(d->getFileId(), 2);
    EXPECT_EQ(walk(d), (std::vector<int>{1}));
    EXPECT_EQ(d->getLine(1).content, "file two");
    EXPECT_EQ(d->getSeg(1).dialogName, "Di");

    d->readDialogConfig(1, 1);  // back to file 1: its tables are read again
    EXPECT_EQ(walk(d), (std::vector<int>{10, 11, 12}));
}

TEST_F(DialogTest, MissingRowsEndTheDialogueInsteadOfRunningOn) {
    struct Case {
        const char* why;
        int file;
        int group;
        std::vector<int> lines;
    };
    const Case cases[] = {
        // Segment 9 has no row: the group ends after segment 8 rather than counting for ever.
        {"segment row missing", 1, 2, {20, 0}},
        {"group row missing", 1, 7, {0}},
        {"dialogue file missing", 5, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Dialog::instance()->readDialogConfig(c.file, c.group);
        EXPECT_EQ(walk(Dialog::instance()), c.lines);
        // Each case needs a new instance, or it would start from the cursor and tables of the one
        // before.
        destroyAllSingletons();
    }
}

TEST_F(DialogTest, MissionIdIsKept) {
    auto* d = Dialog::instance();
    // Set before loading on purpose: placing the cursor must not reset the mission id.
    d->setMissionId(42);
    d->readDialogConfig(1, 1);
    EXPECT_EQ(d->getMissionId(), 42);
}

TEST_F(DialogTest, SampleOpeningDialogueHasSeveralLines) {
    files().setResourceRoot(build_settings::kResDir);
    // Tables cached from the fixture root would otherwise be able to answer for the sample files.
    GameReader::purgeCacheForTests();
    auto* d = Dialog::instance();
    d->readDialogConfig(1, 1);
    const std::vector<int> lines = walk(d);
    // Only a minimum is asked for, so the sample text can grow or be reworded without breaking the
    // test.
    EXPECT_GE(lines.size(), 3u);
    for (int id : lines) EXPECT_FALSE(d->getLine(id).content.empty()) << id;
}

}  // namespace
