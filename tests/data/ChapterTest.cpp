/*
 * Checks the chapter model in memory and on disk: the tests load it, call its methods and compare
 * its maps with the text of the save files. loadChapter comes first because it fills the chapter
 * map, and enterChapter has to precede the star and stage calls, which work on the stages it
 * loaded. chapter.json holds the chapters, while each entered chapter has its own stage file, such
 * as chapter1.json. Where persistence matters, restartProcess and a second load stand for a new
 * run of the game.
 */
#include "ModelTestSupport.h"

#include "data/Chapter.h"

#include <string>

namespace {
// What ChapterLogic does when it creates the model.
Chapter* loadChapter() {
    Chapter* c = Chapter::instance();
    c->readConfigFile();
    // A zero result means there was no save to use; the defaults are then built as a string and
    // parsed from memory, so loading alone creates no file.
    if (!c->readJson()) {
        c->save2EmptyCoreStr();
        c->parseJson();
    }
    return c;
}

// Compared with the whole decoded file, so field order and the lack of spaces count. Only the
// first of the six stages starts open.
const char* const kFreshChapter1 =
    R"([{"stageId":1001,"star1":0,"star2":0,"star3":0,"open":1},)"
    R"({"stageId":1002,"star1":0,"star2":0,"star3":0,"open":0},)"
    R"({"stageId":1003,"star1":0,"star2":0,"star3":0,"open":0},)"
    R"({"stageId":1004,"star1":0,"star2":0,"star3":0,"open":0},)"
    R"({"stageId":1005,"star1":0,"star2":0,"star3":0,"open":0},)"
    R"({"stageId":1006,"star1":0,"star2":0,"star3":0,"open":0}])";
} // namespace

class ChapterTest : public ModelTest {};

TEST_F(ChapterTest, FreshInstallOpensChapterOneAndWritesNothingYet) {
    Chapter* c = loadChapter();
    EXPECT_FALSE(saveExists("chapter.json"));
    ASSERT_EQ(Chapter::saveMap.size(), 3u);
    const auto& one = Chapter::saveMap.at(1);
    const auto& two = Chapter::saveMap.at(2);
    const auto& three = Chapter::saveMap.at(3);
    EXPECT_TRUE(one.open);
    EXPECT_FALSE(two.open);
    // A box value of -1 means the chapter has no such box, while 0 in chapter 3 is a box that
    // exists but is not reached yet.
    EXPECT_EQ(one.box1, -1);
    EXPECT_EQ(two.box3, -1);
    EXPECT_EQ(three.box1, 0);
    EXPECT_EQ(c->getMaxChapterId(), 1);
    EXPECT_EQ(c->getChapterImg(2), "chapter2.png");
    EXPECT_EQ(c->getChapterImg(42), "");
}

TEST_F(ChapterTest, EnteringAChapterWritesItsStageFileOnce) {
    Chapter* c = loadChapter();
    // An unknown chapter returns 0 and must leave the stage table empty.
    EXPECT_EQ(c->enterChapter(99), 0);
    EXPECT_TRUE(c->stageConfigMap.empty());
    EXPECT_EQ(c->enterChapter(1), 1);
    EXPECT_EQ(readSave("chapter1.json"), kFreshChapter1);
    EXPECT_TRUE(c->stageSaveMap.at(1001).open);
    EXPECT_FALSE(c->stageSaveMap.at(1002).open);
    // Positions count from zero, so stage 1004, the fourth of the chapter, sits at 3.
    EXPECT_EQ(c->stagePosMap.at(1004), 3);

    const int stars[3] = {1, 1, 0};
    // The stars make the saved file differ from a fresh one: a rebuilt file would give star2 as 0
    // after the restart, a file read back gives 1.
    c->boundsStar(1, 1001, stars);
    restartProcess();
    Chapter* again = loadChapter();
    EXPECT_EQ(again->enterChapter(1), 1);  // read back, not rebuilt
    EXPECT_EQ(again->stageSaveMap.at(1001).star2, 1);
}

