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
#include "engine/io/FileUtils.h"

#include <map>
#include <memory>
#include <sstream>

namespace eng::ui {
namespace {
// The widget's rectangle in its own coordinates, so the origin is 0,0; where it lands on screen is
// left to the transform passed beside it.
Rect whole(const Node& n) {
    const Size s = n.getContentSize();
    return {0.f, 0.f, s.width, s.height};
}

// Whatever is neither Left nor Right comes out as Center, so a value added to the enum later would
// be centred too.
TextAlign toAlign(TextHAlignment a) {
    return a == TextHAlignment::Left ? TextAlign::Left : a == TextHAlignment::Right ? TextAlign::Right : TextAlign::Center;
}

// Multiplies channel by channel with 255 as one, in int arithmetic that rounds down: a text red of
// 200 under a tint red of 170 gives 200 * 170 / 255 = 133. The tint leaves alpha alone; alpha is
// scaled by the opacity instead.
Color4B tinted(Color4B text, Color3B tint, std::uint8_t opacity) {
    return {static_cast<std::uint8_t>(text.r * tint.r / 255), static_cast<std::uint8_t>(text.g * tint.g / 255),
            static_cast<std::uint8_t>(text.b * tint.b / 255), static_cast<std::uint8_t>(text.a * opacity / 255)};
}

// A bitmap font in the text format of the common font tools: "common lineHeight=..", "page id=0
// file=\"..\"", one "char id=.. x=.. y=.. width=.. height=.. xoffset=.. yoffset=.. xadvance=.." a
// glyph. Read once per file; nullptr when the file is missing or holds no glyph.
struct BitmapFont {
    struct Glyph {
        Rect rect;  // in the page picture, from its top-left corner
        float xOffset = 0.f, yOffset = 0.f, advance = 0.f;
        // Key into pages; stays 0 when the glyph's line names no page.
        int page = 0;
    };
    float lineHeight = 0.f;
    // Page id to picture path, with the font file's own directory already put in front.
    std::map<int, std::string> pages;
    // Keyed by Unicode code point, the same values codePoints() produces from a text.
    std::map<std::uint32_t, Glyph> glyphs;
};

// The cache lives as long as the program and stores failures as well: a null entry means the file
// was tried, so a missing font costs one read and not one per frame. Callers share the parsed font
// and must test for null.
std::shared_ptr<const BitmapFont> bitmapFont(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<BitmapFont> font;
    const std::string text = path.empty() ? std::string() : FileUtils::getInstance().getStringFromFile(path);
    if (!text.empty()) {
        font = std::make_shared<BitmapFont>();
        // Page pictures are named relative to the font file. For "fonts/big/num.fnt" this is
        // "fonts/big/", slash included; a path without a slash gives an empty prefix.
        const std::string dir = path.find('/') == std::string::npos ? std::string() : path.substr(0, path.rfind('/') + 1);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // Splitting at whitespace also drops the '\r' of files saved with Windows line ends.
            std::istringstream words(line);
            std::string tag, word;
            words >> tag;
            std::map<std::string, std::string> kv;
            while (words >> word) {
                auto eq = word.find('=');
                if (eq == std::string::npos) continue;
                std::string v = word.substr(eq + 1);
                if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                kv[word.substr(0, eq)] = v;
            }
            // A key the line lacks reads as 0, so a glyph without offsets still loads. The numbers
            // pass through float, which is exact up to 16777216 and so holds any Unicode code
            // point without rounding.
            auto num = [&](const char* k) { return kv.count(k) ? std::strtof(kv[k].c_str(), nullptr) : 0.f; };
            if (tag == "common") font->lineHeight = num("lineHeight");
            if (tag == "page") font->pages[static_cast<int>(num("id"))] = dir + kv["file"];
            if (tag == "char") {
                BitmapFont::Glyph g;
                g.rect = {num("x"), num("y"), num("width"), num("height")};
                g.xOffset = num("xoffset");
                g.yOffset = num("yoffset");
                g.advance = num("xadvance");
                g.page = static_cast<int>(num("page"));
                font->glyphs[static_cast<std::uint32_t>(num("id"))] = g;
            }
        }
        // A file that gave no glyph counts as no font, which sends TextBMFont::draw to its plain
        // text fallback.
        if (font->glyphs.empty()) font.reset();
    }
    cache[path] = font;
    return font;
}

// UTF-8 to code points (a stray byte counts as itself).
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80
        // to 0xBF) gets 0 here and passes through as itself.
        int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (n > 0 && i + static_cast<std::size_t>(n) >= s.size()) n = 0;  // cut short
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 followers.
        // For the bytes C3 A9, 0xC3 leaves 3, and the loop below makes (3 << 6) | 0x29 = 233,
        // which is U+00E9.
        std::uint32_t cp = n == 0 ? c : (c & (0x3Fu >> n));
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

// For pictures the widgets keep by path and not as a texture: asks the cache first and loads on a
// miss. An empty path gives null without touching the cache.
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
    // The path picked for the current state decides the texture. Disabled is compared first, so it
    // wins when two states share one file.
    Texture* tex = path == m_disabled ? m_disabledTex.get() : path == m_pressed ? m_pressedTex.get() : m_normalTex.get();
    // A pressed picture that did not load falls back to the normal one, which the held shade below
    // then darkens to show the press.
    if (!tex && path == m_pressed && !m_normal.empty()) tex = m_normalTex.get();
    // Held or dimmed without a picture of its own: a darker shade shows it.
    const bool held = isHighlighted() && (m_pressed.empty() || !m_pressedTex);
    // A button dimmed through setBright(false) is shaded even if it has a disabled picture; one
    // that is merely disabled is shaded when that picture is absent.
    const bool dim = !isBright() || (!isEnabled() && (m_disabled.empty() || !m_disabledTex));
    // Held wins over dim, so a dimmed button that is still enabled shows its press.
    const Color3B shade = held ? Color3B{170, 170, 170} : dim ? Color3B{120, 120, 120} : Color3B::WHITE;
    renderer.addPicture(*this, transform, flags, whole(*this), tex, path, {}, BlendFunc::ALPHA_PREMULTIPLIED, shade);
    if (!m_title.empty()) {
        // The title takes the node's colour and opacity but not the shade, so it keeps its
        // brightness while the picture behind it darkens.
        const Color4B c = tinted(Color4B::from(m_titleColor), getColor(), renderer.getDisplayedOpacity());
        renderer.addText(*this, transform, flags, whole(*this),
                         makeTextRun(m_title, m_titleFont, m_titleFontSize, TextAlign::Center, 0, false), c);
    }
}

