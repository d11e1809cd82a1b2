/*
 * Keeps three image paths with their textures and picks the path to show from the enabled and
 * highlighted state. Loading goes through the shared texture cache, and of the three images just
 * the normal one can change the content size. A clone is made empty by create, then takes over the
 * source's fields and shares its textures instead of loading them again.
 */
#include "engine/ui/Button.h"

namespace eng::ui {
namespace {
RefPtr<Texture> load(const std::string& path) {
    return path.empty() ? RefPtr<Texture>() : RefPtr<Texture>(TextureCache::getInstance().addImage(path));
}
} // namespace

Button* Button::create() {
    auto* b = new (std::nothrow) Button();
    // The nothrow new can yield null, and the && then skips init.
    return finishCreate(b, b && b->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& path) {
    m_normal = path;
    m_normalTex = load(path);
    // The size rule is applied at load time, so setUnifySizeEnabled affects later loads and does
    // not resize the button itself.
    if (!m_keepSize && m_normalTex && m_normalTex->getSize().width > 0) setContentSize(m_normalTex->getSize());
}

void Button::loadTexturePressed(const std::string& path) {
    m_pressed = path;
    m_pressedTex = load(path);
}

void Button::loadTextureDisabled(const std::string& path) {
    m_disabled = path;
    m_disabledTex = load(path);
}

const std::string& Button::getCurrentTexturePath() const {
    // Disabled is tested first, so it wins over a held press. Without a disabled image, the
    // pressed one can still be chosen.
    if (!isEnabled() && !m_disabled.empty()) return m_disabled;
    if (isHighlighted() && !m_pressed.empty()) return m_pressed;
    return m_normal;
}

Node* Button::createCloneInstance() const { return Button::create(); }

void Button::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    const auto* b = dynamic_cast<const Button*>(&source);
    if (!b) return;
    m_normal = b->m_normal;
    m_pressed = b->m_pressed;
    m_disabled = b->m_disabled;
    m_normalTex = b->m_normalTex;
    m_pressedTex = b->m_pressedTex;
    m_disabledTex = b->m_disabledTex;
    m_title = b->m_title;
    m_titleFont = b->m_titleFont;
    m_titleColor = b->m_titleColor;
    m_titleFontSize = b->m_titleFontSize;
    m_keepSize = b->m_keepSize;
}

} // namespace eng::ui
