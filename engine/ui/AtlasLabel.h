#pragma once
// A digit label made by code (damage numbers, counters): characters drawn from a strip of equal
// cells, the first cell showing startChar (usually '0'). Content size: one cell per character.
#include "engine/scene/Node.h"

#include <string>

namespace eng {

class AtlasLabel : public Node {
public:
    // Autoreleased; a missing image still gives a label (the cache logs once).
    static AtlasLabel* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] const std::string& getCharMapFile() const { return m_charMap; }
    [[nodiscard]] int getItemWidth() const { return m_itemWidth; }
    [[nodiscard]] int getItemHeight() const { return m_itemHeight; }
    [[nodiscard]] int getStartChar() const { return m_startChar; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    AtlasLabel() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_text;
    std::string m_charMap;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = '0';
};

} // namespace eng
