/*
 * Keeps the node tree: sorted child lists, cached world transforms and visibility, entering and
 * leaving the stage, and cloning. Actions, schedules and listeners live in the Director's
 * services, keyed by the node, and are forwarded there. Two global version counters tie the tree
 * together: a change to the order or to a transform raises one, and a cached value holds only
 * while its stored version matches. Removal runs onExit, then cleanup, then unlinks the child and
 * gives its reference to the pool. Callbacks may change the tree meanwhile, so the life cycle
 * methods walk copies of the child list.
 */
#include "engine/scene/Node.h"

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <numbers>

namespace eng {
namespace {
// Shared by all parents and raised on every insertion, so no two attached nodes have the same
// arrival and (z, arrival) is a strict order.
std::uint64_t g_arrival = 0;

// Peeks rather than creating a Director, so a node can be used or destroyed without one. Callers
// take null as nothing to do.
Scheduler* scheduler() {
    Director* d = Director::peekInstance();
    return d ? &d->getScheduler() : nullptr;
}
ActionManager* actionManager() {
    Director* d = Director::peekInstance();
    return d ? &d->getActionManager() : nullptr;
}
EventDispatcher* dispatcher() {
    Director* d = Director::peekInstance();
    return d ? &d->getEventDispatcher() : nullptr;
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    auto* n = new (std::nothrow) Node();
    return finishCreate(n, n && n->init());
}

Node::~Node() {
    // These services were given this address as a key, so they must drop it before the node is
    // gone.
    if (auto* s = scheduler()) s->unscheduleAllForTarget(this);
    if (auto* a = actionManager()) a->removeAllActionsFromTarget(this);
    if (auto* d = dispatcher()) d->removeEventListenersForNode(this);
    // Our children die with us unless someone else holds them.
    if (!m_children.empty()) {
        // A child held elsewhere survives and loses its ancestors, so its cached visibility and
        // world transform must expire.
        bumpDrawOrderVersion();
        bumpTransformVersion();
    }
    std::vector<Node*> children = m_children.release();
    for (Node* c : children) {
        // Cleared before the release, so a surviving child does not keep a pointer to a dead
        // parent.
        c->m_parent = nullptr;
        c->release();
    }
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logWarning("Node::addChild: null child ignored");
        return;
    }
    if (child->m_parent || child == this) {
        logWarning("Node::addChild: '%s' already has a parent", child->m_name.c_str());
        assert(false && "addChild: the child already has a parent");
        return;
    }
    // The parent's reference. detachChild passes it to the pool, or the destructor releases it.
    child->retain();
    insertChild(child, localZOrder);
    // Comes after the insertion, so the child's onEnter already sees its parent and siblings.
    if (m_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so its onEnter can read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    bumpDrawOrderVersion();
    bumpTransformVersion();
    child->m_parent = this;
    child->m_localZOrder = z;
    // The new child gets the highest arrival so far, so it lands after its equals: adding z 0 to
    // children with z 0, 0, 1 puts it at index 2.
    child->m_orderOfArrival = ++g_arrival;
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), child, [](const Node* a, const Node* b) {
        return a->m_localZOrder < b->m_localZOrder ||
               (a->m_localZOrder == b->m_localZOrder && a->m_orderOfArrival < b->m_orderOfArrival);
    });
    m_children.insert(pos, child);
}

void Node::setLocalZOrder(int z) {
    if (!m_parent) {
        // No siblings to reorder. The value is kept and used by addChild(child) later.
        m_localZOrder = z;
        return;
    }
    if (z == m_localZOrder) return;
    bumpDrawOrderVersion();
    auto& sib = m_parent->m_children;
    // Taken out before z changes, because the search below needs the remaining list to be sorted.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    std::uint64_t arrival = m_orderOfArrival;
    m_localZOrder = z;
    // The old arrival still ranks the node among equal z. With A (z 0, arrival 1), B (z 0, arrival
    // 2) and C (z 1, arrival 3), moving A to z 1 gives B, A, C.
    auto pos = std::upper_bound(sib.begin(), sib.end(), this, [](const Node* a, const Node* b) {
        return a->m_localZOrder < b->m_localZOrder ||
               (a->m_localZOrder == b->m_localZOrder && a->m_orderOfArrival < b->m_orderOfArrival);
    });
    sib.insert(pos, this);
    m_orderOfArrival = arrival;
}

