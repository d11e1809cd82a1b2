#include "battle/FightActor.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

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

eng::ui::LoadingBar* FightActor::addOwnHpBar() {
    if (!m_armature) return nullptr;
    m_hpBarBg = eng::Sprite::create("ui/battle/monster_hp.png");
    m_hpBarBg->setAnchorPoint({0.5f, 0.f});
    m_hpBarBg->setPosition(m_armature->getPositionX(), m_armature->getPositionY() + bonePosition("HeadHurtPoint").y + 50.f);
    addChild(m_hpBarBg, 11);
    auto* bar = eng::ui::LoadingBar::create("ui/battle/monster_hp2.png");
    bar->setAnchorPoint({0.5f, 0.5f});
    const eng::Size s = m_hpBarBg->getContentSize();
    bar->setPosition(s.width / 2.f, s.height / 2.f);
    m_hpBarBg->addChild(bar);
    updateOwnHpBar(bar);
    return bar;
}

void FightActor::updateOwnHpBar(eng::ui::LoadingBar* bar) {
    if (!m_hpBarBg || !m_blackActor) return;
    if (m_armature) m_hpBarBg->setPositionY(m_armature->getPositionY() + bonePosition("HeadHurtPoint").y + 50.f);
    const float max = m_blackActor->getMaxHp();
    if (bar) bar->setPercent(max > 0.f ? m_blackActor->getHp() / max * 100.f : 0.f);
}
