/*
 * Draws a sprite with a replaceable main effect and a sorted list of extra passes around it. The
 * main effect goes through the sprite's own program state, while each pass fills its own quad
 * command from the sprite's current state. Both kinds get the texture through setTarget when they
 * are set or added, not at each draw. Call initEffect before changeEffect, since the list starts
 * empty.
 */
#include "battle/ShardeSprite.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <new>

ShardeSprite* ShardeSprite::create(const std::string& file) {
    // An engine sprite accepts a missing file (an empty sprite); an effect needs a texture.
    auto* s = new (std::nothrow) ShardeSprite();
    return eng::finishCreate(s, s && s->initWithFile(file) && s->getTexture() != nullptr);
}

void ShardeSprite::initEffect() {
    m_effectList.build();
    m_effectIndex = 0;
    setEffect(m_effectList.at(0));
}

void ShardeSprite::changeEffect(int index) {
    m_effectIndex = index;
    setEffect(m_effectList.at(index));
}

void ShardeSprite::setEffect(ShardeEffect* effect) {
    // Choosing the current effect again does not resend its uniforms.
    if (!effect || m_defaultEffect == effect) return;
    effect->setTarget(getTexture());
    m_defaultEffect.reset(effect);
    setProgramState(effect->getGLProgramState());
}

void ShardeSprite::addEffect(ShardeEffect* effect, long order) {
    if (!effect) {
        eng::log("ShardeSprite: no effect to add");
        return;
    }
    effect->setTarget(getTexture());
    m_effects.push_back(ShardeEffectPass{.command = {}, .effect = effect, .order = order});
    // The draw loop relies on ascending order: adding 1, -2 and 0 gives -2, 0, 1. The stable sort
    // keeps passes of equal order in the order they were added.
    std::stable_sort(m_effects.begin(), m_effects.end(),
                     [](const ShardeEffectPass& a, const ShardeEffectPass& b) { return a.order < b.order; });
}

void ShardeSprite::drawPass(ShardeEffectPass& pass, eng::Renderer& renderer, const eng::AffineTransform& transform,
                            std::uint32_t flags) {
    eng::GLProgramState* state = pass.effect->getGLProgramState();
    if (!state) return;
    const eng::Size size = getContentSize();
    pass.command.init(getGlobalZOrder(), getTexture(), state, getBlendFunc(), {0.f, 0.f, size.width, size.height},
                      getTextureRect(), transform, flags);
    // Colour and flipping are read at each draw, so the pass follows later changes to the sprite.
    pass.command.setColor(renderer.displayedColor(*this));
    pass.command.setFlipped(isFlippedX(), isFlippedY());
    renderer.addCommand(pass.command);
}

void ShardeSprite::draw(eng::Renderer& renderer, const eng::AffineTransform& transform, std::uint32_t flags) {
    if (!getTexture()) {
        // A texture swapped for a missing file: the engine's placeholder, no passes.
        Sprite::draw(renderer, transform, flags);
        return;
    }
    // Visibility is worked out only when the transform changed and is reused otherwise. It starts
    // false, so nothing is drawn until a draw arrives with the dirty flag.
    if (flags & eng::Renderer::kTransformDirty) m_insideBounds = renderer.isVisibleInView(transform, getContentSize());
    if (!m_insideBounds) return;
    // The first order of 0 or more splits the sorted list: with -2, 0, 1 the pass -2 draws before
    // the sprite, and 0 and 1 after it.
    auto above = std::find_if(m_effects.begin(), m_effects.end(), [](const ShardeEffectPass& p) { return p.order >= 0; });
    for (auto it = m_effects.begin(); it != above; ++it) drawPass(*it, renderer, transform, flags);
    Sprite::draw(renderer, transform, flags);
    for (auto it = above; it != m_effects.end(); ++it) drawPass(*it, renderer, transform, flags);
}
