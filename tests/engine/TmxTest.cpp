// Tiled maps: the sample map's groups, objects, properties and y-up positions; bad input.
#include "engine/map/TmxMap.h"
#include "engine/testing/EngineFixture.h"

#include <fstream>
#include <limits>

namespace eng {
namespace {

class TmxTest : public EngineFixture {};

TEST_F(TmxTest, SampleMapReadsBackInYUpCoordinates) {
    auto map = TmxMap::open("scene/sample.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mapSize(), (Size{60, 10}));
    EXPECT_EQ(map->tileSize(), (Size{32, 64}));
    // 60 tiles of 32 pixels across, and below 10 tiles of 64 pixels up.
    EXPECT_EQ(map->widthInPixels(), 1920.f);
    EXPECT_EQ(map->heightInPixels(), 640.f);
    EXPECT_EQ(map->properties().at("title").asString(), "Sample field");

    ASSERT_EQ(map->tilesets().size(), 3u);
    EXPECT_EQ(map->tilesets()[1].firstGid, 2);
    EXPECT_EQ(map->tilesets()[1].imageSource, "sample_mid.png");
    EXPECT_EQ(map->tilesetWithFirstGid(3)->name, "front");
    // The match is on the exact first gid, so a number at which no tileset begins finds nothing.
    EXPECT_EQ(map->tilesetWithFirstGid(4), nullptr);

    // A tile object: Tiled's y is its bottom edge (640 = the map's bottom) -> y 0.
    const TmxObjectGroup* images = map->objectGroup("map");
    ASSERT_NE(images, nullptr);
    const ValueMap* back = images->objectNamed("back");
    ASSERT_NE(back, nullptr);
    // Standard attributes such as gid, x and y sit in the same map as the custom properties, under
    // their attribute names.
    EXPECT_EQ(back->at("gid").asInt(), 1);
    EXPECT_EQ(back->at("x").asFloat(), 0.f);
    EXPECT_EQ(back->at("y").asFloat(), 0.f);

    // A rectangle: Tiled's y is its top edge -> bottom-left corner 640 - 400 - 120 = 120.
    const ValueMap* born = map->objectGroup("door")->objectNamed("born");
    ASSERT_NE(born, nullptr);
    // x needs no conversion; just the vertical axis is turned over.
    EXPECT_EQ(born->at("x").asFloat(), 150.f);
    EXPECT_EQ(born->at("y").asFloat(), 120.f);
    EXPECT_EQ(born->at("width").asFloat(), 40.f);
    EXPECT_EQ(born->at("height").asFloat(), 120.f);

    // The effect armature at Tiled (10, 545), 100 x 75: y-up 640 - 545 - 75 = 20.
    const ValueMap* logo = map->objectGroup("mideffect")->objectNamed("logo");
    EXPECT_EQ(logo->at("type").asString(), "armature");
    EXPECT_EQ(logo->at("y").asFloat(), 20.f);
}

TEST_F(TmxTest, CustomPropertiesKeepTheirTypes) {
    auto map = TmxMap::open("scene/sample.tmx");
    ASSERT_NE(map, nullptr);
    const ValueMap* trap = map->objectGroup("trap")->objectNamed("spikes");
    ASSERT_NE(trap, nullptr);
    // The declared type survives parsing: the value is stored as an integer, not as text that
    // merely converts to one. asInt alone could not tell the two apart.
    EXPECT_EQ(trap->at("actorId").type(), Value::Type::Int);
    EXPECT_EQ(trap->at("actorId").asInt(), 2401);
    EXPECT_EQ(trap->at("direct").asInt(), 1);
    const ValueMap* m2 = map->objectGroup("wave1")->objectNamed("m2");
    EXPECT_EQ(m2->at("note").asString(), "front row,\nsecond line");  // text content, multi-line
    EXPECT_EQ(m2->at("width").asFloat(), 0.f);                         // a point object
    // The lookup by name reaches into group layers, so the caller does not need to know the
    // nesting.
    const ValueMap* boss = map->objectGroup("wave2")->objectNamed("boss");  // inside a group layer
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->at("rate").asFloat(), 1.5f);
    EXPECT_EQ(boss->at("boss").type(), Value::Type::Bool);
    EXPECT_EQ(boss->at("monId").asInt(), 2101);
}

TEST_F(TmxTest, GroupsComeInFileOrderAndAnAbsentGroupIsNone) {
    auto map = TmxMap::open("scene/sample.tmx");
    ASSERT_NE(map, nullptr);
    std::vector<std::string> names;
    // The list is flat: "wave2" comes from inside a group layer and still takes its place in file
    // order.
    for (const auto& g : map->objectGroups()) names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<std::string>{"map", "backeffect", "mideffect", "fronteffect", "door", "trap", "lock",
                                               "wave1", "wave2"}));
    // A group that is not in the file gives null, while one without objects, as below, is found
    // and has an empty list. Callers must check for the first before using the result.
    EXPECT_EQ(map->objectGroup("weather"), nullptr);
    EXPECT_TRUE(map->objectGroup("fronteffect")->objects.empty());
    // Objects keep file order: "lock2" is listed before "lock1".
    EXPECT_EQ(map->objectGroup("lock")->objects[0]["name"].asString(), "lock2");
    EXPECT_EQ(map->objectGroup("lock")->objects[0]["left"].asInt(), 300);
}

