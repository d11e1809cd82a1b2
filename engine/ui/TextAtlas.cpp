#include "engine/ui/TextAtlas.h"

#include "engine/scene/TextureCache.h"

namespace eng::ui {

TextAtlas* TextAtlas::create() {
    auto* t = new (std::nothrow) TextAtlas();
    return finishCreate(t, t && t->init());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                             const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                            const std::string& startCharMap) {
    m_charMap = charMapFile;
    if (!charMapFile.empty()) TextureCache::getInstance().addImage(charMapFile);  // logs once when missing
    m_item = {itemWidth < 0 ? 0.f : itemWidth, itemHeight < 0 ? 0.f : itemHeight};
    m_startChar = startCharMap.empty() ? '0' : startCharMap[0];
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize({m_item.width * static_cast<float>(text.size()), m_item.height});
}

Node* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* t = dynamic_cast<const TextAtlas*>(&source)) {
        m_text = t->m_text;
        m_charMap = t->m_charMap;
        m_item = t->m_item;
        m_startChar = t->m_startChar;
    }
}

} // namespace eng::ui
