#pragma once
// A skeletal armature on screen, built from registered armature data (ArmatureDataManager).
//
// Bones are the armature's children (one Bone node per bone, in data order), placed each frame at
// their display position: the bone's key-framed position plus its parents' positions, in the
// armature's space, whose origin is the armature node's position. A bone with a picture holds a
// Sprite child (its display render node).
//
// Animation: movements advance at 60 frames per second times the speed scale, in the engine's
// armature step (after actions, once per frame), while the armature is on the stage and neither
// the node nor the animation is paused. Frame events fire in the frame that reaches their frame
// number; a non-looping movement completes when it reaches its length and holds its last pose; a
// looping one wraps and reports a loop completion each round. Movement events (Start at the first
// step of a play, Complete, LoopComplete) and frame events are delivered synchronously from that
// step; a callback may play another movement, stop, or remove the armature (it stays alive until
// the callback returns). Blend frames are kept (getBlendFrames) but poses switch at once: a
// renderer may cross-fade; the bone positions the battle reads never mix two movements.
#include "engine/anim/ArmatureData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Armature;

enum class MovementEventType { Start = 0, Complete = 1, LoopComplete = 2 };

class Bone final : public Node {
public:
    [[nodiscard]] const std::string& getBoneName() const { return getName(); }
    // Key-framed position plus the parents' positions, in the armature's space.
    [[nodiscard]] Vec2 getDisplayPosition() const { return m_displayPosition; }
    // The sprite showing the bone's picture; nullptr for a marker bone.
    [[nodiscard]] Sprite* getDisplayRenderNode() const { return m_display; }
    [[nodiscard]] Bone* getParentBone() const { return m_parentBone; }
    [[nodiscard]] Armature* getArmature() const { return m_armature; }

private:
    friend class Armature;
    Bone() = default;
    Vec2 m_displayPosition;
    Sprite* m_display = nullptr;      // our child
    Bone* m_parentBone = nullptr;     // a sibling under the same armature
    Armature* m_armature = nullptr;   // our parent
};

class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature* armature, MovementEventType type, const std::string& movement)>;
    using FrameEventCallback =
        std::function<void(Bone* bone, const std::string& eventText, int originFrameIndex, int currentFrameIndex)>;
    static constexpr float kFramesPerSecond = 60.f;

    // durationTo: blend frames (-1: the movement's own); loop: -1 the movement's own, 0 no, 1 yes.
    // An unknown name logs once and changes nothing.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Plays the movements one after the other (the whole list again when loop is true). Unknown
    // names are skipped. Each movement reports its own Start and Complete.
    void playWithNames(const std::vector<std::string>& movements, int durationTo = -1, bool loop = false);
    void stop();  // holds the pose; isComplete becomes true
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isPlaying() const { return m_playing && !m_paused; }
    // The last play (of a list: its last movement) has ended or was stopped; false while
    // looping or before any play.
    [[nodiscard]] bool isComplete() const { return m_complete; }
    [[nodiscard]] const std::string& getCurrentMovementID() const;
    [[nodiscard]] int getCurrentFrameIndex() const;
    [[nodiscard]] float getCurrentFrame() const { return m_frame; }
    [[nodiscard]] int getMovementCount() const;
    [[nodiscard]] bool hasMovement(const std::string& movement) const;
    [[nodiscard]] int getBlendFrames() const { return m_blend; }
    [[nodiscard]] bool isLooping() const { return m_loop; }

    void setSpeedScale(float scale);  // negative and non-finite count as 0
    [[nodiscard]] float getSpeedScale() const { return m_speed; }

    void setMovementEventCallFunc(MovementCallback fn) { m_movementCallback = std::move(fn); }
    void setFrameEventCallFunc(FrameEventCallback fn) { m_frameCallback = std::move(fn); }

    // One step of dt seconds (the engine calls this; tests and tools may too).
    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* armature) : m_armature(armature) {}
    void start(int index, int durationTo, int loop);
    bool fireEvents(int upToFrame);  // false when a callback started another play or stopped
    bool fireMovement(MovementEventType type);
    void playNextInList();

    Armature* m_armature;  // our owner
    const MovementData* m_movement = nullptr;  // inside the armature's shared data
    std::vector<int> m_list;  // movement indexes of a playWithNames; empty otherwise
    std::size_t m_listPos = 0;
    bool m_listLoop = false;
    float m_frame = 0.f;
    int m_lastFired = -1;
    int m_blend = 0;
    float m_speed = 1.f;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    std::uint64_t m_generation = 0;  // bumped by every play and stop
    MovementCallback m_movementCallback;
    FrameEventCallback m_frameCallback;
};

class Armature : public Node {
public:
    // Never nullptr: an unknown name gives an empty armature (no bones, no movements, plays do
    // nothing) and one log line.
    static Armature* create(const std::string& name);
    ~Armature() override;

    [[nodiscard]] const std::string& getArmatureName() const { return m_armatureName; }
    [[nodiscard]] bool isEmpty() const { return m_data == nullptr; }
    [[nodiscard]] const ArmatureData* getArmatureData() const { return m_data.get(); }
    [[nodiscard]] ArmatureAnimation* getAnimation() { return &m_animation; }
    [[nodiscard]] Bone* getBone(std::string_view name) const;  // nullptr when absent
    [[nodiscard]] const std::vector<Bone*>& getBones() const { return m_bones; }

    // Poses the bones for the current frame of the current movement (the rest pose without one).
    // The bones' transforms are the armature's own: a bone whose pose did not change since the
    // last call is not written again.
    void updatePose();

    // Tint and opacity reach every bone's picture (afterimages, death fades).
    void setColor(Color3B c) override;
    void setOpacity(std::uint8_t o) override;
    // With none of its bones' pictures on disk, a placeholder of the armature's size named after
    // it, so a fighter without art still shows where it stands; bones with pictures draw them.
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

    // Every live armature, one frame (the engine's armature step).
    static void stepAll(float dt);

protected:
    Armature() : m_animation(this) {}
    bool initWithName(const std::string& name);

private:
    friend class ArmatureAnimation;
    static constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);
    [[nodiscard]] Bone* eventBone(const FrameEventData& e) const;

    // Asks for the memory the step of this armature touches, ahead of its turn: a crowd's
    // armatures are far apart in memory and cold by the time the step reaches them.
    void prefetchObject() const;  // the node and the animation state
    void prefetchPose() const;    // the bone slots (after prefetchObject arrived)
    void prefetchBones() const;   // the bone nodes (after prefetchPose arrived)

    // Per bone, side by side: the bone, its track and what the pose last wrote, so that posing a
    // crowd reads no bone node and writes only the bones that moved.
    struct BoneSlot {
        Bone* bone = nullptr;
        const BoneTrack* track = nullptr;  // in the current movement; nullptr: the rest pose
        Vec2 display;
        float rotation = 0.f;
        Vec2 scale;
        std::uint8_t opacity = 0;
    };
    // What the step and the pose read come first, next to the animation state.
    std::shared_ptr<const ArmatureData> m_data;     // kept alive even if the registry forgets it
    std::vector<BoneSlot> m_slots;                  // one per bone, in data order
    const MovementData* m_trackMovement = nullptr;  // the movement the slots' tracks belong to
    Vec2 m_poseOrigin;                              // the anchor the bones were last placed from
    bool m_posed = false;                           // every bone was written once
    ArmatureAnimation m_animation;
    std::vector<Bone*> m_bones;  // our children, in data order
    std::string m_armatureName;
    std::size_t m_liveIndex = kNotLive;  // our slot in the list of live armatures
};

} // namespace eng
