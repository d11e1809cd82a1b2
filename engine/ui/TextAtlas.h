#pragma once
// Text drawn from a strip of equal glyph cells (digits for levels and counts): the glyph of a
// character c is cell (c - startChar) of the image. Content size: one cell per character.
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                             const std::string& startCharMap);

    void setProperty(const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] const std::string& getCharMapFile() const { return m_charMap; }
    [[nodiscard]] Size getItemSize() const { return m_item; }
    [[nodiscard]] char getStartChar() const { return m_startChar; }

    [[nodiscard]] const char* getDescription() const override { return "TextAtlas"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    TextAtlas() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_text;
    std::string m_charMap;
    Size m_item;
    char m_startChar = '0';
};

} // namespace eng::ui