TEST_F(ChapterTest, TheStageMapHoldsTheSetReadLast) {
    Chapter* c = loadChapter();
    ASSERT_EQ(c->enterChapter(3), 1);
    EXPECT_EQ(c->stageConfigMap.size(), 8u);
    // Reading another set replaces the stage table instead of adding to it: 10 rows remain, not 8
    // + 10.
    c->readStageConfig(100);
    ASSERT_EQ(c->stageConfigMap.size(), 10u);
    EXPECT_EQ(c->stageConfigMap.begin()->first, 10001);
    EXPECT_EQ(c->stageConfigMap.rbegin()->first, 10010);
    EXPECT_EQ(c->stageSaveMap.begin()->first, 3001);  // the saved stages stay those of chapter 3
    c->readStageConfig(300);
    ASSERT_EQ(c->stageConfigMap.size(), 1u);
    EXPECT_EQ(c->stageConfigMap.begin()->second.chapter_id, 300);
}

TEST_F(ChapterTest, StarsAreOredIntoTheSavedStars) {
    Chapter* c = loadChapter();
    ASSERT_EQ(c->enterChapter(1), 1);
    const int first[3] = {1, 0, 0};
    const int second[3] = {0, 1, 0};
    c->boundsStar(1, 1001, first);
    c->boundsStar(1, 1001, second);
    const auto& s = c->stageSaveMap.at(1001);
    // Packs the three flags into one number so that a single check covers them: 1,0,0 and then
    // 0,1,0 give 1 * 100 + 1 * 10 + 0 = 110.
    EXPECT_EQ(s.star1 * 100 + s.star2 * 10 + s.star3, 110);
    EXPECT_NE(readSave("chapter1.json").find(R"({"stageId":1001,"star1":1,"star2":1,"star3":0,"open":1})"),
              std::string::npos);
    EXPECT_EQ(c->getChapterStarCount(), 2);

    // A stage of no position in the chapter, or a chapter never loaded: nothing happens.
    const std::string before = fileBytes("chapter1.json");
    const int all[3] = {1, 1, 1};
    c->boundsStar(1, 9999, all);
    c->boundsStar(2, 2001, all);
    c->updateStageInfo(2, 2001);
    EXPECT_EQ(fileBytes("chapter1.json"), before);
    EXPECT_FALSE(saveExists("chapter2.json"));
    EXPECT_FALSE(saveExists("chapter.json"));
}

TEST_F(ChapterTest, WinningOpensTheNextStageAndAfterTheLastTheNextChapter) {
    Chapter* c = loadChapter();
    ASSERT_EQ(c->enterChapter(1), 1);
    // Winning opens the following stage but grants no stars; those come only through boundsStar,
    // so the count below stays 0.
    c->updateStageInfo(1, 1001);
    EXPECT_TRUE(c->stageSaveMap.at(1002).open);
    EXPECT_NE(readSave("chapter1.json").find(R"({"stageId":1002,"star1":0,"star2":0,"star3":0,"open":1})"),
              std::string::npos);
    EXPECT_EQ(c->getChapterStarCount(), 0);

    const std::string stages = fileBytes("chapter1.json");
    // With no stage after 1006, the change goes to chapter 2 in chapter.json, and the stage file
    // keeps its bytes.
    c->updateStageInfo(1, 1006);  // the chapter's last stage
    EXPECT_EQ(fileBytes("chapter1.json"), stages);
    EXPECT_TRUE(Chapter::saveMap.at(2).open);
    EXPECT_EQ(c->getMaxChapterId(), 2);
    EXPECT_NE(readSave("chapter.json").find(R"({"chapterId":2,"box1":-1,"box2":-1,"box3":-1,"open":1})"),
              std::string::npos);

    c->updateStageInfo(1, 1001);  // already open: nothing more
    EXPECT_EQ(fileBytes("chapter1.json"), stages);
}

