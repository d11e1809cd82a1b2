// Tile layers as the Tiled editor writes them: the same small map exported by Tiled itself in
// each data encoding reads to the same tiles; an infinite map's chunks; bad data.
#include "engine/map/TmxData.h"
#include "engine/map/TmxMap.h"
#include "engine/testing/EngineFixture.h"

#include <cstdlib>
#include <zlib.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

// Flip flags are or-ed into a gid, so one 32-bit number carries both the tile and how it is
// turned.
constexpr std::uint32_t H = TmxTileLayer::kFlipX, V = TmxTileLayer::kFlipY, D = TmxTileLayer::kFlipDiagonal;

// Row by row from the top, 6 tiles wide and 4 high. The flagged entries cover each flag alone and
// their combinations, so a decoder that loses or swaps high bits shows up.
const std::vector<std::uint32_t> kGround{1, 2, 3, 4, 5, 6,
                                         7, 8, 1 | H, 2 | V, 3 | D, 4 | H | D,
                                         5 | V | D, 6 | H | V, 7 | H | V | D, 8, 1, 2,
                                         3, 4, 5, 6, 7, 8};
// Mostly empty cells, written as gid 0. The last entry, at column 5 of row 3, is filled, so data
// cut short at the end would be noticed.
const std::vector<std::uint32_t> kStuff{0, 0, 3, 0, 0, 0, 0, 5, 0, 0, 6, 0, 0, 0, 0, 8 | H, 0, 0, 0, 0, 0, 0, 0, 1};

