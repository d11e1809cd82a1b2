#pragma once
// Skeletal armature data: what an ".ExportJson" file holds (our own JSON format, described in
// res/README.md). Pure data, shared read-only by every armature node built from it.
#include "engine/base/Geometry.h"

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

// Parses an armature file's text. Appends every armature it declares; false (and a line in
// *error) on a syntax error or a structural fault (bone with an unknown parent, duplicate names,
// movement without a name). Nothing is appended on failure.
bool parseArmatureFile(const std::string& text, std::vector<std::shared_ptr<const ArmatureData>>& out,
                       std::string* error = nullptr);

} // namespace eng
