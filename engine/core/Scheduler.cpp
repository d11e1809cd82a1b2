#include "engine/core/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() {
    // Callbacks may own references whose release reaches back here; move them out first.
    std::vector<std::unique_ptr<Entry>> entries;
    entries.swap(m_entries);
    m_byTarget.clear();
    entries.clear();
}

std::string Scheduler::makeKey() {
    static std::uint64_t next = 0;
    return "#auto" + std::to_string(++next);
}

Scheduler::Entry& Scheduler::add(std::unique_ptr<Entry> e) {
    Entry& ref = *e;
    m_byTarget[ref.target].push_back(&ref);
    m_entries.push_back(std::move(e));
    return ref;
}

void Scheduler::kill(const std::vector<Entry*>& entries) {
    std::vector<Callback> released;
    for (Entry* e : entries) {
        if (e->dead) continue;
        e->dead = true;
        ++m_dead;
        if (auto it = m_byTarget.find(e->target); it != m_byTarget.end()) {
            auto& list = it->second;
            list.erase(std::find(list.begin(), list.end(), e));
            if (list.empty()) m_byTarget.erase(it);
        }
        if (m_updating == 0) {
            released.push_back(std::move(e->fn));
            e->fn = nullptr;
        }
    }
    if (m_updating == 0 && m_dead * 2 > m_entries.size()) compact();
    // Released last, with the tables consistent: the captures may call back in.
    released.clear();
}

void Scheduler::compact() {
    if (m_dead == 0) return;
    // Moving the dead callbacks out before destroying them: their captures may call back in.
    std::vector<std::unique_ptr<Entry>> dead;
    auto it = std::stable_partition(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->dead; });
    std::move(it, m_entries.end(), std::back_inserter(dead));
    m_entries.erase(it, m_entries.end());
    m_dead = 0;
    dead.clear();
}

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || isUpdateScheduled(node)) return;
    auto e = std::make_unique<Entry>();
    e->target = node;
    e->updateNode = node;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = m_byTarget.find(node);
    if (it == m_byTarget.end()) return;
    std::vector<Entry*> updates;
    for (Entry* e : it->second) {
        if (e->updateNode == node) updates.push_back(e);
    }
    kill(updates);
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    auto it = m_byTarget.find(node);
    if (it == m_byTarget.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [node](const Entry* e) { return e->updateNode == node; });
}

Scheduler::Entry* Scheduler::findKeyed(const std::string& key, const Ref* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (Entry* e : it->second) {
        if (!e->updateNode && e->key == key) return e;
    }
    return nullptr;
}

void Scheduler::schedule(Callback fn, Ref* target, float interval, unsigned times, float delay,
                         const std::string& key, bool paused) {
    if (!fn) return;
    unschedule(key, target);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->fn = std::move(fn);
    e->key = key;
    e->interval = interval < 0.f ? 0.f : interval;
    e->delay = delay;
    e->remaining = times;
    add(std::move(e));
    if (paused && target) m_paused.insert(target);
}

void Scheduler::scheduleOnce(Callback fn, Ref* target, float delay, const std::string& key) {
    schedule(std::move(fn), target, delay, 1, delay, key);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Entry* e = findKeyed(key, target)) kill({e});
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!target) return;
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) kill(std::vector<Entry*>(it->second));  // kill() edits the index
    m_paused.erase(target);
}

void Scheduler::unscheduleAll() {
    std::vector<Entry*> all;
    all.reserve(m_entries.size());
    for (const auto& e : m_entries) all.push_back(e.get());
    m_paused.clear();
    kill(all);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const { return findKeyed(key, target) != nullptr; }

void Scheduler::pauseTarget(const Ref* target) {
    if (target) m_paused.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) { m_paused.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return m_paused.count(target) != 0; }

std::size_t Scheduler::size() const { return m_entries.size() - m_dead; }

void Scheduler::update(float dt) {
    ++m_updating;
    // Entries added by callbacks run from the next frame on. Slots stay put during the update
    // (no compaction), and entries live on the heap, so an entry outlives a growing vector.
    const std::size_t count = m_entries.size();
    const bool anyPaused = !m_paused.empty();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.dead) continue;
        if (anyPaused && e.target && m_paused.count(e.target)) continue;
        runEntry(e, dt);
    }
    --m_updating;
    if (m_updating == 0) compact();
}

void Scheduler::runEntry(Entry& e, float dt) {
    // The target stays alive for the callback even if it releases itself.
    RefPtr<Ref> keep(e.target);
    if (Node* node = e.updateNode) {
        node->update(dt);
        return;
    }
    e.elapsed += dt;
    // Catch up when a frame is longer than the interval, but never spin on a zero interval.
    for (int guard = 0; guard < 64; ++guard) {
        if (e.dead) return;
        float wait = (!e.firstDone && e.delay >= 0.f) ? e.delay : e.interval;
        if (e.elapsed + 1e-6 < wait) return;
        e.elapsed = wait > 0.f ? e.elapsed - wait : 0.0;
        e.firstDone = true;
        bool last = false;
        if (e.remaining != kForever) {
            last = --e.remaining == 0;
        }
        // Copy: the callback may unschedule its own entry or replace it.
        Callback fn = e.fn;
        if (last) kill({&e});
        fn(wait > 0.f ? wait : dt);
        if (last || e.interval <= 0.f) return;
    }
}

} // namespace eng
