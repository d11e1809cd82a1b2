#pragma once
// Skeletal armature data: what an ".ExportJson" file holds (our own JSON format, described in
// res/README.md). Pure data, shared read-only by every armature node built from it.
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct BoneData {
    std::string name;
    std::string parent;            // empty for a root bone
    int parentIndex = -1;          // resolved at load; -1 for a root bone
    Vec2 position;                 // rest position, relative to the parent bone
    std::string display;           // image the bone shows; empty for a pure marker bone
};

struct BoneKeyFrame {
    int frame = 0;
    Vec2 position;                 // relative to the parent bone, replaces the rest position
    float rotation = 0.f;          // degrees, clockwise
    Vec2 scale{1.f, 1.f};
    int opacity = 255;
};

struct BoneTrack {
    std::string bone;
    int boneIndex = -1;
    std::vector<BoneKeyFrame> keys;  // sorted by frame, frames unique

    // Values between two keys are linear; before the first and after the last they hold.
    [[nodiscard]] BoneKeyFrame sample(float frame) const;
};

struct FrameEventData {
    int frame = 0;
    std::string text;              // the event text, as written; callers split it themselves
    std::string bone;              // the bone that carries the event
    int boneIndex = -1;            // resolved at load; -1 without a bone
};

struct MovementData {
    std::string name;
    int duration = 1;              // length in frames, at least 1
    bool loop = false;
    int blendFrames = 0;           // frames of blending from the previous movement
    std::vector<FrameEventData> events;  // sorted by frame
    std::vector<BoneTrack> tracks;
};

struct ArmatureData {
    std::string name;
    Size size;                     // content size of the armature node
    std::vector<BoneData> bones;   // parents always come before their children
    std::vector<MovementData> movements;

    [[nodiscard]] int boneIndex(const std::string& bone) const;         // -1 when absent
    [[nodiscard]] int movementIndex(const std::string& movement) const; // -1 when absent
};

namespace detail {
// std::lround without the library call: to nearest, halves away from zero. Large and non-finite
// values take the library's way.
inline long roundHalfAway(float v) {
    if (!(std::fabs(v) < 1e9f)) return std::lround(v);
    const long i = static_cast<long>(v);       // toward zero
    const float f = v - static_cast<float>(i);  // exact below 2^24, where floats have fractions
    if (f >= 0.5f) return i + 1;
    if (f <= -0.5f) return i - 1;
    return i;
}
} // namespace detail

// Inlined into the pose: every bone of every armature samples its track every frame.
[[gnu::always_inline]] inline BoneKeyFrame BoneTrack::sample(float frame) const {
    if (keys.empty()) return {};
    if (frame <= static_cast<float>(keys.front().frame)) return keys.front();
    if (frame >= static_cast<float>(keys.back().frame)) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const BoneKeyFrame& k) { return f < static_cast<float>(k.frame); });
    const BoneKeyFrame& b = *next;
    const BoneKeyFrame& a = *(next - 1);
    float t = (frame - static_cast<float>(a.frame)) / static_cast<float>(b.frame - a.frame);
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    BoneKeyFrame r;
    r.frame = static_cast<int>(std::floor(frame));
    r.position = {lerp(a.position.x, b.position.x), lerp(a.position.y, b.position.y)};
    r.rotation = lerp(a.rotation, b.rotation);
    r.scale = {lerp(a.scale.x, b.scale.x), lerp(a.scale.y, b.scale.y)};
    r.opacity = static_cast<int>(detail::roundHalfAway(lerp(static_cast<float>(a.opacity), static_cast<float>(b.opacity))));
    return r;
}

// Parses an armature file's text. Appends every armature it declares; false (and a line in
// *error) on a syntax error or a structural fault (bone with an unknown parent, duplicate names,
// movement without a name). Nothing is appended on failure.
bool parseArmatureFile(const std::string& text, std::vector<std::shared_ptr<const ArmatureData>>& out,
                       std::string* error = nullptr);

} // namespace eng