TEST_F(ChapterTest, StarBoxStates) {
    Chapter* c = loadChapter();
    struct Case {
        int chapter, box, code;
        const char* why;
    };
    // Code 2 means the box exists in the table but is not in the state that can be opened; code 1
    // means the chapter or box number is unknown.
    const Case refused[] = {
        {1, 1, 2, "chapter 1 has no boxes (-1)"},
        {3, 2, 2, "not reached yet (0)"},
        {3, 4, 1, "no box 4"},
        {99, 1, 1, "no such chapter"},
    };
    for (const Case& r : refused) EXPECT_EQ(c->openStarBox(r.chapter, r.box), r.code) << r.why;
    EXPECT_FALSE(saveExists("chapter.json"));

    // Box states run 0 (not reached), 1 (ready), 2 (opened). Enabling moves only 0 to 1 and
    // opening only 1 to 2, so a box pays out at most once.
    c->enableStarBox(3, 2);
    EXPECT_EQ(Chapter::saveMap.at(3).box2, 1);
    c->enableStarBox(1, 1);  // -1 stays -1
    EXPECT_EQ(Chapter::saveMap.at(1).box1, -1);
    EXPECT_EQ(c->openStarBox(3, 2), 0);
    EXPECT_EQ(Chapter::saveMap.at(3).box2, 2);
    EXPECT_EQ(c->openStarBox(3, 2), 2);  // opened already
    c->enableStarBox(3, 2);              // an opened box is not enabled again
    EXPECT_EQ(Chapter::saveMap.at(3).box2, 2);
    EXPECT_NE(readSave("chapter.json").find(R"({"chapterId":3,"box1":0,"box2":2,"box3":0,"open":0})"),
              std::string::npos);
}

TEST_F(ChapterTest, DamagedStageFileIsReplacedButDamagedChapterFileIsKept) {
    writeRaw("chapter1.json", kGarbageBase64);
    writeRaw("chapter.json", kGarbageNotBase64);
    Chapter* c = loadChapter();
    EXPECT_TRUE(Chapter::saveMap.empty());
    EXPECT_EQ(c->getMaxChapterId(), 0);
    EXPECT_EQ(c->openStarBox(3, 1), 1);
    // These calls find no chapter to change, and they must not save the empty map over the damaged
    // file either.
    c->openChapter(2);
    c->enableStarBox(3, 1);
    EXPECT_EQ(fileBytes("chapter.json"), kGarbageNotBase64);

    // Stage files follow the opposite rule: an unreadable one is rebuilt from the stage table,
    // even while the chapter map is empty.
    EXPECT_EQ(c->enterChapter(1), 1);
    EXPECT_EQ(readSave("chapter1.json"), kFreshChapter1);
}

TEST_F(ChapterTest, SaveAndReloadGivesTheSameState) {
    Chapter* c = loadChapter();
    ASSERT_EQ(c->enterChapter(1), 1);
    const int stars[3] = {1, 0, 1};
    c->boundsStar(1, 1001, stars);
    c->updateStageInfo(1, 1001);
    c->openChapter(2);
    // Both strings are taken before the restart, so the reloaded model is compared with the state
    // as it was, not with itself.
    const std::string core = c->getCoreStr(), stages = c->getStageStr(1);

    restartProcess();
    Chapter* again = loadChapter();
    ASSERT_EQ(again->enterChapter(1), 1);
    EXPECT_EQ(again->getCoreStr(), core);
    EXPECT_EQ(again->getStageStr(1), stages);
    EXPECT_EQ(again->getChapterStarCount(), 2);
    EXPECT_TRUE(again->stageSaveMap.at(1002).open);
    EXPECT_EQ(again->getMaxChapterId(), 2);

    // Removes the stage file of the chapter as well as the chapter file.
    again->deleteJson();
    EXPECT_FALSE(saveExists("chapter.json"));
    EXPECT_FALSE(saveExists("chapter1.json"));
}
