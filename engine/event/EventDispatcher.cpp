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
    auto entries = std::move(m_entries);
    m_entries.clear();
    m_customByName.clear();
    entries.clear();
}

ListenerId EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (!listener) return {};
    for (const auto& [id, e] : m_entries) {
        if (e.listener.get() == listener) {
            log("EventDispatcher: listener already registered");
            return {};
        }
    }
    Entry e;
    e.listener.reset(listener);
    e.node = node;
    e.fixedPriority = priority;
    std::uint64_t id = ++g_nextId;
    if (listener->getKind() == EventListener::Kind::Custom) {
        e.customName = static_cast<EventListenerCustom*>(listener)->getEventName();
        m_customByName[e.customName].push_back(id);
    }
    m_entries.emplace(id, std::move(e));
    return ListenerId{id};
}

ListenerId EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    return add(listener, nullptr, fixedPriority == 0 ? 1 : fixedPriority);
}

ListenerId EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: scene-graph listener without a node refused");
        return {};
    }
    return add(listener, node, 0);
}

ListenerId EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                   std::function<void(EventCustom*)> fn, int fixedPriority) {
    return addEventListenerWithFixedPriority(EventListenerCustom::create(eventName, std::move(fn)), fixedPriority);
}

void EventDispatcher::erase(std::uint64_t id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return;
    if (!it->second.customName.empty() || it->second.listener->getKind() == EventListener::Kind::Custom) {
        auto byName = m_customByName.find(it->second.customName);
        if (byName != m_customByName.end()) {
            auto& ids = byName->second;
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
            if (ids.empty()) m_customByName.erase(byName);
        }
    }
    m_claims.erase(id);
    // Release after the table is consistent: the listener's captures may call back in.
    RefPtr<EventListener> keep = std::move(it->second.listener);
    m_entries.erase(it);
}

void EventDispatcher::removeEventListener(ListenerId id) { erase(id.value); }

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = m_customByName.find(eventName);
    if (it == m_customByName.end()) return;
    std::vector<std::uint64_t> ids = it->second;
    for (auto id : ids) erase(id);
}

void EventDispatcher::removeEventListenersForNode(const Node* node, bool recursive) {
    if (!node) return;
    std::vector<std::uint64_t> ids;
    for (const auto& [id, e] : m_entries) {
        if (!e.node) continue;
        bool match = e.node == node;
        if (!match && recursive) {
            for (const Node* p = e.node->getParent(); p; p = p->getParent())
                if (p == node) {
                    match = true;
                    break;
                }
        }
        if (match) ids.push_back(id);
    }
    for (auto id : ids) erase(id);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, e] : m_entries) ids.push_back(id);
    for (auto id : ids) erase(id);
}

std::size_t EventDispatcher::customListenerCount(const std::string& eventName) const {
    auto it = m_customByName.find(eventName);
    return it == m_customByName.end() ? 0 : it->second.size();
}

EventListener* EventDispatcher::getListener(ListenerId id) const {
    auto it = m_entries.find(id.value);
    return it == m_entries.end() ? nullptr : it->second.listener.get();
}

std::vector<EventDispatcher::Slot> EventDispatcher::snapshot(EventListener::Kind kind, const std::string* customName,
                                                             bool keepOffScreen) const {
    struct Item {
        Slot slot;
        int priority = 0;
        float globalZ = 0.f;
        int rank = 0;
    };
    std::vector<Item> items;
    bool anyNode = false;
    auto take = [&](std::uint64_t id, const Entry& e) {
        if (e.listener->getKind() != kind) return;
        items.push_back({{id, e.listener, e.node}, e.fixedPriority, 0.f, -1});
        anyNode = anyNode || e.node;
    };
    if (customName) {
        auto it = m_customByName.find(*customName);
        if (it == m_customByName.end()) return {};
        for (auto id : it->second) take(id, m_entries.at(id));
    } else {
        for (const auto& [id, e] : m_entries) take(id, e);
    }
    if (anyNode) {
        // Draw order of the running scene's visible nodes; nodes not reached are not callable.
        std::unordered_map<const Node*, int> ranks;
        if (Director* d = Director::peekInstance(); d && d->getRunningScene()) {
            int next = 0;
            d->getRunningScene()->visitInDrawOrder([&](Node* n) { ranks[n] = next++; });
        }
        for (auto& it : items) {
            if (!it.slot.node) continue;
            auto r = ranks.find(it.slot.node);
            it.rank = r == ranks.end() ? -1 : r->second;
            it.globalZ = it.slot.node->getGlobalZOrder();
        }
        if (!keepOffScreen) {
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [](const Item& i) { return i.slot.node && i.rank < 0; }),
                        items.end());
        }
    }
    // Fixed < 0, then scene graph (top-most first), then fixed > 0; ties by registration.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        auto band = [](const Item& i) { return i.slot.node ? 1 : (i.priority < 0 ? 0 : 2); };
        int ba = band(a), bb = band(b);
        if (ba != bb) return ba < bb;
        if (ba == 1) {
            if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
            return a.rank > b.rank;
        }
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.slot.id < b.slot.id;
    });
    std::vector<Slot> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(std::move(i.slot));
    return out;
}

