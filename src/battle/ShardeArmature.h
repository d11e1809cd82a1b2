#pragma once
// An armature whose bone pictures all draw with one effect. It draws as any armature.
#include "battle/ShardeEffect.h"
#include "engine/anim/Armature.h"

#include <string>

class ShardeArmature : public eng::Armature {
public:
    // Autoreleased; from the registered armature data of that name (an unknown name gives an
    // empty armature, as the engine's do).
    static ShardeArmature* create(const std::string& name);
    using eng::Armature::init;
    bool init(const std::string& name);

    // Builds the effect list (None, Shine, Blur, Grey) and applies None.
    void initEffect();
    // Applies the list entry at index (0 None, 1 Shine, 2 Blur, 3 Grey); an index outside the
    // list changes the index only (logged).
    void changeEffect(int index);
    [[nodiscard]] int getEffectIndex() const { return m_effectIndex; }

    // Every bone picture gets the effect's setTarget with its texture and draws with the
    // effect's program state. The current main effect or nullptr changes nothing.
    void setEffect(ShardeEffect* effect);
    [[nodiscard]] ShardeEffect* getEffect() const { return m_defaultEffect.get(); }

private:
    ShardeArmature() = default;

    eng::RefPtr<ShardeEffect> m_defaultEffect;
    int m_effectIndex = 0;
    ShardeEffectList m_effectList;
};
