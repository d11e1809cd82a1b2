/*
 * Declares a two-state widget holding two image paths, a selected flag and a single listener.
 * Clicks enter through onClicked, which updates the flag and notifies the listener, while code
 * changes the flag through setSelected.
 */
#pragma once
// A box that a click toggles. The selection changes first, then the event callback
// (Selected / Unselected), then the click callback. setSelected fires nothing.
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace eng::ui {

class CheckBox : public Widget {
public:
    // Names the state after the click: going from false to true reports Selected.
    enum class EventType { Selected, Unselected };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross);
    // Turns touch on once the base init has succeeded; both create overloads run it.
    bool init() override;

    void loadTextures(const std::string& background, const std::string& cross);
    [[nodiscard]] const std::string& getBackgroundTexturePath() const { return m_background; }
    [[nodiscard]] const std::string& getCrossTexturePath() const { return m_cross; }
    void setSelected(bool selected) { m_selected = selected; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Replaces the previous listener, and an empty function stops the notifications.
    void addEventListener(EventCallback fn) { m_event = std::move(fn); }

    [[nodiscard]] const char* getDescription() const override { return "CheckBox"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    CheckBox() = default;
    void onClicked() override;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_background;
    std::string m_cross;
    bool m_selected = false;
    // Tested before use, so a box without a listener still toggles. Clones receive a copy.
    EventCallback m_event;
};

} // namespace eng::ui
