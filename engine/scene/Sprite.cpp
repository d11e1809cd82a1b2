/*
 * Draws one textured quad, stretched from a texture rect over the node's content size. The create
 * functions build a sprite through init or initWithFile, setTexture fetches from the shared
 * TextureCache, and draw queues a command from the stored state. A failed load leaves the path set
 * and the texture null, which draw turns into a placeholder.
 */
#include "engine/scene/Sprite.h"

namespace eng {

Sprite* Sprite::create() {
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new (std::nothrow) Sprite();
    return finishCreate(s, s && s->initWithFile(file));
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // Sets the anchor first; it does not depend on the texture.
    init();
    setTexture(file);
    return true;  // a missing file still makes a (blank) sprite
}

void Sprite::setTexture(const std::string& file) {
    m_texturePath = file;
    m_texture.reset(TextureCache::getInstance().addImage(file));
    Size s = m_texture ? m_texture->getSize() : Size{};
    m_textureRect = {0.f, 0.f, s.width, s.height};
    setContentSize(s);
}

void Sprite::setTextureRect(const Rect& r) {
    m_textureRect = r;
    setContentSize(r.size);
}

Node* Sprite::createCloneInstance() const { return Sprite::create(); }

void Sprite::copyPropertiesFrom(const Node& source) {
    Node::copyPropertiesFrom(source);
    if (const auto* s = dynamic_cast<const Sprite*>(&source)) {
        // Assigned directly because setTexture would widen the rect to the whole texture and reset
        // the content size.
        m_texturePath = s->m_texturePath;
        m_texture = s->m_texture;
        m_textureRect = s->m_textureRect;
        m_flippedX = s->m_flippedX;
        m_flippedY = s->m_flippedY;
        m_blend = s->m_blend;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size size = getContentSize();
    if (!m_texture) {
        // A missing picture that was given a size (by a layout or the code) shows a placeholder.
        renderer.addPicture(*this, transform, flags, {0.f, 0.f, size.width, size.height}, nullptr, m_texturePath);
        return;
    }
    if (!renderer.isVisibleInView(transform, size)) return;
    QuadCommand quad;
    // The target is the content size and the source is the texture rect, so a 32x32 rect on a
    // 64x64 node is drawn at double size.
    quad.init(getGlobalZOrder(), m_texture.get(), getProgramState(), m_blend, {0.f, 0.f, size.width, size.height},
              m_textureRect, transform, flags);
    quad.setColor(renderer.displayedColor(*this));
    quad.setFlipped(m_flippedX, m_flippedY);
    renderer.addCommand(quad);
}

} // namespace eng
