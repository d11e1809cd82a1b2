/*
 * Checks the path from a JSON file to a parsed document in a shared cache, and from there to a
 * table that maps row ids to row numbers. getDocInstance() answers from the cache once a parse has
 * succeeded, and failures leave no entry behind. initIdTable() works on the parsed rows alone, so
 * its cases run without files. The last test sends an encrypted file through the same calls.
 */
#include "services/GameReader.h"

#include "CoreTestSupport.h"

#include <vector>

namespace {

class GameReaderTest : public coretest::CoreTest {};

TEST_F(GameReaderTest, CachesParsedDocumentAndDoesNotRereadTheFile) {
    res().write("data/t.json", R"([{"id":1,"name":"a"}])");
    rapidjson::Document* first = GameReader::getDocInstance("data/t.json");
    ASSERT_NE(first, nullptr);
    // A changed file must not be seen: the cache answers without touching it.
    res().write("data/t.json", R"([{"id":2},{"id":3}])");
    rapidjson::Document* second = GameReader::getDocInstance("data/t.json");
    // The same pointer proves that no second document was made, and the size of 1 below proves
    // that the old content is still in it.
    EXPECT_EQ(first, second);
    ASSERT_TRUE(second->IsArray());
    EXPECT_EQ(second->Size(), 1u);
}

TEST_F(GameReaderTest, FailedParseIsNotCachedSoAFixedFileIsReadLater) {
    EXPECT_EQ(GameReader::getDocInstance("data/missing.json"), nullptr);
    // The comma after the only row leaves the array open, so the parse fails.
    res().write("data/bad.json", R"([{"id":1},)");
    EXPECT_EQ(GameReader::getDocInstance("data/bad.json"), nullptr);
    // Neither the absent file nor the broken one may leave an entry. A cached failure would hide
    // the repaired file from the lookup below.
    EXPECT_TRUE(GameReader::docPool.empty());
    res().write("data/bad.json", R"([{"id":1}])");
    EXPECT_NE(GameReader::getDocInstance("data/bad.json"), nullptr);
}

TEST_F(GameReaderTest, ReadDataReportsParseResult) {
    res().write("data/ok.json", R"({"a":1})");
    res().write("data/empty.json", "");
    rapidjson::Document doc;
    EXPECT_TRUE(GameReader::readData("data/ok.json", doc));
    EXPECT_FALSE(GameReader::readData("data/empty.json", doc));
    EXPECT_FALSE(GameReader::readData("data/none.json", doc));
}

TEST(GameReaderIdTable, BuildsFromArrays) {
    struct Case {
        const char* json;
        GameReader::IdTable before;
        GameReader::IdTable expected;
        const char* why;
    };
    const std::vector<Case> cases = {
        {R"([{"id":5},{"id":3},{"id":5}])", {}, {{5, 0}, {3, 1}}, "first row of a repeated id wins"},
        {R"({"id":5})", {}, {}, "an object is not a table"},
        {R"([{"id":4},{"name":"x"}])", {}, {{4, 0}, {0, 1}}, "missing key reads as id 0"},
        {R"([{"id":0},{"name":"x"}])", {}, {{0, 0}}, "id 0 already taken"},
        {R"([{"id":7}])", {{1, 9}}, {{1, 9}, {7, 0}}, "the table is not cleared first"},
        {R"([{"id":"2"},3,{"id":2.0}])", {}, {{0, 0}, {2, 2}}, "non-numeric id and non-object rows read as 0"},
        {R"([])", {}, {}, "empty table"},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        doc.Parse(c.json);
        GameReader::IdTable table = c.before;
        // The stored value is the row number. For the ids 5, 3, 5 the table gets 5 -> 0 and 3 ->
        // 1, and row 2 changes nothing because 5 is already there.
        GameReader::initIdTable(doc, "id", table);
        EXPECT_EQ(table, c.expected) << c.why;
    }
    GameReader::IdTable table;
    // The cast gives the null a type, so that the overload taking a pointer is called.
    GameReader::initIdTable(static_cast<const rapidjson::Value*>(nullptr), "id", table);
    EXPECT_TRUE(table.empty()) << "a missing document is an empty table";
}

TEST_F(GameReaderTest, ReadsEncryptedTablesThroughTheFileHook) {
    const std::string json = R"([{"id":11,"name":"enc"}])";
    const auto packed = CryptXXTEA::encryptFile(CryptXXTEA::Bytes(json.begin(), json.end()), "KEYAB", "SIGNX");
    res().write("data/enc.json", std::string(packed.begin(), packed.end()));
    // The key and sign must match those used for packing and must be set before the lookup,
    // because decryption happens while the file is read. Both lengths count the five characters
    // without the terminator.
    CryptXXTEA::getInstance()->setXXTEAKeyAndSign("KEYAB", 5, "SIGNX", 5);
    const rapidjson::Document* doc = GameReader::getDocInstance("data/enc.json");
    ASSERT_NE(doc, nullptr);
    GameReader::IdTable table;
    GameReader::initIdTable(doc, "id", table);
    EXPECT_EQ(table, (GameReader::IdTable{{11, 0}}));
}

} // namespace
