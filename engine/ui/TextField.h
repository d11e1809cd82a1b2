#pragma once
// A one-line text input. A tap attaches the (headless) keyboard; typed text arrives through
// insertText, which tests call as a player's typing would. With a maximum length set, text is
// cut to that many characters (UTF-8 characters, not bytes) on input and on setString.
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace eng::ui {

class TextField : public Widget {
public:
    enum class EventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    [[nodiscard]] std::size_t getStringLength() const;  // characters
    void setPlaceHolder(const std::string& text) { m_placeholder = text; }
    [[nodiscard]] const std::string& getPlaceHolder() const { return m_placeholder; }
    void setMaxLengthEnabled(bool on);
    [[nodiscard]] bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
    void setMaxLength(int length);  // negative counts as 0
    [[nodiscard]] int getMaxLength() const { return m_maxLength; }
    void setFontSize(float s) { m_fontSize = s; }
    [[nodiscard]] float getFontSize() const { return m_fontSize; }

    // Typing: appends what fits under the maximum length (nothing when detached is not checked:
    // tests may type without a tap). Fires InsertText when anything was added.
    void insertText(const std::string& text);
    // Removes the last character; fires DeleteBackward when there was one.
    void deleteBackward();
    void attachWithIME();
    void detachWithIME();
    [[nodiscard]] bool isAttached() const { return m_attached; }
    void addEventListener(EventCallback fn) { m_event = std::move(fn); }

    [[nodiscard]] const char* getDescription() const override { return "TextField"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    TextField() = default;
    void onClicked() override { attachWithIME(); }
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    void fire(EventType t);
    [[nodiscard]] std::string cut(const std::string& text) const;
    std::string m_text;
    std::string m_placeholder;
    float m_fontSize = 20.f;
    int m_maxLength = 0;
    bool m_maxLengthEnabled = false;
    bool m_attached = false;
    EventCallback m_event;
};

} // namespace eng::ui
