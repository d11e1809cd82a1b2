// What the scene kinds add to a renderer: colour layers, labels, progress timers, atlas labels.
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/AtlasLabel.h"

#include <cmath>

namespace eng {
namespace {
TextAlign toAlign(TextHAlignment a) {
    return a == TextHAlignment::Left ? TextAlign::Left : a == TextHAlignment::Right ? TextAlign::Right : TextAlign::Center;
}

// The point where a ray from c at `degrees` (clockwise from straight up) leaves the rectangle.
Vec2 rayToEdge(Vec2 c, float degrees, const Rect& r) {
    // The angle runs clockwise from up, so sine gives x and cosine gives y. The result holds for a
    // c inside r.
    const float rad = degrees * 3.14159265f / 180.f;
    const float dx = std::sin(rad), dy = std::cos(rad);
    // t ends as the distance to the nearest side the ray heads for. With c (50, 50) in a 100 by
    // 100 rectangle, 45 degrees gives 70.7 to both the right and the top side, so the ray ends in
    // the corner (100, 100).
    float t = 1e9f;
    // A side is left out when the ray runs almost parallel to it, since dividing by a near-zero
    // component would give a meaningless distance.
    if (dx > 1e-6f) t = std::min(t, (r.maxX() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.minX() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.maxY() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.minY() - c.y) / dy);
    return {c.x + dx * t, c.y + dy * t};
}
} // namespace

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size s = getContentSize();
    renderer.addSolid(*this, transform, flags, {0.f, 0.f, s.width, s.height}, renderer.displayedColor(*this));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size s = getContentSize();
    // The node's colour tints the text colour channel by channel: 200 under a tint of 128 gives
    // 200 * 128 / 255 = 100. The text's own alpha is scaled by the displayed opacity in the same
    // way.
    const Color3B tint = getColor();
    const Color4B c{static_cast<std::uint8_t>(m_textColor.r * tint.r / 255),
                    static_cast<std::uint8_t>(m_textColor.g * tint.g / 255),
                    static_cast<std::uint8_t>(m_textColor.b * tint.b / 255),
                    static_cast<std::uint8_t>(m_textColor.a * renderer.getDisplayedOpacity() / 255)};
    const int v = m_vAlign == TextVAlignment::Top ? 1 : m_vAlign == TextVAlignment::Bottom ? -1 : 0;
    renderer.addText(*this, transform, flags, {0.f, 0.f, s.width, s.height},
                     makeTextRun(m_text, m_fontName, m_fontSize, toAlign(m_hAlign), v, m_dimensions.width > 0.f), c);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (!m_sprite || m_percentage <= 0.f) return;
    const Size s = getContentSize();
    // uv below divides by both sides, so an empty size has to stop here.
    if (s.width <= 0.f || s.height <= 0.f) return;
    Texture* tex = m_sprite->getTexture();
    const Rect tr = m_sprite->getTextureRect();
    const float alpha = m_percentage / 100.f;
    Color4B color = renderer.displayedColor(*this);
    const Color3B spriteTint = m_sprite->getColor();
    color.r = static_cast<std::uint8_t>(color.r * spriteTint.r / 255);
    color.g = static_cast<std::uint8_t>(color.g * spriteTint.g / 255);
    color.b = static_cast<std::uint8_t>(color.b * spriteTint.b / 255);
    // Node space to texture pixels (y down from the picture's top).
    auto uv = [&](Vec2 p) {
        return Vec2{tr.origin.x + p.x / s.width * tr.size.width, tr.origin.y + (1.f - p.y / s.height) * tr.size.height};
    };
    if (m_type == Type::Bar) {
        auto span = [&](float mid, float rate) {
            // f is the share of the axis that shows, and mid decides where the hidden rest is
            // taken off. At 25 percent with rate 1, f is 0.25: mid 0 gives 0 to 0.25, and mid 0.5
            // gives 0.375 to 0.625. Rate 0 gives f = 1, so that axis stays full.
            const float f = 1.f - rate * (1.f - alpha);
            const float lo = mid * (1.f - f);
            return std::pair<float, float>(lo, lo + f);
        };
        auto [x0, x1] = span(m_midpoint.x, m_barChangeRate.x);
        auto [y0, y1] = span(m_midpoint.y, m_barChangeRate.y);
        const Rect quad{x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height};
        if (!tex) {
            renderer.addPicture(*this, transform, flags, quad, nullptr, m_sprite->getTexturePath());
            return;
        }
        // Node space has y up and the texture has y down, so the part starts at 1 - y1. A bar
        // covering the lowest 0.25 of the height takes the picture's bottom quarter, from 0.75 to
        // 1.
        const Rect part{tr.origin.x + x0 * tr.size.width, tr.origin.y + (1.f - y1) * tr.size.height,
                        (x1 - x0) * tr.size.width, (y1 - y0) * tr.size.height};
        QuadCommand q;
        q.init(getGlobalZOrder(), tex, getProgramState(), m_sprite->getBlendFunc(), quad, part, transform, flags);
        q.setColor(color);
        renderer.addCommand(q);
        return;
    }
    // Radial: a fan from the midpoint, sweeping clockwise from 12 o'clock (anticlockwise reversed).
    const Rect box{0.f, 0.f, s.width, s.height};
    const Vec2 c{m_midpoint.x * s.width, m_midpoint.y * s.height};
    const float sweep = alpha * 360.f;
    auto run = std::make_shared<DrawExtra>();
    // Slices span at most 5 degrees: 50 percent sweeps 180 degrees in 36 slices, and 1 percent
    // sweeps 3.6 degrees in one.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 5.f)));
    Vec2 prev = rayToEdge(c, 0.f, box);
    for (int i = 1; i <= steps; ++i) {
        const float a = sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 next = rayToEdge(c, m_reverse ? -a : a, box);
        run->vertices.push_back({c, uv(c)});
        run->vertices.push_back({prev, uv(prev)});
        run->vertices.push_back({next, uv(next)});
        // The next triangle starts at this edge point, which leaves no gap between slices.
        prev = next;
    }
    if (!tex) {
        // A missing picture: the swept part in the placeholder's colour is not known here, so
        // a plain light fill shows the progress.
        color = {200, 200, 200, color.a};
    }
    renderer.addTriangles(*this, transform, flags, std::move(run), tex, color, m_sprite->getBlendFunc());
}

void AtlasLabel::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    auto& cache = TextureCache::getInstance();
    // The cache is asked first, so addImage runs only when no texture is found under the path.
    Texture* map = m_charMap.empty() ? nullptr : cache.getTextureForKey(m_charMap);
    if (!map && !m_charMap.empty()) map = cache.addImage(m_charMap);
    if (map) {
        addAtlasGlyphs(renderer, *this, transform, flags, map, m_text,
                       {static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight)}, m_startChar);
        return;
    }
    // Without a map the string is drawn as ordinary text at nine tenths of the cell height: 20
    // gives a font size of 18.
    const Size s = getContentSize();
    renderer.addText(*this, transform, flags, {0.f, 0.f, s.width, s.height},
                     makeTextRun(m_text, {}, static_cast<float>(m_itemHeight) * 0.9f, TextAlign::Left, 0, false),
                     renderer.displayedColor(*this));
}

} // namespace eng
