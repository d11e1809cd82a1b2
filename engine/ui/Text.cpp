#include "engine/ui/Text.h"

#include <algorithm>

namespace eng::ui {

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        i += std::min(len, text.size() - i);
        ++n;
    }
    return n;
}

Text* Text::create() {
    auto* t = new (std::nothrow) Text();
    return finishCreate(t, t && t->init());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->m_fontName = fontName;
    t->m_fontSize = fontSize;
    t->setString(text);
    return t;
}

void Text::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

std::vector<std::string> Text::getLines() const {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (true) {
        auto nl = m_text.find('\n', start);
        lines.push_back(m_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    updateSize();
}

void Text::setTextAreaSize(Size size) {
    m_area = size;
    updateSize();
}

void Text::updateSize() {
    if (m_area.width > 0 || m_area.height > 0) {
        setContentSize(m_area);
        return;
    }
    std::size_t longest = 0;
    auto lines = getLines();
    for (const auto& l : lines) longest = std::max(longest, utf8Length(l));
    setContentSize({static_cast<float>(longest) * m_fontSize * 0.5f, static_cast<float>(lines.size()) * m_fontSize});
}

Node* Text::createCloneInstance() const { return Text::create(); }

void Text::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* t = dynamic_cast<const Text*>(&source)) {
        m_text = t->m_text;
        m_fontName = t->m_fontName;
        m_fontSize = t->m_fontSize;
        m_textColor = t->m_textColor;
        m_area = t->m_area;
        m_hAlign = t->m_hAlign;
    }
}

} // namespace eng::ui
