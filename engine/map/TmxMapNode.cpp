#include "engine/map/TmxMapNode.h"

#include "engine/scene/Renderer.h"

namespace eng {

TmxMapNode* TmxMapNode::create(const std::string& file) {
    std::string dir;
    if (auto slash = file.find_last_of('/'); slash != std::string::npos) dir = file.substr(0, slash);
    return create(TmxMap::open(file), dir);
}

TmxMapNode* TmxMapNode::create(std::shared_ptr<const TmxMap> map, const std::string& dir) {
    auto* n = new (std::nothrow) TmxMapNode();
    return finishCreate(n, n && n->initWithMap(std::move(map), dir));
}

bool TmxMapNode::initWithMap(std::shared_ptr<const TmxMap> map, const std::string& dir) {
    m_map = std::move(map);
    if (!m_map) return true;
    setContentSize({m_map->widthInPixels(), m_map->heightInPixels()});
    for (const TmxTileset& t : m_map->tilesets()) {
        std::string path = t.imageSource;
        if (!dir.empty() && !path.empty() && path[0] != '/') path = dir + "/" + path;
        m_imagePaths.push_back(path);
        m_textures.emplace_back(path.empty() ? nullptr : TextureCache::getInstance().addImage(path));
    }
    return true;
}

void TmxMapNode::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (!m_map) return;
    const Size cell = m_map->tileSize();
    const float mapHeight = m_map->heightInPixels();
    const auto& sets = m_map->tilesets();
    const Rect view = renderer.getViewRect();
    const AffineTransform toNode = transform.inverse();
    const Rect viewInNode = toNode.applyRect(view);
    for (const TmxTileLayer& layer : m_map->tileLayers()) {
        if (!layer.visible || layer.opacity <= 0.f) continue;
        Color4B color = renderer.displayedColor(*this);
        color.a = static_cast<std::uint8_t>(static_cast<float>(color.a) * layer.opacity + 0.5f);
        if (color.a == 0) continue;
        for (int r = 0; r < layer.height; ++r) {
            const int ty = layer.y + r;
            for (int k = 0; k < layer.width; ++k) {
                const std::uint32_t raw = layer.gids[static_cast<std::size_t>(r) * layer.width + k];
                const TmxTileset* set = m_map->tilesetForGid(raw);
                if (!set) continue;
                const auto index = static_cast<std::size_t>(set - sets.data());
                const int tx = layer.x + k;
                // Tiles bigger than the map's cell stand on the cell's bottom-left corner.
                const Rect quad{static_cast<float>(tx) * cell.width + layer.offset.x,
                                mapHeight - static_cast<float>(ty + 1) * cell.height - layer.offset.y,
                                set->tileSize.width, set->tileSize.height};
                if (!quad.intersectsRect(viewInNode)) continue;
                Texture* tex = m_textures[index].get();
                const Rect tr = set->tileRect(static_cast<int>((raw & TmxTileLayer::kGidMask) - set->firstGid));
                QuadCommand q;
                q.init(getGlobalZOrder(), tex, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, quad, tr, transform,
                       flags);
                q.setColor(color);
                const bool fx = (raw & TmxTileLayer::kFlipX) != 0, fy = (raw & TmxTileLayer::kFlipY) != 0;
                if (!tex) {
                    q.setKind(DrawKind::Placeholder);
                    auto extra = std::make_shared<DrawExtra>();
                    extra->text = m_imagePaths[index];
                    q.setExtra(std::move(extra));
                } else if (raw & TmxTileLayer::kFlipDiagonal) {
                    // The diagonal flip swaps the tile's axes (done first, then x and y, as
                    // Tiled does): the picture mirrored on its anti-diagonal in y-up space,
                    // (x, y) -> (h - y, w - x) about the tile's corner, with the x and y flips
                    // trading places under it.
                    const float w = quad.size.width, h = quad.size.height;
                    const AffineTransform swapAxes{0.f, -w / h, -h / w, 0.f, quad.origin.x + w, quad.origin.y + h};
                    const AffineTransform toQuad{1.f, 0.f, 0.f, 1.f, -quad.origin.x, -quad.origin.y};
                    q.init(getGlobalZOrder(), tex, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, quad, tr,
                           transform * swapAxes * toQuad, flags);
                    q.setColor(color);
                    q.setFlipped(fy, fx);
                } else {
                    q.setFlipped(fx, fy);
                }
                renderer.addCommand(q);
            }
        }
    }
}

} // namespace eng
