#pragma once
// The node tree. Every node keeps its own draw state (visible, opacity, colour, z orders,
// transform; sprites add their texture path), so a renderer can walk the tree from the running
// scene in draw order (visitInDrawOrder) without game code changing.
//
// Ownership: a parent holds one reference to each child. removeChild/removeFromParent hand that
// reference to the autorelease pool, so a removed node stays alive until the end of the frame
// (safe to remove a node from inside its own callback). Node pointers handed out by queries do
// not own.
//
// Children are kept in draw order: local z ascending, then insertion order (later on top).
// Draw order of the whole tree: children with z < 0, the node itself, then children with z >= 0.
#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/HeadVector.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Action;
class Renderer;
class Scene;

namespace detail {
inline std::uint64_t g_drawOrderVersion = 1;
inline std::uint64_t g_transformVersion = 1;
}
// Changes whenever the set of drawn nodes or their order may have changed (a child added,
// removed or moved in z, a node shown or hidden, a global z changed), so a cache of the draw
// order stays valid while it holds. Never 0.
[[nodiscard]] inline std::uint64_t drawOrderVersion() { return detail::g_drawOrderVersion; }
inline void bumpDrawOrderVersion() { ++detail::g_drawOrderVersion; }
// The same for any node's transform (position, anchor, size, scale, rotation, parent): a node's
// world transform is kept until it changes. Coarse on purpose: one counter costs a setter one
// increment, and between two changes (a touch's hit tests over a still screen) every node's
// world transform is worked out once.
inline void bumpTransformVersion() { ++detail::g_transformVersion; }

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Create pattern: nothrow allocation, init(), autorelease; nullptr if init() fails.
    static Node* create();
    ~Node() override;

    virtual bool init() { return true; }

    // --- tree ---------------------------------------------------------------------------------
    // Adding a node that already has a parent is a programmer error (asserts, then ignored).
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup: stop actions and scheduled functions and remove event listeners of the whole
    // subtree. A removed node leaves the stage (onExit) first when it was on it.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);  // first child with the tag
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // Direct children only: names repeat at different depths.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(std::string_view name) const;
    template <typename T>
    [[nodiscard]] T* getChildByName(std::string_view name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // The children code put into this node, as name paths and timeline targets see them: the
    // direct children here; a scroll view answers from its inner container.
    [[nodiscard]] virtual Node* getContentChildByName(std::string_view name) const { return getChildByName(name); }
    [[nodiscard]] virtual Node* getContentChildByTag(int tag) const { return getChildByTag(tag); }
    // "a/b/c": each segment a content child (getContentChildByName) of the previous node, so a
    // path walks into scroll and list views; a segment "#N" is the content child tagged N
    // (rows, cards, slots), as in timeline targets. nullptr when any step misses.
    [[nodiscard]] Node* getChildByPath(std::string_view path) const;
    template <typename T>
    [[nodiscard]] T* getChildByPath(std::string_view path) const { return dynamic_cast<T*>(getChildByPath(path)); }
    // The first node of this subtree (pre-order, this node included) named like the path's first
    // segment whose path resolves to a node visible on screen (itself and every ancestor visible).
    // A first segment "#N" matches nodes tagged N.
    [[nodiscard]] Node* findVisibleByPath(std::string_view path) const;
    // "#N" with N an integer: true and the tag; anything else is a name.
    static bool parseTagSegment(std::string_view segment, int* tag);

    [[nodiscard]] Node* getParent() const { return m_parent; }
    // In draw order. Do not add or remove children of this node while walking it; copy first
    // (it converts to a std::vector). The oldest child leaves without moving its siblings.
    [[nodiscard]] const HeadVector<Node*>& getChildren() const { return m_children; }
    [[nodiscard]] std::size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Scene* getScene() const;  // the scene at the root of this node's tree, if any

    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    // Not owned, never touched by the engine.
    void setUserData(void* data) { m_userData = data; }
    [[nodiscard]] void* getUserData() const { return m_userData; }
    // Retained while set.
    void setUserObject(Ref* object);
    [[nodiscard]] Ref* getUserObject() const { return m_userObject.get(); }
    // The shader program state the node draws with (see engine/fx/GLProgramState.h); retained
    // while set, nullptr for the default.
    void setProgramState(Ref* state) { m_programState.reset(state); }
    [[nodiscard]] Ref* getProgramState() const { return m_programState.get(); }

    // --- draw state -----------------------------------------------------------------------------
    void setPosition(Vec2 p) { m_position = p; bumpTransformVersion(); }
    void setPosition(float x, float y) { m_position = {x, y}; bumpTransformVersion(); }
    [[nodiscard]] Vec2 getPosition() const { return m_position; }
    void setPositionX(float x) { m_position.x = x; bumpTransformVersion(); }
    void setPositionY(float y) { m_position.y = y; bumpTransformVersion(); }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }
    // Normalised: (0, 0) bottom left, (0.5, 0.5) middle, (1, 1) top right.
    void setAnchorPoint(Vec2 a) { m_anchor = a; bumpTransformVersion(); }
    [[nodiscard]] Vec2 getAnchorPoint() const { return m_anchor; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const {
        return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    }
    virtual void setContentSize(Size s) { m_contentSize = s; bumpTransformVersion(); }
    [[nodiscard]] Size getContentSize() const { return m_contentSize; }
    void setScale(float s) { m_scaleX = m_scaleY = s; bumpTransformVersion(); }
    void setScale(float sx, float sy) { m_scaleX = sx; m_scaleY = sy; bumpTransformVersion(); }
    void setScaleX(float s) { m_scaleX = s; bumpTransformVersion(); }  // negative flips horizontally
    void setScaleY(float s) { m_scaleY = s; bumpTransformVersion(); }
    [[nodiscard]] float getScale() const { return m_scaleX; }  // the x scale when they differ
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees) { m_rotation = degrees; bumpTransformVersion(); }
    [[nodiscard]] float getRotation() const { return m_rotation; }
    virtual void setVisible(bool v) {
        if (m_visible == v) return;
        m_visible = v;
        bumpDrawOrderVersion();
    }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    // This node and every ancestor visible.
    [[nodiscard]] bool isVisibleInTree() const;
    virtual void setOpacity(std::uint8_t o) { m_opacity = o; }
    [[nodiscard]] std::uint8_t getOpacity() const { return m_opacity; }
    // Whether the children are drawn with this node's opacity too (a fade of a panel fades what
    // it holds). A colour layer keeps its opacity to its own fill.
    [[nodiscard]] virtual bool cascadesOpacity() const { return true; }
    virtual void setColor(Color3B c) { m_color = c; }
    [[nodiscard]] Color3B getColor() const { return m_color; }
    // Reorders the node among its siblings (keeps its insertion rank among equal z).
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZOrder; }
    // A renderer-wide order above the tree order (0 for all by default).
    void setGlobalZOrder(float z) {
        if (m_globalZOrder == z) return;
        m_globalZOrder = z;
        bumpDrawOrderVersion();
    }
    [[nodiscard]] float getGlobalZOrder() const { return m_globalZOrder; }

    // Parent-space rectangle of the content.
    [[nodiscard]] Rect getBoundingBox() const;
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point instead of the bottom-left corner.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    [[nodiscard]] Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    // The world position of the content's centre.
    [[nodiscard]] Vec2 getWorldCenter() const;
    // The world point lies inside the content rectangle (0, 0, width, height) in node space.
    [[nodiscard]] virtual bool hitTest(Vec2 world) const;

    // Calls fn for this node and its subtree in draw order (back to front). Hidden subtrees are
    // skipped unless includeHidden.
    void visitInDrawOrder(const std::function<void(Node*)>& fn, bool includeHidden = false);
    // Called by a Renderer walking the tree (engine/scene/Renderer.h): add this node's draw
    // commands. transform is node to world; flags hold Renderer::kTransformDirty when it changed
    // since the node's last draw. Plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
        (void)renderer; (void)transform; (void)flags;
    }
    // Whether what this node's subtree draws is clipped to its content rectangle.
    [[nodiscard]] virtual bool clipsDrawing() const { return false; }

    // --- life cycle -----------------------------------------------------------------------------
    // Called when the node joins (onEnter) or leaves (onExit) the running scene; overrides must
    // call the base first (enter) or last (exit). Children follow their parent.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and scheduled functions and removes the event listeners of this subtree.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }

    // --- actions ------------------------------------------------------------------------------
    // Starts the action on this node (retained until it ends or is stopped). Returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);          // the first action with the tag
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------------------
    // update(dt) every frame, in registration order with every other scheduled function. Scheduling
    // twice is harmless.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Every interval seconds (0: every frame), first after interval (or delay when >= 0), times
    // calls in total (0: forever). An empty key is replaced by a fresh unique one; the key is
    // returned. Scheduling with a key in use replaces that schedule.
    std::string schedule(std::function<void(float)> fn, float interval, const std::string& key = {});
    std::string schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                         const std::string& key = {});
    // One call after delay seconds.
    std::string scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key = {});
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();  // the update too
    [[nodiscard]] bool isScheduled(const std::string& key) const;

    // Pauses this node's actions, scheduled functions and its own event listeners (children are
    // not affected). A node off the stage is paused as well.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_userPaused || !m_running; }

    // --- cloning ------------------------------------------------------------------------------
    // Deep copy: this node's properties (copyPropertiesFrom), then a clone of every child with its
    // z, tag and name. Actions, schedules and listeners are not copied. Subclasses override
    // createCloneInstance and copyPropertiesFrom.
    [[nodiscard]] Node* clone() const;

