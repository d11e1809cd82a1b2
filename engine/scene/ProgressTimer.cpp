/*
 * Sets up and copies the state that a progress timer's draw reads. The content size follows the
 * sprite, and a clone instance starts without a sprite until copyPropertiesFrom gives it a clone
 * of the source's.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new (std::nothrow) ProgressTimer();
    return finishCreate(p, p && p->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite.reset(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
    // This test has to come before the clamp, which would let NaN through. Infinity also becomes
    // 0, not 100.
    if (!std::isfinite(percent)) percent = 0.f;
    m_percentage = std::clamp(percent, 0.f, 100.f);
}

Node* ProgressTimer::createCloneInstance() const { return ProgressTimer::create(nullptr); }

void ProgressTimer::copyPropertiesFrom(const Node& source) {
    Node::copyPropertiesFrom(source);
    if (const auto* p = dynamic_cast<const ProgressTimer*>(&source)) {
        if (p->m_sprite) m_sprite.reset(static_cast<Sprite*>(p->m_sprite->clone()));
        m_type = p->m_type;
        m_percentage = p->m_percentage;
        m_reverse = p->m_reverse;
        m_midpoint = p->m_midpoint;
        m_barChangeRate = p->m_barChangeRate;
    }
}

} // namespace eng
