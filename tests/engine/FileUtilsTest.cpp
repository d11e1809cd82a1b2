#include "engine/io/FileUtils.h"
#include "engine/testing/EngineFixture.h"

#include <filesystem>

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
    EXPECT_EQ(bytes.size(), 7u);
    EXPECT_TRUE(files().removeFile(path));
    EXPECT_FALSE(files().removeFile(path));
    EXPECT_FALSE(files().readFile(path, bytes));
    EXPECT_EQ(files().getStringFromFile(path), "");
}

TEST_F(FileUtilsTest, AFailedWriteLeavesTheOldFileWhole) {
    std::string path = files().getWritablePath() + "account.json";
    ASSERT_TRUE(files().writeStringToFile("old contents", path));
    files().failNextWrites(1);
    EXPECT_FALSE(files().writeStringToFile("new", path));
    EXPECT_EQ(files().getStringFromFile(path), "old contents");
    // No temporary file is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(writableDir())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(files().writeStringToFile("new", path));
    EXPECT_EQ(files().getStringFromFile(path), "new");
}

TEST_F(FileUtilsTest, EveryReadPassesTheHookAndRelativeNamesUseTheRoot) {
    files().setResourceRoot(writableDir().string());
    ASSERT_TRUE(files().writeStringToFile("SECRETabc", files().getWritablePath() + "data/t.json"));
    std::vector<std::string> seen;
    files().setReadHook([&](const std::string& full, FileUtils::Bytes& data) {
        seen.push_back(full);
        if (data.size() >= 6) data.erase(data.begin(), data.begin() + 6);  // strip a fake sign
    });
    EXPECT_TRUE(files().isFileExist("data/t.json"));
    EXPECT_EQ(files().getStringFromFile("data/t.json"), "abc");
    EXPECT_EQ(files().getDataFromFile("data/t.json").size(), 3u);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], files().fullPathForFilename("data/t.json"));
}

} // namespace
