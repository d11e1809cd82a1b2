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
    Target& t = m_byTarget[ref.target];
    ref.paused = t.paused;
    t.entries.push_back(&ref);
    m_entries.push_back(std::move(e));
    return ref;
}

void Scheduler::kill(const EntryList& entries) {
    for (Entry* e : entries) {
        if (e->dead) continue;
        if (auto it = m_byTarget.find(e->target); it != m_byTarget.end()) {
            Target& t = it->second;
            t.entries.erase(std::find(t.entries.begin(), t.entries.end(), e));
            if (t.entries.empty() && !t.paused) m_byTarget.erase(it);
        }
    }
    retire(entries);
}

void Scheduler::retire(const EntryList& entries) {
    std::vector<Callback> released;
    released.swap(m_spareReleased);
    for (Entry* e : entries) {
        if (e->dead) continue;
        e->dead = true;
        ++m_dead;
        if (m_updating == 0) {
            released.push_back(std::move(e->fn));
            e->fn = nullptr;
        }
    }
    if (m_updating == 0 && m_dead * 2 > m_entries.size()) compact();
    // Released last, with the tables consistent: the captures may call back in.
    released.clear();
    if (released.capacity() > m_spareReleased.capacity()) released.swap(m_spareReleased);
}

void Scheduler::compact() {
    if (m_dead == 0) return;
    // Moving the dead callbacks out before destroying them: their captures may call back in.
    // One pass in place: a stable partition would take a temporary buffer as long as the list,
    // and large allocations make the allocator consolidate everything freed so far.
    std::vector<std::unique_ptr<Entry>> dead;
    dead.swap(m_spareDead);
    dead.reserve(m_dead);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->dead) {
            dead.push_back(std::move(m_entries[i]));
        } else if (kept++ != i) {
            m_entries[kept - 1] = std::move(m_entries[i]);
        }
    }
    m_entries.resize(kept);
    m_dead = 0;
    dead.clear();
    if (dead.capacity() > m_spareDead.capacity()) dead.swap(m_spareDead);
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
    EntryList updates;
    for (Entry* e : it->second.entries) {
        if (e->updateNode == node) updates.push_back(e);
    }
    kill(updates);
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
    auto it = m_byTarget.find(node);
    if (it == m_byTarget.end()) return false;
    const auto& entries = it->second.entries;
    return std::any_of(entries.begin(), entries.end(), [node](const Entry* e) { return e->updateNode == node; });
}

Scheduler::Entry* Scheduler::findKeyed(const std::string& key, const Ref* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (Entry* e : it->second.entries) {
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
    if (paused) pauseTarget(target);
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
    if (it == m_byTarget.end()) return;
    // The target leaves the index at once, its pause with it.
    const EntryList entries = std::move(it->second.entries);
    m_byTarget.erase(it);
    retire(entries);
}

void Scheduler::unscheduleAll() {
    EntryList all;
    all.reserve(m_entries.size());
    for (const auto& e : m_entries) all.push_back(e.get());
    m_byTarget.clear();
    retire(all);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const { return findKeyed(key, target) != nullptr; }

void Scheduler::pauseTarget(const Ref* target) {
    if (!target) return;
    Target& t = m_byTarget[target];
    t.paused = true;
    for (Entry* e : t.entries) e->paused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    Target& t = it->second;
    t.paused = false;
    for (Entry* e : t.entries) e->paused = false;
    if (t.entries.empty()) m_byTarget.erase(it);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = m_byTarget.find(target);
    return it != m_byTarget.end() && it->second.paused;
}

std::size_t Scheduler::size() const { return m_entries.size() - m_dead; }

void Scheduler::update(float dt) {
    ++m_updating;
    // Entries added by callbacks run from the next frame on. Slots stay put during the update
    // (no compaction), and entries live on the heap, so an entry outlives a growing vector.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.dead || e.paused) continue;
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
