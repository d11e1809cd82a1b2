#pragma once
// The base of every UI widget: a node that can take touches and report clicks.
//
// A click is a touch that begins inside the widget, never drags further than kDragThreshold
// from where it began, and ends inside it. A widget takes no touch while it is disabled, not
// touch-enabled, hidden (itself or an ancestor), off the stage, or outside a clipping ancestor
// (a scroll view's visible area). Its touch listener sits at the widget's scene-graph priority;
// with swallowing on (the default) a touch it takes reaches nothing below it. Buttons inside
// lists turn swallowing off so the list still scrolls.
//
// Callbacks run during the touch dispatch; the widget is kept alive until they return, so a
// click handler may remove the widget or its whole layer.
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace eng::ui {

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;
    static constexpr float kDragThreshold = 10.f;  // design pixels

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // A disabled widget never clicks (and shows its disabled look).
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // false: the dimmed look; clicks still work while enabled.
    virtual void setBright(bool bright);
    [[nodiscard]] bool isBright() const { return m_bright; }
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }
    // A touch is down on the widget and still inside it.
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }

    // One callback of each kind; setting again replaces it. Either turns touches on: a widget
    // given a callback wants its touches (image views and panels start with touches off).
    void addClickEventListener(ClickCallback fn);
    void addTouchEventListener(TouchCallback fn);

    // The world point is inside the content rectangle and inside every clipping ancestor.
    [[nodiscard]] bool hitTest(Vec2 world) const override;
    // What kind of widget this is ("Button", "Text", ...): for log lines and tests.
    [[nodiscard]] virtual const char* getDescription() const { return "Widget"; }

    void onEnter() override;

protected:
    Widget() = default;
    // The touch protocol; subclasses extend it (scroll views drag their content).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A completed click, before the click callback (check boxes toggle here).
    virtual void onClicked() {}
    virtual void onPressStateChanged() {}
    // Whether this widget clips its children's touches to its own rectangle.
    [[nodiscard]] virtual bool clipsTouches() const { return false; }

    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    void updateListener();
    void setHighlighted(bool h);

    bool m_enabled = true;
    bool m_bright = true;
    bool m_touchEnabled = false;
    bool m_swallow = true;
    bool m_highlighted = false;
    bool m_dragged = false;
    int m_touchId = -1;
    ClickCallback m_click;
    TouchCallback m_touch;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    ListenerId m_listenerId;
};

} // namespace eng::ui
