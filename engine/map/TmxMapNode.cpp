/*
 * Loads the pictures a parsed map needs once, when the node is created, and turns the map into
 * quad commands on each draw. The picture lists run parallel to the map's own, one entry per
 * tileset or per image layer, so an index taken from the map finds its picture. draw walks the
 * layers in order, skips what is invisible, and hands single tiles to drawTile, while image layers
 * build their command in place.
 */
#include "engine/map/TmxMapNode.h"

#include "engine/scene/Renderer.h"

#include <cmath>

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

TmxMapNode::Picture TmxMapNode::load(const TmxImage& image) const {
    Picture p;
    p.path = image.source;
    // With m_dir "maps", "tiles.png" becomes "maps/tiles.png"; a path starting with '/' stays as
    // it is.
    if (!m_dir.empty() && !p.path.empty() && p.path[0] != '/') p.path = m_dir + "/" + p.path;
    if (!p.path.empty()) p.texture = TextureCache::getInstance().addImage(p.path, image.transparent);
    return p;
}

bool TmxMapNode::initWithMap(std::shared_ptr<const TmxMap> map, const std::string& dir) {
    m_map = std::move(map);
    m_dir = dir;
    // True without a map too: finishCreate gets a success and the node stays empty, which is why
    // draw tests m_map first.
    if (!m_map) return true;
    setContentSize({m_map->widthInPixels(), m_map->heightInPixels()});
    for (const TmxTileset& t : m_map->tilesets()) {
        // Added for a sheet tileset too, though it stays empty there, to keep the index equal to
        // the tileset's. The blank m_sheets entry of a collection serves the same end.
        auto& pictures = m_tilePictures.emplace_back();
        if (t.tileImages.empty()) {
            m_sheets.push_back(load({t.imageSource, t.imageSize, t.transparent}));
            continue;
        }
        m_sheets.emplace_back();
        // Tiled keys no colour out of a collection's pictures (only sheets and image layers).
        for (const auto& [id, image] : t.tileImages) pictures[id] = load({image.source, image.size, std::nullopt});
    }
    for (const TmxImageLayer& l : m_map->imageLayers()) m_imageLayers.push_back(load(l.image));
    return true;
}

Size TmxMapNode::cellPictureSize(std::uint32_t gid) const {
    const TmxTileset* set = m_map->tilesetForGid(gid);
    if (!set) return {};
    // The flip bits are masked off before the subtraction: gid 105 in a set with firstGid 101 is
    // local id 4.
    const TmxImage* img = set->tileImage(static_cast<int>((gid & TmxTileLayer::kGidMask) - set->firstGid));
    return img ? img->size : set->tileSize;
}

