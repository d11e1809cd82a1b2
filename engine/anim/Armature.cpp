#include "engine/anim/Armature.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace eng {
namespace {
const char* const kStepName = "eng.armatures";
constexpr float kEpsilon = 1e-3f;  // frame counts accumulate float error over many small steps

// Bit for bit: a pose counts as unchanged only when writing it again would change nothing.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }

// Every armature, in creation order. A destroyed one leaves a hole (nullptr) so that removal is
// O(1); holes are squeezed out once they are half the list, keeping the order.
struct LiveArmatures {
    std::vector<Armature*> slots;
    std::size_t holes = 0;
};

LiveArmatures& liveArmatures() {
    static LiveArmatures v;
    return v;
}

// The armatures one walk of stepAll covers, each retained until the walk ends. The outermost
// walk reuses one buffer; a walk started from inside a callback gets its own.
std::vector<Armature*>& stepBuffer() {
    static std::vector<Armature*> v;
    return v;
}
bool g_stepBufferInUse = false;

class StepSnapshot {
public:
    explicit StepSnapshot(const std::vector<Armature*>& live) : m_outer(!g_stepBufferInUse) {
        m_list = m_outer ? &stepBuffer() : &m_own;
        if (m_outer) g_stepBufferInUse = true;
        m_list->reserve(live.size());
        for (Armature* a : live) {
            if (!a) continue;
            a->retain();
            m_list->push_back(a);
        }
    }
    ~StepSnapshot() {
        // Released first to last, as a list of references would be.
        for (Armature* a : *m_list) a->release();
        m_list->clear();
        if (m_outer) g_stepBufferInUse = false;
    }
    StepSnapshot(const StepSnapshot&) = delete;
    StepSnapshot& operator=(const StepSnapshot&) = delete;
    [[nodiscard]] const std::vector<Armature*>& list() const { return *m_list; }

private:
    bool m_outer;
    std::vector<Armature*> m_own;
    std::vector<Armature*>* m_list;
};
} // namespace

// --- animation ---------------------------------------------------------------------------------

void ArmatureAnimation::play(const std::string& movement, int durationTo, int loop) {
    const ArmatureData* data = m_armature->getArmatureData();
    if (!data) return;  // an empty armature plays nothing, quietly
    int index = data->movementIndex(movement);
    if (index < 0) {
        logWarning("Armature %s: no movement '%s'", data->name.c_str(), movement.c_str());
        return;
    }
    m_list.clear();
    start(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = m_armature->getArmatureData();
    if (!data) return;
    if (index < 0 || index >= static_cast<int>(data->movements.size())) {
        logWarning("Armature %s: no movement %d", data->name.c_str(), index);
        return;
    }
    m_list.clear();
    start(index, durationTo, loop);
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movements, int durationTo, bool loop) {
    const ArmatureData* data = m_armature->getArmatureData();
    if (!data) return;
    std::vector<int> list;
    for (const auto& name : movements) {
        int index = data->movementIndex(name);
        if (index >= 0) {
            list.push_back(index);
        } else {
            logWarning("Armature %s: no movement '%s'", data->name.c_str(), name.c_str());
        }
    }
    if (list.empty()) return;
    m_list = std::move(list);
    m_listPos = 0;
    m_listLoop = loop;
    start(m_list[0], durationTo, 0);
}

void ArmatureAnimation::start(int index, int durationTo, int loop) {
    const ArmatureData* data = m_armature->getArmatureData();
    m_movement = &data->movements[static_cast<std::size_t>(index)];
    m_loop = loop < 0 ? m_movement->loop : loop != 0;
    m_blend = durationTo < 0 ? m_movement->blendFrames : durationTo;
    m_frame = 0.f;
    m_lastFired = -1;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    m_startPending = true;
    ++m_generation;
    m_armature->updatePose();
}

void ArmatureAnimation::stop() {
    ++m_generation;
    m_playing = false;
    m_complete = true;
    m_list.clear();
}

void ArmatureAnimation::pause() { m_paused = true; }
void ArmatureAnimation::resume() { m_paused = false; }

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return m_movement ? m_movement->name : none;
}

int ArmatureAnimation::getCurrentFrameIndex() const { return static_cast<int>(std::floor(m_frame + kEpsilon)); }

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = m_armature->getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

bool ArmatureAnimation::hasMovement(const std::string& movement) const {
    const ArmatureData* data = m_armature->getArmatureData();
    return data && data->movementIndex(movement) >= 0;
}

void ArmatureAnimation::setSpeedScale(float scale) { m_speed = std::isfinite(scale) && scale > 0.f ? scale : 0.f; }

bool ArmatureAnimation::fireMovement(MovementEventType type) {
    if (!m_movementCallback) return true;
    std::uint64_t gen = m_generation;
    MovementCallback cb = m_movementCallback;  // the callback may replace itself
    cb(m_armature, type, m_movement->name);
    return gen == m_generation;
}

