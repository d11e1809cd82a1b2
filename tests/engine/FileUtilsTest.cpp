/*
 * Checks that files are replaced whole or not at all, and that writes queued during a frame behave
 * for readers as if already done. Direct writes go to disk at once, while queued ones wait in
 * memory until flushPendingWrites, which the end of a frame and the engine shutdown also trigger.
 * Faults are injected through failNextWrites and failNextWriteAt, and the tests then look at three
 * things: the file contents, the log and the names left in the folder. Where the disk itself
 * matters, std::filesystem or a plain stream is used, since FileUtils answers from the queue
 * first.
 */
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/EngineFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using namespace eng;

class FileUtilsTest : public EngineFixture {
protected:
    FileUtils& files() { return FileUtils::getInstance(); }
};

TEST_F(FileUtilsTest, WritesReadsAndRemovesInTheWritableDirectory) {
    std::string path = files().getWritablePath() + "dir/save.json";
    EXPECT_EQ(files().getWritablePath().back(), '/');
    EXPECT_FALSE(files().isFileExist(path));
    ASSERT_TRUE(files().writeStringToFile("{\"a\":1}", path));  // creates the folder
    EXPECT_TRUE(files().isFileExist(path));
    EXPECT_EQ(files().getStringFromFile(path), "{\"a\":1}");
    FileUtils::Bytes bytes;
    EXPECT_TRUE(files().readFile(path, bytes));
    // The text {"a":1} is seven bytes long, and neither a terminator nor a line end is added.
    EXPECT_EQ(bytes.size(), 7u);
    EXPECT_TRUE(files().removeFile(path));
    EXPECT_FALSE(files().removeFile(path));
    EXPECT_FALSE(files().readFile(path, bytes));
    // A missing file reads as an empty string, just as an empty file would. Callers that must tell
    // the two apart need the result of readFile or isFileExist.
    EXPECT_EQ(files().getStringFromFile(path), "");
}

TEST_F(FileUtilsTest, AFailedWriteLeavesTheOldFileWhole) {
    std::string path = files().getWritablePath() + "account.json";
    ASSERT_TRUE(files().writeStringToFile("old contents", path));
    // Arms a fault for one write. The write after it succeeds without any reset.
    files().failNextWrites(1);
    EXPECT_FALSE(files().writeStringToFile("new", path));
    EXPECT_EQ(files().getStringFromFile(path), "old contents");
    // No temporary file is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(writableDir())) {
        (void)e;
        ++entries;
    }
    // The one entry is account.json itself; a temporary file left over from the failed write would
    // make it two.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(files().writeStringToFile("new", path));
    EXPECT_EQ(files().getStringFromFile(path), "new");
}

