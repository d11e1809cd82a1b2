/*
 * Turns JSON text into shared, read-only ArmatureData. parseArmatureFile walks the "armatures"
 * array and hands each entry to parseArmature, which reads bones first and movements second,
 * because events and tracks are resolved against the finished bone list. Names become indexes
 * through the same boneIndex and movementIndex lookups that playback uses later. The first broken
 * rule stops the whole parse with one error text, and the caller's list is extended only when
 * every entry has passed.
 */
#include "engine/anim/ArmatureData.h"

#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {
namespace {

// Always returns false, so a caller can set the text and leave in one statement; a null error
// pointer just drops the text.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

// Anything but an array of at least two elements gives def; elements past the second are ignored.
Vec2 readVec(const json::JValue& v, const char* key, Vec2 def) {
    const json::JValue* a = json::member(v, key);
    if (!a || !a->IsArray() || a->Size() < 2) return def;
    return {static_cast<float>(json::asDouble((*a)[0])), static_cast<float>(json::asDouble((*a)[1]))};
}

// Fills out as it goes, so after a false return it holds a partial armature that must be thrown
// away.
bool parseArmature(const json::JValue& a, ArmatureData& out, std::string* error) {
    out.name = json::getString(a, "name");
    if (out.name.empty()) return fail(error, "armature without a name");
    Vec2 size = readVec(a, "size", {0.f, 0.f});
    out.size = {size.x, size.y};
    const std::string where = "armature " + out.name + ": ";

    if (const json::JValue* bones = json::member(a, "bones"); bones && bones->IsArray()) {
        for (const auto& b : bones->GetArray()) {
            BoneData bone;
            bone.name = json::getString(b, "name");
            bone.parent = json::getString(b, "parent");
            bone.position = {json::getFloat(b, "x"), json::getFloat(b, "y")};
            bone.display = json::getString(b, "display");
            if (bone.name.empty()) return fail(error, where + "bone without a name");
            if (out.boneIndex(bone.name) >= 0) return fail(error, where + "duplicate bone " + bone.name);
            if (!bone.parent.empty()) {
                // Only bones already pushed can be found, so a parent listed later, or the bone
                // itself, is rejected. Every parentIndex is therefore smaller than the bone's own
                // index: Armature::initWithName and updatePose index the parent's entry relying on
                // that.
                bone.parentIndex = out.boneIndex(bone.parent);
                // Parents first keeps the pose a single forward pass.
                if (bone.parentIndex < 0) return fail(error, where + "bone " + bone.name + " has unknown parent " + bone.parent);
            }
            out.bones.push_back(std::move(bone));
        }
    }

    if (const json::JValue* moves = json::member(a, "movements"); moves && moves->IsArray()) {
        for (const auto& m : moves->GetArray()) {
            MovementData mov;
            mov.name = json::getString(m, "name");
            mov.duration = json::getInt(m, "frames", 1);
            mov.loop = json::getBool(m, "loop") || json::getInt(m, "loop") == 1;
            // A negative blend is stored as 0, so -5 becomes 0.
            mov.blendFrames = std::max(0, json::getInt(m, "blend"));
            if (mov.name.empty()) return fail(error, where + "movement without a name");
            if (out.movementIndex(mov.name) >= 0) return fail(error, where + "duplicate movement " + mov.name);
            // ArmatureAnimation::update subtracts the duration until the frame drops below it;
            // with a length of 0 that loop could not end.
            if (mov.duration < 1) return fail(error, where + "movement " + mov.name + " shorter than one frame");
            const std::string mwhere = where + "movement " + mov.name + ": ";
            if (const json::JValue* evs = json::member(m, "events"); evs && evs->IsArray()) {
                for (const auto& e : evs->GetArray()) {
                    FrameEventData ev{json::getInt(e, "frame"), json::getString(e, "text"), json::getString(e, "bone"), -1};
                    // The end frame itself is allowed: in a movement of 10 frames an event may sit
                    // on 0 to 10, and one on 10 fires just before the completion or the wrap.
                    if (ev.frame < 0 || ev.frame > mov.duration) return fail(error, mwhere + "event outside the movement");
                    if (!ev.bone.empty()) {
                        ev.boneIndex = out.boneIndex(ev.bone);
                        if (ev.boneIndex < 0) return fail(error, mwhere + "event on unknown bone " + ev.bone);
                    }
                    mov.events.push_back(std::move(ev));
                }
                // fireEvents skips frames at or below the last one fired, so an event listed after
                // a later frame would be lost without ascending order.
                std::stable_sort(mov.events.begin(), mov.events.end(),
                                 [](const FrameEventData& x, const FrameEventData& y) { return x.frame < y.frame; });
            }
            if (const json::JValue* tracks = json::member(m, "tracks"); tracks && tracks->IsArray()) {
                for (const auto& t : tracks->GetArray()) {
                    BoneTrack track;
                    track.bone = json::getString(t, "bone");
                    track.boneIndex = out.boneIndex(track.bone);
                    if (track.boneIndex < 0) return fail(error, mwhere + "track for unknown bone " + track.bone);
                    // The reference stays valid because no bone is added once movements are being
                    // read.
                    const BoneData& bone = out.bones[static_cast<size_t>(track.boneIndex)];
                    if (const json::JValue* keys = json::member(t, "keys"); keys && keys->IsArray()) {
                        for (const auto& k : keys->GetArray()) {
                            BoneKeyFrame key;
                            key.frame = json::getInt(k, "frame");
                            // A key that leaves out x or y takes the bone's rest position, so a
                            // rotation-only key does not move the bone.
                            key.position = {json::getFloat(k, "x", bone.position.x), json::getFloat(k, "y", bone.position.y)};
                            key.rotation = json::getFloat(k, "rotation");
                            key.scale = {json::getFloat(k, "scaleX", 1.f), json::getFloat(k, "scaleY", 1.f)};
                            // updatePose narrows opacity to eight bits; unclamped, 300 would wrap
                            // to 44 instead of staying at 255.
                            key.opacity = std::clamp(json::getInt(k, "opacity", 255), 0, 255);
                            if (key.frame < 0 || key.frame > mov.duration) return fail(error, mwhere + "key outside the movement");
                            track.keys.push_back(key);
                        }
                    }
                    std::sort(track.keys.begin(), track.keys.end(),
                              [](const BoneKeyFrame& x, const BoneKeyFrame& y) { return x.frame < y.frame; });
                    // Sorting has put equal frames next to each other, so comparing neighbours
                    // finds every duplicate.
                    for (size_t i = 1; i < track.keys.size(); ++i) {
                        if (track.keys[i].frame == track.keys[i - 1].frame) return fail(error, mwhere + "two keys on one frame for " + track.bone);
                    }
                    // A track without keys is dropped, leaving its bone in the rest pose unless
                    // another track names it.
                    if (!track.keys.empty()) mov.tracks.push_back(std::move(track));
                }
            }
            out.movements.push_back(std::move(mov));
        }
    }
    return true;
}
} // namespace

// Linear scan for an exact match, -1 when absent. During parsing it sees just the bones added so
// far.
int ArmatureData::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == bone) return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::movementIndex(const std::string& movement) const {
    for (size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movement) return static_cast<int>(i);
    }
    return -1;
}

bool parseArmatureFile(const std::string& text, std::vector<std::shared_ptr<const ArmatureData>>& out, std::string* error) {
    json::Document doc;
    if (!json::parse(doc, text) || !doc.IsObject()) return fail(error, "not a JSON object");
    const json::JValue* list = json::member(doc, "armatures");
    if (!list || !list->IsArray()) return fail(error, "no \"armatures\" array");
    std::vector<std::shared_ptr<const ArmatureData>> parsed;
    std::set<std::string> names;
    for (const auto& a : list->GetArray()) {
        auto data = std::make_shared<ArmatureData>();
        if (!parseArmature(a, *data, error)) return false;
        // Compares names within this text alone, not with entries already in out.
        if (!names.insert(data->name).second) return fail(error, "duplicate armature " + data->name);
        parsed.push_back(std::move(data));
    }
    out.insert(out.end(), parsed.begin(), parsed.end());
    return true;
}

} // namespace eng
