#include "engine/core/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    // Callbacks may own references whose release reaches back here; move them out first.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    entries.clear();
}

std::string Scheduler::makeKey() {
    static std::uint64_t next = 0;
    return "#auto" + std::to_string(++next);
}

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || isUpdateScheduled(node)) return;
    Entry e;
    e.target = node;
    e.updateNode = node;
    m_entries.push_back(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* node) {
    removeIf([node](const Entry& e) { return e.updateNode == node; });
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [node](const Entry& e) { return !e.dead && e.updateNode == node; });
}

void Scheduler::schedule(Callback fn, Ref* target, float interval, unsigned times, float delay,
                         const std::string& key, bool paused) {
    if (!fn) return;
    unschedule(key, target);
    Entry e;
    e.target = target;
    e.fn = std::move(fn);
    e.key = key;
    e.interval = interval < 0.f ? 0.f : interval;
    e.delay = delay;
    e.remaining = times;
    m_entries.push_back(std::move(e));
    if (paused && target) m_paused.insert(target);
}

void Scheduler::scheduleOnce(Callback fn, Ref* target, float delay, const std::string& key) {
    schedule(std::move(fn), target, delay, 1, delay, key);
}

void Scheduler::removeIf(const std::function<bool(const Entry&)>& pred) {
    for (Entry& e : m_entries) {
        if (!e.dead && pred(e)) {
            e.dead = true;
            m_needsCompact = true;
        }
    }
    if (m_updating == 0) compact();
}

void Scheduler::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    // Moving the dead callbacks out before destroying them: their captures may call back in.
    std::vector<Entry> dead;
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; });
    std::move(it, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(it, m_entries.end());
    dead.clear();
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    removeIf([&](const Entry& e) { return !e.updateNode && e.target == target && e.key == key; });
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!target) return;
    removeIf([target](const Entry& e) { return e.target == target; });
    m_paused.erase(target);
}

void Scheduler::unscheduleAll() {
    removeIf([](const Entry&) { return true; });
    m_paused.clear();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.dead && !e.updateNode && e.target == target && e.key == key;
    });
}

void Scheduler::pauseTarget(const Ref* target) {
    if (target) m_paused.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) { m_paused.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return m_paused.count(target) != 0; }

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

void Scheduler::update(float dt) {
    ++m_updating;
    // Entries added by callbacks run from the next frame on.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].dead) continue;
        if (m_entries[i].target && m_paused.count(m_entries[i].target)) continue;
        runEntry(i, dt);
    }
    --m_updating;
    if (m_updating == 0) compact();
}

void Scheduler::runEntry(std::size_t index, float dt) {
    // The vector may grow during a callback: always index, never hold a reference across a call.
    // The target stays alive for the callback even if it releases itself.
    RefPtr<Ref> keep(m_entries[index].target);
    if (Node* node = m_entries[index].updateNode) {
        node->update(dt);
        return;
    }
    m_entries[index].elapsed += dt;
    // Catch up when a frame is longer than the interval, but never spin on a zero interval.
    for (int guard = 0; guard < 64; ++guard) {
        Entry& e = m_entries[index];
        if (e.dead) return;
        float wait = (!e.firstDone && e.delay >= 0.f) ? e.delay : e.interval;
        if (e.elapsed + 1e-6 < wait) return;
        e.elapsed = wait > 0.f ? e.elapsed - wait : 0.0;
        e.firstDone = true;
        bool last = false;
        if (e.remaining != kForever) {
            last = --e.remaining == 0;
        }
        // Copy: the callback may unschedule (and so destroy) its own entry.
        Callback fn = e.fn;
        if (last) {
            e.dead = true;
            m_needsCompact = true;
        }
        fn(wait > 0.f ? wait : dt);
        if (last || m_entries[index].interval <= 0.f) return;
    }
}

} // namespace eng