// Names of the files in a folder, sorted.
std::vector<std::string> listFolder(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Walks through the steps of one write in order: open, write, sync, rename, sync the folder. Up to
// and including the rename a failure leaves the old contents; after it the new contents stand, yet
// the call still reports failure.
TEST_F(FileUtilsTest, AWriteFailingAtAnyStepIsReportedAndLeavesNoTemporaryFile) {
    using Step = FileUtils::WriteStep;
    // The order of the cases matters for the log check: "flush of" is also part of the last case's
    // message, so the Sync case has to come before SyncFolder.
    struct Case {
        Step step;
        const char* left;  // the real file's contents afterwards
        const char* log;
    } cases[] = {
        {Step::Open, "old", "cannot open"},
        {Step::Write, "old", "write of"},
        {Step::Sync, "old", "flush of"},
        {Step::Rename, "old", "cannot replace"},
        // The rename happened: the new file is whole, but the write is not known to be durable.
        {Step::SyncFolder, "new", "flush of the folder"},
    };
    const std::string path = files().getWritablePath() + "VIT.json";
    for (const Case& c : cases) {
        // Puts the known old contents back, as the previous round ended with "again".
        ASSERT_TRUE(files().writeStringToFile("old", path));
        files().failNextWriteAt(c.step);
        EXPECT_FALSE(files().writeStringToFile("new", path)) << static_cast<int>(c.step);
        EXPECT_EQ(files().getStringFromFile(path), c.left) << c.log;
        EXPECT_EQ(listFolder(writableDir()), std::vector<std::string>{"VIT.json"});
        EXPECT_TRUE(logContains(c.log)) << c.log;
        // The fault is for one write only.
        EXPECT_TRUE(files().writeStringToFile("again", path));
        EXPECT_EQ(files().getStringFromFile(path), "again");
    }
    // A real failure: the name is taken by a folder, so the rename fails.
    std::filesystem::create_directories(writableDir() / "taken.json");
    EXPECT_FALSE(files().writeStringToFile("x", files().getWritablePath() + "taken.json"));
    EXPECT_EQ(listFolder(writableDir()), (std::vector<std::string>{"VIT.json", "taken.json"}));
}

// A stray file is a regular file whose name ends in .tmp and a process id, where that process is
// gone or is this one. Two names qualify, account.json.tmp with this process's id and the
// tower_info one, hence the count of 2.
TEST_F(FileUtilsTest, StrayTemporaryFilesOfGoneWritersAreRemoved) {
    const auto dir = writableDir();
    // The stream is a temporary object, closed at the end of the statement, so the file is
    // complete on disk before the next step.
    auto touch = [&](const std::string& name) { std::ofstream(dir / name) << "cut"; };
    const std::string mine = ".tmp" + std::to_string(::getpid());
    touch("account.json");
    touch("account.json" + mine);          // left by this process
    touch("tower_info.json.tmp999999999");  // a process id that cannot exist
    touch("notes.tmp");                     // not ours: no process id
    // Digits followed by letters are not a process id, so the whole suffix has to be numeric.
    touch("plan.tmp12ab");
    touch("parent.json.tmp" + std::to_string(::getppid()));  // a live writer
    // Carries this process's id like a stray file, but is a folder and must stay.
    std::filesystem::create_directories(dir / ("folder.tmp" + std::to_string(::getpid())));
    EXPECT_EQ(files().removeStrayTempFiles(dir.string()), 2);
    EXPECT_EQ(listFolder(dir), (std::vector<std::string>{"account.json", "folder" + mine, "notes.tmp",
                                                        "parent.json.tmp" + std::to_string(::getppid()),
                                                        "plan.tmp12ab"}));
    // A folder that does not exist counts as having nothing to remove; it is not an error.
    EXPECT_EQ(files().removeStrayTempFiles((dir / "missing").string()), 0);
}

TEST_F(FileUtilsTest, EveryReadPassesTheHookAndRelativeNamesUseTheRoot) {
    files().setResourceRoot(writableDir().string());
    ASSERT_TRUE(files().writeStringToFile("SECRETabc", files().getWritablePath() + "data/t.json"));
    std::vector<std::string> seen;
    // The hook sees the resolved path and may change the bytes before the caller gets them. Here
    // it cuts six bytes, so the nine of "SECRETabc" become the three of "abc".
    files().setReadHook([&](const std::string& full, FileUtils::Bytes& data) {
        seen.push_back(full);
        if (data.size() >= 6) data.erase(data.begin(), data.begin() + 6);  // strip a fake sign
    });
    EXPECT_TRUE(files().isFileExist("data/t.json"));
    EXPECT_EQ(files().getStringFromFile("data/t.json"), "abc");
    EXPECT_EQ(files().getDataFromFile("data/t.json").size(), 3u);
    // Two reads, two calls. isFileExist does not pass through the hook, and neither did the write
    // above.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], files().fullPathForFilename("data/t.json"));
}

} // namespace

// Queued writes: visible to every read at once, on disk only after the flush, once per file.
TEST_F(FileUtilsTest, QueuedWritesAreSeenAtOnceAndWrittenOnceByTheFlush) {
    const std::string a = files().getWritablePath() + "a.json";
    const std::string b = files().getWritablePath() + "b.json";
    ASSERT_TRUE(files().writeStringToFile("a0", a));
    for (int i = 1; i <= 15; ++i) files().queueWrite("a" + std::to_string(i), a);  // one file, many changes
    files().queueWrite("b1", b);
    EXPECT_TRUE(files().isFileExist(b)) << "a file written in this frame exists";
    EXPECT_EQ(files().getStringFromFile(a), "a15");
    EXPECT_EQ(files().getStringFromFile(b), "b1");
    EXPECT_FALSE(std::filesystem::exists(b)) << "nothing reaches the disk before the flush";

    // Every attempt would fail and be logged: one log line per file shows one write per file.
    files().failNextWrites(100);
    EXPECT_FALSE(flushPendingWrites());
    EXPECT_EQ(logCount("FileUtils: write of " + a + " failed"), 1u);
    EXPECT_EQ(logCount("FileUtils: write of " + b + " failed"), 1u);
    EXPECT_FALSE(files().hasPendingWrites()) << "a failed write is dropped, not retried every frame";
    EXPECT_EQ(files().getStringFromFile(a), "a0") << "the old file is whole";
    EXPECT_FALSE(files().isFileExist(b));

    // Cancels the unused part of the 100 armed faults; otherwise the flush below would fail as
    // well.
    files().failNextWrites(0);
    files().queueWrite("a16", a);
    files().queueWrite("b2", b);
    EXPECT_TRUE(flushPendingWrites());
    EXPECT_FALSE(files().hasPendingWrites());
    EXPECT_EQ(files().getStringFromFile(a), "a16");
    EXPECT_EQ(files().getStringFromFile(b), "b2");
    EXPECT_TRUE(flushPendingWrites()) << "nothing queued: nothing to do";
}

