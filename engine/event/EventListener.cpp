/*
 * Builds listeners of the four kinds as autoreleased objects, so code that keeps one beyond the
 * current pool needs a reference of its own. A custom listener gets its event name and callback
 * here, while touch and keyboard listeners start with empty callbacks for the caller to set.
 */
#include "engine/event/EventListener.h"

#include "engine/core/Director.h"

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback fn) {
    auto* l = new EventListenerCustom();
    l->m_eventName = eventName;
    l->onEvent = std::move(fn);
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

Vec2 Touch::getLocationInView() const { return Director::getInstance().convertToUI(m_location); }

} // namespace eng
