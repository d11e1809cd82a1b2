// Our drawing of a tile map against the reference rasterizer that comes with the Tiled editor: tile
// layers, a colour key, image layers, image collections and tile objects, each on a map of its own.
#include "DrawSupport.h"

#include "engine/io/FileUtils.h"
#include "engine/map/TmxMapNode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDir.h"

#include <cstdlib>
#include <fstream>

namespace eng {
namespace {
using namespace drawtest;

class TmxDrawTest : public EngineFixture {};

// The rasterizer leaves empty pixels transparent; we draw over black.
void overBlack(Image& img) {
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) img.rgba[i + c] = static_cast<std::uint8_t>(img.rgba[i + c] * img.rgba[i + 3] / 255);
        img.rgba[i + 3] = 255;
    }
}

// Tiled's own picture of a map, the named layers left out; an error text, empty on success.
std::string rasterize(const std::filesystem::path& map, const std::filesystem::path& out,
                      const std::vector<std::string>& hidden, Image& img) {
    std::string cmd = "QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing";
    for (const std::string& layer : hidden) cmd += " --hide-layer '" + layer + "'";
    cmd += " '" + map.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return "tmxrasterizer failed on " + map.string();
    std::string err = loadPng(out.string(), img);
    if (err.empty()) overBlack(img);
    return err;
}

// Opaque magenta (the colour key of the maps below) around an orange square, and a half
// transparent magenta corner, which a colour key leaves alone as Tiled does.
void writeKeyed(const std::filesystem::path& dir, const std::string& name, int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool inside = x >= 4 && y >= 4 && x < width - 4 && y < height - 4;
            const bool corner = x < 3 && y < 3;
            p[0] = inside ? 0xf0 : 0xff;
            p[1] = inside ? 0x90 : 0x00;
            p[2] = inside ? 0x20 : 0xff;
            p[3] = corner ? 128 : 255;
        }
    savePng(img, (dir / name).string());
}

// A map of the test's own, 6 x 4 tiles of 16 pixels, over the pictures every case shares.
struct MapCase {
    const char* name;
    const char* body;                 // between <map> and </map>
    std::vector<std::string> hidden;  // layers Tiled is told to leave out (its drawing of shapes)
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

const MapCase kMapCases[] = {
    // A sheet's colour key, and the same file in a second set without one (two textures).
    {"ColourKey", R"(
 <tileset firstgid="1" name="q" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="q32.png" width="32" height="32"/>
 </tileset>
 <tileset firstgid="5" name="keyed" tilewidth="16" tileheight="16" tilecount="2" columns="2">
  <image source="keyed32x16.png" trans="ff00ff" width="32" height="16"/>
 </tileset>
 <tileset firstgid="7" name="plain" tilewidth="16" tileheight="16" tilecount="2" columns="2">
  <image source="keyed32x16.png" width="32" height="16"/>
 </tileset>
 <layer id="1" name="under" width="6" height="4"><data encoding="csv">
1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4</data></layer>
 <layer id="2" name="keyed" width="6" height="4"><data encoding="csv">
5,6,0,2147483653,1073741830,0,0,5,6,0,7,8,6,0,0,5,0,0,0,0,7,0,6,5</data></layer>)",
     {}},
    // Image layers: offsets, a group's offset and opacity, a hidden one, a colour key, and the
    // order they share with a tile layer.
    {"ImageLayers", R"(
 <tileset firstgid="1" name="q" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="q32.png" width="32" height="32"/>
 </tileset>
 <imagelayer id="1" name="far" offsetx="8" offsety="4"><image source="q40x30.png" width="40" height="30"/></imagelayer>
 <layer id="2" name="tiles" width="6" height="4"><data encoding="csv">
0,0,0,0,0,0,0,1,0,0,4,0,0,0,0,0,0,0,3,0,0,0,0,2</data></layer>
 <group id="3" name="near" offsetx="4" offsety="8" opacity="0.5">
  <imagelayer id="4" name="pane" offsetx="36" offsety="12"><image source="q24x32.png" width="24" height="32"/></imagelayer>
 </group>
 <imagelayer id="5" name="hidden" visible="0"><image source="q40x30.png" width="40" height="30"/></imagelayer>
 <imagelayer id="6" name="keyed" offsetx="60" offsety="30"><image source="keyed32x16.png" trans="ff00ff" width="32" height="16"/></imagelayer>)",
     {}},
    // An image collection: each tile its own picture and size (standing on its cell's
    // bottom-left corner), flips; a colour key on one picture, which Tiled does not apply.
    {"Collection", R"(
 <tileset firstgid="1" name="pics" tilewidth="24" tileheight="32" tilecount="3" columns="0">
  <grid orientation="orthogonal" width="1" height="1"/>
  <tile id="0"><image width="16" height="16" source="q16.png"/></tile>
  <tile id="1"><image width="24" height="32" source="q24x32.png"/></tile>
  <tile id="3"><image width="16" height="16" source="keyed16.png" trans="ff00ff"/></tile>
 </tileset>
 <layer id="1" name="tiles" width="6" height="4"><data encoding="csv">
1,0,0,4,0,2147483649,0,2,0,0,1073741826,0,1,4,0,0,0,0,0,0,2147483650,0,536870913,4</data></layer>)",
     {}},
    // Tile objects: scaled to their box, flipped, turned, hidden, drawn top-down or in file
    // order, with a group's opacity and offset; the shapes of the last group are data (Tiled
    // draws their outlines, so it is told to leave that group out).
    {"TileObjects", R"(
 <tileset firstgid="1" name="q" tilewidth="16" tileheight="16" tilecount="1" columns="1">
  <image source="q16.png" width="16" height="16"/>
 </tileset>
 <tileset firstgid="2" name="pics" tilewidth="24" tileheight="32" tilecount="2" columns="0">
  <grid orientation="orthogonal" width="1" height="1"/>
  <tile id="0"><image width="24" height="32" source="q24x32.png"/></tile>
  <tile id="1"><image width="16" height="16" source="keyed16.png" trans="ff00ff"/></tile>
 </tileset>
 <objectgroup id="1" name="topdown">
  <object id="1" name="low" gid="1" x="4" y="62" width="16" height="16"/>
  <object id="2" name="high" gid="2" x="10" y="50" width="24" height="32"/>
  <object id="3" name="wide" gid="2147483649" x="30" y="40" width="32" height="16"/>
  <object id="4" name="turned" gid="1" x="70" y="30" width="16" height="16" rotation="90"/>
  <object id="5" name="hidden" gid="1" x="80" y="60" width="16" height="16" visible="0"/>
  <object id="6" name="keyed" gid="3" x="44" y="62" width="16" height="16"/>
 </objectgroup>
 <objectgroup id="2" name="ordered" draworder="index" opacity="0.6" offsetx="4" offsety="2">
  <object id="7" name="first" gid="1073741826" x="60" y="60" width="24" height="32"/>
  <object id="8" name="second" gid="1" x="66" y="50" width="16" height="16"/>
 </objectgroup>
 <objectgroup id="3" name="data">
  <object id="9" name="born" x="10" y="10" width="20" height="30"/>
  <object id="10" name="spot" x="50" y="20"><point/></object>
  <object id="11" name="round" x="60" y="5" width="20" height="10"><ellipse/></object>
 </objectgroup>)",
     {"data"}},
};

