#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"

#include <cmath>

namespace eng::ui {

Widget* Widget::create() {
    auto* w = new (std::nothrow) Widget();
    return finishCreate(w, w && w->init());
}

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Widget::~Widget() {
    if (m_listenerId) {
        if (Director* d = Director::peekInstance()) d->getEventDispatcher().removeEventListener(m_listenerId);
    }
}

void Widget::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) setHighlighted(false);
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    updateListener();
}

void Widget::addClickEventListener(ClickCallback fn) {
    m_click = std::move(fn);
    if (m_click) setTouchEnabled(true);
}

void Widget::addTouchEventListener(TouchCallback fn) {
    m_touch = std::move(fn);
    if (m_touch) setTouchEnabled(true);
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Widget::onEnter() {
    Node::onEnter();
    // Removing a node with cleanup drops its listeners; a widget moved to another parent (a
    // template cloned into a list, a row kept alive while moved) must take touches again.
    updateListener();
}

void Widget::updateListener() {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    bool registered = m_listenerId && dispatcher.hasListener(m_listenerId);
    if (!m_touchEnabled) {
        if (registered) dispatcher.removeEventListener(m_listenerId);
        m_listenerId = {};
        m_listener.reset();
        return;
    }
    if (registered) return;
    m_listener.reset(EventListenerTouchOneByOne::create());
    m_listener->setSwallowTouches(m_swallow);
    m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_listenerId = dispatcher.addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

bool Widget::hitTest(Vec2 world) const {
    if (!Node::hitTest(world)) return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (const auto* w = dynamic_cast<const Widget*>(p); w && w->clipsTouches() && !w->Node::hitTest(world)) return false;
    }
    return true;
}

void Widget::setHighlighted(bool h) {
    if (m_highlighted == h) return;
    m_highlighted = h;
    onPressStateChanged();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!m_enabled || !m_touchEnabled || !isRunning() || !isVisibleInTree()) return false;
    if (!hitTest(touch->getLocation())) return false;
    RefPtr<Widget> keep(this);
    m_touchId = touch->getId();
    m_dragged = false;
    setHighlighted(true);
    if (m_touch) m_touch(this, TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    Vec2 d = touch->getLocation() - touch->getStartLocation();
    if (std::hypot(d.x, d.y) > kDragThreshold) m_dragged = true;
    setHighlighted(!m_dragged && hitTest(touch->getLocation()));
    if (m_touch) m_touch(this, TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    m_touchId = -1;
    bool click = !m_dragged && m_enabled && isVisibleInTree() && hitTest(touch->getLocation());
    setHighlighted(false);
    if (click) {
        onClicked();
        if (m_touch) m_touch(this, TouchEventType::Ended);
        if (m_click) m_click(this);
    } else if (m_touch) {
        m_touch(this, TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != m_touchId) return;
    RefPtr<Widget> keep(this);
    m_touchId = -1;
    setHighlighted(false);
    if (m_touch) m_touch(this, TouchEventType::Canceled);
}

Node* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyPropertiesFrom(const Node& source) {
    Node::copyPropertiesFrom(source);
    const auto* w = dynamic_cast<const Widget*>(&source);
    if (!w) return;
    m_enabled = w->m_enabled;
    m_bright = w->m_bright;
    m_click = w->m_click;
    m_touch = w->m_touch;
    setSwallowTouches(w->m_swallow);
    setTouchEnabled(w->m_touchEnabled);
    onPressStateChanged();
}

} // namespace eng::ui
