#include "battle/FightActor.h"

#include <algorithm>

void FightActor::turnToDir() {
    const bool left = (m_dir & kDirLeft) != 0;
    if (left == m_flipX) return;
    m_flipX = !m_flipX;
    if (m_armature) m_armature->setScaleX(m_flipX ? -getScaleRate() : getScaleRate());
}

void FightActor::reverseIfMad() {
    if (!getReverseMove()) return;
    m_dir ^= 0xa;
    stepX = -stepX;
}

float FightActor::lastHitStiff(bool air) const {
    const SkillTag* tag = getAttackerSkillTag();
    if (!getAttacker() || !tag) return 0.1f;
    return air ? tag->getAirHitStiffDur() : tag->getHitStiffDur();
}

void FightActor::endShakeNow(float stiff) {
    m_chatterCount = 0;
    startHurtStiff(stiff);
}

void FightActor::chatterShake(float stiff) {
    if (m_armature) m_armature->getAnimation()->pause();
    const int step = std::clamp(m_chatterStep, 0, 2);
    setPositionX(getPositionX() + m_chatterOffsets[step] * (m_flipX ? -1.f : 1.f));
    ++m_chatterStep;
    if (m_chatterStep > 2) {
        --m_chatterCount;
        m_chatterStep = 1;
        if (m_chatterCount == 0) endShakeNow(stiff);
    }
}
