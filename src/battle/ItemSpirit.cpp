/*
 * Moves a particle along a polar orbit: the radius and angle are stepped, then the node is placed
 * at the resulting draw point. initPos must run first, because updatePos and setOriginPos do
 * nothing to the position without an orbit.
 */
#include "battle/ItemSpirit.h"

#include "engine/fx/ParticleSystem.h"

#include <cstdlib>
#include <new>

ItemSpirit* ItemSpirit::create() {
    auto* orb = new (std::nothrow) ItemSpirit();
    return eng::finishCreate(orb, orb && orb->init());
}

void ItemSpirit::initPos(float x, float y) {
    auto* particle = eng::ParticleSystem::create(kParticleFile);
    particle->setTextureWithRect(kTextureFile, eng::Rect(0.f, 0.f, 32.f, 32.f));
    addChild(particle);
    setPosition(x, y);
    const auto angle = static_cast<float>(std::labs(lrand48() % 160) + 10);
    m_orbit.emplace(angle, 5.f, x, y - 10.f);
    m_speed = static_cast<float>(std::labs(lrand48() % 8) + 5);
    m_angleStep = static_cast<float>(std::labs(lrand48() % 15) / 5);
}

void ItemSpirit::updatePos() {
    ++m_count;
    if (!m_orbit) return;
    RotateAction& orbit = *m_orbit;
    if (m_act == 0) {
        // The speed falls by 0.5 a frame, so a start of 5 adds 5 + 4.5 + ... + 0.5 = 27.5 and the
        // orb rests at radius 32.5 after ten frames.
        orbit.setRadius(orbit.getRadius() + m_speed);
        if (m_speed > 0.f) m_speed -= 0.5f;
    } else if (m_act == 1) {
        orbit.setRadius(orbit.getRadius() - m_speed);
        orbit.setAngle(orbit.getAngle() + m_angleStep);
        if (m_speed < 8.f) m_speed += 0.3f;
    }
    orbit.resetScreenXY();
    setPosition(orbit.getDrawX(), orbit.getDrawY());
}

void ItemSpirit::setOriginPos(float x, float y) {
    if (m_orbit) m_orbit->resetOriginXY(x, y);
}

bool ItemSpirit::hit() const { return m_orbit && m_orbit->getRadius() < 10.f; }

void ItemSpirit::setAct(int a) {
    m_act = a;
    m_count = 0;
}
