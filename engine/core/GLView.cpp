/*
 * Maps points between frame pixels and design units, and holds input until the frame's input step.
 * Queued entries go out in arrival order through the director's event dispatcher. m_touches links
 * the phases of one finger: a Began creates its Touch, moves update that same object, and an end
 * or cancel takes it out of the map before handlers hear of it.
 */
#include "engine/core/GLView.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

namespace eng {
namespace {
GLContextAttrs g_attrs;
Size g_defaultFrame{960.f, 640.f};
} // namespace

GLView::GLView(std::string name, Size frame) : m_name(std::move(name)), m_frameSize(frame) {}
GLView::~GLView() = default;

GLView* GLView::create(const std::string& name) { return createWithFrameSize(name, g_defaultFrame); }

GLView* GLView::createWithFrameSize(const std::string& name, Size frame) {
    auto* v = new GLView(name, frame);
    // The pool holds the first reference, so a caller keeping the view past the next drain must
    // retain it.
    v->autorelease();
    return v;
}

void GLView::setContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs GLView::getContextAttrs() { return g_attrs; }
void GLView::setDefaultFrameSize(Size s) { g_defaultFrame = s; }
Size GLView::getDefaultFrameSize() { return g_defaultFrame; }

void GLView::setFrameSize(Size s) { m_frameSize = s; }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) return;
    m_designSize = {width, height};
    m_policy = policy;
    m_hasDesign = true;
}

Size GLView::getDesignResolutionSize() const {
    // A frame with no area has no aspect ratio to divide by, so the design size is returned
    // without applying the policy.
    if (!m_hasDesign || m_frameSize.width <= 0.f || m_frameSize.height <= 0.f)
        return m_hasDesign ? m_designSize : m_frameSize;
    // With a 960 x 640 design on a 1920 x 1080 frame, FixedHeight gives about 1137.8 x 640 and
    // FixedWidth gives 960 x 540.
    switch (m_policy) {
    case ResolutionPolicy::FixedHeight:
        return {m_designSize.height * m_frameSize.width / m_frameSize.height, m_designSize.height};
    case ResolutionPolicy::FixedWidth:
        return {m_designSize.width, m_designSize.width * m_frameSize.height / m_frameSize.width};
    case ResolutionPolicy::ExactFit: break;
    }
    return m_designSize;
}

Vec2 GLView::viewToDesign(Vec2 view) const {
    Size d = getDesignResolutionSize();
    float sx = m_frameSize.width > 0.f ? d.width / m_frameSize.width : 1.f;
    float sy = m_frameSize.height > 0.f ? d.height / m_frameSize.height : 1.f;
    // Scaled first, then flipped: with a 480 x 320 design on a 960 x 640 frame, view (200, 100)
    // becomes (100, 270). designToView flips first and scales after, which leads back to (200,
    // 100).
    return {view.x * sx, d.height - view.y * sy};
}

Vec2 GLView::designToView(Vec2 design) const {
    Size d = getDesignResolutionSize();
    float sx = d.width > 0.f ? m_frameSize.width / d.width : 1.f;
    float sy = d.height > 0.f ? m_frameSize.height / d.height : 1.f;
    return {design.x * sx, (d.height - design.y) * sy};
}

void GLView::queueTouch(TouchPhase phase, int id, Vec2 location) {
    Input in;
    in.phase = phase;
    in.id = id;
    in.location = location;
    m_queue.push_back(in);
}

void GLView::queueKey(KeyCode code, bool pressed) {
    Input in;
    in.isKey = true;
    in.key = code;
    in.pressed = pressed;
    m_queue.push_back(in);
}

void GLView::pollEvents() {
    RefPtr<GLView> self(this);  // a handler may swap the director's view
    std::vector<Input> queue;
    // Swapped out so that input queued by a handler waits for the next poll and cannot disturb
    // this loop.
    queue.swap(m_queue);
    for (const Input& in : queue) {
        if (in.isKey) {
            EventKeyboard ev(in.key, in.pressed);
            Director::getInstance().getEventDispatcher().dispatchEvent(&ev);
        } else {
            deliverTouch(in);
        }
    }
}

void GLView::deliverTouch(const Input& in) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    auto it = m_touches.find(in.id);
    if (in.phase == TouchPhase::Began) {
        if (it != m_touches.end()) {
            // The same finger cannot go down twice: end the old touch as cancelled first.
            std::unique_ptr<Touch> old = std::move(it->second);
            // Erased before dispatch, so handlers no longer count the old touch; the local pointer
            // keeps it alive until they return. It is cancelled at its last known location.
            m_touches.erase(it);
            EventTouch cancel(TouchPhase::Cancelled, {old.get()});
            dispatcher.dispatchTouchEvent(&cancel);
        }
        auto touch = std::make_unique<Touch>(in.id, in.location);
        Touch* t = touch.get();
        m_touches[in.id] = std::move(touch);
        EventTouch ev(TouchPhase::Began, {t});
        dispatcher.dispatchTouchEvent(&ev);
        return;
    }
    if (it == m_touches.end()) return;  // moved/up for a finger that is not down
    // Owns an ending touch through the dispatch, after its map entry is gone. For a move it stays
    // empty and the map remains the owner.
    std::unique_ptr<Touch> keep;
    Touch* t = it->second.get();
    t->moveTo(in.location);
    if (in.phase != TouchPhase::Moved) {
        keep = std::move(it->second);
        m_touches.erase(it);
    }
    EventTouch ev(in.phase, {t});
    dispatcher.dispatchTouchEvent(&ev);
}

} // namespace eng