void Node::detachChild(Node* child, bool doCleanup) {
    // The oldest and the newest child (bullets expire in order, a popup closes) are found
    // without touching a sibling; otherwise a binary search, as the children are sorted by
    // (local z, arrival) and arrivals are unique.
    auto findChild = [](HeadVector<Node*>& children, const Node* c) {
        if (children.empty()) return children.end();
        if (children.front() == c) return children.begin();
        if (children.back() == c) return children.end() - 1;
        auto it = std::lower_bound(children.begin(), children.end(), c, [](const Node* a, const Node* b) {
            return a->m_localZOrder < b->m_localZOrder ||
                   (a->m_localZOrder == b->m_localZOrder && a->m_orderOfArrival < b->m_orderOfArrival);
        });
        // The linear search is the fallback when the sorted lookup ends on another node or at the
        // end.
        return (it != children.end() && *it == c) ? it : std::find(children.begin(), children.end(), c);
    };
    auto it = findChild(m_children, child);
    if (it == m_children.end()) return;
    // Runs while the child is still linked, so onExit and cleanup can reach the parent. onExit
    // comes first, since cleanup discards the actions and schedules.
    if (child->m_running) child->onExit();
    if (doCleanup) child->cleanup();
    // onExit may have moved things around: look again.
    it = findChild(m_children, child);
    // If a callback has already removed the child, that call gave up the parent's reference. Going
    // on would give it up twice.
    if (it == m_children.end()) return;
    m_children.erase(it);
    bumpDrawOrderVersion();
    bumpTransformVersion();
    child->m_parent = nullptr;
    // The parent's reference goes to the pool: a node removed inside its own callback lives
    // until the frame ends.
    child->autorelease();
}

void Node::removeFromParent(bool doCleanup) {
    if (m_parent) m_parent->removeChild(this, doCleanup);
}

void Node::removeChild(Node* child, bool doCleanup) {
    // A node with another parent, or with none, is left alone.
    if (child && child->m_parent == this) detachChild(child, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) detachChild(c, doCleanup);
}

