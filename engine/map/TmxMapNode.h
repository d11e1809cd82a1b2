#pragma once
// A tile map on screen: the map's tile layers drawn in file order, each with its opacity,
// visibility and offset, each tile from its tileset's image (a placeholder when the image is
// missing), flips included. The node's content size is the map's pixel size, its origin the
// map's bottom-left corner (y up, as every object of TmxMap).
#include "engine/map/TmxMap.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"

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
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    TmxMapNode() = default;

private:
    bool initWithMap(std::shared_ptr<const TmxMap> map, const std::string& dir);

    std::shared_ptr<const TmxMap> m_map;
    std::vector<std::string> m_imagePaths;     // per tileset, resource paths
    std::vector<RefPtr<Texture>> m_textures;   // per tileset; null when the image is missing
};

} // namespace eng
