#pragma once
// A text widget. "\n" breaks lines. Headless there is no font rendering: the content size is the
// text area when one is set, otherwise an estimate (half the font size per character, the font
// size per line) that keeps layouts and hit tests plausible.
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

namespace eng::ui {

// Number of UTF-8 characters (code points) in text; stray continuation bytes count as one each.
[[nodiscard]] std::size_t utf8Length(const std::string& text);

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] std::vector<std::string> getLines() const;  // split at line breaks
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    void setFontName(const std::string& name) { m_fontName = name; }
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    void setTextColor(Color4B c) { m_textColor = c; }
    [[nodiscard]] Color4B getTextColor() const { return m_textColor; }
    // 0 x 0: the size follows the text.
    void setTextAreaSize(Size size);
    [[nodiscard]] Size getTextAreaSize() const { return m_area; }
    void setTextHorizontalAlignment(TextHAlignment a) { m_hAlign = a; }
    [[nodiscard]] TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }

    [[nodiscard]] const char* getDescription() const override { return "Text"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    Text() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    void updateSize();
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20.f;
    Color4B m_textColor;
    Size m_area;
    TextHAlignment m_hAlign = TextHAlignment::Center;
};

} // namespace eng::ui
