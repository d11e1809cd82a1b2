#pragma once
// A tile map on screen, drawn as the Tiled editor draws it: its tile layers, image layers and
// object groups' tile objects in file order, the first at the bottom, each with its opacity,
// visibility and offset; tiles from their tileset's sheet or, in a collection, their own picture,
// flips included, the colour key of a sheet or an image layer left out; tile objects scaled to their box and rotated
// about its bottom-left corner. Shape objects are data and are not drawn. A missing picture draws
// as a placeholder. The node's content size is the map's pixel size, its origin the map's
// bottom-left corner (y up, as every object of TmxMap).
#include "engine/map/TmxMap.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class TmxMapNode : public Node {
public:
    // Never nullptr: a missing or bad map gives an empty node (and TmxMap's log line).
    static TmxMapNode* create(const std::string& file);
    static TmxMapNode* create(std::shared_ptr<const TmxMap> map, const std::string& dir);

    [[nodiscard]] const TmxMap* getMap() const { return m_map.get(); }
    // Tile objects are drawn unless turned off here: a scene that places the pictures of a map's
    // objects itself draws only the layers.
    void setDrawsObjects(bool on) { m_drawsObjects = on; }
    [[nodiscard]] bool drawsObjects() const { return m_drawsObjects; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    TmxMapNode() = default;

private:
    struct Picture {
        std::string path;             // resource path (the placeholder's label when missing)
        RefPtr<Texture> texture;      // null when the picture is missing
    };
    bool initWithMap(std::shared_ptr<const TmxMap> map, const std::string& dir);
    [[nodiscard]] Picture load(const TmxImage& image) const;
    // One tile (gid with its flags) over quad (node space), tinted with color.
    void drawTile(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags, std::uint32_t gid,
                  const Rect& quad, Color4B color, bool diagonalFlips);
    // The size a tile is drawn at in a tile layer: a collection's picture's, else the set's.
    [[nodiscard]] Size cellPictureSize(std::uint32_t gid) const;

    std::shared_ptr<const TmxMap> m_map;
    std::string m_dir;
    std::vector<Picture> m_sheets;                       // per tileset; no path for a collection
    std::vector<std::map<int, Picture>> m_tilePictures;  // per tileset, a collection's pictures
    std::vector<Picture> m_imageLayers;                  // per image layer
    bool m_drawsObjects = true;
};

} // namespace eng
