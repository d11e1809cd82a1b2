/*
 * Builds a fight visual as a child node and ties its animation to the pause events. After create,
 * one of the init calls supplies the content. Pause listeners are held from onEnter to onExit. The
 * AR variant takes itself away when its movement completes; the others stay until their holder
 * removes them.
 */
#include "battle/Effect.h"

#include "services/GameUtils.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/AtlasLabel.h"

#include <new>

Effect* Effect::create() {
    auto* e = new (std::nothrow) Effect();
    return eng::finishCreate(e, e && e->init());
}

bool Effect::init() {
    m_scaleRate = 1.f;
    return true;
}

void Effect::onEnter() {
    eng::Node::onEnter();
    m_pauseListeners.listen([this] { pauseFight(); }, [this] { resumeFight(); });
}

void Effect::onExit() {
    // The listeners hold a plain pointer to this effect, so they go before it can be destroyed.
    m_pauseListeners.remove();
    eng::Node::onExit();
}

void Effect::pauseFight() {
    pause();
    // The armature's animation is paused on its own, besides the node.
    if (m_armature) m_armature->getAnimation()->pause();
}

void Effect::resumeFight() {
    resume();
    if (m_armature) m_armature->getAnimation()->resume();
}

void Effect::buildArmature(const std::string& name, float armatureScale) {
    auto& data = eng::ArmatureDataManager::getInstance();
    if (!data.hasArmatureData(name)) data.addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", name.c_str()));
    m_armature = eng::Armature::create(name);
    m_armature->setScale(armatureScale);
    m_armature->getAnimation()->playWithIndex(0);
    addChild(m_armature);
}

void Effect::initWithRes(const std::string& name, float scale) {
    m_scaleRate = scale;
    buildArmature(name, scale);
}

void Effect::initWithArmature(const std::string& name, float scale) {
    // A current rate of 2 and a scale of 3 give 1.5. Right after create the rate is 1, so the
    // scale is used as given; a rate of zero would divide by zero and is passed over.
    const float armatureScale = m_scaleRate != 0.f ? scale / m_scaleRate : scale;
    m_scaleRate = scale;
    buildArmature(name, armatureScale);
}

void Effect::initWithArmatureAR(const std::string& name, float scale) {
    initWithArmature(name, scale);
    m_armature->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
            if (type != eng::MovementEventType::Complete) return;
            removeAllChildren();
            // The child is gone, so getArmature must not hand it out. Leaving the parent comes
            // last because it may release this effect.
            m_armature = nullptr;
            removeFromParent();
        });
}

void Effect::initWithNumber(const std::string& image, int value, int cellWidth, int cellHeight) {
    m_hurtText = eng::AtlasLabel::create(std::to_string(value), image, cellWidth, cellHeight, '0');
    addChild(m_hurtText);
}

void Effect::initWithImg(const std::string& file) {
    m_flag = eng::Sprite::create(file);
    addChild(m_flag);
}