TEST_F(TmxTest, OpenSharesOneParseAndBadInputIsRefused) {
    // Compares the pointers, not the contents: equal pointers mean that both calls returned the
    // same parsed map.
    EXPECT_EQ(TmxMap::open("scene/sample.tmx"), TmxMap::open("scene/sample.tmx"));
    EXPECT_EQ(TmxMap::open("scene/none.tmx"), nullptr);
    // The log line must name the path, so that a missing map can be traced.
    EXPECT_TRUE(logContains("scene/none.tmx"));
    struct Case {
        const char* xml;
        const char* log;
    } cases[] = {
        {"<map", "malformed XML"},
        {"<tileset/>", "no <map>"},
        {R"(<map orientation="isometric" width="2" height="2" tilewidth="8" tileheight="8"/>)", "unsupported orientation"},
        {R"(<map orientation="orthogonal" width="-2" height="2" tilewidth="8" tileheight="8"/>)", "negative"},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty log, so the expected text has to come from this parse.
        clearLog();
        EXPECT_EQ(TmxMap::parse(c.xml), nullptr) << c.xml;
        EXPECT_TRUE(logContains(c.log)) << c.xml;
    }
}

// Columns are the picture width divided by the tile width: 64 / 16 = 4. The value 1e39 is beyond
// the range of a float, and 32 / 1e-30 is about 3.2e31, far beyond an int. Converting such a
// number to int is undefined in C++, so the clamp must come before the conversion.
TEST_F(TmxTest, ColumnsOfAHugeImageOrATinyTileAreClampedNotOverflowed) {
    struct Case {
        const char* tileWidth;
        const char* imageWidth;
        int columns;
    } cases[] = {{"16", "64", 4}, {"16", "1e39", std::numeric_limits<int>::max()},
                 {"1e-30", "32", std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        const std::string xml = std::string(R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="4" height="4" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="t" tilewidth=")") + c.tileWidth + R"(" tileheight="16">
  <image source="t.png" width=")" + c.imageWidth + R"(" height="16"/>
 </tileset>
</map>)";
        auto map = TmxMap::parse(xml);
        ASSERT_NE(map, nullptr) << c.imageWidth;
        EXPECT_EQ(map->tilesets().at(0).columns, c.columns) << c.tileWidth << " " << c.imageWidth;
    }
}

TEST_F(TmxTest, ExternalTilesetAndFlippedGid) {
    auto dir = writableDir();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // map is opened. The same holds for the map file below.
    std::ofstream(dir / "set.tsx") << R"(<?xml version="1.0"?>
<tileset version="1.10" name="ext" tilewidth="16" tileheight="16" tilecount="4" columns="2">
 <image source="ext.png" width="32" height="32"/>
</tileset>)";
    // The map names the tileset by a bare file name, so it has to be found next to the map. The
    // gid 2147483653 is 2^31 + 5, a flipped tile 5.
    std::ofstream(dir / "m.tmx") << R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="4" height="4" tilewidth="16" tileheight="16">
 <tileset firstgid="5" source="set.tsx"/>
 <objectgroup name="g"><object id="1" name="flip" gid="2147483653" x="16" y="48" width="16" height="16"/></objectgroup>
</map>)";
    auto map = TmxMap::open((dir / "m.tmx").string());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->tilesets().size(), 1u);
    EXPECT_EQ(map->tilesets()[0].imageSource, "ext.png");
    // The first gid comes from the map and the picture from the tileset file, so parsing has to
    // join the two.
    EXPECT_EQ(map->tilesets()[0].firstGid, 5);
    const ValueMap* flip = map->objectGroup("g")->objectNamed("flip");
    EXPECT_EQ(flip->at("gid").asInt(), 5);  // the flip flag is not part of the id
    // The map is 4 * 16 = 64 pixels high, and the tile's bottom edge at 48 becomes 64 - 48 = 16.
    EXPECT_EQ(flip->at("y").asFloat(), 16.f);
}

} // namespace
} // namespace eng
