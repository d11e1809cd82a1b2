#pragma once
// Steps the running actions once per frame: targets in the order they got their first action,
// each target's actions in the order they were run. Actions and callbacks may stop actions
// (their own included), run new ones (stepped from the next frame) and remove their target.
#include "engine/action/Action.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. Paused targets keep their actions frozen.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);      // the first with the tag
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct TargetEntry {
        Node* target = nullptr;  // not owned; retained while its actions are stepped
        PooledVector<RefPtr<Action>> actions;  // null slots are removed actions, compacted later
        bool paused = false;
        std::uint64_t order = 0;
    };
    struct OrderSlot {
        const Node* target = nullptr;  // nullptr once the entry it was made for is gone
        std::uint64_t order = 0;
    };
    // Compacts the targets marked since the last compaction, and the order list once its stale
    // slots outnumber the live ones: removing a target's actions touches only that target. A
    // gone entry clears its slot (found by its order: the list is sorted by it), so dropping the
    // stale slots needs no look-up of the targets still running.
    void compact();
    OrderSlot* findSlot(std::uint64_t order);
    void markDirty(const Node* target) { m_dirty.push_back(target); }
    TargetEntry* find(const Node* target);
    const TargetEntry* find(const Node* target) const;
    [[nodiscard]] bool isLive(const OrderSlot& s) const;

    PooledMap<const Node*, TargetEntry> m_targets;
    std::vector<OrderSlot> m_order;  // targets in order of their first action
    std::vector<const Node*> m_dirty;
    std::size_t m_stale = 0;
    std::uint64_t m_nextOrder = 0;
    int m_updating = 0;
};

} // namespace eng
