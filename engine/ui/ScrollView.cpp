#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace eng::ui {
namespace {
const char* const kScrollKey = "eng.ui.scroll";
}

ScrollView* ScrollView::create() {
    auto* s = new (std::nothrow) ScrollView();
    return finishCreate(s, s && s->init());
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    if (!m_inner) return false;
    Node::addChild(m_inner);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(Size size) {
    Layout::setContentSize(size);
    if (m_inner) setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    if (!m_inner) return;
    Size view = getContentSize();
    Size s{std::max(size.width, view.width), std::max(size.height, view.height)};
    // Keep what the player sees at the top when the content grows or shrinks.
    float top = m_inner->getPositionY() + m_inner->getContentSize().height;
    m_inner->setContentSize(s);
    m_inner->setPosition(clampPosition({m_inner->getPositionX(), top - s.height}));
    onInnerSizeChanged();
}

Size ScrollView::getInnerContainerSize() const { return m_inner ? m_inner->getContentSize() : Size{}; }

Vec2 ScrollView::clampPosition(Vec2 p) const {
    Size view = getContentSize();
    Size inner = getInnerContainerSize();
    float minX = std::min(0.f, view.width - inner.width);
    float minY = std::min(0.f, view.height - inner.height);
    return {std::clamp(p.x, minX, 0.f), std::clamp(p.y, minY, 0.f)};
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
    if (!m_inner) return;
    unschedule(kScrollKey);
    m_scrollTime = 0.f;
    m_inner->setPosition(clampPosition(p));
}

Vec2 ScrollView::getInnerContainerPosition() const { return m_inner ? m_inner->getPosition() : Vec2{}; }

void ScrollView::jumpToTop() {
    setInnerContainerPosition({getInnerContainerPosition().x, getContentSize().height - getInnerContainerSize().height});
}
void ScrollView::jumpToBottom() { setInnerContainerPosition({getInnerContainerPosition().x, 0.f}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({0.f, getInnerContainerPosition().y}); }
void ScrollView::jumpToRight() {
    setInnerContainerPosition({getContentSize().width - getInnerContainerSize().width, getInnerContainerPosition().y});
}

namespace {
float horizontalFor(float percent, Size view, Size inner) {
    return -(std::clamp(percent, 0.f, 100.f) / 100.f) * std::max(0.f, inner.width - view.width);
}
float verticalFor(float percent, Size view, Size inner) {
    float range = std::max(0.f, inner.height - view.height);
    return -range + (std::clamp(percent, 0.f, 100.f) / 100.f) * range;
}
} // namespace

void ScrollView::jumpToPercentHorizontal(float percent) {
    setInnerContainerPosition({horizontalFor(percent, getContentSize(), getInnerContainerSize()), getInnerContainerPosition().y});
}
void ScrollView::jumpToPercentVertical(float percent) {
    setInnerContainerPosition({getInnerContainerPosition().x, verticalFor(percent, getContentSize(), getInnerContainerSize())});
}
void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    setInnerContainerPosition({horizontalFor(percent.x, getContentSize(), getInnerContainerSize()),
                               verticalFor(percent.y, getContentSize(), getInnerContainerSize())});
}

void ScrollView::scrollTo(Vec2 target, float time, bool attenuated) {
    if (!m_inner) return;
    if (!(time > 0.f)) {
        setInnerContainerPosition(target);
        return;
    }
    m_scrollFrom = m_inner->getPosition();
    m_scrollTo = clampPosition(target);
    m_scrollTime = time;
    m_scrollElapsed = 0.f;
    m_attenuated = attenuated;
    schedule(
        [this](float dt) {
            m_scrollElapsed += dt;
            float t = std::min(1.f, m_scrollElapsed / m_scrollTime);
            float k = m_attenuated ? 1.f - (1.f - t) * (1.f - t) : t;
            m_inner->setPosition(m_scrollFrom + (m_scrollTo - m_scrollFrom) * k);
            if (t >= 1.f) {
                m_scrollTime = 0.f;
                unschedule(kScrollKey);
            }
        },
        0.f, kScrollKey);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollTo({getInnerContainerPosition().x, getContentSize().height - getInnerContainerSize().height}, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollTo({getInnerContainerPosition().x, 0.f}, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollTo({0.f, getInnerContainerPosition().y}, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollTo({getContentSize().width - getInnerContainerSize().width, getInnerContainerPosition().y}, time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    scrollTo({getInnerContainerPosition().x, verticalFor(percent, getContentSize(), getInnerContainerSize())}, time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    scrollTo({horizontalFor(percent, getContentSize(), getInnerContainerSize()), getInnerContainerPosition().y}, time, attenuated);
}

void ScrollView::addChild(Node* child) { m_inner->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { m_inner->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { m_inner->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) { m_inner->addChild(child, localZOrder, name); }
Node* ScrollView::getChildByTag(int tag) const { return m_inner->getChildByTag(tag); }
Node* ScrollView::getChildByName(std::string_view name) const { return m_inner->getChildByName(name); }
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != m_inner) return;
    m_inner->removeChild(child, cleanup);
    onInnerChildrenRemoved();
}
void ScrollView::removeChildByTag(int tag, bool cleanup) { removeChild(m_inner->getChildByTag(tag), cleanup); }
void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(m_inner->getChildByName(name), cleanup);
}
void ScrollView::removeAllChildren(bool cleanup) {
    m_inner->removeAllChildren(cleanup);
    onInnerChildrenRemoved();
}
const HeadVector<Node*>& ScrollView::getChildren() const { return m_inner->getChildren(); }

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    unschedule(kScrollKey);  // a finger stops an automatic scroll
    m_scrollTime = 0.f;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    Vec2 d = touch->getDelta();
    if (m_direction == Direction::Vertical) d.x = 0.f;
    if (m_direction == Direction::Horizontal) d.y = 0.f;
    if (m_direction == Direction::None) return;
    m_inner->setPosition(clampPosition(m_inner->getPosition() + d));
}

Node* ScrollView::createCloneInstance() const { return ScrollView::create(); }

} // namespace eng::ui
