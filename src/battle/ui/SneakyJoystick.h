#pragma once
// The battle's thumb stick. SneakyJoystick is an invisible node that takes touches inside a
// circle around its origin and turns the finger's horizontal offset into a stick position, a
// velocity, an angle and a pressed state (the vertical offset is always taken as 0).
// SneakyJoystickSkinnedBase holds one stick with a background and a thumb sprite and moves the
// thumb to the stick position every frame.
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {
class Touch;
class Event;
}

class SneakyJoystick : public eng::Node {
public:
    static SneakyJoystick* create();
    ~SneakyJoystick() override;

    bool init() override;  // the touch listener
    void onExit() override;

    bool initWithRect(eng::Rect rect, bool isBigStick);

    // ---- virtual operations ----
    [[nodiscard]] virtual bool getBigStick() const { return bigStick; }
    [[nodiscard]] virtual eng::Vec2 getStickPosition() const { return stickPosition; }
    [[nodiscard]] virtual float getDegrees() const { return degrees; }
    [[nodiscard]] virtual eng::Vec2 getVelocity() const { return velocity; }
    [[nodiscard]] virtual bool getAutoCenter() const { return autoCenter; }
    virtual void setAutoCenter(bool v) { autoCenter = v; }
    [[nodiscard]] virtual bool getIsDPad() const { return isDPad; }
    [[nodiscard]] virtual bool getHasDeadzone() const { return hasDeadzone; }
    virtual void setHasDeadzone(bool v) { hasDeadzone = v; }
    [[nodiscard]] virtual int getNumberOfDirections() const { return numberOfDirections; }
    virtual void setNumberOfDirections(int n) { numberOfDirections = n; }
    [[nodiscard]] virtual float getJoystickRadius() const { return joystickRadius; }
    [[nodiscard]] virtual float getTouchRadius() const { return touchRadius; }
    [[nodiscard]] virtual float getThumbRadius() const { return thumbRadius; }
    [[nodiscard]] virtual float getDeadRadius() const { return deadRadius; }
    [[nodiscard]] virtual bool getPress() const { return press; }
    [[nodiscard]] virtual bool getTouchIn() const { return touchIn; }
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    void setJoystickRadius(float r);
    void setTouchRadius(float r);
    void setThumbRadius(float r);
    void setDeadRadius(float r);
    void setIsDPad(bool v);  // true also turns the dead zone on with radius 10

    // Nearest whole number, halves away from zero.
    static double round(float x);

    void touchDelegateRetain() { retain(); }
    void touchDelegateRelease() { release(); }

protected:
    SneakyJoystick() = default;

private:
    void updateVelocity(eng::Vec2 point);

    float joystickRadiusSq = 0.f;
    float touchRadiusSq = 0.f;
    float thumbRadiusSq = 0.f;
    float deadRadiusSq = 0.f;
    bool bigStick = false;
    eng::Vec2 stickPosition;
    float degrees = 0.f;
    eng::Vec2 velocity;
    bool autoCenter = false;
    bool isDPad = false;
    bool hasDeadzone = false;
    int numberOfDirections = 0;
    float joystickRadius = 0.f;
    float touchRadius = 0.f;
    float thumbRadius = 0.f;
    float deadRadius = 0.f;
    bool press = false;
    bool touchIn = false;
    eng::ListenerId m_touchListener;
};

class SneakyJoystickSkinnedBase : public eng::Layer {
public:
    static SneakyJoystickSkinnedBase* create();
    ~SneakyJoystickSkinnedBase() override;

    bool init() override;

    void setBackgroundSprite(eng::Sprite* sprite);
    void setThumbSprite(eng::Sprite* sprite);
    void setJoystick(SneakyJoystick* stick);
    [[nodiscard]] eng::Sprite* getBackgroundSprite() const { return m_background; }
    [[nodiscard]] eng::Sprite* getThumbSprite() const { return m_thumb; }
    [[nodiscard]] SneakyJoystick* getJoystick() const { return m_joystick; }

    void setContentSize(eng::Size s) override;  // resizes the background too
    void updatePositions(float dt);

protected:
    SneakyJoystickSkinnedBase() = default;

private:
    // Retained while held.
    eng::Sprite* m_background = nullptr;
    eng::Sprite* m_thumb = nullptr;
    SneakyJoystick* m_joystick = nullptr;
};
