#pragma once
// Synchronous event delivery: every listener runs before dispatch returns.
//
// Order: listeners with a fixed priority below 0 (ascending), then listeners bound to a node at
// its scene-graph priority (the top-most drawn node first over the whole running scene: global
// z, then draw order), then fixed priorities above 0 (ascending). Equal priorities run in
// registration order. Fixed priority 0 is reserved for scene-graph listeners (0 is taken as 1).
// A scene-graph listener is skipped while its node is off the stage, paused, or hidden (itself
// or an ancestor); a touch it claimed before that gets no moves and ends as cancelled for it.
//
// Re-entrant: a listener may dispatch, add listeners (not called by the dispatch in progress)
// and remove listeners (not called afterwards; the walk stays valid). The listener object and
// its node are retained while a callback runs.
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener object already registered is refused (empty id).
    ListenerId addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    ListenerId addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Shorthand: a custom listener at a fixed priority (1 unless given).
    ListenerId addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> fn,
                                      int fixedPriority = 1);

    // Idempotent; stale handles (also after removeAllEventListeners) do nothing.
    void removeEventListener(ListenerId id);
    void removeCustomEventListeners(const std::string& eventName);
    // Listeners bound to the node (and to its subtree when recursive).
    void removeEventListenersForNode(const Node* node, bool recursive = false);
    void removeAllEventListeners();

    [[nodiscard]] bool hasListener(ListenerId id) const { return m_entries.count(id.value) != 0; }
    [[nodiscard]] std::size_t listenerCount() const { return m_entries.size(); }
    [[nodiscard]] std::size_t customListenerCount(const std::string& eventName) const;
    [[nodiscard]] EventListener* getListener(ListenerId id) const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Custom, touch or keyboard events.
    void dispatchEvent(Event* event);
    // One-by-one listeners first (claiming, swallowing), then all-at-once with the touches left.
    void dispatchTouchEvent(EventTouch* event);

    // Tests: told of every custom event before its listeners run.
    using Observer = std::function<void(const std::string& name, void* userData)>;
    void setCustomEventObserver(Observer o) { m_observer = std::move(o); }

private:
    struct Entry {
        RefPtr<EventListener> listener;
        Node* node = nullptr;  // scene-graph listeners; not owned, the node removes us when it dies
        int fixedPriority = 0;
        std::string customName;
    };
    struct Slot {
        std::uint64_t id = 0;
        RefPtr<EventListener> listener;
        Node* node = nullptr;
    };
    ListenerId add(EventListener* listener, Node* node, int priority);
    void erase(std::uint64_t id);
    // The listeners to call, in order, taken before the first call of a dispatch.
    // keepOffScreen: also scene-graph listeners whose node is not drawn now (last).
    [[nodiscard]] std::vector<Slot> snapshot(EventListener::Kind kind, const std::string* customName,
                                             bool keepOffScreen = false) const;
    [[nodiscard]] bool isCallable(const Slot& s) const;
    void dispatchKeyboard(EventKeyboard* event);

    std::map<std::uint64_t, Entry> m_entries;  // ids grow, so map order = registration order
    std::unordered_map<std::string, std::vector<std::uint64_t>> m_customByName;
    std::map<std::uint64_t, std::vector<int>> m_claims;  // listener id -> touch ids it claimed
    Observer m_observer;
};

} // namespace eng
