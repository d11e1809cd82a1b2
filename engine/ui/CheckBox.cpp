/*
 * Flips a flag on each click and passes the new state to one listener. The images are kept as
 * paths, with the textures requested from the shared cache at load time.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/TextureCache.h"

namespace eng::ui {

CheckBox* CheckBox::create() {
    auto* c = new (std::nothrow) CheckBox();
    return finishCreate(c, c && c->init());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    CheckBox* c = create();
    if (c) c->loadTextures(background, cross);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
    m_background = background;
    m_cross = cross;
    if (!background.empty()) {
        Texture* t = TextureCache::getInstance().addImage(background);
        // The background sets the size just while the width is not positive, so a size set earlier
        // survives, as does the one taken from a first background when a second is loaded.
        if (t && t->getSize().width > 0 && getContentSize().width <= 0) setContentSize(t->getSize());
    }
    if (!cross.empty()) TextureCache::getInstance().addImage(cross);
}

void CheckBox::onClicked() {
    // Flipping before the call lets a listener that reads isSelected see the same state as its
    // event argument.
    m_selected = !m_selected;
    if (m_event) m_event(this, m_selected ? EventType::Selected : EventType::Unselected);
}

Node* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* c = dynamic_cast<const CheckBox*>(&source)) {
        m_background = c->m_background;
        m_cross = c->m_cross;
        m_selected = c->m_selected;
        m_event = c->m_event;
    }
}

} // namespace eng::ui