std::filesystem::path mapsDir() { return std::filesystem::path(VARNO_TEST_DATA) / "maps"; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the callers' later asserts catch.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Outside CI a machine may lack Tiled; in CI scripts/deps.sh installs it.
bool haveTiled() {
    // With CI set to a non-empty value the answer is yes even if the program is absent, so the
    // export fails there instead of the test being skipped. An empty CI counts as not set.
    const char* ci = std::getenv("CI");
    return (ci && *ci) || std::filesystem::exists("/usr/bin/tiled");
}

class TmxLayerTest : public EngineFixture {};

TEST_F(TmxLayerTest, TheMapExportedByTiledInEveryEncodingReadsToTheSameTiles) {
    if (!haveTiled()) GTEST_SKIP() << "tiled is not installed (scripts/deps.sh installs it)";
    struct Format {
        const char* name;
        const char* dataTag;  // what Tiled's export must hold, so the case tests that encoding
    };
    for (const Format& f : {Format{"xml", "<data>"}, Format{"csv", "<data encoding=\"csv\">"},
                            Format{"base64", "<data encoding=\"base64\">"},
                            Format{"zlib", "<data encoding=\"base64\" compression=\"zlib\">"},
                            Format{"gzip", "<data encoding=\"base64\" compression=\"gzip\">"},
                            Format{"zstd", "<data encoding=\"base64\" compression=\"zstd\">"}}) {
        // One output name per format keeps a stale export of an earlier round from being read as
        // this one.
        const auto out = writableDir() / (std::string("out_") + f.name + ".tmx");
        // The offscreen platform lets a Qt program run without a display. The paths stand in
        // single quotes for the shell, so a space in a directory name does no harm.
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map '" +
                                (mapsDir() / (std::string("map_") + f.name + ".tmx")).string() + "' '" + out.string() +
                                "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << f.name;
        const std::string text = readText(out);
        // Without this check an export in a different encoding could still give the right tiles,
        // and the case would pass without having tried its decoder.
        ASSERT_NE(text.find(f.dataTag), std::string::npos) << f.name << ": Tiled wrote another encoding";
        auto map = TmxMap::parse(text, mapsDir().string());
        ASSERT_NE(map, nullptr) << f.name;
        // Hidden layers and layers inside groups count too.
        ASSERT_EQ(map->tileLayers().size(), 4u) << f.name;
        const TmxTileLayer* ground = map->tileLayer("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->gids, kGround) << f.name;
        EXPECT_EQ(ground->width, 6);
        EXPECT_EQ(ground->height, 4);
        // Column 4 of row 1 is entry 1 * 6 + 4 = 10 of kGround.
        EXPECT_EQ(ground->gidAt(4, 1), 3 | D);
        // Column 6 is one past the last. A plain index of 0 * 6 + 6 would run on into row 1 and
        // return 7, so the column has to be checked by itself.
        EXPECT_EQ(ground->gidAt(6, 0), 0u);  // outside
        const TmxTileLayer* stuff = map->tileLayer("stuff");
        ASSERT_NE(stuff, nullptr);
        EXPECT_EQ(stuff->gids, kStuff) << f.name;
        EXPECT_FLOAT_EQ(stuff->opacity, 0.5f);  // from its group
        EXPECT_EQ(stuff->offset, (Vec2{8, 4}));
        EXPECT_FALSE(map->tileLayer("hidden")->visible);
        EXPECT_EQ(map->tileLayers()[0].name, "ground");  // file order
        // The flip flag must be masked off before the search, or the number would lie far beyond
        // the tileset's range.
        const TmxTileset* set = map->tilesetForGid(7 | H);
        ASSERT_NE(set, nullptr);
        // tileRect takes the id within the tileset, not the gid. With 16-pixel tiles in 4 columns,
        // id 6 is column 2 of row 1, hence (32, 16).
        EXPECT_EQ(set->tileRect(6), (Rect{32, 16, 16, 16}));
    }
}

TEST_F(TmxLayerTest, AnInfiniteMapsChunksLandWhereTheyBelong) {
    // The stored file is read first and needs no Tiled, so the chunk checks run on a machine
    // without it as well.
    std::vector<std::string> texts{readText(mapsDir() / "infinite.tmx")};
    if (haveTiled()) {
        // Tiled's own writing of it (Base64 with zlib chunks).
        const auto out = writableDir() / "inf.tmx";
        const std::string cmd = "QT_QPA_PLATFORM=offscreen tiled --export-map '" + (mapsDir() / "infinite.tmx").string() +
                                "' '" + out.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        texts.push_back(readText(out));
        // Makes sure the second text really goes through compressed chunks.
        ASSERT_NE(texts.back().find("compression=\"zlib\""), std::string::npos);
    }
    for (const std::string& text : texts) {
        auto map = TmxMap::parse(text, mapsDir().string());
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->isInfinite());
        const TmxTileLayer* g = map->tileLayer("ground");
        ASSERT_NE(g, nullptr);
        // The layer spans the box around its chunks: from -16 up to 15 on both axes, so 32 by 32.
        // The origin is negative because chunks may lie left of and above the map's zero point.
        EXPECT_EQ(g->x, -16);
        EXPECT_EQ(g->y, -16);
        EXPECT_EQ(g->width, 32);
        EXPECT_EQ(g->height, 32);
        // gidAt takes map coordinates and has to subtract the layer's origin: (-16, -16) is the
        // first cell, and (9, 0) lies 25 columns and 16 rows in.
        EXPECT_EQ(g->gidAt(-16, -16), 3 | H);
        EXPECT_EQ(g->gidAt(-15, -15), 4u);
        EXPECT_EQ(g->gidAt(-1, -1), 8u);
        EXPECT_EQ(g->gidAt(0, 0), 1u);
        EXPECT_EQ(g->gidAt(9, 0), 2u);
        EXPECT_EQ(g->gidAt(-1, 0), 0u);  // between the chunks
    }
}

TEST_F(TmxLayerTest, BadTileDataDropsTheLayerWithALogLineAndKeepsTheRest) {
    // The text stops inside the second layer, and each case adds its data and the closing tags.
    // Both layers are 2 by 1, so exactly two tiles are right: one too few and one too many are
    // both errors.
    const std::string head =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<layer name=\"ok\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>"
        "<layer name=\"bad\" width=\"2\" height=\"1\">";
    struct Case {
        const char* data;
        const char* log;
    };
    for (const Case& c : {Case{"<data encoding=\"csv\">1,2,3</data>", "more tiles than the layer holds"},
                          Case{"<data encoding=\"csv\">1</data>", "the data holds 1 tiles, not 2"},
                          Case{"<data encoding=\"csv\">1,x</data>", "bad number in CSV data"},
                          Case{"<data encoding=\"base64\">AQAAAA==</data>", "the data holds 1 tiles, not 2"},
                          Case{"<data encoding=\"base64\">A*AA</data>", "bad Base64 data"},
                          Case{"<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAA=</data>",
                               "cannot decompress the zlib data"},
                          Case{"<data encoding=\"base64\" compression=\"zstd\">AQAAAAIAAAA=</data>",
                               "cannot decompress the zstd data"},
                          Case{"<data encoding=\"hex\">00</data>", "unknown encoding \"hex\""},
                          Case{"<data><tile gid=\"1\"/></data>", "the data holds 1 tiles, not 2"}}) {
        // Several cases expect the same message, so a line left from an earlier case could hide a
        // missing one.
        clearLog();
        auto map = TmxMap::parse(head + c.data + "</layer></map>");
        ASSERT_NE(map, nullptr) << c.data;
        // The faulty layer is gone, not kept empty, and the good layer before it is untouched.
        ASSERT_EQ(map->tileLayers().size(), 1u) << c.data;
        EXPECT_EQ(map->tileLayers()[0].gids, (std::vector<std::uint32_t>{1, 2}));
        EXPECT_TRUE(logContains(std::string("TmxMap: layer bad: ") + c.log)) << c.data;
    }
    // A huge claimed size allocates nothing.
    clearLog();
    // 100000 * 100000 is ten thousand million tiles, more than 32 bits can count and about 40 GB
    // of gids. The size must be refused before memory is reserved for it.
    auto big = TmxMap::parse("<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\">"
                             "<layer name=\"big\" width=\"100000\" height=\"100000\"><data encoding=\"csv\">1</data>"
                             "</layer></map>");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->tileLayers().empty());
    EXPECT_TRUE(logContains("TmxMap: layer big: bad layer size"));
    // A zlib bomb stops at the layer's size.
    std::vector<std::uint8_t> zeros(1 << 20);
    // compress needs room for the worst case. It then sets n to the bytes really used, and the
    // resize below cuts off the unused tail.
    uLongf n = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<std::uint8_t> packed(n);
    ASSERT_EQ(compress(packed.data(), &n, zeros.data(), static_cast<uLong>(zeros.size())), Z_OK);
    packed.resize(n);
    // A megabyte of output against a limit of 4096 gives no result at all, not the first 4096
    // bytes.
    EXPECT_EQ(tmx::decompress(packed, "zlib", 4096), std::nullopt);
    // The limit is inclusive: output of exactly that size passes.
    EXPECT_EQ(tmx::decompress(packed, "zlib", zeros.size())->size(), zeros.size());
}

