#pragma once
// A sprite drawn with one main effect, plus extra passes of its quad with other effects: passes of
// negative order draw below the sprite, the others above it, each group in ascending order.
#include "battle/ShardeEffect.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

class ShardeSprite : public eng::Sprite {
public:
    // Autoreleased; nullptr when the image cannot be loaded.
    static ShardeSprite* create(const std::string& file);

    // Builds the effect list (None, Shine, Blur, Grey) and applies None.
    void initEffect();
    // Applies the list entry at index (0 None, 1 Shine, 2 Blur, 3 Grey); an index outside the
    // list changes the index only (logged).
    void changeEffect(int index);
    [[nodiscard]] int getEffectIndex() const { return m_effectIndex; }

    // The main effect: its setTarget gets the texture and the sprite draws with its program
    // state. The current main effect or nullptr changes nothing.
    void setEffect(ShardeEffect* effect);
    [[nodiscard]] ShardeEffect* getEffect() const { return m_defaultEffect.get(); }

    // An extra pass drawn with effect at order (nullptr is ignored); passes of equal order draw in
    // no fixed order. A pass whose effect has no program state is skipped when drawing.
    void addEffect(ShardeEffect* effect, long order);
    [[nodiscard]] const std::vector<ShardeEffectPass>& getEffectPasses() const { return m_effects; }

    void draw(eng::Renderer& renderer, const eng::AffineTransform& transform, std::uint32_t flags) override;

private:
    ShardeSprite() = default;
    void drawPass(ShardeEffectPass& pass, eng::Renderer& renderer, const eng::AffineTransform& transform,
                  std::uint32_t flags);

    eng::RefPtr<ShardeEffect> m_defaultEffect;
    std::vector<ShardeEffectPass> m_effects;  // sorted by order
    int m_effectIndex = 0;
    ShardeEffectList m_effectList;
    bool m_insideBounds = false;  // the visibility of the last transform
};
