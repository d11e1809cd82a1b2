// The TMX map reader; a map it accepts is walked through its tilesets and object groups.
#include "FuzzSupport.h"
#include "engine/map/TmxMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto map = eng::TmxMap::parse(fuzzsupport::text(data, size), "scene");
    if (!map) return 0;
    (void)map->widthInPixels();
    (void)map->heightInPixels();
    for (const auto& tileset : map->tilesets()) (void)map->tilesetWithFirstGid(tileset.firstGid);
    for (const auto& group : map->objectGroups()) (void)map->objectGroup(group.name);
    return 0;
}
