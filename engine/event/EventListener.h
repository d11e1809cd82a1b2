#pragma once
// Listeners. Create one, set its callbacks, add it to the EventDispatcher, keep the returned
// ListenerId to remove it. Callbacks run on the main thread during a dispatch.
#include "engine/base/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// A handle to a registered listener. Removing by a stale handle does nothing.
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

class EventListener : public Ref {
public:
    enum class Kind { Custom, TouchOneByOne, TouchAllAtOnce, Keyboard };
    [[nodiscard]] Kind getKind() const { return m_kind; }
    // A disabled listener is skipped.
    void setEnabled(bool e) { m_enabled = e; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

protected:
    explicit EventListener(Kind k) : m_kind(k) {}

private:
    friend class EventDispatcher;
    Kind m_kind;
    bool m_enabled = true;
    // The dispatcher's registration, kept on the listener so a dispatch needs no look-up: the
    // id (0 while not registered; a stale slot carries an older id), the node of a scene-graph
    // listener, the fixed priority and the dispatcher's list that holds it.
    std::uint64_t m_regId = 0;
    Node* m_regNode = nullptr;
    int m_regPriority = 0;
    void* m_regList = nullptr;
};

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Callback fn);
    [[nodiscard]] const std::string& getEventName() const { return m_eventName; }
    Callback onEvent;

private:
    EventListenerCustom() : EventListener(Kind::Custom) {}
    std::string m_eventName;
};

// Each touch on its own. onTouchBegan returns whether this listener claims the touch; only a
// claimed touch reaches moved/ended/cancelled. With swallowing on, a claimed touch goes to no
// listener after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { m_swallow = s; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool m_swallow = false;
};

// Every touch not swallowed by a one-by-one listener, in one call per phase.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace eng
