/*
 * Delivers custom, keyboard and touch events synchronously to registered listeners. add() files a
 * slot in the list for the listener's kind or event name, while m_byId holds the owning reference
 * and decides whether an id still stands. A dispatch calls enter(), walks a private copy of the
 * order that snapshot() makes for its depth, re-testing each call, and ends with leave(). The
 * remove methods go through erase(), which leaves a stale slot for compact() and, during a
 * dispatch, parks the reference until the outermost leave().
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace eng {
namespace {
std::uint64_t g_nextId = 0;  // never reset: a stale handle never matches a later listener
}

EventDispatcher::~EventDispatcher() {
    // The tables are emptied and the listeners unhooked before the first one is released. Captures
    // destroyed with a listener may call back in, and then find no registrations instead of
    // half-cleared maps.
    auto registrations = std::move(m_byId);
    m_byId.clear();
    m_custom.clear();
    m_byNode.clear();
    for (auto& [id, l] : registrations) {
        l->m_regId = 0;
        l->m_regNode = nullptr;
        l->m_regList = nullptr;
    }
    registrations.clear();
}

EventDispatcher::List* EventDispatcher::listOf(EventListener::Kind kind) {
    switch (kind) {
    case EventListener::Kind::TouchOneByOne: return &m_touchOneByOne;
    case EventListener::Kind::TouchAllAtOnce: return &m_touchAllAtOnce;
    case EventListener::Kind::Keyboard: return &m_keyboard;
    case EventListener::Kind::Custom: break;
    }
    return nullptr;
}

// Looks up without creating an entry, unlike add(). Entries stay after their last listener goes,
// which keeps the returned pointer and each m_regList valid.
EventDispatcher::List* EventDispatcher::customList(std::string_view name) {
    auto it = m_custom.find(name);
    return it == m_custom.end() ? nullptr : &it->second;
}

ListenerId EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (!listener) return {};
    if (listener->m_regId != 0) {
        logWarning("EventDispatcher: listener already registered");
        return {};
    }
    List* list = nullptr;
    if (listener->getKind() == EventListener::Kind::Custom) {
        const std::string& name = static_cast<EventListenerCustom*>(listener)->getEventName();
        list = &m_custom.try_emplace(name).first->second;  // values stay put when the map grows
    } else {
        list = listOf(listener->getKind());
    }
    const std::uint64_t id = ++g_nextId;
    listener->m_regId = id;
    listener->m_regNode = node;
    listener->m_regPriority = priority;
    listener->m_regList = list;
    m_byId.emplace(id, RefPtr<EventListener>(listener));
    const Slot slot{listener, id, priority};
    // Forces buildOrder() at the next dispatch that needs the order. This relies on
    // drawOrderVersion() not returning 0.
    list->order.version = 0;
    if (node) {
        list->graph.push_back(slot);
        m_byNode[node].push_back(id);
    } else {
        // After every slot of the same or a lower priority: ids grow, so ties stay in registration order.
        auto at = std::upper_bound(list->fixed.begin(), list->fixed.end(), priority,
                                   [](int p, const Slot& s) { return p < s.priority; });
        // With priorities -5, 1, 1, 3, a new 1 goes in at index 3, giving -5, 1, 1, 1, 3.
        list->fixed.insert(at, slot);
    }
    ++list->live;
    return ListenerId{id};
}

ListenerId EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    return add(listener, nullptr, fixedPriority == 0 ? 1 : fixedPriority);
}

ListenerId EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logWarning("EventDispatcher: scene-graph listener without a node refused");
        return {};
    }
    return add(listener, node, 0);
}

ListenerId EventDispatcher::addCustomEventListener(std::string_view eventName, std::function<void(EventCustom*)> fn,
                                                   int fixedPriority) {
    return addEventListenerWithFixedPriority(EventListenerCustom::create(std::string(eventName), std::move(fn)),
                                             fixedPriority);
}

void EventDispatcher::compact(List& list) {
    // Stale slots may point at listeners already released: tell them by the registrations.
    auto stale = [this](const Slot& s) { return m_byId.find(s.id) == m_byId.end(); };
    list.fixed.erase(std::remove_if(list.fixed.begin(), list.fixed.end(), stale), list.fixed.end());
    list.graph.erase(std::remove_if(list.graph.begin(), list.graph.end(), stale), list.graph.end());
    list.stale = 0;
}

// Takes one registration out of the tables. An id that no longer stands is ignored, so callers may
// pass ids read from stale slots.
void EventDispatcher::erase(std::uint64_t id) {
    auto it = m_byId.find(id);
    if (it == m_byId.end()) return;
    RefPtr<EventListener> keep = std::move(it->second);
    m_byId.erase(it);
    EventListener* l = keep.get();
    auto* list = static_cast<List*>(l->m_regList);
    if (Node* node = l->m_regNode) {
        if (auto byNode = m_byNode.find(node); byNode != m_byNode.end()) {
            auto& ids = byNode->second;
            ids.erase(std::find(ids.begin(), ids.end(), id));
            if (ids.empty()) m_byNode.erase(byNode);
        }
    }
    l->m_regId = 0;
    l->m_regNode = nullptr;
    l->m_regList = nullptr;
    // A removed listener gives up its touches: it hears neither their end nor a cancel.
    m_claims.erase(id);
    if (list) {
        list->order.version = 0;  // its calls may name this listener, soon released
        --list->live;
        ++list->stale;
        // Waiting until stale slots outnumber live ones keeps a run of removals cheap: of five
        // listeners, the third removal leaves 2 live and 3 stale and compacts. During a dispatch
        // this is left to a later snapshot() or removal.
        if (m_depth == 0 && list->stale > list->live) compact(*list);
    }
    // Released after the tables are consistent (the listener's captures may call back in); one
    // removed during a dispatch lives until the dispatch ends, as the walk still holds it.
    if (m_depth > 0) {
        m_removedMidDispatch.push_back(std::move(keep));
    } else {
        keep.reset();
    }
}

// Only the outermost dispatch releases what was removed meanwhile. The vector is swapped out first
// because a released listener's captures may dispatch or remove again; m_depth is already 0 then,
// so such removals release at once.
void EventDispatcher::leave() {
    if (--m_depth > 0 || m_removedMidDispatch.empty()) return;
    std::vector<RefPtr<EventListener>> released;
    released.swap(m_removedMidDispatch);
    released.clear();
}

void EventDispatcher::removeEventListener(ListenerId id) { erase(id.value); }

// Copies the ids before erasing, because erase() may compact the very vectors being read. Sorting
// merges fixed and node-bound listeners into registration order.
void EventDispatcher::removeCustomEventListeners(std::string_view eventName) {
    List* list = customList(eventName);
    if (!list) return;
    std::vector<std::uint64_t> ids;
    for (const Slot& s : list->fixed) ids.push_back(s.id);
    for (const Slot& s : list->graph) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    for (auto id : ids) erase(id);
}

void EventDispatcher::removeEventListenersForNode(const Node* node, bool recursive) {
    if (!node) return;
    // The nodes leave the index first; erase() then finds nothing left to edit there.
    PooledVector<std::uint64_t> ids;
    auto collect = [&](const Node* n) {
        auto it = m_byNode.find(n);
        if (it == m_byNode.end()) return;
        if (ids.empty()) {
            ids = std::move(it->second);
        } else {
            ids.insert(ids.end(), it->second.begin(), it->second.end());
        }
        m_byNode.erase(it);
    };
    collect(node);
    // Descendants are walked only if some node still has listeners. The whole subtree is collected
    // before the first erase(), since releasing a listener may run code that changes the tree.
    if (recursive && !m_byNode.empty()) {
        std::vector<const Node*> todo(node->getChildren().begin(), node->getChildren().end());
        while (!todo.empty()) {
            const Node* n = todo.back();
            todo.pop_back();
            collect(n);
            todo.insert(todo.end(), n->getChildren().begin(), n->getChildren().end());
        }
    }
    std::sort(ids.begin(), ids.end());
    for (auto id : ids) erase(id);
}

// The ids are copied because erase() edits m_byId, and sorted so that listeners go in registration
// order whatever order the map yields.
void EventDispatcher::removeAllEventListeners() {
    std::vector<std::uint64_t> ids;
    ids.reserve(m_byId.size());
    for (const auto& [id, l] : m_byId) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (auto id : ids) erase(id);
}

// Stale slots are left out; disabled listeners still count.
std::size_t EventDispatcher::customListenerCount(std::string_view eventName) const {
    auto it = m_custom.find(eventName);
    return it == m_custom.end() ? 0 : it->second.live;
}

EventListener* EventDispatcher::getListener(ListenerId id) const {
    auto it = m_byId.find(id.value);
    return it == m_byId.end() ? nullptr : it->second.get();
}

// Rebuilds the cached order. The slots must all be live, because s.listener is dereferenced;
// snapshot() compacts first. With no running scene, every node-bound listener ends up marked off
// screen.
void EventDispatcher::buildOrder(List& list, const Node* scene) {
    Order& order = list.order;
    order.calls.clear();
    order.onScreen.clear();
    // Fixed < 0, then scene graph (top-most first), then fixed > 0; ties by registration.
    auto fixedPart = [&](bool negative) {
        for (const Slot& s : list.fixed) {
            if ((s.priority < 0) != negative) continue;
            order.calls.push_back({s.listener, s.id, nullptr});
            order.onScreen.push_back(1);
        }
    };
    // Draw order of the running scene's visible nodes; nodes not reached are not callable.
    std::unordered_map<const Node*, int> ranks;
    if (scene) {
        ranks.reserve(list.graph.size() * 2);
        for (const Slot& s : list.graph) ranks.emplace(s.listener->m_regNode, -1);
        int next = 0;
        const_cast<Node*>(scene)->visitInDrawOrder([&](Node* n) {
            ++next;
            if (auto r = ranks.find(n); r != ranks.end()) r->second = next;
        });
    }
    std::vector<GraphItem> graph;
    graph.reserve(list.graph.size());
    for (const Slot& s : list.graph) {
        Node* node = s.listener->m_regNode;
        auto r = ranks.find(node);
        const int rank = r == ranks.end() ? -1 : r->second;
        graph.push_back({{s.listener, s.id, node}, node->getGlobalZOrder(), rank});
    }
    // Higher global z goes first, then the later drawn. With A (z 0, rank 3), B (z 0, rank 8) and
    // C (z 1, rank 2) the order is C, B, A; an unreached node at z 0 follows A with rank -1. The
    // sort must be stable so that listeners on one node stay in registration order.
    std::stable_sort(graph.begin(), graph.end(), [](const GraphItem& a, const GraphItem& b) {
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        return a.rank > b.rank;
    });
    fixedPart(true);
    for (const GraphItem& g : graph) {
        order.calls.push_back(g.call);
        order.onScreen.push_back(g.rank >= 0 ? 1 : 0);
    }
    fixedPart(false);
    order.version = drawOrderVersion();
    order.scene = scene;
}

// Call only between enter() and leave(): m_depth picks the scratch, and 0 would index before the
// first. A nested dispatch may grow m_scratch while an outer one still reads its calls; a deque
// growing at its end keeps references to existing elements valid. A second call at the same depth
// overwrites the first result.
const std::vector<EventDispatcher::Call>& EventDispatcher::snapshot(List* list, bool keepOffScreen) {
    if (m_scratch.size() < static_cast<std::size_t>(m_depth)) m_scratch.resize(static_cast<std::size_t>(m_depth));
    Scratch& scratch = m_scratch[static_cast<std::size_t>(m_depth) - 1];
    auto& out = scratch.calls;
    out.clear();
    if (!list) return out;
    // Must come before any slot is used: a stale one may name a released listener, which
    // buildOrder() or isLive() would then read.
    if (list->stale > 0) compact(*list);
    if (list->graph.empty()) {
        out.reserve(list->fixed.size());
        for (const Slot& s : list->fixed) out.push_back({s.listener, s.id, nullptr});
        return out;
    }
    const Node* scene = nullptr;
    if (Director* d = Director::peekInstance()) scene = d->getRunningScene();
    const Order& order = list->order;
    if (order.version != drawOrderVersion() || order.scene != scene) buildOrder(*list, scene);
    // A copy: a listener may change the list, and so its order, while this dispatch walks.
    if (keepOffScreen) {
        out = order.calls;
    } else {
        out.reserve(order.calls.size());
        for (std::size_t i = 0; i < order.calls.size(); ++i)
            if (order.onScreen[i]) out.push_back(order.calls[i]);
    }
    return out;
}

// The order of the tests matters: c.node is a plain pointer, touched only while the registration
// stands. c.listener can be read even after a removal, since m_removedMidDispatch holds it until
// the dispatch ends.
bool EventDispatcher::isCallable(const Call& c) {
    if (!isLive(c)) return false;  // removed during this dispatch
    if (!c.listener->isEnabled()) return false;
    if (c.node) {
        if (c.node->isPaused() || !c.node->isVisibleInTree()) return false;
    }
    return true;
}

void EventDispatcher::dispatchCustomEvent(std::string_view eventName, void* userData) {
    EventCustom ev(std::string(eventName), userData);
    dispatchEvent(&ev);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    switch (event->getType()) {
    case Event::Type::Touch: dispatchTouchEvent(static_cast<EventTouch*>(event)); return;
    case Event::Type::Keyboard: dispatchKeyboard(static_cast<EventKeyboard*>(event)); return;
    case Event::Type::Custom: break;
    }
    auto* ev = static_cast<EventCustom*>(event);
    // Both hooks run even when nobody listens, and before the list is looked up, so listeners they
    // add are called for this event.
    if (m_watcher) m_watcher(ev->getEventName(), ev->getUserData());
    if (m_observer) m_observer(ev->getEventName(), ev->getUserData());
    List* list = customList(ev->getEventName());
    if (!list) return;
    enter();
    for (const Call& c : snapshot(list)) {
        if (!isCallable(c)) continue;
        RefPtr<Node> keepNode(c.node);
        auto* l = static_cast<EventListenerCustom*>(c.listener);
        if (!l->onEvent) continue;
        auto fn = l->onEvent;  // the callback may replace its own function
        ev->setCurrentTarget(c.node);
        fn(ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
    leave();
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* ev) {
    enter();
    for (const Call& c : snapshot(&m_keyboard)) {
        if (!isCallable(c)) continue;
        RefPtr<Node> keepNode(c.node);
        auto* l = static_cast<EventListenerKeyboard*>(c.listener);
        // Also a copy, for the same reason as in dispatchEvent(). A listener with no function for
        // this direction is passed over.
        auto fn = ev->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (!fn) continue;
        ev->setCurrentTarget(c.node);
        fn(ev->getKeyCode(), ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
    leave();
}

// Offers each touch on its own to the one-by-one listeners, then hands the unswallowed ones
// together to the all-at-once listeners. If touches 1 and 2 begin and a swallowing listener claims
// 1, left holds only 2.
void EventDispatcher::dispatchTouchEvent(EventTouch* ev) {
    const TouchPhase phase = ev->getPhase();
    std::vector<Touch*> left;
    enter();
    // Later phases also reach claimants that went off screen (to cancel them); with no claim
    // standing they reach no one-by-one listener at all.
    const bool began = phase == TouchPhase::Began;
    static const std::vector<Call> none;
    const std::vector<Call>& slots = began || !m_claims.empty() ? snapshot(&m_touchOneByOne, !began) : none;
    for (Touch* touch : ev->getTouches()) {
        bool swallowed = false;
        for (const Call& s : slots) {
            // After a stop the remaining touches fall through to left without a call, and the test
            // before the all-at-once part ends the dispatch.
            if (ev->isStopped()) break;
            if (!isLive(s) || !s.listener->isEnabled()) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(s.listener);
            if (began && (!isCallable(s) || !l->onTouchBegan)) continue;
            RefPtr<Node> keepNode(s.node);
            ev->setCurrentTarget(s.node);
            if (began) {
                auto fn = l->onTouchBegan;
                bool claimed = fn(touch, ev);
                // onTouchBegan may have removed its own listener, and erase() has then already
                // dropped its claims. Recording one now would leave an entry for an id that never
                // returns and keep m_claims from becoming empty.
                if (claimed && isLive(s)) m_claims[s.id].push_back(touch->getId());
                // A claim without swallowing lets the touch go on, so several listeners may claim
                // it and it still reaches the all-at-once ones.
                if (claimed && l->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
                continue;
            }
            // Only the listeners that claimed the touch hear the rest of it.
            auto claim = m_claims.find(s.id);
            if (claim == m_claims.end()) continue;
            auto& ids = claim->second;
            auto pos = std::find(ids.begin(), ids.end(), touch->getId());
            if (pos == ids.end()) continue;
            // The claim is dropped before the callback, which may remove the listener and so
            // invalidate ids and pos. With ids {4, 7}, the end of 7 leaves {4}; the end of 4 then
            // removes the entry.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                ids.erase(pos);
                if (ids.empty()) m_claims.erase(claim);
            }
            // A node hidden, paused or taken off the stage since it claimed the touch gets no
            // move, and its end turns into a cancel: a click through a vanished widget never fires.
            const bool onScreen = isCallable(s);
            if (phase == TouchPhase::Moved && !onScreen) continue;
            TouchPhase deliver = (phase == TouchPhase::Ended && !onScreen) ? TouchPhase::Cancelled : phase;
            // An end off screen picks onTouchCancelled, but ev itself is unchanged and its
            // getPhase() still says Ended.
            std::function<void(Touch*, Event*)> fn = deliver == TouchPhase::Moved   ? l->onTouchMoved
                                                     : deliver == TouchPhase::Ended ? l->onTouchEnded
                                                                                    : l->onTouchCancelled;
            if (fn) fn(touch, ev);
            // Swallows even when no function is set for this phase; the claim is what counts.
            if (l->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) left.push_back(touch);
    }
    ev->setCurrentTarget(nullptr);
    if (left.empty() || ev->isStopped()) {
        leave();
        return;
    }
    // Refills the scratch that slots may refer to, so the one-by-one walk has to be finished by
    // now.
    for (const Call& s : snapshot(&m_touchAllAtOnce)) {
        if (!isCallable(s)) continue;
        RefPtr<Node> keepNode(s.node);
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(s.listener);
        // No claims are kept for these listeners: each phase is offered afresh with the touches
        // left this time, so one may get an end without having heard the beginning.
        auto fn = phase == TouchPhase::Began   ? l->onTouchesBegan
                  : phase == TouchPhase::Moved ? l->onTouchesMoved
                  : phase == TouchPhase::Ended ? l->onTouchesEnded
                                               : l->onTouchesCancelled;
        if (!fn) continue;
        ev->setCurrentTarget(s.node);
        fn(left, ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
    leave();
}

} // namespace eng