// Contents can be queued as a function that is run when they are first needed. This spares
// building text that a later change in the same frame replaces: of five queued functions, only the
// last one runs.
TEST_F(FileUtilsTest, AQueuedWriteMadeLaterIsMadeOnceWhenNeeded) {
    const std::string path = files().getWritablePath() + "e.json";
    int made = 0;
    for (int i = 1; i <= 5; ++i) {
        // i is copied because the function runs after the loop is over; made is shared by
        // reference to count the runs.
        files().queueWrite([&made, i] { ++made; return "e" + std::to_string(i); }, path);
    }
    EXPECT_TRUE(files().isFileExist(path));
    EXPECT_EQ(made, 0) << "asking whether the file exists makes nothing";
    EXPECT_EQ(files().getStringFromFile(path), "e5") << "the last change wins";
    EXPECT_EQ(files().getStringFromFile(path), "e5");
    EXPECT_EQ(made, 1) << "made once, for the first read, and kept";
    EXPECT_TRUE(flushPendingWrites());
    EXPECT_EQ(made, 1);
    // Reads through a plain stream, so the text is sure to come from the disk and not from the
    // queue.
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "e5");

    // A plain queue after a later-made one replaces it, and the other way round.
    files().queueWrite([&made] { ++made; return std::string("never"); }, path);
    files().queueWrite("plain", path);
    files().queueWrite([] { return std::string("made"); }, path);
    EXPECT_TRUE(flushPendingWrites());
    // Still 1: the function returning "never" was replaced before anyone needed its result, and
    // the last one does not count itself.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(files().getStringFromFile(path), "made");
}

TEST_F(FileUtilsTest, RemovalsAndDirectWritesOverrideAQueuedWrite) {
    const std::string path = files().getWritablePath() + "c.json";
    files().queueWrite("queued", path);
    // Succeeds although the file exists only in the queue; the removal also drops the queued
    // contents.
    EXPECT_TRUE(files().removeFile(path));
    EXPECT_FALSE(files().isFileExist(path));
    flushPendingWrites();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a removed file is not brought back";

    files().queueWrite("queued", path);
    // A direct write is newer than what was queued before it, so it must discard the queued entry.
    // Otherwise the flush would put "queued" back over "direct".
    ASSERT_TRUE(files().writeStringToFile("direct", path));
    flushPendingWrites();
    EXPECT_EQ(files().getStringFromFile(path), "direct");
}

TEST_F(FileUtilsTest, TheFrameEndsWithTheFlushAfterTheLateSteps) {
    const std::string path = files().getWritablePath() + "d.json";
    int runs = 0;
    // Starts as true so that the check below passes only if the step really ran and found no file.
    bool onDiskDuringStep = true;
    Director::getInstance().setFrameStep(FramePhase::Late, "save", [&](float) {
        if (runs++ > 0) return;
        files().queueWrite("late", path);
        onDiskDuringStep = std::filesystem::exists(path);
    });
    step();
    ASSERT_EQ(runs, 1);
    EXPECT_FALSE(onDiskDuringStep);
    EXPECT_FALSE(files().hasPendingWrites());
    EXPECT_EQ(files().getStringFromFile(path), "late");

    // The engine's shutdown writes what is still queued.
    Director::getInstance().removeFrameStep("save");
    files().queueWrite("at exit", path);
    shutDownEngine();
    EXPECT_EQ(FileUtils::getInstance().getStringFromFile(path), "at exit");
}

// A frame's files are written as one batch (all written, all synced, all renamed, each folder
// synced once): a fault in one file's write leaves the others written and no temporary file
// behind; a failed folder flush fails every file renamed into that folder, and only those.
TEST_F(FileUtilsTest, AFrameOfWritesFailsFileByFileAndFolderByFolder) {
    using Step = FileUtils::WriteStep;
    const std::string root = files().getWritablePath();
    const std::string a = root + "a.json", b = root + "b.json", c = root + "sub/c.json";
    for (Step step : {Step::Open, Step::Write, Step::Sync, Step::Rename, Step::SyncFolder}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Resets all three files for the round; the first time, this also creates the sub folder.
        for (const auto& p : {a, b, c}) ASSERT_TRUE(files().writeStringToFile("old", p));
        files().failNextWriteAt(step);  // taken by the first file of the flush
        files().queueWrite("new", a);
        files().queueWrite("new", b);
        files().queueWrite("new", c);
        EXPECT_FALSE(flushPendingWrites());
        // A folder flush comes after the renames, so this is the one step whose failure leaves a
        // with its new contents.
        const bool renamed = step == Step::SyncFolder;
        EXPECT_EQ(files().getStringFromFile(a), renamed ? "new" : "old");
        EXPECT_EQ(files().getStringFromFile(b), "new");
        EXPECT_EQ(files().getStringFromFile(c), "new");
        auto folderLine = [](const std::string& p) {
            return "FileUtils: flush of the folder of " + p + " failed: " + std::strerror(EIO);
        };
        EXPECT_EQ(logCount(folderLine(b)), renamed ? 1u : 0u) << "b shares a's folder and its flush";
        EXPECT_EQ(logCount(folderLine(c)), 0u);
        EXPECT_EQ(listFolder(writableDir()), (std::vector<std::string>{"a.json", "b.json", "sub"}));
        EXPECT_EQ(listFolder(writableDir() / "sub"), std::vector<std::string>{"c.json"});
        // The log counts are per round, so each round must start with an empty log.
        clearLog();
    }
}