class TmxMapCaseTest : public EngineFixture, public ::testing::WithParamInterface<MapCase> {};

TEST_P(TmxMapCaseTest, DrawsAsTheTiledRasterizerDrawsIt) {
    VARNO_SKIP_WITHOUT("/usr/bin/tmxrasterizer");
    const MapCase& c = GetParam();
    const auto dir = writableDir();
    writeQuarters(dir, "q16.png");
    writeQuarters(dir, "q32.png", 32, 32);
    writeQuarters(dir, "q24x32.png", 24, 32);
    writeQuarters(dir, "q40x30.png", 40, 30);
    writeKeyed(dir, "keyed32x16.png", 32, 16);
    writeKeyed(dir, "keyed16.png", 16, 16);
    const auto mapPath = dir / (std::string(c.name) + ".tmx");
    std::ofstream(mapPath) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"6\" "
                              "height=\"4\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">"
                           << c.body << "\n</map>\n";
    Image ref;
    ASSERT_EQ(rasterize(mapPath, dir / "reference.png", c.hidden, ref), "");
    // The picture covers the map and every layer's offset copy of its bounds, from the map's
    // top-left corner (no offset here is negative).
    ASSERT_GE(ref.width, 96);
    ASSERT_GE(ref.height, 64);

    auto* map = TmxMapNode::create(mapPath.string());
    ASSERT_NE(map->getMap(), nullptr);
    map->setPosition(0, static_cast<float>(ref.height - 64));  // the map's top at the picture's top
    scene()->addChild(map);
    OffscreenCanvas canvas({static_cast<float>(ref.width), static_cast<float>(ref.height)});
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.draw(scene());
    const Image got = canvas.image();
    const Difference d = compare(got, ref, 24);
    EXPECT_TRUE(matches(got, ref)) << d.pixels << " pixels differ, by up to " << d.largest;
}

