/*
 * Applies one shared effect to the picture of each bone and switches it by list index. Call
 * initEffect before changeEffect: an empty list yields nullptr, which setEffect ignores.
 */
#include "battle/ShardeArmature.h"

#include <new>

ShardeArmature* ShardeArmature::create(const std::string& name) {
    auto* a = new (std::nothrow) ShardeArmature();
    return eng::finishCreate(a, a && a->init(name));
}

bool ShardeArmature::init(const std::string& name) { return initWithName(name); }

void ShardeArmature::initEffect() {
    m_effectList.build();
    m_effectIndex = 0;
    setEffect(m_effectList.at(0));
}

void ShardeArmature::changeEffect(int index) {
    m_effectIndex = index;
    setEffect(m_effectList.at(index));
}

void ShardeArmature::setEffect(ShardeEffect* effect) {
    if (!effect || m_defaultEffect == effect) return;
    for (eng::Bone* bone : getBones()) {
        eng::Sprite* display = bone->getDisplayRenderNode();
        // Bones without a picture have nothing to draw and are skipped.
        if (!display) continue;
        effect->setTarget(display->getTexture());
        display->setProgramState(effect->getGLProgramState());
    }
    // Holding the reference keeps the effect alive when the list is rebuilt.
    m_defaultEffect.reset(effect);
}
