/*
 * Estimates a label's content size from its text instead of measuring glyphs. The setters for
 * text, font size and dimensions store their value and then call updateSize, which picks either
 * the fixed area or the estimate. Cloning writes the fields directly and relies on the base copy
 * for the size.
 */
#include "engine/scene/Label.h"

#include <algorithm>

namespace eng {
namespace {
// Code points per line, for the headless size estimate.
std::vector<std::size_t> lineLengths(const std::string& text) {
    // Starts with one line, so the result is never empty and max_element in updateSize has an
    // element to point at.
    std::vector<std::size_t> lines{0};
    for (unsigned char c : text) {
        if (c == '\n') {
            lines.push_back(0);
        } else if ((c & 0xC0) != 0x80) {
            ++lines.back();
        }
    }
    return lines;
}
} // namespace

Label* Label::create() {
    auto* l = new (std::nothrow) Label();
    return finishCreate(l, l && l->init());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* l = new (std::nothrow) Label();
    if (!l || !l->init()) return finishCreate(l, false);
    l->m_fontName = fontName;
    l->m_fontSize = fontSize;
    l->setString(text);
    return finishCreate(l, true);
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    updateSize();
    return true;
}

void Label::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

void Label::setFontSize(float size) {
    m_fontSize = size;
    updateSize();
}

void Label::setDimensions(float width, float height) {
    m_dimensions = {width, height};
    updateSize();
}

void Label::updateSize() {
    if (m_dimensions.width > 0.f && m_dimensions.height > 0.f) {
        setContentSize(m_dimensions);
        return;
    }
    if (m_text.empty()) {
        setContentSize({});
        return;
    }
    auto lines = lineLengths(m_text);
    std::size_t longest = *std::max_element(lines.begin(), lines.end());
    // "ab\nc" at size 20 has lines of 2 and 1: width 2 * 20 * 0.5 = 20, height 2 * 20 = 40.
    float w = m_dimensions.width > 0.f ? m_dimensions.width : static_cast<float>(longest) * m_fontSize * 0.5f;
    setContentSize({w, static_cast<float>(lines.size()) * m_fontSize});
}

Node* Label::createCloneInstance() const { return Label::create(); }

void Label::copyPropertiesFrom(const Node& source) {
    Node::copyPropertiesFrom(source);
    if (const auto* l = dynamic_cast<const Label*>(&source)) {
        // Written without updateSize, as the base copy has already brought the content size.
        m_text = l->m_text;
        m_fontName = l->m_fontName;
        m_fontSize = l->m_fontSize;
        m_textColor = l->m_textColor;
        m_dimensions = l->m_dimensions;
        m_hAlign = l->m_hAlign;
        m_vAlign = l->m_vAlign;
    }
}

} // namespace eng