void Node::removeChildByName(const std::string& name, bool doCleanup) {
    if (Node* c = getChildByName(name)) detachChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    // A copy, because detachChild edits the list. The parent check skips a child that an earlier
    // one's onExit has already removed or moved.
    std::vector<Node*> children = m_children;
    for (Node* c : children) {
        if (c->m_parent == this) detachChild(c, doCleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // The first match in draw order. Untagged children hold kInvalidTag, so asking for that tag
    // finds the first of them.
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    // Unnamed children have an empty name, so an empty query must not match them.
    if (name.empty()) return nullptr;
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

Node* Node::getChildByPath(std::string_view path) const {
    const Node* cur = this;
    while (cur) {
        std::size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        int tag = 0;
        // "a/#3/b" looks up the name a, then tag 3 within it, then the name b within that. The
        // lookups are virtual, so a container can answer for its inner nodes.
        cur = parseTagSegment(seg, &tag) ? cur->getContentChildByTag(tag) : cur->getContentChildByName(seg);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::findVisibleByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "a/" leaves an empty rest here and resolves to the node a itself.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    int firstTag = 0;
    const bool byTag = parseTagSegment(first, &firstTag);
    // Pre-order walk, draw order among siblings.
    std::vector<const Node*> stack{this};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (byTag ? n->m_tag == firstTag : n->m_name == first) {
            const Node* hit = rest.empty() ? n : n->getChildByPath(rest);
            // A hidden hit does not end the walk, so a visible node further on with the same path
            // is still found.
            if (hit && hit->isVisibleInTree()) return const_cast<Node*>(hit);
        }
        // Pushed in reverse, so the first child is popped next and its subtree is finished before
        // its siblings.
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

bool Node::parseTagSegment(std::string_view segment, int* tag) {
    // "#12" gives 12 and "#-3" gives -3. "#", "#1a" and a number too large for int are rejected
    // and leave *tag untouched, so they are looked up as names.
    if (segment.size() < 2 || segment[0] != '#') return false;
    int value = 0;
    const char* begin = segment.data() + 1;
    const char* end = segment.data() + segment.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return false;
    *tag = value;
    return true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    // Null when the topmost node is not a Scene, as in a subtree that has not been added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* object) { m_userObject.reset(object); }

bool Node::isVisibleInTree() const {
    // Showing, hiding and moving a node all change the draw order's version.
    if (m_visibleInTreeVersion == detail::g_drawOrderVersion) return m_visibleInTree;
    bool visible = true;
    for (const Node* n = this; n && visible; n = n->m_parent) visible = n->m_visible;
    m_visibleInTree = visible;
    m_visibleInTreeVersion = detail::g_drawOrderVersion;
    return visible;
}

// --- transform ----------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate * scale * translate(-anchorInPoints)
    float rad = -m_rotation * std::numbers::pi_v<float> / 180.f;  // clockwise degrees
    // Most nodes never turn: cos and sin of (signed) zero are 1 and the zero itself, bit for bit.
    float cs = 1.f, sn = rad;
    if (m_rotation != 0.f) {
        // 90 degrees gives rad = -pi/2, so cos is about 0 and sin is -1: the point (1, 0) turns to
        // (0, -1), which is clockwise with y pointing up.
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Vec2 ap = getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    // Chosen so that the anchor lands on the position. Size 100 x 50, anchor (0.5, 0.5), scale 2
    // and position (10, 20) give tx = 10 - 2 * 50 = -90 and ty = 20 - 2 * 25 = -30. The anchor
    // (50, 25) then maps back to (10, 20).
    t.tx = m_position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = m_position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    if (m_worldVersion == detail::g_transformVersion) return m_world;
    // Multiplied from the node outwards, as always, so the result is the same to the bit.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    m_world = t;
    m_worldVersion = detail::g_transformVersion;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // Has its own version, since the world transform may have been refreshed without its inverse.
    if (m_worldInverseVersion == detail::g_transformVersion) return m_worldInverse;
    m_worldInverse = getNodeToWorldTransform().inverse();
    m_worldInverseVersion = detail::g_transformVersion;
    return m_worldInverse;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0.f, 0.f, m_contentSize.width, m_contentSize.height});
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::getWorldCenter() const {
    return convertToWorldSpace({m_contentSize.width * 0.5f, m_contentSize.height * 0.5f});
}

bool Node::hitTest(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    return Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

void Node::visitInDrawOrder(const std::function<void(Node*)>& fn, bool includeHidden) {
    visitRecursive(fn, includeHidden);
}

void Node::visitRecursive(const std::function<void(Node*)>& fn, bool includeHidden) {
    // Returning here drops the whole subtree, children with negative z included.
    if (!m_visible && !includeHidden) return;
    std::size_t i = 0;
    // The children are sorted by z, so one index splits them: with z -1, 0 and 2 the order is -1,
    // this node, 0, 2. This walks the live list, so fn must not add or remove children of a node
    // being walked.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visitRecursive(fn, includeHidden);
    fn(this);
    for (; i < m_children.size(); ++i) m_children[i]->visitRecursive(fn, includeHidden);
}

// --- life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by a callback enters through addChild. The
    // m_running check below then keeps it from entering twice.
    m_running = true;
    updatePausedState();
    // Children may be added or removed by a child's onEnter; removed ones stay alive (pool).
    std::vector<Node*> children = m_children;
    for (Node* c : children)
        if (c->m_parent == this && !c->m_running) c->onEnter();
}

void Node::onExit() {
    std::vector<Node*> children = m_children;
    for (Node* c : children)
        if (c->m_parent == this && c->m_running) c->onExit();
    // Cleared after the children have left, the reverse of onEnter. isPaused reads this flag, so
    // updatePausedState must follow it.
    m_running = false;
    updatePausedState();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (auto* d = dispatcher()) d->removeEventListenersForNode(this);
    // A copy, since an overridden cleanup may change the list. The recursion is what extends the
    // clearing to the whole subtree.
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->cleanup();
}

void Node::pause() {
    m_userPaused = true;
    updatePausedState();
}

void Node::resume() {
    m_userPaused = false;
    updatePausedState();
}

void Node::updatePausedState() {
    bool paused = isPaused();
    // Only changes are sent on. m_pausedApplied starts true, which matches a node off the stage:
    // the first onEnter sends a resume, unless pause() was called before, in which case nothing is
    // sent until resume().
    if (paused == m_pausedApplied) return;
    m_pausedApplied = paused;
    if (auto* s = scheduler()) paused ? s->pauseTarget(this) : s->resumeTarget(this);
    if (auto* a = actionManager()) paused ? a->pauseTarget(this) : a->resumeTarget(this);
}

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Off the stage the action is added paused, and the resume sent by updatePausedState on
    // entering sets it going.
    if (auto* a = actionManager()) a->addAction(action, this, isPaused());
    return action;
}

void Node::stopAction(Action* action) {
    if (auto* a = actionManager()) a->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (auto* a = actionManager()) a->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (auto* a = actionManager()) a->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    if (auto* a = actionManager()) a->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    auto* a = actionManager();
    return a ? a->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    auto* a = actionManager();
    return a ? a->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    if (auto* s = scheduler()) {
        bool wasScheduled = s->isUpdateScheduled(this);
        s->scheduleUpdate(this);
        // updatePausedState reports changes only, so a schedule added while the node is already
        // paused has to be paused here.
        if (!wasScheduled && isPaused()) s->pauseTarget(this);
    }
}

void Node::unscheduleUpdate() {
    if (auto* s = scheduler()) s->unscheduleUpdate(this);
}

std::string Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    // The negative delay means none was given, so the first call comes after one interval.
    return schedule(std::move(fn), interval, Scheduler::kForever, -1.f, key);
}

std::string Node::schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                           const std::string& key) {
    // Made even without a scheduler, so the caller gets a usable key back in either case.
    std::string k = key.empty() ? Scheduler::makeKey() : key;
    if (auto* s = scheduler()) {
        s->schedule(std::move(fn), this, interval, times, delay, k);
        if (isPaused()) s->pauseTarget(this);
    }
    return k;
}

std::string Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // The delay is passed as the interval too, but with times at 1 there is no second call to
    // space out.
    return schedule(std::move(fn), delay, 1, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (auto* s = scheduler()) s->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (auto* s = scheduler()) s->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    auto* s = scheduler();
    return s && s->isScheduled(key, this);
}

// --- cloning ------------------------------------------------------------------------------------

Node* Node::createCloneInstance() const { return Node::create(); }

// Copies values only: parent, children, arrival, running and paused state stay the copy's own. The
// user data and user object are shared with the source, not duplicated.
void Node::copyPropertiesFrom(const Node& src) {
    m_tag = src.m_tag;
    m_name = src.m_name;
    m_userData = src.m_userData;
    m_userObject = src.m_userObject;
    m_position = src.m_position;
    m_anchor = src.m_anchor;
    m_contentSize = src.m_contentSize;
    m_scaleX = src.m_scaleX;
    m_scaleY = src.m_scaleY;
    m_rotation = src.m_rotation;
    m_visible = src.m_visible;
    m_opacity = src.m_opacity;
    m_color = src.m_color;
    m_localZOrder = src.m_localZOrder;
    m_globalZOrder = src.m_globalZOrder;
    // The fields above were written without their setters, so both versions are raised here.
    // Otherwise cached transforms and visibility could outlive the change.
    bumpDrawOrderVersion();
    bumpTransformVersion();
}

Node* Node::clone() const {
    // Virtual, so the copy has the subclass's type. An override must return a type that its
    // copyPropertiesFrom can fill.
    Node* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyPropertiesFrom(*this);
    for (const Node* c : m_children) {
        // Children are added in draw order and get rising arrivals, so equal z keeps its order in
        // the copy. A child whose clone fails is left out.
        if (Node* cc = c->clone()) copy->addChild(cc, c->m_localZOrder);
    }
    return copy;
}

} // namespace eng
