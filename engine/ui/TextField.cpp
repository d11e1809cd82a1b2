#include "engine/ui/TextField.h"

#include "engine/ui/Text.h"

namespace eng::ui {
namespace {
// Byte length of the first n characters.
std::size_t prefixBytes(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t c = 0; c < n && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
} // namespace

TextField* TextField::create() {
    auto* t = new (std::nothrow) TextField();
    return finishCreate(t, t && t->init());
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextField* t = create();
    if (!t) return nullptr;
    (void)fontName;
    t->setPlaceHolder(placeholder);
    t->setFontSize(fontSize);
    return t;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

std::string TextField::cut(const std::string& text) const {
    if (!m_maxLengthEnabled) return text;
    return text.substr(0, prefixBytes(text, static_cast<std::size_t>(m_maxLength)));
}

void TextField::setString(const std::string& text) { m_text = cut(text); }

std::size_t TextField::getStringLength() const { return utf8Length(m_text); }

void TextField::setMaxLengthEnabled(bool on) {
    m_maxLengthEnabled = on;
    m_text = cut(m_text);
}

void TextField::setMaxLength(int length) {
    m_maxLength = length < 0 ? 0 : length;
    m_text = cut(m_text);
}

void TextField::insertText(const std::string& text) {
    std::string next = cut(m_text + text);
    if (next == m_text) return;
    m_text = std::move(next);
    fire(EventType::InsertText);
}

void TextField::deleteBackward() {
    if (m_text.empty()) return;
    std::size_t n = utf8Length(m_text);
    m_text.resize(prefixBytes(m_text, n - 1));
    fire(EventType::DeleteBackward);
}

void TextField::attachWithIME() {
    if (m_attached) return;
    m_attached = true;
    fire(EventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (!m_attached) return;
    m_attached = false;
    fire(EventType::DetachWithIME);
}

void TextField::fire(EventType t) {
    if (!m_event) return;
    RefPtr<TextField> keep(this);
    m_event(this, t);
}

Node* TextField::createCloneInstance() const { return TextField::create(); }

void TextField::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* t = dynamic_cast<const TextField*>(&source)) {
        m_text = t->m_text;
        m_placeholder = t->m_placeholder;
        m_fontSize = t->m_fontSize;
        m_maxLength = t->m_maxLength;
        m_maxLengthEnabled = t->m_maxLengthEnabled;
        m_event = t->m_event;
    }
}

} // namespace eng::ui
