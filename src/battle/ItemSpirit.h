#pragma once
// A soul orb: a small particle node that drifts out of a dying monster on a spiral (act 0),
// then, handed to the hero's guardian, spirals into it (act 1) and counts as one ghost point
// when it is close enough. Its owner (a monster, then the guardian) keeps it in a list and
// steps it once per frame; the node itself sits on the actor layer's ghost layer.
#include "battle/RotateAction.h"
#include "engine/scene/Node.h"

#include <optional>

class ItemSpirit : public eng::Node {
public:
    static constexpr const char* kParticleFile = "img/battle/soul.plist";
    static constexpr const char* kTextureFile = "img/battle/soul.png";

    // An orb with no particle and no orbit yet; initPos gives it both.
    static ItemSpirit* create();

    // The particle, the position and the orbit around (x, y - 10) at radius 5; the angle
    // (10 to 169 degrees), the radial speed (5 to 12) and the homing angle step (0 to 2) are drawn
    // from lrand48 in that order.
    void initPos(float x, float y);
    // One frame: act 0 drifts out and slows to a stop, act 1 spirals in faster and faster; the
    // node moves to the orbit's draw point. Without an orbit only the frame count moves.
    void updatePos();
    // Re-centres the orbit on (x, y) keeping the orb where it is.
    void setOriginPos(float x, float y);
    // True when the orbit's radius is below 10 (the orb has reached its centre).
    [[nodiscard]] bool hit() const;
    // act = a, count = 0.
    void setAct(int a);

    // ---- virtual operations ----
    [[nodiscard]] virtual int getAct() const { return m_act; }
    [[nodiscard]] virtual int getCount() const { return m_count; }

    [[nodiscard]] float getSpeed() const { return m_speed; }
    [[nodiscard]] float getAngleStep() const { return m_angleStep; }
    // Empty before initPos.
    [[nodiscard]] const std::optional<RotateAction>& getOrbit() const { return m_orbit; }

protected:
    ItemSpirit() = default;

private:
    float m_speed = 0.f;
    float m_angleStep = 0.f;
    std::optional<RotateAction> m_orbit;
    int m_act = 0;
    int m_count = 0;
};
