#include "ModelTestSupport.h"

#include "services/Cipher.h"
#include "data/ModelBase.h"
#include "engine/io/FileUtils.h"
#include "engine/base/Log.h"

#include <climits>
#include <csignal>
#include <map>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class ModelBaseTest : public ModelTest {};

TEST(ModelArithmetic, ClampsAndSaturates) {
    struct Case {
        int a, b, floor, sum, floored;
    };
    const Case cases[] = {
        {30, -100, 0, -70, 0},              // a lowered amount stops at 0
        {24, -100, 1, -76, 1},              // the account's attack floor
        {5, 7, 0, 12, 12},                  // rises have no cap
        {INT_MAX, 1, 0, INT_MAX, INT_MAX},  // a huge reward never wraps negative
        {INT_MIN, -1, 0, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(model::addFloor(c.a, c.b, c.floor), c.floored) << c.a << " + " << c.b;
    }
}

TEST_F(ModelBaseTest, RepeatedIdsReadOnlyTheFirstDistinctCountOfRows) {
    useFixtureTables("data/base");
    IdTable ids;
    std::map<int, std::string> names;
    readConfigMap("data/system_repeat.json", ids, names, [](const ConfigRow& r) { return r.getString("name"); });
    EXPECT_EQ(ids, (IdTable{{5, 0}, {3, 1}}));
    // Rows 0 and 1 only: the second row with id 5 is never reached.
    EXPECT_EQ(names, (std::map<int, std::string>{{5, "first five"}, {3, "three"}}));
}

TEST_F(ModelBaseTest, MissingOrNonArrayTableReadsNothing) {
    useFixtureTables("data/base");
    for (const char* file : {"data/no_such_table.json", "data/not_array.json"}) {
        IdTable ids;
        std::map<int, int> rows{{1, 1}};
        readConfigMap(file, ids, rows, [](const ConfigRow& r) { return r.getInt("id"); });
        EXPECT_TRUE(ids.empty()) << file;
        EXPECT_TRUE(rows.empty()) << file;
    }
}

TEST_F(ModelBaseTest, ChangeCycleStoresWritesAndRefuses) {
    SaveFile file("counter.json", SaveKind::Object);
    EXPECT_EQ(file.change([](SaveFile::Document&) { return model::kDone; }), model::kNoData);  // no text yet
    EXPECT_TRUE(file.buildDefaults([](SaveFile::Document& d) { savejson::setInt(d, d, "n", 1); }, false));
    EXPECT_FALSE(saveExists("counter.json"));
    EXPECT_FALSE(file.buildDefaults([](SaveFile::Document&) {}, true));  // only while empty

    auto increment = [](SaveFile::Document& d) {
        savejson::setInt(d, d, "n", savejson::getInt(d, "n") + 1);
        return model::kDone;
    };
    EXPECT_EQ(file.change(increment), model::kDone);
    EXPECT_EQ(readSave("counter.json"), R"({"n":2})");
    // A refusal writes nothing, whatever the function did to the document.
    EXPECT_EQ(file.change([](SaveFile::Document& d) {
        savejson::setInt(d, d, "n", 99);
        return 2;
    }),
              2);
    EXPECT_EQ(readSave("counter.json"), R"({"n":2})");
    // A missing member is added rather than lost.
    EXPECT_EQ(file.change([](SaveFile::Document& d) {
        savejson::setString(d, d, "name", "a\"b");
        return model::kDone;
    }),
              model::kDone);
    EXPECT_EQ(readSave("counter.json"), R"({"n":2,"name":"a\"b"})");
}

TEST_F(ModelBaseTest, ManyChangesInOneFrameLeaveTheLastStateUnderTheKeyOfTheChange) {
    SaveFile file("counter.json", SaveKind::Object);
    ASSERT_TRUE(file.buildDefaults([](SaveFile::Document& d) { savejson::setInt(d, d, "n", 0); }, true));
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(file.change([](SaveFile::Document& d) {
            savejson::setInt(d, d, "n", savejson::getInt(d, "n") + 1);
            return model::kDone;
        }),
                  model::kDone);
    }
    EXPECT_EQ(decode(file.text()), R"({"n":7})");
    const aes_context changedUnder = __gAesContext;
    coAesSetKey("another device");  // the file is written after the key changed
    eng::flushPendingWrites();
    const std::string stored = eng::FileUtils::getInstance().getStringFromFile(file.path());
    EXPECT_EQ(stored, encode(R"({"n":7})", changedUnder));
    EXPECT_NE(stored, encode(R"({"n":7})"));

    // A text set from outside replaces the plain copy too.
    file.setText(encode(R"({"n":40})"));
    EXPECT_EQ(file.change([](SaveFile::Document& d) {
        savejson::setInt(d, d, "n", savejson::getInt(d, "n") + 2);
        return model::kDone;
    }),
              model::kDone);
    EXPECT_EQ(decode(file.text()), R"({"n":42})");
}

