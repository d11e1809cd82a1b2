/*
 * Parses one complete document held in memory and checks the resulting Value tree, then feeds in
 * truncated, empty and missing input. plist::parse reports success by its return value and fills
 * an out parameter, while readDictionary takes a path and returns the map itself.
 */
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/testing/EngineFixture.h"

namespace {
using namespace eng;

class PlistTest : public EngineFixture {};

TEST_F(PlistTest, ReadsEntitiesNestedContainersAndEveryScalar) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>tip &amp; text</key><string>&lt;b&gt; &quot;金币&quot; &#x263A;</string>
    <key>count</key><integer>-12</integer>
    <key>rate</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>empty</key><string></string>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>inner</key><array><string>deep</string></array></dict>
    </array>
</dict>
</plist>)";
    Value v;
    ASSERT_TRUE(plist::parse(xml, v));
    const ValueMap& m = v.asValueMap();
    // Entities are decoded in keys as well as in text, so the lookup uses a plain ampersand.
    EXPECT_EQ(m.at("tip & text").asString(), "<b> \"金币\" \u263A");
    EXPECT_EQ(m.at("count").asInt(), -12);
    EXPECT_DOUBLE_EQ(m.at("rate").asDouble(), 0.25);
    EXPECT_TRUE(m.at("on").asBool());
    EXPECT_FALSE(m.at("off").asBool());
    EXPECT_EQ(m.at("empty").asString(), "");
    const ValueVector& list = m.at("list").asValueVector();
    // Stops the test here on a wrong size, because the lines below index the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1]["inner"].asValueVector().at(0).asString(), "deep");
}

TEST_F(PlistTest, BadInputGivesNullOrEmptyNeverACrash) {
    Value v;
    // The text ends inside the dict, after a key without a value; no half-built map may be left in
    // v.
    EXPECT_FALSE(plist::parse("<plist><dict><key>a</key>", v));
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(plist::parse("", v));
    // The returned map looks the same as for an empty dictionary, so only the log tells that the
    // file was missing.
    EXPECT_TRUE(plist::readDictionary("data/no_such.plist").empty());
    EXPECT_TRUE(logContains("no_such.plist"));
    // A file through FileUtils (and its read hook).
    std::string path = (writableDir() / "s.plist").string();
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(
        "<plist><dict><key>k</key><string>v</string></dict></plist>", path));
    EXPECT_EQ(plist::readDictionary(path).at("k").asString(), "v");
}

} // namespace