// Lines wrap when the text area has a width; with a width of 0 the text runs on without wrapping.
void Text::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, m_fontName, m_fontSize, toAlign(m_hAlign), 0, m_area.width > 0.f),
                     tinted(m_textColor, getColor(), renderer.getDisplayedOpacity()));
}

void TextField::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    // The placeholder text stands in, in grey, until something is typed; both then go through the
    // same tint and opacity.
    const bool empty = m_text.empty();
    const Color4B c = empty ? Color4B{170, 170, 170, 255} : Color4B::WHITE;
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(empty ? m_placeholder : m_text, {}, m_fontSize, TextAlign::Left, 0, false),
                     tinted(c, getColor(), renderer.getDisplayedOpacity()));
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (Texture* map = loaded(m_charMap)) {
        // The cast keeps a start character above 127 positive where char is signed.
        addAtlasGlyphs(renderer, *this, transform, flags, map, m_text, m_item, static_cast<unsigned char>(m_startChar));
        return;
    }
    // Without the character map the text is drawn in an ordinary font, sized to nine tenths of one
    // map cell's height.
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, {}, m_item.height * 0.9f, TextAlign::Left, 0, false),
                     renderer.displayedColor(*this));
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size s = getContentSize();
    if (auto font = bitmapFont(m_font)) {
        // Glyphs from the font's pages, on one line from the node's left edge, the line's top
        // at the node's top.
        float pen = 0.f;
        for (std::uint32_t cp : codePoints(m_text)) {
            auto it = font->glyphs.find(cp);
            // A character the font lacks is skipped and does not move the pen, so it leaves no
            // gap.
            if (it == font->glyphs.end()) continue;
            const BitmapFont::Glyph& g = it->second;
            auto page = font->pages.find(g.page);
            const std::string pagePath = page == font->pages.end() ? std::string() : page->second;
            // The font measures yOffset down from the line's top, while node coordinates grow
            // upwards. In a node 40 high, a glyph 20 high with yOffset 6 gets y = 40 - 6 - 20 =
            // 14, so its top lies at 34, which is 6 below the node's top.
            const Rect quad{pen + g.xOffset, s.height - g.yOffset - g.rect.size.height, g.rect.size.width,
                            g.rect.size.height};
            renderer.addPicture(*this, transform, flags, quad, loaded(pagePath), pagePath, g.rect);
            // The step to the next glyph is the font's advance, not the glyph's width; a space may
            // have no width and still move the pen.
            pen += g.advance;
        }
        return;
    }
    // No font file: the TrueType stand-in at the node's height.
    renderer.addText(*this, transform, flags, whole(*this),
                     makeTextRun(m_text, {}, s.height > 0.f ? s.height * 0.9f : 18.f, TextAlign::Center, 0, false),
                     renderer.displayedColor(*this));
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Rect box = whole(*this);
    const float f = m_percent / 100.f;
    // An empty bar adds nothing to the renderer.
    if (f <= 0.f) return;
    const float w = box.size.width * f;
    // The bar is cut, not squeezed. At 25 percent of a 200 wide box the strip is 50 wide, starting
    // at 0 for Left and at 150 otherwise.
    const Rect quad{m_direction == Direction::Left ? 0.f : box.size.width - w, 0.f, w, box.size.height};
    Rect part;
    if (m_texture) {
        const Size ts = m_texture->getSize();
        const float tw = ts.width * f;
        // The same share is cut from the same side of the picture, so its pixels keep their scale
        // as the bar grows. For a 400 wide picture at 25 percent that is 0 to 100 for Left,
        // otherwise 300 to 400.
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
