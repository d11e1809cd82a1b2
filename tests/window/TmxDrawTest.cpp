// Our drawing of a tile map against the reference rasterizer that comes with the Tiled editor.
#include "DrawSupport.h"

#include "engine/map/TmxMapNode.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <cstdlib>

namespace eng {
namespace {
using namespace drawtest;

class TmxDrawTest : public EngineFixture {};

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
    // The rasterizer leaves empty cells transparent; we draw over black.
    for (std::size_t i = 0; i < ref.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) ref.rgba[i + c] = static_cast<std::uint8_t>(ref.rgba[i + c] * ref.rgba[i + 3] / 255);
        ref.rgba[i + 3] = 255;
    }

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
