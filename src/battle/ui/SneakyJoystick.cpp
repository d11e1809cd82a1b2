/*
 * Turns one finger into a stick deflection that others poll, and keeps a picture of it on screen.
 * The touch callbacks pass the finger's place, in the stick's own space, to updateVelocity, which
 * works out position, velocity, degrees and press state together. The skin layer holds background,
 * thumb and stick, and copies the stick position to the thumb each frame. Sprites should be set
 * before the stick, because setJoystick takes the radii from them at that moment.
 */
#include "battle/ui/SneakyJoystick.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

#include <cmath>
#include <new>
#include <numbers>

// ---- SneakyJoystick ----

SneakyJoystick* SneakyJoystick::create() {
    auto* stick = new (std::nothrow) SneakyJoystick();
    return eng::finishCreate(stick, stick && stick->init());
}

SneakyJoystick::~SneakyJoystick() {
    // The listener's callbacks capture this stick, so it must not outlive it; without a director
    // there is nothing to remove from.
    if (eng::Director* d = eng::Director::peekInstance()) d->getEventDispatcher().removeEventListener(m_touchListener);
    removeAllChildren();
}

bool SneakyJoystick::init() {
    if (!eng::Node::init()) return false;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so a press on the stick still goes on to the listeners behind it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    m_touchListener = eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    press = false;
    touchIn = false;
    return true;
}

void SneakyJoystick::onExit() { eng::Node::onExit(); }

// Separate from init(), which only sets up the touches. Half the width gives both radii and the
// height is unused: a width of 200 makes 100. The origin becomes the node's position.
bool SneakyJoystick::initWithRect(eng::Rect rect, bool isBigStick) {
    bigStick = isBigStick;
    stickPosition = {0.f, 0.f};
    degrees = 0.f;
    velocity = {0.f, 0.f};
    autoCenter = true;
    isDPad = false;
    hasDeadzone = false;
    numberOfDirections = 4;
    setJoystickRadius(rect.size.width / 2.f);
    setTouchRadius(rect.size.width / 2.f);
    setThumbRadius(32.f);
    setDeadRadius(0.f);
    setPosition(rect.origin);
    return true;
}

// Radius and square change together, since the distance tests compare squares and take no root.
void SneakyJoystick::setJoystickRadius(float r) {
    joystickRadius = r;
    joystickRadiusSq = r * r;
}

void SneakyJoystick::setTouchRadius(float r) {
    touchRadius = r;
    touchRadiusSq = r * r;
}

void SneakyJoystick::setThumbRadius(float r) {
    thumbRadius = r;
    thumbRadiusSq = r * r;
}

void SneakyJoystick::setDeadRadius(float r) {
    deadRadius = r;
    deadRadiusSq = r * r;
}

// A D-pad treats offsets up to 10 as the centre.
void SneakyJoystick::setIsDPad(bool v) {
    isDPad = v;
    if (v) {
        hasDeadzone = true;
        setDeadRadius(10.f);
    }
}

double SneakyJoystick::round(float x) {
    const double d = x;
    return d > 0 ? std::floor(d + 0.5) : std::ceil(d - 0.5);
}

bool SneakyJoystick::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // Coarse box first, then the circle.
    if (p.x < -touchRadiusSq || p.x > touchRadiusSq || p.y < -touchRadiusSq || p.y > touchRadiusSq) return false;
    if (!(p.x * p.x + p.y * p.y < touchRadiusSq)) return false;
    touchIn = true;
    updateVelocity(p);
    return true;
}

// No radius test here: a finger that began on the stick keeps steering it after leaving the
// circle.
void SneakyJoystick::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchIn = true;
    updateVelocity(convertToNodeSpace(touch->getLocation()));
}

void SneakyJoystick::onTouchEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = autoCenter ? eng::Vec2{0.f, 0.f} : convertToNodeSpace(touch->getLocation());
    // Cleared before updateVelocity, which drops press at the centre only when no finger is down.
    // Without autoCenter a stick let go outside the dead radius keeps its deflection and stays
    // pressed.
    touchIn = false;
    updateVelocity(p);
}

void SneakyJoystick::onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }

