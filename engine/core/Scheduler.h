#pragma once
// Scheduled functions: per-frame updates of nodes and timed callbacks (repeating or one-shot).
// All of them run in one list, in registration order, once per frame. A callback may unschedule
// itself or others, schedule new ones (first run next frame) and release its own target: the
// target is retained for the duration of its callback.
#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kForever = 0;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls node->update(dt) every frame (not while the node is paused). Twice = once.
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    [[nodiscard]] bool isUpdateScheduled(const Node* node) const;

    // fn every interval seconds (<= 0: every frame); the first call after delay when delay >= 0,
    // otherwise after interval; times calls in total (kForever: no end). The key names the
    // schedule within its target (target may be nullptr: a global schedule); an existing
    // schedule with the same target and key is replaced. The target is not retained between
    // calls: its destructor (for nodes) or the owner must unschedule it.
    void schedule(Callback fn, Ref* target, float interval, unsigned times, float delay, const std::string& key,
                  bool paused = false);
    void scheduleOnce(Callback fn, Ref* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);  // updates too
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const Ref* target) const;

    // A paused target's callbacks and update are skipped and their time does not run.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    [[nodiscard]] bool isTargetPaused(const Ref* target) const;

    // One frame: every live entry registered before this call, in registration order.
    void update(float dt);

    // A unique key for an unnamed schedule.
    [[nodiscard]] static std::string makeKey();
    [[nodiscard]] std::size_t size() const;

private:
    struct Entry {
        static void* operator new(std::size_t) { return PoolAllocator<Entry>().allocate(1); }
        static void operator delete(void* p) noexcept {
            PoolAllocator<Entry>().deallocate(static_cast<Entry*>(p), 1);
        }
        Ref* target = nullptr;
        Node* updateNode = nullptr;  // set for per-frame node updates
        Callback fn;
        std::string key;
        float interval = 0.f;
        float delay = -1.f;
        unsigned remaining = kForever;  // calls left, kForever: endless
        double elapsed = 0.0;
        bool firstDone = false;
        bool dead = false;
        bool paused = false;  // its target's pause, copied here so a frame needs no look-up
    };
    using EntryList = PooledVector<Entry*>;
    // A target's live entries and its pause (kept while paused, even with no entries).
    struct Target {
        EntryList entries;
        bool paused = false;
    };
    Entry& add(std::unique_ptr<Entry> e);
    // Marks the entries dead and takes them out of the target index; outside update() their
    // callbacks are released at once, the slots themselves at the next compaction.
    void kill(const EntryList& entries);
    // Marks entries already out of the target index dead.
    void retire(const EntryList& entries);
    void compact();
    void runEntry(Entry& e, float dt);
    [[nodiscard]] Entry* findKeyed(const std::string& key, const Ref* target) const;

    // Registration order; dead slots are dropped at the end of each update, and outside updates
    // once they outnumber the live ones, so removing a target costs only its own entries.
    std::vector<std::unique_ptr<Entry>> m_entries;
    PooledMap<const Ref*, Target> m_byTarget;
    // Kept for reuse (a node's teardown allocates nothing here); a call re-entered while one is
    // in use takes a fresh one.
    std::vector<std::unique_ptr<Entry>> m_spareDead;
    std::vector<Callback> m_spareReleased;
    std::size_t m_dead = 0;
    int m_updating = 0;
};

} // namespace eng