INSTANTIATE_TEST_SUITE_P(Features, TmxMapCaseTest, ::testing::ValuesIn(kMapCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The game's maps, whole: their pictures, ground and walls as Tiled draws them (their shape groups
// are data, which Tiled outlines, so it is told to leave them out).
TEST_F(TmxDrawTest, EveryGameMapDrawsAsTheTiledRasterizerDrawsIt) {
    VARNO_SKIP_WITHOUT("/usr/bin/tmxrasterizer");
    FileUtils::getInstance().setResourceRoot(sampleResourceRoot());
    const auto scenes = std::filesystem::path(sampleResourceRoot()) / "scene";
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".tmx") continue;
        ++maps;
        const std::string name = entry.path().stem().string();
        auto map = TmxMap::open("scene/" + name + ".tmx");
        ASSERT_NE(map, nullptr) << name;
        std::vector<std::string> shapes;
        for (const TmxObjectGroup& g : map->objectGroups())
            if (g.tileObjects.empty()) shapes.push_back(g.name);
        Image ref;
        ASSERT_EQ(rasterize(entry.path(), writableDir() / (name + ".png"), shapes, ref), "") << name;
        ASSERT_EQ(ref.width, static_cast<int>(map->widthInPixels())) << name;
        ASSERT_EQ(ref.height, static_cast<int>(map->heightInPixels())) << name;

        auto* node = TmxMapNode::create("scene/" + name + ".tmx");
        scene()->addChild(node);
        OffscreenCanvas canvas({static_cast<float>(ref.width), static_cast<float>(ref.height)});
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        canvas.draw(scene());
        const Image got = canvas.image();
        node->removeFromParent();
        const Difference d = compare(got, ref, 24);
        EXPECT_TRUE(matches(got, ref)) << name << ": " << d.pixels << " pixels differ, by up to " << d.largest;
    }
    EXPECT_GE(maps, 8);
}

// The layers alone: a scene that draws a map's object pictures itself turns tile objects off.
TEST_F(TmxDrawTest, TileObjectsCanBeLeftToTheScene) {
    const auto dir = writableDir();
    writeQuarters(dir, "q16.png");
    std::ofstream(dir / "m.tmx") << R"(<?xml version="1.0"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="q" tilewidth="16" tileheight="16" tilecount="1" columns="1">
  <image source="q16.png" width="16" height="16"/>
 </tileset>
 <layer id="1" name="tiles" width="2" height="2"><data encoding="csv">1,0,0,0</data></layer>
 <objectgroup id="2" name="map"><object id="1" name="back" gid="1" x="16" y="32" width="16" height="16"/></objectgroup>
</map>)";
    auto* map = TmxMapNode::create((dir / "m.tmx").string());
    scene()->addChild(map);
    OffscreenCanvas canvas({32, 32});
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.draw(scene());
    EXPECT_EQ(pixel(canvas.image(), 28, 28), 0xf0f0f0u);  // the object's white quarter
    map->setDrawsObjects(false);
    canvas.draw(scene());
    EXPECT_EQ(pixel(canvas.image(), 28, 28), 0u);
    EXPECT_EQ(pixel(canvas.image(), 4, 4), 0xe03030u);  // the layer's tile stays
}

TEST_F(TmxDrawTest, TileLayersDrawAsTheTiledRasterizerDrawsThem) {
    VARNO_SKIP_WITHOUT("/usr/bin/tmxrasterizer");
    const auto maps = std::filesystem::path(VARNO_TEST_DATA) / "maps";
    const auto refPath = writableDir() / "reference.png";
    const std::string cmd = "QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing '" + (maps / "map_csv.tmx").string() +
                            "' '" + refPath.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Image ref;
    ASSERT_EQ(loadPng(refPath.string(), ref), "");
    // The picture covers the map and its shifted layer (offset 8, 4): 104 x 68.
    ASSERT_EQ(ref.width, 104);
    ASSERT_EQ(ref.height, 68);
    overBlack(ref);

    auto* map = TmxMapNode::create((maps / "map_csv.tmx").string());
    ASSERT_NE(map->getMap(), nullptr);
    EXPECT_EQ(map->getContentSize(), (Size{96, 64}));
    map->setPosition(0, 4);  // the map's top at the picture's top
    scene()->addChild(map);
    OffscreenCanvas canvas({104, 68});
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.draw(scene());
    const Image got = canvas.image();
    const Difference d = compare(got, ref, 24);
    EXPECT_TRUE(matches(got, ref)) << d.pixels << " pixels differ, by up to " << d.largest;

    // The whole map half transparent: the pictures part.
    map->setOpacity(128);
    canvas.draw(scene());
    EXPECT_FALSE(matches(canvas.image(), ref));
}

} // namespace
} // namespace eng
