/*
 * Plays named sections of keyframe data on a node tree. play picks a section and shows its first
 * frame; each step then advances a fractional frame number, writes the interpolated track values
 * to the nodes and fires the events passed on the way. Callbacks may start another play or stop
 * this one, so play, stop and reachEnd change m_playId, and code that has run a callback compares
 * it before going on. The node pointer is set by startWithTarget and dropped in stop once the
 * action manager no longer runs the timeline.
 */
#include "engine/studio/Timeline.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Walks the path one segment at a time and gives nullptr as soon as one isn't found. Empty
// segments are skipped, so "" is the root itself and "a//b" equals "a/b".
Node* resolve(Node* root, const std::string& path) {
    Node* n = root;
    std::string::size_type start = 0;
    while (n && start <= path.size()) {
        auto slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!seg.empty()) {
            int tag = 0;
            if (Node::parseTagSegment(seg, &tag)) {
                // A segment that starts with '#' but isn't a valid tag matches nothing; it is
                // never tried as a name.
                n = n->getContentChildByTag(tag);
            } else if (seg[0] == '#') {
                n = nullptr;
            } else {
                n = n->getContentChildByName(seg);
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return n;
}

// Index of the last key at or before frame; -1 before the first key.
int keyAt(const std::vector<TimelineKey>& keys, float frame) {
    // Needs keys sorted by frame. With keys at 0, 10 and 20, frame 10 gives index 1 and frame 9.5
    // gives index 0.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](float f, const TimelineKey& k) { return f < static_cast<float>(k.frame); });
    return static_cast<int>(it - keys.begin()) - 1;
}

void setTexture(Node* n, const std::string& path) {
    if (auto* s = dynamic_cast<Sprite*>(n)) {
        s->setTexture(path);
    } else if (auto* iv = dynamic_cast<ui::ImageView*>(n)) {
        iv->loadTexture(path);
    } else if (auto* b = dynamic_cast<ui::Button*>(n)) {
        b->loadTextureNormal(path);
    }
}

// Clamps before the cast, which would otherwise wrap, and rounds to nearest: 127.5 becomes 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); }
} // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* t = new (std::nothrow) Timeline();
    if (!t) return nullptr;
    t->m_data = std::move(data);
    // One slot per track, because apply indexes this by track number.
    if (t->m_data) t->m_lastTexture.resize(t->m_data->tracks.size());
    t->autorelease();
    return t;
}

// A play started before runAction had no node to draw on, so its current frame is shown now.
void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_node = target;
    if (m_playing) apply(m_frame);
}

bool Timeline::hasSection(const std::string& name) const { return m_data && m_data->section(name); }

// Works without a node too: the state advances and apply does nothing. Events on the start frame
// wait for the first step.
bool Timeline::play(const std::string& section, bool loop, EndCallback onEnd) {
    const TimelineSection* s = m_data ? m_data->section(section) : nullptr;
    if (!s) {
        logWarning("Timeline: no section '%s'", section.c_str());
        return false;
    }
    // Tells an event loop or step further up the call stack that its play is over.
    ++m_playId;
    m_section = section;
    m_start = s->start;
    m_end = s->end;
    m_frame = static_cast<float>(s->start);
    m_playing = true;
    m_loop = loop;
    m_paused = false;
    m_freshPlay = true;
    m_onEnd = std::move(onEnd);
    if (auto it = m_pendingEnd.find(section); it != m_pendingEnd.end()) {
        // An onEnd passed to play wins over a pending one, but the pending one is used up either
        // way.
        if (!m_onEnd) m_onEnd = std::move(it->second);
        m_pendingEnd.erase(it);
    }
    apply(m_frame);
    return true;
}

void Timeline::stop() {
    ++m_playId;
    m_playing = false;
    m_onEnd = {};
    // The manager calls stop() after taking us off its list: then the node may be on its way out.
    if (m_node && !stillRunByManager()) {
        m_node = nullptr;
        Action::stop();
    }
}

// Finds out whether the manager still lists this very action by giving it a tag nobody else should
// use and looking that tag up on the node. The tag has to be unique for the moment, or another
// action could be found first.
bool Timeline::stillRunByManager() {
    Director* d = Director::peekInstance();
    if (!d) return false;
    constexpr int kProbeTag = 0x5EC7104;  // looked up for an instant, then the tag is restored
    int tag = getTag();
    setTag(kProbeTag);
    Action* found = d->getActionManager().getActionByTag(kProbeTag, m_node);
    setTag(tag);
    return found == this;
}

// The frame isn't held to a section, and no events fire. If stop lets go of the node, only the
// frame number changes.
void Timeline::gotoFrameAndPause(int frame) {
    stop();
    m_frame = static_cast<float>(std::max(0, frame));
    apply(m_frame);
}

void Timeline::setSectionEndCallback(const std::string& section, EndCallback fn) {
    // A looping play never reaches an end, so for it the callback waits for the section's next
    // play.
    if (m_playing && !m_loop && m_section == section) {
        m_onEnd = std::move(fn);
    } else {
        m_pendingEnd[section] = std::move(fn);
    }
}

void Timeline::clearEndCallbacks() {
    m_onEnd = {};
    m_pendingEnd.clear();
}

