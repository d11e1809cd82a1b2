/*
 * Keeps a table of running actions by target node and steps them once per update, in the order the
 * targets were added. A second list, m_order, holds that order as numbered slots. Removing an
 * action only empties its place and marks the target dirty; compact() later erases empty places
 * and entries, and only when no update is running. Steps and stops can call back into the manager,
 * so entries are looked up again after such calls, and actions are held by a reference while they
 * run.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

// Moves the table out and clears the members before the actions are released, so a destructor that
// calls back into the manager finds it empty rather than half destroyed. The actions are dropped
// without stop().
ActionManager::~ActionManager() {
    auto targets = std::move(m_targets);
    m_targets.clear();
    m_order.clear();
    targets.clear();
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

const ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : &it->second;
}

// The paused flag counts only when the target gets a new entry; adding to a target that already
// has one leaves its pause state alone. The action is stored before it is started, so the table
// already holds it if starting calls back here.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = m_targets.try_emplace(target);
    TargetEntry& e = it->second;
    if (inserted) {
        e.target = target;
        e.paused = paused;
        // Numbers only rise and slots are only appended, which keeps m_order sorted for
        // findSlot().
        e.order = m_nextOrder++;
        m_order.push_back({target, e.order});
    }
    e.actions.emplace_back(action);
    action->startWithTarget(target);
}

// Looks the target up by the original target, which stop() leaves set. The place is emptied before
// stop() runs, so a call back from there no longer finds the action, and the local reference keeps
// it alive until stop() returns.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& a : e->actions) {
        if (a.get() == action) {
            RefPtr<Action> keep = std::move(a);
            a.reset();
            markDirty(action->getOriginalTarget());
            keep->stop();
            break;
        }
    }
    if (m_updating == 0) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    TargetEntry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = std::move(a);
            a.reset();
            markDirty(target);
            keep->stop();
            break;
        }
    }
    if (m_updating == 0) compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    TargetEntry* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        auto& a = e->actions[i];
        if (a && a->getTag() == tag) {
            RefPtr<Action> keep = std::move(a);
            a.reset();
            markDirty(target);
            keep->stop();
            e = find(target);  // stop() may have changed the table
            if (!e) break;
        }
    }
    if (m_updating == 0) compact();
}

// Takes the whole list out before stopping anything, so a stop() that adds or removes actions
// works on the entry's new list and not on the one being walked. If such an addition leaves the
// entry filled, compact() keeps it.
void ActionManager::removeAllActionsFromTarget(const Node* target) {
    TargetEntry* e = find(target);
    if (!e) return;
    PooledVector<RefPtr<Action>> actions;
    actions.swap(e->actions);
    e->actions.clear();
    markDirty(target);
    for (auto& a : actions)
        if (a) a->stop();
    if (m_updating == 0) compact();
}

void ActionManager::removeAllActions() {
    // Walks a copy, because each removal may blank slots or shrink m_order.
    std::vector<OrderSlot> order = m_order;
    for (const OrderSlot& s : order) {
        if (isLive(s)) removeAllActionsFromTarget(s.target);
    }
}

bool ActionManager::isLive(const OrderSlot& s) const { return s.target != nullptr; }

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* e = find(target);
    if (!e) return nullptr;
    // Skips emptied places and finished actions that have not been taken out yet.
    for (const auto& a : e->actions)
        if (a && a->getTag() == tag && !a->isDone()) return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                                  [](const RefPtr<Action>& a) { return a && !a->isDone(); }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& [t, e] : m_targets) n += getNumberOfRunningActionsInTarget(t);
    return n;
}

// Pausing belongs to the entry, not to single actions. Without an entry the call does nothing and
// is not remembered for actions added later.
void ActionManager::pauseTarget(const Node* target) {
    if (TargetEntry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (TargetEntry* e = find(target)) e->paused = false;
}

// Finds a slot by its number. With orders 4, 5, 7, 9 and 7 wanted, the guess is index 3, which
// holds 9, so the search covers indexes 0 to 2 and finds 7 at index 2.
ActionManager::OrderSlot* ActionManager::findSlot(std::uint64_t order) {
    if (m_order.empty() || order < m_order.front().order) return nullptr;
    // Orders rise by at least one a slot, so the slot is at most this far in; without gaps
    // (targets leaving oldest first) exactly there.
    const auto guess = static_cast<std::size_t>(std::min<std::uint64_t>(order - m_order.front().order, m_order.size() - 1));
    if (m_order[guess].order == order) return &m_order[guess];
    auto end = m_order.begin() + static_cast<std::ptrdiff_t>(guess);
    auto it = std::lower_bound(m_order.begin(), end, order, [](const OrderSlot& s, std::uint64_t o) { return s.order < o; });
    return (it != end && it->order == order) ? &*it : nullptr;
}

// Must not run during an update, which walks the action lists by index. The dirty pointers serve
// only as keys and are never dereferenced, so a target that has since been destroyed does no harm
// here.
void ActionManager::compact() {
    // Nothing here calls out (only emptied slots and empty entries go), so the list is walked
    // in place and keeps its storage.
    for (const Node* t : m_dirty) {
        auto it = m_targets.find(t);
        if (it == m_targets.end()) continue;
        auto& acts = it->second.actions;
        acts.erase(std::remove_if(acts.begin(), acts.end(), [](const RefPtr<Action>& a) { return !a; }), acts.end());
        if (acts.empty()) {
            // The slot is blanked rather than erased, so the other slots need not move for each
            // target that leaves.
            if (OrderSlot* slot = findSlot(it->second.order)) slot->target = nullptr;
            m_targets.erase(it);
            ++m_stale;
        }
    }
    m_dirty.clear();
    // Shrinks only when more than half the slots are blank: of 10 slots, 5 blank ones stay and a
    // sixth triggers the erase. remove_if keeps the remaining slots in order, as findSlot() needs.
    if (m_stale * 2 > m_order.size()) {
        m_order.erase(std::remove_if(m_order.begin(), m_order.end(), [this](const OrderSlot& s) { return !isLive(s); }),
                      m_order.end());
        m_stale = 0;
    }
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, so a nested update does not allow compacting while the outer
    // one is still walking.
    ++m_updating;
    const std::vector<OrderSlot> order = m_order;  // targets added meanwhile wait a frame
    for (const OrderSlot& slot : order) {
        const Node* t = slot.target;
        if (!t) continue;  // its entry is gone
        TargetEntry* e = find(t);
        // A different order number means the entry was made after this slot, even if the node
        // address is the same.
        if (!e || e->order != slot.order || e->paused || e->actions.empty()) continue;
        // Keep the target alive while its actions run: a call may remove it.
        RefPtr<Node> keep(e->target);
        // Actions appended beyond this count by the steps below wait for the next update.
        const std::size_t count = e->actions.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Looked up before each action, since the previous step or stop may have changed the
            // table. Pausing the target midway also holds back its remaining actions.
            e = find(t);
            if (!e || e->paused || i >= e->actions.size()) break;
            RefPtr<Action> action = e->actions[i];
            if (!action) continue;
            action->step(dt);
            e = find(t);
            if (!e || i >= e->actions.size()) break;
            // The step may have removed this action or put another in its place, so it is finished
            // here only if the place still holds it. The place is emptied before stop(), as in the
            // remove methods.
            if (e->actions[i] == action && action->isDone()) {
                e->actions[i].reset();
                markDirty(t);
                action->stop();
            }
        }
    }
    --m_updating;
    if (m_updating == 0) compact();
}

} // namespace eng