TEST_F(ModelBaseTest, WrongKindOrDamagedTextIsNoDataAndLoggedOnce) {
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    writeSave("list.json", R"({"not":"an array"})");
    SaveFile file("list.json", SaveKind::Array);
    ASSERT_TRUE(file.load());
    SaveFile::Document doc;
    EXPECT_FALSE(file.open(doc));
    EXPECT_TRUE(file.open(doc, /*checkKind=*/false));
    EXPECT_EQ(file.change([](SaveFile::Document&) { return model::kDone; }), model::kNoData);
    eng::setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ModelBaseTest, LongTextIsNeverCut) {
    // Well past the 102,399 characters a bounded formatter would keep.
    const std::string longName(150'000, 'x');
    SaveFile file("long.json", SaveKind::Object);
    file.buildDefaults([&](SaveFile::Document& d) { savejson::setString(d, d, "name", longName); }, true);
    SaveFile reread("long.json", SaveKind::Object);
    ASSERT_TRUE(reread.load());
    SaveFile::Document doc;
    ASSERT_TRUE(reread.open(doc));
    EXPECT_EQ(savejson::getString(doc, "name"), longName);
}

TEST_F(ModelBaseTest, FailedWriteKeepsThePreviousFileAndTheChangeInMemory) {
    SaveFile file("gold.json", SaveKind::Object);
    file.buildDefaults([](SaveFile::Document& d) { savejson::setInt(d, d, "gold", 10); }, true);
    const std::string before = fileBytes("gold.json");
    auto add = [](int n) {
        return [n](SaveFile::Document& d) {
            savejson::setInt(d, d, "gold", savejson::getInt(d, "gold") + n);
            return model::kDone;
        };
    };
    files().failNextWrites(1);
    EXPECT_EQ(file.change(add(5)), model::kDone);
    EXPECT_EQ(fileBytes("gold.json"), before);  // the old file is whole
    EXPECT_EQ(decode(file.text()), R"({"gold":15})");
    EXPECT_EQ(file.change(add(1)), model::kDone);
    EXPECT_EQ(readSave("gold.json"), R"({"gold":16})");  // carries both changes
}

TEST_F(ModelBaseTest, ElementLookupsNeverReachAnotherElement) {
    SaveFile::Document doc;
    ASSERT_TRUE(eng::json::parse(doc, R"([{"id":1},7,{"id":3}])"));
    EXPECT_NE(savejson::elementAt(doc, 0), nullptr);
    EXPECT_EQ(savejson::elementAt(doc, 1), nullptr);  // not an object
    EXPECT_EQ(savejson::elementAt(doc, -1), nullptr);
    EXPECT_EQ(savejson::elementAt(doc, 3), nullptr);
    EXPECT_EQ(savejson::findElement(doc, "id", 3), savejson::elementAt(doc, 2));
    EXPECT_EQ(savejson::findElement(doc, "id", 2), nullptr);
}

// A process killed between a change and the end of its frame leaves the old file; one killed
// while frames write leaves the old or the new file, whole, never a mix or a cut one.
TEST_F(ModelBaseTest, AKilledProcessLeavesTheOldOrTheNewFileWhole) {
    SaveFile file("gold.json", SaveKind::Object);
    file.buildDefaults([](SaveFile::Document& d) { savejson::setInt(d, d, "gold", 1); }, true);
    eng::flushPendingWrites();
    auto add = [](SaveFile::Document& d) {
        savejson::setInt(d, d, "gold", savejson::getInt(d, "gold") + 1);
        savejson::setString(d, d, "pad", std::string(static_cast<std::size_t>(savejson::getInt(d, "gold") % 5000), 'p'));
        return model::kDone;
    };

    // A change, then death before the frame's end: the file is the one before the change.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        file.change(add);
        ::_exit(0);  // no orderly exit: nothing flushed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(readSave("gold.json"), R"({"gold":1})");

    // Frames that each change and write the file, killed at some moment.
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int frame = 0; frame < 1'000'000; ++frame) {
            file.change(add);
            eng::flushPendingWrites();
        }
        ::_exit(0);
    }
    for (int i = 0; i < 200 && readSave("gold.json") == R"({"gold":1})"; ++i) ::usleep(1000);
    ::usleep(20'000);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    SaveFile after("gold.json", SaveKind::Object);
    ASSERT_TRUE(after.load());
    SaveFile::Document doc;
    ASSERT_TRUE(after.open(doc)) << "the file is whole";
    const int gold = savejson::getInt(doc, "gold");
    EXPECT_GT(gold, 1);
    EXPECT_EQ(savejson::getString(doc, "pad").size(), static_cast<std::size_t>(gold % 5000));
}