// Fires the events left in the section, then ends the play. A looping section stays playing on its
// last frame.
void Timeline::finishSection() {
    if (!m_playing) return;
    RefPtr<Timeline> keep(this);
    std::uint64_t id = m_playId;
    float from = m_freshPlay ? static_cast<float>(m_start) - 0.5f : m_frame;
    m_freshPlay = false;
    m_frame = static_cast<float>(m_end);
    apply(m_frame);
    fireEvents(from, m_frame);
    if (id != m_playId) return;
    if (!m_loop) reachEnd();
}

void Timeline::step(float dt) {
    if (!m_playing || m_paused || !m_data) return;
    // A callback may remove the node or drop the timeline, so both are held until this call
    // returns.
    RefPtr<Timeline> keep(this);
    RefPtr<Node> node(m_node);
    std::uint64_t id = m_playId;
    // Half a frame before the start makes the exclusive lower bound let the start frame's events
    // in. In a section from 0 at 60 fps, a first step of 1/60 s covers -0.5 to 1 and fires frames
    // 0 and 1.
    float from = m_freshPlay ? static_cast<float>(m_start) - 0.5f : m_frame;
    m_freshPlay = false;
    float next = m_frame + dt * m_data->fps;
    const float end = static_cast<float>(m_end);
    if (!m_loop) {
        // The small margin keeps rounding errors in the summed dt from delaying the end by a step.
        if (next + 1e-3f >= end) {
            m_frame = end;
            apply(m_frame);
            fireEvents(from, end);
            if (id == m_playId) reachEnd();
            return;
        }
        m_frame = next;
        apply(m_frame);
        fireEvents(from, next);
        return;
    }
    // Looping: the last frame wraps onto the first.
    const float length = std::max(1.f, end - static_cast<float>(m_start));
    // A long dt may wrap several times, and each pass fires its events. For a section 0 to 10,
    // next 10.5 fires up to 10, then goes on at 0.5 with from at -0.5, so frame 0 fires again. The
    // minimum length of 1 lets this loop finish for a one-frame section.
    while (next >= end) {
        fireEvents(from, end);
        if (id != m_playId) return;
        next -= length;
        from = static_cast<float>(m_start) - 0.5f;
    }
    m_frame = next;
    apply(m_frame);
    fireEvents(from, next);
}

// The state is settled and the callback moved to a local before it runs, because it may call play,
// which sets m_onEnd anew.
void Timeline::reachEnd() {
    m_playing = false;
    EndCallback cb = std::move(m_onEnd);
    m_onEnd = {};
    ++m_playId;
    if (cb) cb();
}

void Timeline::fireEvents(float fromExclusive, float toInclusive) {
    if (!m_frameEvent || !m_data) return;
    std::uint64_t id = m_playId;
    for (const auto& e : m_data->events) {
        auto f = static_cast<float>(e.frame);
        if (f <= fromExclusive || f > toInclusive + 1e-3f) continue;
        // The event list covers the whole timeline, so frames outside the playing section are left
        // out.
        if (e.frame < m_start || e.frame > m_end) continue;
        FrameEventCallback cb = m_frameEvent;  // the callback may replace itself
        cb(e.name, e.frame);
        // The callback started another play or stopped this one; the remaining events belong to
        // the old play.
        if (id != m_playId) return;
    }
}

// Writes every track's value at frame. Targets are looked up anew each time, so nodes added or
// removed between steps are handled. Each track needs at least one key.
void Timeline::apply(float frame) {
    Node* root = m_node;
    if (!root || !m_data) return;
    for (std::size_t i = 0; i < m_data->tracks.size(); ++i) {
        const TimelineTrack& track = m_data->tracks[i];
        Node* n = resolve(root, track.target);
        if (!n) continue;
        const auto& keys = track.keys;
        // Before the first key its value is held, and after the last key a and b are the same key.
        // Between keys at 10 and 20 with values 0 and 100, frame 15 gives t 0.5 and value 50.
        // Visible and Texture don't blend: they keep key a's value until the next key.
        int k = std::max(0, keyAt(keys, frame));
        const TimelineKey& a = keys[static_cast<std::size_t>(k)];
        const TimelineKey& b = keys[std::min(static_cast<std::size_t>(k) + 1, keys.size() - 1)];
        float t = 0.f;
        if (b.frame > a.frame && frame > static_cast<float>(a.frame)) {
            t = std::min(1.f, (frame - static_cast<float>(a.frame)) / static_cast<float>(b.frame - a.frame));
        }
        auto lerp = [t](float x, float y) { return x + (y - x) * t; };
        switch (track.property) {
        case TrackProperty::Position: n->setPosition(lerp(a.a, b.a), lerp(a.b, b.b)); break;
        case TrackProperty::Scale: n->setScale(lerp(a.a, b.a), lerp(a.b, b.b)); break;
        case TrackProperty::Rotation: n->setRotation(lerp(a.a, b.a)); break;
        case TrackProperty::Opacity: n->setOpacity(byte(lerp(a.a, b.a))); break;
        case TrackProperty::Visible: n->setVisible(a.flag); break;
        case TrackProperty::Color: n->setColor({byte(lerp(a.a, b.a)), byte(lerp(a.b, b.b)), byte(lerp(a.c, b.c))}); break;
        case TrackProperty::Texture:
            // Reloads the texture only when the key's path changes, not on every step.
            if (m_lastTexture[i] != a.text) {
                m_lastTexture[i] = a.text;
                setTexture(n, a.text);
            }
            break;
        }
    }
}

} // namespace eng
