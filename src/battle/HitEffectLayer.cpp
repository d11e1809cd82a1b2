/*
 * Shows short-lived hit feedback as Effect children that remove themselves. Numbers and flags go
 * through two shared helpers, which run a timed action sequence ending in delEffect, while
 * armature effects end when their animation reports completion. The public methods choose the
 * image, cell size, offset and scales, so the timing of the pops lives in the helpers alone.
 */
#include "battle/HitEffectLayer.h"

#include "battle/Effect.h"
#include "engine/action/Actions.h"

#include <new>

HitEffectLayer* HitEffectLayer::create() {
    auto* l = new (std::nothrow) HitEffectLayer();
    return eng::finishCreate(l, l && l->init());
}

void HitEffectLayer::popNumber(const std::string& image, int value, int cellW, int cellH, eng::Vec2 position,
                               float peak, float settle, float shrink) {
    // The pop lasts one second: 0.1 s to peak, 0.1 s to settle, then 0.8 s of rising and
    // shrinking. The fade takes 0.5 s of that last part, so the number is invisible for its final
    // 0.3 s.
    Effect* e = Effect::create();
    e->initWithNumber(image, value, cellW, cellH);
    e->setPosition(position + eng::Vec2(0.f, 210.f));
    addChild(e);
    e->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.1f, peak), eng::ScaleTo::create(0.1f, settle),
        eng::Spawn::create(eng::ScaleTo::create(0.8f, shrink), eng::FadeOut::create(0.5f),
                           eng::easeExponentialOut(eng::MoveBy::create(0.8f, eng::Vec2(0.f, 100.f)))),
        eng::Call::create([this, e] { delEffect(e); })));
}

void HitEffectLayer::popFlag(const std::string& image, eng::Vec2 position, float settle) {
    Effect* e = Effect::create();
    e->initWithImg(image);
    e->setPosition(position);
    addChild(e);
    e->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 2.f), eng::ScaleTo::create(0.1f, settle),
                                       eng::FadeOut::create(0.2f), eng::Call::create([this, e] { delEffect(e); })));
}

void HitEffectLayer::addHurtNum(bool isHero, int value, eng::Vec2 position) {
    // A negative value is a heal and is drawn without its sign: -50 shows 50 from the hpNum image,
    // whichever side was struck.
    if (value < 0) popNumber("ui/battle/hpNum.png", -value, 41, 44, position, 1.5f, 0.6f, 0.3f);
    else if (isHero) popNumber("ui/battle/MhurtNum.png", value, 41, 44, position, 1.5f, 0.6f, 0.3f);
    else popNumber("ui/battle/hurtNum.png", value, 41, 44, position, 1.5f, 0.6f, 0.3f);
}

void HitEffectLayer::addCritHurtNum(bool isHero, int value, eng::Vec2 position) {
    popNumber(isHero ? "ui/battle/McritNum.png" : "ui/battle/critNum.png", value, 73, 77, position, 2.f, 0.8f, 0.5f);
}

void HitEffectLayer::addCritFlag(eng::Vec2 position) { popFlag("ui/battle/crit.png", position + eng::Vec2(20.f, 200.f), 1.f); }

void HitEffectLayer::addMissFlag(eng::Vec2 position) {
    popFlag("ui/battle/miss.png", position + eng::Vec2(-20.f, 200.f), 0.5f);
}

void HitEffectLayer::addArmatureEff(const std::string& name, eng::Vec2 position) {
    Effect* e = Effect::create();
    e->initWithArmature(name, 1.f);
    e->setPosition(position);
    addChild(e);
    e->getArmature()->getAnimation()->setMovementEventCallFunc(
        [this, e](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (type == eng::MovementEventType::Complete) delEffect(e);
        });
}

void HitEffectLayer::delEffect(Effect* effect) {
    if (!effect) return;
    // Stopping the actions first keeps a pending delEffect call from firing on an effect that is
    // removed early.
    effect->stopAllActions();
    if (effect->getParent() == this) removeChild(effect, true);
}
