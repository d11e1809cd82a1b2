/*
 * Builds a label whose content size is arithmetic on its text and cell size, so layout does not
 * depend on the strip image being loaded.
 */
#include "engine/ui/AtlasLabel.h"

#include "engine/scene/TextureCache.h"

#include <algorithm>

namespace eng {

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* l = new (std::nothrow) AtlasLabel();
    if (!l) return nullptr;
    l->m_charMap = charMapFile;
    l->m_itemWidth = std::max(0, itemWidth);
    l->m_itemHeight = std::max(0, itemHeight);
    l->m_startChar = startCharMap;
    if (!charMapFile.empty()) TextureCache::getInstance().addImage(charMapFile);
    // Runs after the cell sizes are stored because setString multiplies them: "125" with 20 by 30
    // cells gives 60 by 30.
    l->setString(text);
    l->autorelease();
    return l;
}

void AtlasLabel::setString(const std::string& text) {
    m_text = text;
    setContentSize({static_cast<float>(m_itemWidth) * static_cast<float>(text.size()), static_cast<float>(m_itemHeight)});
}

Node* AtlasLabel::createCloneInstance() const { return AtlasLabel::create("", m_charMap, m_itemWidth, m_itemHeight, m_startChar); }

void AtlasLabel::copyPropertiesFrom(const Node& source) {
    Node::copyPropertiesFrom(source);
    // The strip, cell sizes and start character already reached the clone through
    // createCloneInstance.
    if (const auto* l = dynamic_cast<const AtlasLabel*>(&source)) m_text = l->m_text;
}

} // namespace eng