TEST_F(TmxLayerTest, PicturesColourKeysAndTileObjectsReadInTheOrderTiledDrawsThem) {
    // Gids 1 to 4 belong to the sheet, 5 to "odd", and from 6 on to a collection whose ids 0 and 2
    // make gids 6 and 8. The gid 2147483656 of "early" is 2^31 + 8: the X flip flag on the bush
    // picture. The map is 4 * 16 = 64 pixels high, which the boxes below are measured from.
    auto map = TmxMap::parse(R"(<?xml version="1.0"?>
<map version="1.8" orientation="orthogonal" width="4" height="4" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="sheet" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="sheet.png" trans="#FF00fe" width="32" height="32"/>
 </tileset>
 <tileset firstgid="5" name="odd" tilewidth="16" tileheight="16" tilecount="1" columns="1">
  <image source="odd.png" trans="f0f0g0" width="16" height="16"/>
 </tileset>
 <tileset firstgid="6" name="pics" tilewidth="40" tileheight="30" tilecount="2" columns="0">
  <tile id="0"><image width="40" height="30" source="tree.png"/></tile>
  <tile id="2"><image width="8" height="12" source="bush.png" trans="102030"/></tile>
 </tileset>
 <imagelayer id="1" name="sky" offsetx="3" offsety="4"><image source="sky.png" width="64" height="20"/></imagelayer>
 <layer id="2" name="ground" width="4" height="4"><data encoding="csv">0,0,0,0,0,0,0,0,0,0,0,0,1,2,3,4</data></layer>
 <group id="3" name="near" offsetx="10" opacity="0.5" visible="0">
  <objectgroup id="4" name="props">
   <object id="1" name="late" gid="6" x="0" y="60" width="40" height="30"/>
   <object id="2" name="early" gid="2147483656" x="20" y="30"/>
   <object id="3" name="shape" x="5" y="5" width="10" height="10"/>
   <object id="4" name="gone" gid="6" x="1" y="10" width="4" height="4" visible="0"/>
  </objectgroup>
  <imagelayer id="5" name="haze"><image source="haze.png"/></imagelayer>
 </group>
 <objectgroup id="6" name="filed" draworder="index">
  <object id="5" name="b" gid="1" x="0" y="60" width="16" height="16" rotation="90"/>
  <object id="6" name="a" gid="1" x="0" y="20" width="16" height="16"/>
 </objectgroup>
</map>)");
    ASSERT_NE(map, nullptr);
    const auto& sets = map->tilesets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].transparent, (Color3B{255, 0, 254}));  // "#" and capitals as Tiled writes them
    EXPECT_EQ(sets[1].transparent, std::nullopt);             // not a colour: nothing keyed
    ASSERT_EQ(sets[2].tileImages.size(), 2u);
    // Looked up by tile id, not by position in the list: the bush is the second entry but has id
    // 2.
    ASSERT_NE(sets[2].tileImage(2), nullptr);
    EXPECT_EQ(sets[2].tileImage(2)->source, "bush.png");
    EXPECT_EQ(sets[2].tileImage(2)->transparent, (Color3B{0x10, 0x20, 0x30}));
    EXPECT_EQ(sets[2].tileImage(1), nullptr);                      // an id the collection lacks
    EXPECT_EQ(sets[2].tileRect(2), (Rect{0, 0, 8, 12}));           // a collection's tile is its whole picture
    // Zero columns mark a collection of single pictures, so code that divides by columns must
    // handle that case first.
    EXPECT_EQ(sets[2].columns, 0);

    ASSERT_EQ(map->imageLayers().size(), 2u);
    EXPECT_EQ(map->imageLayers()[0].image.source, "sky.png");
    EXPECT_EQ(map->imageLayers()[0].offset, (Vec2{3, 4}));
    const TmxImageLayer& haze = map->imageLayers()[1];
    EXPECT_EQ(haze.offset, (Vec2{10, 0}));  // the group's look carries over
    EXPECT_FLOAT_EQ(haze.opacity, 0.5f);
    EXPECT_FALSE(haze.visible);

    using Kind = TmxMap::LayerRef::Kind;
    // The index counts within its own kind, so it selects from imageLayers, tileLayers or
    // objectGroups. The group "near" gets no entry of its own; its two children stand in its
    // place, in file order.
    const std::vector<std::pair<Kind, std::size_t>> order{
        {Kind::Image, 0}, {Kind::Tiles, 0}, {Kind::Objects, 0}, {Kind::Image, 1}, {Kind::Objects, 1}};
    ASSERT_EQ(map->drawOrder().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(map->drawOrder()[i].kind, order[i].first) << i;
        EXPECT_EQ(map->drawOrder()[i].index, order[i].second) << i;
    }

    // Top-down: by the bottom edge from the top, so "early" (y 30) before "late" (y 60); the
    // shape is data only, the hidden tile is left out, and a tile without a size takes its
    // picture's (the flip flag stays on the gid).
    const TmxObjectGroup& props = map->objectGroups()[0];
    EXPECT_FALSE(props.visible);
    EXPECT_EQ(props.offset, (Vec2{10, 0}));
    // objects keeps all four, with the shape and the hidden one, while tileObjects holds just the
    // two to draw.
    EXPECT_EQ(props.objects.size(), 4u);
    ASSERT_EQ(props.tileObjects.size(), 2u);
    EXPECT_EQ(props.tileObjects[0].gid, 8u | TmxTileLayer::kFlipX);
    // Boxes are y-up. The bottom edge at Tiled y 30 becomes 64 - 30 = 34, and the 8 by 12 size is
    // that of the bush picture. For "late" it is 64 - 60 = 4.
    EXPECT_EQ(props.tileObjects[0].box, (Rect{20, 34, 8, 12}));
    EXPECT_EQ(props.tileObjects[1].box, (Rect{0, 4, 40, 30}));
    const TmxObjectGroup& filed = map->objectGroups()[1];
    ASSERT_EQ(filed.tileObjects.size(), 2u);
    // Sorted top-down, "a" with its bottom edge at 20 would come first. With draworder "index",
    // "b" stays ahead, and its y is 64 - 60 = 4.
    EXPECT_EQ(filed.tileObjects[0].box.origin.y, 4.f);  // file order kept
    EXPECT_EQ(filed.tileObjects[0].rotation, 90.f);
}

} // namespace
} // namespace eng
