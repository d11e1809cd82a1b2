#pragma once
// Tiled maps (TMX, orthogonal, XML as the Tiled editor writes it): the map and tile sizes, the
// tilesets (one picture cut into tiles, or a collection of pictures, one per tile; a colour key
// "trans"), the tile layers (every data encoding Tiled writes: XML, CSV, Base64 plain or with
// zlib, gzip or zstd compression; infinite maps' chunks), the image layers and the object groups,
// with the order Tiled draws them in.
//
// Coordinates: TMX measures from the top-left corner with y going down; every object here is
// converted to the engine's y-up space with the origin at the map's bottom-left corner, and "x",
// "y" name the object's bottom-left corner (for tile objects, the tile's bottom-left corner,
// which is where Tiled anchors them).
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A picture a map names: a tileset's sheet, one tile of a collection, an image layer's.
struct TmxImage {
    std::string source;                  // as written in the file
    Size size;                           // as written in the file (0 when left out)
    std::optional<Color3B> transparent;  // "trans": opaque pixels of this colour are not drawn
};

struct TmxTileset {
    int firstGid = 0;            // first global tile id of the set
    std::string name;
    std::string imageSource;     // the "source" of the set's <image>, as written in the file
    Size tileSize;
    Size imageSize;
    int columns = 0;             // tiles per row of the image
    int tileCount = 0;
    int spacing = 0;             // pixels between tiles
    int margin = 0;              // pixels around the tiles
    std::optional<Color3B> transparent;  // the sheet's colour key
    // An image collection (no sheet): one picture per tile id. Empty for a sheet.
    std::map<int, TmxImage> tileImages;

    // The part of the image showing a tile id of this set (0 = the first tile), in image pixels
    // from the top-left corner; a collection's tile shows its whole picture.
    [[nodiscard]] Rect tileRect(int localId) const;
    // A collection's picture of a tile id; nullptr for a sheet or an id the set lacks.
    [[nodiscard]] const TmxImage* tileImage(int localId) const;
};

// One tile layer. Cells hold gids with Tiled's flip flags in the top bits.
struct TmxTileLayer {
    static constexpr std::uint32_t kFlipX = 0x80000000u;
    static constexpr std::uint32_t kFlipY = 0x40000000u;
    static constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;

    std::string name;
    int x = 0, y = 0;            // map tile coordinates of the first cell (an infinite map's may be < 0)
    int width = 0, height = 0;   // in tiles
    float opacity = 1.f;         // the enclosing groups' included
    bool visible = true;         // false when it or an enclosing group is hidden
    Vec2 offset;                 // pixels, x right and y down as in the file, groups' included
    ValueMap properties;
    std::vector<std::uint32_t> gids;  // row by row from the top

    // The gid (flags included) at map tile coordinates (y down from the top row); 0 outside.
    [[nodiscard]] std::uint32_t gidAt(int tx, int ty) const;
};

// One picture layer: the image at its offset.
struct TmxImageLayer {
    std::string name;
    TmxImage image;
    float opacity = 1.f;         // the enclosing groups' included
    bool visible = true;         // false when it or an enclosing group is hidden
    Vec2 offset;                 // pixels from the map's top-left corner, y down, groups' included
    ValueMap properties;
};

// A tile placed as an object: drawn scaled to its box, its flips applied.
struct TmxTileObject {
    std::uint32_t gid = 0;       // with the flip flags
    Rect box;                    // y-up, from the bottom-left corner, as the objects' "x", "y"
    float rotation = 0.f;        // degrees clockwise about the box's bottom-left corner
};

struct TmxObjectGroup {
    std::string name;
    ValueMap properties;         // the group's own custom properties
    // One map per object: "id", "x", "y", "width", "height", "name", "type", "gid" (0 when the
    // object is no tile), "rotation", "visible", plus every custom property under its own name.
    ValueVector objects;
    float opacity = 1.f;         // the enclosing groups' included
    bool visible = true;
    Vec2 offset;                 // pixels, x right and y down as in the file, groups' included
    // The visible tile objects in the order Tiled draws them: by their bottom edge from the top
    // of the map ("topdown", the default) or in file order ("index"). Other objects are data.
    std::vector<TmxTileObject> tileObjects;

    // The first object with that "name"; nullptr when there is none.
    [[nodiscard]] const ValueMap* objectNamed(const std::string& objectName) const;
};

class TmxMap {
public:
    // Parses TMX text. dir is the folder of the map file (external tilesets resolve against it).
    // Returns nullptr and logs one line naming the problem on malformed input or an unsupported
    // orientation.
    static std::unique_ptr<TmxMap> parse(const std::string& xml, const std::string& dir = {});

    // Reads and parses a resource file once; later opens of the same name share the result.
    // nullptr (and one log line) when the file is missing or bad.
    static std::shared_ptr<const TmxMap> open(const std::string& file);
    static void clearCache();

    [[nodiscard]] Size mapSize() const { return m_mapSize; }   // in tiles
    [[nodiscard]] Size tileSize() const { return m_tileSize; } // in pixels
    [[nodiscard]] float widthInPixels() const { return m_mapSize.width * m_tileSize.width; }
    [[nodiscard]] float heightInPixels() const { return m_mapSize.height * m_tileSize.height; }
    [[nodiscard]] const ValueMap& properties() const { return m_properties; }

    [[nodiscard]] const std::vector<TmxTileset>& tilesets() const { return m_tilesets; }
    // The tileset whose first gid equals gid exactly; nullptr when none does.
    [[nodiscard]] const TmxTileset* tilesetWithFirstGid(int gid) const;
    // The tileset a gid (flags ignored) belongs to: the one with the largest first gid not above
    // it; nullptr for 0 or a gid below every set.
    [[nodiscard]] const TmxTileset* tilesetForGid(std::uint32_t gid) const;

    // In file order (through groups).
    [[nodiscard]] const std::vector<TmxTileLayer>& tileLayers() const { return m_layers; }
    [[nodiscard]] const TmxTileLayer* tileLayer(const std::string& name) const;
    [[nodiscard]] bool isInfinite() const { return m_infinite; }

    // In file order (through groups).
    [[nodiscard]] const std::vector<TmxImageLayer>& imageLayers() const { return m_imageLayers; }

    // In file order.
    [[nodiscard]] const std::vector<TmxObjectGroup>& objectGroups() const { return m_groups; }
    // nullptr when the map has no group of that name (not an error).
    [[nodiscard]] const TmxObjectGroup* objectGroup(const std::string& name) const;

    // Every tile layer, image layer and object group in file order (group layers flattened):
    // the order Tiled draws them in, the first at the bottom.
    struct LayerRef {
        enum class Kind { Tiles, Image, Objects };
        Kind kind = Kind::Tiles;
        std::size_t index = 0;   // into tileLayers(), imageLayers() or objectGroups()
    };
    [[nodiscard]] const std::vector<LayerRef>& drawOrder() const { return m_drawOrder; }

private:
    Size m_mapSize;
    Size m_tileSize;
    ValueMap m_properties;
    std::vector<TmxTileset> m_tilesets;
    std::vector<TmxTileLayer> m_layers;
    std::vector<TmxImageLayer> m_imageLayers;
    std::vector<TmxObjectGroup> m_groups;
    std::vector<LayerRef> m_drawOrder;
    bool m_infinite = false;
};

} // namespace eng