bool EventDispatcher::isCallable(const Slot& s) const {
    if (m_entries.count(s.id) == 0) return false;  // removed during this dispatch
    if (!s.listener->isEnabled()) return false;
    if (s.node) {
        if (s.node->isPaused() || !s.node->isVisibleInTree()) return false;
    }
    return true;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom ev(eventName, userData);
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
    if (m_observer) m_observer(ev->getEventName(), ev->getUserData());
    const std::vector<Slot> slots = snapshot(EventListener::Kind::Custom, &ev->getEventName());
    for (const Slot& s : slots) {
        if (!isCallable(s)) continue;
        RefPtr<Node> keepNode(s.node);
        auto* l = static_cast<EventListenerCustom*>(s.listener.get());
        if (!l->onEvent) continue;
        auto fn = l->onEvent;  // the callback may replace its own function
        ev->setCurrentTarget(s.node);
        fn(ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* ev) {
    const std::vector<Slot> slots = snapshot(EventListener::Kind::Keyboard, nullptr);
    for (const Slot& s : slots) {
        if (!isCallable(s)) continue;
        RefPtr<Node> keepNode(s.node);
        auto* l = static_cast<EventListenerKeyboard*>(s.listener.get());
        auto fn = ev->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (!fn) continue;
        ev->setCurrentTarget(s.node);
        fn(ev->getKeyCode(), ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* ev) {
    const TouchPhase phase = ev->getPhase();
    std::vector<Touch*> left;
    // Later phases also reach claimants that went off screen (to cancel them).
    const std::vector<Slot> slots = snapshot(EventListener::Kind::TouchOneByOne, nullptr, phase != TouchPhase::Began);
    for (Touch* touch : ev->getTouches()) {
        bool swallowed = false;
        for (const Slot& s : slots) {
            if (ev->isStopped()) break;
            if (m_entries.count(s.id) == 0 || !s.listener->isEnabled()) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(s.listener.get());
            RefPtr<Node> keepNode(s.node);
            ev->setCurrentTarget(s.node);
            if (phase == TouchPhase::Began) {
                if (!isCallable(s) || !l->onTouchBegan) continue;
                auto fn = l->onTouchBegan;
                bool claimed = fn(touch, ev);
                if (claimed && m_entries.count(s.id)) m_claims[s.id].push_back(touch->getId());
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
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                ids.erase(pos);
                if (ids.empty()) m_claims.erase(claim);
            }
            // A node hidden, paused or taken off the stage since it claimed the touch gets no
            // move, and its end turns into a cancel: a click through a vanished widget never fires.
            const bool onScreen = isCallable(s);
            if (phase == TouchPhase::Moved && !onScreen) continue;
            TouchPhase deliver = (phase == TouchPhase::Ended && !onScreen) ? TouchPhase::Cancelled : phase;
            std::function<void(Touch*, Event*)> fn = deliver == TouchPhase::Moved   ? l->onTouchMoved
                                                     : deliver == TouchPhase::Ended ? l->onTouchEnded
                                                                                    : l->onTouchCancelled;
            if (fn) fn(touch, ev);
            if (l->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) left.push_back(touch);
    }
    ev->setCurrentTarget(nullptr);
    if (left.empty() || ev->isStopped()) return;
    const std::vector<Slot> all = snapshot(EventListener::Kind::TouchAllAtOnce, nullptr);
    for (const Slot& s : all) {
        if (!isCallable(s)) continue;
        RefPtr<Node> keepNode(s.node);
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(s.listener.get());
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
}

} // namespace eng
