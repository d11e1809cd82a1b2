/*
 * Sets up a container panel with an optional background held as path and texture.
 */
#include "engine/ui/Layout.h"

namespace eng::ui {

Layout* Layout::create() {
    auto* l = new (std::nothrow) Layout();
    return finishCreate(l, l && l->init());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Puts the anchor at the lower left corner, so the panel's position names that corner.
    setAnchorPoint({0.f, 0.f});
    return true;
}

void Layout::setBackGroundImage(const std::string& path) {
    m_background = path;
    // An empty path drops the texture; the panel's size is untouched either way.
    m_backgroundTex.reset(path.empty() ? nullptr : TextureCache::getInstance().addImage(path));
}

Node* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* l = dynamic_cast<const Layout*>(&source)) {
        m_background = l->m_background;
        m_backgroundTex = l->m_backgroundTex;
        m_clipping = l->m_clipping;
    }
}

} // namespace eng::ui