void SneakyJoystick::updateVelocity(eng::Vec2 point) {
    // Horizontal only: the stick points right or left.
    float dx = point.x;
    float dy = 0.f;
    const float dSq = dx * dx;
    // Also catches an offset of 0 with a dead radius of 0. A finger passing over the centre zeroes
    // the velocity but keeps press, so it is not taken for a release.
    if (dSq <= deadRadiusSq) {
        velocity = {0.f, 0.f};
        degrees = 0.f;
        stickPosition = {dx, 0.f};
        if (!touchIn) press = false;
        return;
    }
    press = true;
    double angle = std::atan2(0.0, static_cast<double>(dx));
    if (angle < 0) angle += 2 * std::numbers::pi;
    if (isDPad && numberOfDirections > 0) {
        const double sector = (360.0 / numberOfDirections) * std::numbers::pi / 180.0;
        angle = round(static_cast<float>(angle / sector)) * sector;
    }
    // Limits the deflection to the rim, keeping the side: at radius 100 an offset of 150 becomes
    // 100 and velocity 1, and -150 becomes -100 and -1. A D-pad goes to the rim even for an offset
    // of 60.
    if (dSq > joystickRadiusSq || isDPad) {
        dx = static_cast<float>(std::cos(angle) * joystickRadius);
        dy = static_cast<float>(std::sin(angle) * joystickRadius);
    }
    // A stick without a radius (no background picture) cannot deflect.
    velocity = joystickRadius > 0.f ? eng::Vec2{dx / joystickRadius, dy / joystickRadius} : eng::Vec2{0.f, 0.f};
    // With the vertical part dropped, this is 0 for right and 180 for left outside D-pad mode;
    // decodeJoyStick turns them into sectors 0 and 4.
    degrees = static_cast<float>(angle * 180.0 / std::numbers::pi);
    stickPosition = {dx, dy};
}

// ---- SneakyJoystickSkinnedBase ----

SneakyJoystickSkinnedBase* SneakyJoystickSkinnedBase::create() {
    auto* base = new (std::nothrow) SneakyJoystickSkinnedBase();
    return eng::finishCreate(base, base && base->init());
}

SneakyJoystickSkinnedBase::~SneakyJoystickSkinnedBase() {
    // Balances the retain() each setter makes on what it stores.
    if (m_background) m_background->release();
    if (m_thumb) m_thumb->release();
    if (m_joystick) m_joystick->release();
}

bool SneakyJoystickSkinnedBase::init() {
    if (!eng::Layer::init()) return false;
    schedule([this](float dt) { updatePositions(dt); }, 0.f, "updatePositions");
    return true;
}

void SneakyJoystickSkinnedBase::setContentSize(eng::Size s) {
    eng::Layer::setContentSize(s);
    if (m_background) m_background->setContentSize(s);
}

void SneakyJoystickSkinnedBase::setBackgroundSprite(eng::Sprite* sprite) {
    if (m_background) {
        if (m_background->getParent()) m_background->removeFromParent(true);
        m_background->release();
        m_background = nullptr;
    }
    if (!sprite) return;
    sprite->retain();
    m_background = sprite;
    sprite->setScale(0.8f);
    addChild(sprite, 0);
    setContentSize(sprite->getContentSize());
}

void SneakyJoystickSkinnedBase::setThumbSprite(eng::Sprite* sprite) {
    if (m_thumb) {
        if (m_thumb->getParent()) m_thumb->removeFromParent(true);
        m_thumb->release();
        m_thumb = nullptr;
    }
    if (!sprite) return;
    sprite->retain();
    m_thumb = sprite;
    sprite->setScale(0.8f);
    addChild(sprite, 1);
}

void SneakyJoystickSkinnedBase::setJoystick(SneakyJoystick* stick) {
    if (m_joystick) {
        if (m_joystick->getParent()) m_joystick->removeFromParent(true);
        m_joystick->release();
        m_joystick = nullptr;
    }
    if (!stick) return;
    stick->retain();
    m_joystick = stick;
    addChild(stick, 2);
    // The radii are read once, here: half the width of each bounding box, 80 for a box 160 wide. A
    // big stick keeps its own touch radius, so its touch area need not match the picture.
    stick->setThumbRadius(m_thumb ? m_thumb->getBoundingBox().size.width / 2.f : 0.f);
    if (m_background) {
        const float r = m_background->getBoundingBox().size.width / 2.f;
        stick->setJoystickRadius(r);
        if (!stick->getBigStick()) stick->setTouchRadius(r);
    }
}

void SneakyJoystickSkinnedBase::updatePositions(float) {
    if (m_joystick && m_thumb) m_thumb->setPosition(m_joystick->getStickPosition());
}
