#include "engine/ui/TextBMFont.h"

#include "engine/ui/Text.h"

namespace eng::ui {

TextBMFont* TextBMFont::create() {
    auto* t = new (std::nothrow) TextBMFont();
    return finishCreate(t, t && t->init());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

void TextBMFont::setString(const std::string& text) {
    m_text = text;
    setContentSize({static_cast<float>(utf8Length(text)) * 20.f, 20.f});
}

Node* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

void TextBMFont::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* t = dynamic_cast<const TextBMFont*>(&source)) {
        m_text = t->m_text;
        m_font = t->m_font;
    }
}

} // namespace eng::ui
