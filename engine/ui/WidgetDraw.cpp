// What each widget adds to a renderer. A picture whose file is missing draws as a placeholder of
// the widget's size (the backend's rule, see res/README.md).
#include "engine/scene/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace eng::ui {
namespace {
Rect whole(const Node& n) {
    const Size s = n.getContentSize();
    return {0.f, 0.f, s.width, s.height};
}

TextAlign toAlign(TextHAlignment a) {
    return a == TextHAlignment::Left ? TextAlign::Left : a == TextHAlignment::Right ? TextAlign::Right : TextAlign::Center;
}

Color4B tinted(Color4B text, Color3B tint, std::uint8_t opacity) {
    return {static_cast<std::uint8_t>(text.r * tint.r / 255), static_cast<std::uint8_t>(text.g * tint.g / 255),
            static_cast<std::uint8_t>(text.b * tint.b / 255), static_cast<std::uint8_t>(text.a * opacity / 255)};
}

Texture* loaded(const std::string& path) {
    if (path.empty()) return nullptr;
    auto& cache = TextureCache::getInstance();
    if (Texture* t = cache.getTextureForKey(path)) return t;
    return cache.addImage(path);
}
} // namespace

void ImageView::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    renderer.addPicture(*this, transform, flags, whole(*this), m_texture.get(), m_path);
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    renderer.addPicture(*this, transform, flags, whole(*this), m_backgroundTex.get(), m_background);
}

void Button::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const std::string& path = getCurrentTexturePath();
    Texture* tex = path == m_disabled ? m_disabledTex.get() : path == m_pressed ? m_pressedTex.get() : m_normalTex.get();
    if (!tex && path == m_pressed && !m_normal.empty()) tex = m_normalTex.get();
    // Held or dimmed without a picture of its own: a darker shade shows it.
    const bool held = isHighlighted() && (m_pressed.empty() || !m_pressedTex);
    const bool dim = !isBright() || (!isEnabled() && (m_disabled.empty() || !m_disabledTex));
    const Color3B shade = held ? Color3B{170, 170, 170} : dim ? Color3B{120, 120, 120} : Color3B::WHITE;
    renderer.addPicture(*this, transform, flags, whole(*this), tex, path, {}, BlendFunc::ALPHA_PREMULTIPLIED, shade);
    if (!m_title.empty()) {
        const Color4B c = tinted(Color4B::from(m_titleColor), getColor(), renderer.getDisplayedOpacity());
        renderer.addText(*this, transform, flags, whole(*this),
                         makeTextRun(m_title, m_titleFont, m_titleFontSize, TextAlign::Center, 0, false), c);
    }
}

void Text::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, m_fontName, m_fontSize, toAlign(m_hAlign), 0, m_area.width > 0.f),
                     tinted(m_textColor, getColor(), renderer.getDisplayedOpacity()));
}

void TextField::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const bool empty = m_text.empty();
    const Color4B c = empty ? Color4B{170, 170, 170, 255} : Color4B::WHITE;
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(empty ? m_placeholder : m_text, {}, m_fontSize, TextAlign::Left, 0, false),
                     tinted(c, getColor(), renderer.getDisplayedOpacity()));
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (Texture* map = loaded(m_charMap)) {
        addAtlasGlyphs(renderer, *this, transform, flags, map, m_text, m_item, static_cast<unsigned char>(m_startChar));
        return;
    }
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, {}, m_item.height * 0.9f, TextAlign::Left, 0, false),
                     renderer.displayedColor(*this));
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    // Bitmap fonts draw with the TrueType fallback at the node's height.
    const Size s = getContentSize();
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, {}, s.height > 0.f ? s.height * 0.9f : 18.f, TextAlign::Center, 0, false),
                     renderer.displayedColor(*this));
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Rect box = whole(*this);
    const float f = m_percent / 100.f;
    if (f <= 0.f) return;
    const float w = box.size.width * f;
    const Rect quad{m_direction == Direction::Left ? 0.f : box.size.width - w, 0.f, w, box.size.height};
    Rect part;
    if (m_texture) {
        const Size ts = m_texture->getSize();
        const float tw = ts.width * f;
        part = {m_direction == Direction::Left ? 0.f : ts.width - tw, 0.f, tw, ts.height};
    }
    renderer.addPicture(*this, transform, flags, quad, m_texture.get(), m_path, part);
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    renderer.addPicture(*this, transform, flags, whole(*this), loaded(m_background), m_background);
    if (m_selected) {
        const Rect box = whole(*this);
        // A missing cross shows as a smaller box inside the background.
        Texture* cross = loaded(m_cross);
        const Rect inner = cross ? box
                                 : Rect{box.size.width * 0.25f, box.size.height * 0.25f, box.size.width * 0.5f,
                                        box.size.height * 0.5f};
        renderer.addPicture(*this, transform, flags, inner, cross, m_cross);
    }
}

} // namespace eng::ui
