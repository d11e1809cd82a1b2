#pragma once
// Tiled maps (TMX, orthogonal, XML as the Tiled editor writes it). Only what the battle reads:
// the map and tile sizes, the tilesets and the object groups. Tile layers are skipped.
//
// Coordinates: TMX measures from the top-left corner with y going down; every object here is
// converted to the engine's y-up space with the origin at the map's bottom-left corner, and "x",
// "y" name the object's bottom-left corner (for tile objects, the tile's bottom-left corner,
// which is where Tiled anchors them).
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct TmxTileset {
    int firstGid = 0;            // first global tile id of the set
    std::string name;
    std::string imageSource;     // the "source" of the set's <image>, as written in the file
    Size tileSize;
    Size imageSize;
};

struct TmxObjectGroup {
    std::string name;
    ValueMap properties;         // the group's own custom properties
    // One map per object: "id", "x", "y", "width", "height", "name", "type", "gid" (0 when the
    // object is no tile), "rotation", "visible", plus every custom property under its own name.
    ValueVector objects;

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

    // In file order.
    [[nodiscard]] const std::vector<TmxObjectGroup>& objectGroups() const { return m_groups; }
    // nullptr when the map has no group of that name (not an error).
    [[nodiscard]] const TmxObjectGroup* objectGroup(const std::string& name) const;

private:
    Size m_mapSize;
    Size m_tileSize;
    ValueMap m_properties;
    std::vector<TmxTileset> m_tilesets;
    std::vector<TmxObjectGroup> m_groups;
};

} // namespace eng