void TmxMapNode::drawTile(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags,
                          std::uint32_t raw, const Rect& quad, Color4B color, bool diagonalFlips) {
    const TmxTileset* set = m_map->tilesetForGid(raw);
    if (!set) return;
    // set must point into the vector that tilesets() returns, since the distance from its start is
    // the index into m_sheets and m_tilePictures.
    const auto index = static_cast<std::size_t>(set - m_map->tilesets().data());
    const int localId = static_cast<int>((raw & TmxTileLayer::kGidMask) - set->firstGid);
    const Picture* picture = &m_sheets[index];
    if (!set->tileImages.empty()) {
        auto it = m_tilePictures[index].find(localId);
        if (it == m_tilePictures[index].end()) return;  // an id the collection lacks: Tiled draws nothing
        picture = &it->second;
    }
    Texture* tex = picture->texture.get();
    const Rect tr = set->tileRect(localId);
    QuadCommand q;
    q.init(getGlobalZOrder(), tex, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, quad, tr, transform, flags);
    q.setColor(color);
    const bool fx = (raw & TmxTileLayer::kFlipX) != 0, fy = (raw & TmxTileLayer::kFlipY) != 0;
    if (!tex) {
        q.setKind(DrawKind::Placeholder);
        auto extra = std::make_shared<DrawExtra>();
        extra->text = picture->path;
        q.setExtra(std::move(extra));
    } else if (diagonalFlips && (raw & TmxTileLayer::kFlipDiagonal)) {
        // The diagonal flip swaps the tile's axes (done first, then x and y, as Tiled does): the
        // picture mirrored on its anti-diagonal in y-up space, (x, y) -> (h - y, w - x) about the
        // tile's corner, with the x and y flips trading places under it.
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

void TmxMapNode::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (!m_map) return;
    const Size cell = m_map->tileSize();
    const float mapHeight = m_map->heightInPixels();
    // Bringing the view into node space once lets quads be tested as they are, without
    // transforming them.
    const Rect viewInNode = transform.inverse().applyRect(renderer.getViewRect());
    const Color4B base = renderer.displayedColor(*this);
    auto faded = [&](float opacity) {
        Color4B c = base;
        // The cast cuts off the fraction, so 0.5 is added to round: alpha 255 at opacity 0.5 gives
        // 127.5 + 0.5 = 128.
        c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * opacity + 0.5f);
        return c;
    };
    for (const TmxMap::LayerRef& ref : m_map->drawOrder()) {
        switch (ref.kind) {
        case TmxMap::LayerRef::Kind::Tiles: {
            const TmxTileLayer& layer = m_map->tileLayers()[ref.index];
            const Color4B color = faded(layer.opacity);
            if (!layer.visible || color.a == 0) break;
            for (int r = 0; r < layer.height; ++r) {
                // Rows are stored from the top down while node space runs up, hence mapHeight
                // minus (ty + 1) cells for the bottom edge: in a map 320 high with cells of 32,
                // row 0 starts at 288 and row 9 at 0. A positive layer offset moves tiles down.
                const int ty = layer.y + r;
                for (int k = 0; k < layer.width; ++k) {
                    // Row by row: at width 10, row 2 and column 3 read gids[23].
                    const std::uint32_t raw = layer.gids[static_cast<std::size_t>(r) * layer.width + k];
                    // Masked, so a cell with flip bits but no tile id counts as empty too.
                    if ((raw & TmxTileLayer::kGidMask) == 0) continue;
                    const Size size = cellPictureSize(raw);
                    // Tiles bigger than the map's cell stand on the cell's bottom-left corner.
                    const Rect quad{static_cast<float>(layer.x + k) * cell.width + layer.offset.x,
                                    mapHeight - static_cast<float>(ty + 1) * cell.height - layer.offset.y, size.width,
                                    size.height};
                    if (quad.intersectsRect(viewInNode)) drawTile(renderer, transform, flags, raw, quad, color, true);
                }
            }
            break;
        }
        case TmxMap::LayerRef::Kind::Image: {
            const TmxImageLayer& layer = m_map->imageLayers()[ref.index];
            const Picture& picture = m_imageLayers[ref.index];
            const Color4B color = faded(layer.opacity);
            if (!layer.visible || color.a == 0 || picture.path.empty()) break;
            Texture* tex = picture.texture.get();
            // The loaded texture's real size wins; the size from the map file only gives the
            // placeholder its extent.
            const Size size = tex ? tex->getSize() : layer.image.size;
            // The offset counts from the map's top-left corner: with a map 320 high, offset y 10
            // and a picture 100 high, the quad's bottom is at 210 and its top at 310.
            const Rect quad{layer.offset.x, mapHeight - layer.offset.y - size.height, size.width, size.height};
            if (!quad.intersectsRect(viewInNode)) break;
            QuadCommand q;
            q.init(getGlobalZOrder(), tex, getProgramState(), BlendFunc::ALPHA_PREMULTIPLIED, quad,
                   Rect{0.f, 0.f, size.width, size.height}, transform, flags);
            q.setColor(color);
            if (!tex) {
                q.setKind(DrawKind::Placeholder);
                auto extra = std::make_shared<DrawExtra>();
                extra->text = picture.path;
                q.setExtra(std::move(extra));
            }
            renderer.addCommand(q);
            break;
        }
        case TmxMap::LayerRef::Kind::Objects: {
            const TmxObjectGroup& group = m_map->objectGroups()[ref.index];
            const Color4B color = faded(group.opacity);
            if (!m_drawsObjects || !group.visible || color.a == 0) break;
            for (const TmxTileObject& o : group.tileObjects) {
                // The box is already y-up, unlike a tile row, so only the group's offset changes
                // sign.
                const Rect quad{o.box.origin.x + group.offset.x, o.box.origin.y - group.offset.y, o.box.size.width,
                                o.box.size.height};
                if (o.rotation == 0.f) {
                    if (quad.intersectsRect(viewInNode)) drawTile(renderer, transform, flags, o.gid, quad, color, false);
                    continue;
                }
                // Clockwise on screen about the bottom-left corner, in y-up space.
                // Quarter turns exactly, so that they keep every pixel.
                const double rad = static_cast<double>(o.rotation) * 3.14159265358979323846 / 180.0;
                const auto snap = [](double v) { return std::abs(v) < 1e-9 ? 0.f : static_cast<float>(v); };
                const float cs = snap(std::cos(rad)), sn = snap(std::sin(rad));
                const Vec2 p = quad.origin;
                // The last two terms keep p fixed. At 90 degrees cs is 0 and sn is 1: with p at
                // (10, 20) the terms are -10 and 30, p maps to itself and (11, 20) goes to (10,
                // 19), straight below it.
                const AffineTransform turn{cs, -sn, sn, cs, p.x - cs * p.x - sn * p.y, p.y + sn * p.x - cs * p.y};
                // Not tested against the view, because quad is the box before the turn and the
                // turned picture can reach outside it.
                drawTile(renderer, transform * turn, flags, o.gid, quad, color, false);
            }
            break;
        }
        }
    }
}

} // namespace eng
