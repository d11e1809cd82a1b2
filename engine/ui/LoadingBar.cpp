/*
 * Stores a texture, a fill direction and a percentage that setPercent keeps within range, so
 * drawing code can use the value without checking it.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

LoadingBar* LoadingBar::create() {
    auto* b = new (std::nothrow) LoadingBar();
    return finishCreate(b, b && b->init());
}

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(texture);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& path) {
    m_path = path;
    m_texture.reset(path.empty() ? nullptr : TextureCache::getInstance().addImage(path));
    // The image sets the size just while the width is not positive, so swapping textures later
    // does not resize the bar.
    if (m_texture && m_texture->getSize().width > 0 && getContentSize().width <= 0) setContentSize(m_texture->getSize());
}

void LoadingBar::setPercent(float percent) {
    // The finite test comes first because clamp would let NaN through. 150 becomes 100 and -5
    // becomes 0, but infinity gives 0, not 100.
    m_percent = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

Node* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* b = dynamic_cast<const LoadingBar*>(&source)) {
        m_path = b->m_path;
        m_texture = b->m_texture;
        m_percent = b->m_percent;
        m_direction = b->m_direction;
    }
}

} // namespace eng::ui
