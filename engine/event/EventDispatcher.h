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
#include "engine/base/BlockPool.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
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
    ListenerId addCustomEventListener(std::string_view eventName, std::function<void(EventCustom*)> fn,
                                      int fixedPriority = 1);

    // Idempotent; stale handles (also after removeAllEventListeners) do nothing.
    void removeEventListener(ListenerId id);
    void removeCustomEventListeners(std::string_view eventName);
    // Listeners bound to the node (and to its subtree when recursive).
    void removeEventListenersForNode(const Node* node, bool recursive = false);
    void removeAllEventListeners();

    [[nodiscard]] bool hasListener(ListenerId id) const { return m_byId.count(id.value) != 0; }
    [[nodiscard]] std::size_t listenerCount() const { return m_byId.size(); }
    [[nodiscard]] std::size_t customListenerCount(std::string_view eventName) const;
    [[nodiscard]] EventListener* getListener(ListenerId id) const;

    void dispatchCustomEvent(std::string_view eventName, void* userData = nullptr);
    // Custom, touch or keyboard events.
    void dispatchEvent(Event* event);
    // One-by-one listeners first (claiming, swallowing), then all-at-once with the touches left.
    void dispatchTouchEvent(EventTouch* event);

    // Tests: told of every custom event before its listeners run.
    using Observer = std::function<void(const std::string& name, void* userData)>;
    void setCustomEventObserver(Observer o) { m_observer = std::move(o); }
    // The input script's "until": a second slot, so a test's observer and a script can both
    // watch. Called before the observer.
    void setCustomEventWatcher(Observer w) { m_watcher = std::move(w); }

private:
    // A listener in a list; live while its listener's registration id is still this id.
    struct Slot {
        EventListener* listener = nullptr;
        std::uint64_t id = 0;
        int priority = 0;
    };
    // The listeners of one kind (or one custom event), kept in dispatch order as they change:
    // fixed priorities sorted (priority, then registration), scene-graph ones in registration
    // order (the scene decides their order at each dispatch). Removed listeners leave stale
    // slots that the next dispatch or a removal past half the list compacts.
    // What one dispatch calls, taken before its first call; one per dispatch depth, reused.
    struct Call {
        EventListener* listener = nullptr;
        std::uint64_t id = 0;
        Node* node = nullptr;
    };
    // A list's dispatch order as last worked out, kept while neither the list nor the draw
    // order of the scene it was worked out on has changed (drawOrderVersion).
    struct Order {
        std::vector<Call> calls;        // every listener, off-screen ones included
        std::vector<char> onScreen;     // per call: reached by the draw-order walk (fixed: always)
        std::uint64_t version = 0;      // drawOrderVersion at the build; 0: none
        const Node* scene = nullptr;
    };
    struct List {
        std::vector<Slot> fixed;
        std::vector<Slot> graph;
        std::size_t live = 0;
        std::size_t stale = 0;
        Order order;
    };
    struct GraphItem {
        Call call;
        float globalZ = 0.f;
        int rank = 0;
    };
    struct Scratch {
        std::vector<Call> calls;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    ListenerId add(EventListener* listener, Node* node, int priority);
    void erase(std::uint64_t id);
    void compact(List& list);
    [[nodiscard]] List* listOf(EventListener::Kind kind);
    [[nodiscard]] List* customList(std::string_view name);
    // Fills the depth's calls in dispatch order. keepOffScreen: also scene-graph listeners whose
    // node is not drawn now (last among their z).
    const std::vector<Call>& snapshot(List* list, bool keepOffScreen = false);
    void buildOrder(List& list, const Node* scene);
    [[nodiscard]] static bool isLive(const Call& c) { return c.listener->m_regId == c.id; }
    [[nodiscard]] static bool isCallable(const Call& c);
    void dispatchKeyboard(EventKeyboard* event);
    void enter() { ++m_depth; }
    void leave();

    PooledMap<std::uint64_t, RefPtr<EventListener>> m_byId;  // the registrations
    std::unordered_map<std::string, List, NameHash, std::equal_to<>> m_custom;
    List m_touchOneByOne, m_touchAllAtOnce, m_keyboard;
    PooledMap<const Node*, PooledVector<std::uint64_t>> m_byNode;
    std::unordered_map<std::uint64_t, std::vector<int>> m_claims;  // listener id -> touch ids it claimed
    std::deque<Scratch> m_scratch;                   // per dispatch depth
    std::vector<RefPtr<EventListener>> m_removedMidDispatch;  // released once the dispatch ends
    int m_depth = 0;
    Observer m_observer;
    Observer m_watcher;
};

} // namespace eng