bool ArmatureAnimation::fireEvents(int upToFrame) {
    std::uint64_t gen = m_generation;
    int current = getCurrentFrameIndex();
    for (const FrameEventData& e : m_movement->events) {
        if (e.frame <= m_lastFired || e.frame > upToFrame) continue;
        m_lastFired = std::max(m_lastFired, e.frame);
        if (!m_frameCallback) continue;
        Bone* bone = m_armature->eventBone(e);
        FrameEventCallback cb = m_frameCallback;
        cb(bone, e.text, e.frame, current);
        if (gen != m_generation) return false;
    }
    m_lastFired = std::max(m_lastFired, upToFrame);
    return true;
}

void ArmatureAnimation::playNextInList() {
    ++m_listPos;
    if (m_listPos >= m_list.size()) {
        if (!m_listLoop) {
            m_list.clear();
            return;
        }
        m_listPos = 0;
    }
    std::vector<int> list = m_list;  // start() keeps the list; it is only cleared by play()
    start(list[m_listPos], -1, 0);
}

void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused || !m_movement) return;
    std::uint64_t gen = m_generation;
    if (m_startPending) {
        m_startPending = false;
        if (!fireMovement(MovementEventType::Start)) return;
        if (!fireEvents(0)) return;  // events on the first frame
    }
    m_frame += dt * kFramesPerSecond * m_speed;
    const auto length = static_cast<float>(m_movement->duration);
    if (!m_loop) {
        if (m_frame + kEpsilon < length) {
            m_armature->updatePose();
            fireEvents(getCurrentFrameIndex());
            return;
        }
        m_frame = length;
        m_armature->updatePose();
        if (!fireEvents(m_movement->duration)) return;
        m_playing = false;
        bool more = !m_list.empty() && (m_listPos + 1 < m_list.size() || m_listLoop);
        m_complete = !more;
        if (!fireMovement(MovementEventType::Complete)) return;
        if (more && gen == m_generation) playNextInList();
        else m_list.clear();
        return;
    }
    while (m_frame + kEpsilon >= length) {
        if (!fireEvents(m_movement->duration)) return;
        m_frame -= length;
        m_lastFired = -1;
        if (!fireMovement(MovementEventType::LoopComplete)) return;
    }
    m_armature->updatePose();
    fireEvents(getCurrentFrameIndex());
}

// --- armature ----------------------------------------------------------------------------------

Armature* Armature::create(const std::string& name) {
    auto* a = new (std::nothrow) Armature();
    return finishCreate(a, a && a->initWithName(name));
}

bool Armature::initWithName(const std::string& name) {
    m_armatureName = name;
    setName(name);
    m_data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!m_data) {
        logWarning("Armature: unknown armature '%s'", name.c_str());
    } else {
        setContentSize(m_data->size);
        m_bones.reserve(m_data->bones.size());
        m_slots.reserve(m_data->bones.size());
        for (const BoneData& bd : m_data->bones) {
            auto* bone = new (std::nothrow) Bone();
            if (!bone) return false;
            bone->setName(bd.name);
            bone->m_armature = this;
            if (bd.parentIndex >= 0) bone->m_parentBone = m_bones[static_cast<std::size_t>(bd.parentIndex)];
            if (!bd.display.empty()) {
                bone->m_display = Sprite::create(bd.display);
                if (bone->m_display) bone->addChild(bone->m_display);
            }
            addChild(bone);
            bone->release();  // ours through addChild alone: no trip through the autorelease pool
            m_bones.push_back(bone);
            m_slots.emplace_back();
            m_slots.back().bone = bone;
        }
        updatePose();
    }
    LiveArmatures& live = liveArmatures();
    if (m_liveIndex == kNotLive) {
        m_liveIndex = live.slots.size();
        live.slots.push_back(this);
    }
    Director& director = Director::getInstance();
    if (!director.hasFrameStep(kStepName)) director.setFrameStep(FramePhase::Armatures, kStepName, &Armature::stepAll);
    return true;
}

Armature::~Armature() {
    if (m_liveIndex == kNotLive) return;
    LiveArmatures& live = liveArmatures();
    live.slots[m_liveIndex] = nullptr;
    if (++live.holes * 2 < live.slots.size()) return;
    std::size_t kept = 0;
    for (Armature* a : live.slots) {
        if (!a) continue;
        a->m_liveIndex = kept;
        live.slots[kept++] = a;
    }
    live.slots.resize(kept);
    live.holes = 0;
}

Bone* Armature::getBone(std::string_view name) const {
    // Bones keep their data names: the shared data (warm in the cache) gives the index and only
    // that bone is read; a name the data lacks is looked for by the scan.
    if (m_data) {
        const std::vector<BoneData>& data = m_data->bones;
        const std::size_t n = std::min(data.size(), m_bones.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (data[i].name != name) continue;
            if (m_bones[i]->getName() == name) return m_bones[i];
            break;
        }
    }
    for (Bone* b : m_bones) {
        if (b->getName() == name) return b;
    }
    return nullptr;
}

Bone* Armature::eventBone(const FrameEventData& e) const {
    // The index resolved at load, checked by name; otherwise by name, as always.
    if (e.boneIndex >= 0 && static_cast<std::size_t>(e.boneIndex) < m_bones.size()) {
        Bone* b = m_bones[static_cast<std::size_t>(e.boneIndex)];
        if (b->getName() == e.bone) return b;
    }
    return getBone(e.bone);
}

