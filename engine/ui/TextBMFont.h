#pragma once
// Text in a bitmap font (".fnt"). Headless: the font file and text are kept; the size is an
// estimate like Text's (20-pixel glyphs).
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& file) { m_font = file; }
    [[nodiscard]] const std::string& getFntFile() const { return m_font; }
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }

    [[nodiscard]] const char* getDescription() const override { return "TextBMFont"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    TextBMFont() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_text;
    std::string m_font;
};

} // namespace eng::ui
