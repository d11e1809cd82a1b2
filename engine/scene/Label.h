#pragma once
// A text node. Headless there is no font rendering: the content size is estimated from the text
// (half the font size per character, font size per line) unless dimensions are set.
#include "engine/scene/Node.h"

#include <string>

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    void setFontName(std::string name) { m_fontName = std::move(name); }
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    void setTextColor(Color4B c) { m_textColor = c; }
    [[nodiscard]] Color4B getTextColor() const { return m_textColor; }
    // A fixed text area (0 x 0 = size from the text).
    void setDimensions(float width, float height);
    [[nodiscard]] Size getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment a) { m_vAlign = a; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    Label() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    void updateSize();
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20.f;
    Color4B m_textColor;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
};

} // namespace eng