void Armature::updatePose() {
    if (!m_data) return;
    const MovementData* mov = m_animation.m_movement;
    const float frame = m_animation.m_frame;
    Vec2 origin = getAnchorPointInPoints();
    if (mov != m_trackMovement) {
        // Each bone's track, found once per movement instead of scanning the tracks every frame;
        // the first track of a bone wins, as the scan did.
        m_trackMovement = mov;
        for (BoneSlot& slot : m_slots) slot.track = nullptr;
        if (mov) {
            for (auto t = mov->tracks.rbegin(); t != mov->tracks.rend(); ++t) {
                if (t->boneIndex >= 0 && t->boneIndex < static_cast<int>(m_slots.size()))
                    m_slots[static_cast<std::size_t>(t->boneIndex)].track = &*t;
            }
        }
    }
    // A new anchor moves every bone's node position, moved or not.
    const bool all = !m_posed || !same(origin, m_poseOrigin);
    m_poseOrigin = origin;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const BoneData& bd = m_data->bones[i];
        BoneSlot& slot = m_slots[i];
        BoneKeyFrame pose;
        pose.position = bd.position;
        if (slot.track) pose = slot.track->sample(frame);
        // Parents come first: the parent's slot already holds this frame's display position.
        Vec2 parent = bd.parentIndex >= 0 ? m_slots[static_cast<std::size_t>(bd.parentIndex)].display : Vec2{};
        const Vec2 display = parent + pose.position;
        const auto opacity = static_cast<std::uint8_t>(pose.opacity);
        if (!all && same(display, slot.display) && same(pose.rotation, slot.rotation) && same(pose.scale, slot.scale) &&
            opacity == slot.opacity)
            continue;
        slot.display = display;
        slot.rotation = pose.rotation;
        slot.scale = pose.scale;
        slot.opacity = opacity;
        Bone* bone = slot.bone;
        bone->m_displayPosition = display;
        bone->setPosition(origin + display);
        bone->setRotation(pose.rotation);
        bone->setScale(pose.scale.x, pose.scale.y);
        bone->setOpacity(opacity);
    }
    m_posed = true;
}

void Armature::prefetchObject() const {
    // From the node's reference count to the end of the animation's stepping state.
    const char* p = reinterpret_cast<const char*>(this);
    const char* end = reinterpret_cast<const char*>(&m_animation.m_generation + 1);
    for (; p < end; p += 64) __builtin_prefetch(p);
    __builtin_prefetch(end - 1);
}

void Armature::prefetchPose() const {
    if (m_slots.empty()) return;
    const char* p = reinterpret_cast<const char*>(m_slots.data());
    const char* end = reinterpret_cast<const char*>(m_slots.data() + m_slots.size());
    for (; p < end; p += 64) __builtin_prefetch(p);
}

void Armature::prefetchBones() const {
    // The pose writes a bone's node transform and, just after it, the bone's display position:
    // about the 80 bytes before the latter.
    for (const BoneSlot& slot : m_slots) {
        const char* p = reinterpret_cast<const char*>(&slot.bone->m_displayPosition);
        __builtin_prefetch(p - 80, 1);
        __builtin_prefetch(p - 40, 1);
        __builtin_prefetch(p, 1);
    }
}

void Armature::setColor(Color3B c) {
    Node::setColor(c);
    for (Bone* b : m_bones) {
        if (b->m_display) b->m_display->setColor(c);
    }
}

void Armature::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    for (Bone* b : m_bones) {
        if (b->m_display) b->m_display->setOpacity(o);
    }
}

void Armature::stepAll(float dt) {
    // Armatures created or removed by callbacks during the walk: the snapshot keeps it valid.
    StepSnapshot snapshot(liveArmatures().slots);
    const std::vector<Armature*>& list = snapshot.list();
    const std::size_t n = list.size();
    // Software pipelined: each armature's object, then its slots, then its bones are asked for
    // ahead of its turn, each stage after the one it reads has arrived.
    constexpr std::size_t kObjectAhead = 3;
    constexpr std::size_t kSlotsAhead = 2;
    constexpr std::size_t kBonesAhead = 1;
    for (std::size_t i = 0; i < n && i < kObjectAhead; ++i) list[i]->prefetchObject();
    for (std::size_t i = 0; i < n && i < kSlotsAhead; ++i) list[i]->prefetchPose();
    for (std::size_t i = 0; i < n && i < kBonesAhead; ++i) list[i]->prefetchBones();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kObjectAhead < n) list[i + kObjectAhead]->prefetchObject();
        if (i + kSlotsAhead < n) list[i + kSlotsAhead]->prefetchPose();
        if (i + kBonesAhead < n) list[i + kBonesAhead]->prefetchBones();
        Armature* a = list[i];
        if (a->getReferenceCount() == 0 || !a->isRunning() || a->isPaused()) continue;
        a->m_animation.update(dt);
    }
}

} // namespace eng