protected:
    Node();
    virtual Node* createCloneInstance() const;
    virtual void copyPropertiesFrom(const Node& source);
    void updatePausedState();

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void visitRecursive(const std::function<void(Node*)>& fn, bool includeHidden);

    Node* m_parent = nullptr;  // not owned; the parent owns us
    HeadVector<Node*> m_children;  // owned (one reference each), in draw order
    std::uint64_t m_orderOfArrival = 0;
    int m_localZOrder = 0;  // beside the arrival: sibling searches compare both
    int m_tag = kInvalidTag;
    std::string m_name;
    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;
    RefPtr<Ref> m_programState;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    // The world transform and its inverse as last worked out, and the transform version then.
    mutable AffineTransform m_world;
    mutable AffineTransform m_worldInverse;
    mutable std::uint64_t m_worldVersion = 0;
    mutable std::uint64_t m_worldInverseVersion = 0;
    mutable std::uint64_t m_visibleInTreeVersion = 0;  // draw-order version of m_visibleInTree
    mutable bool m_visibleInTree = true;
    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    Color3B m_color = Color3B::WHITE;
    float m_globalZOrder = 0.f;

    // What the renderer saw at this node's last draw (for Renderer::kTransformDirty).
    friend class Renderer;
    AffineTransform m_lastDrawTransform;
    bool m_drawnBefore = false;

    bool m_running = false;
    bool m_userPaused = false;
    bool m_pausedApplied = true;  // what the scheduler and action manager were last told
};

} // namespace eng
