#pragma once
// A projectile as the hurt paths see it: who shot it, the segment it hits with, and the values
// the shot carries. The projectile's flight, burst and landing are built on this class.
#include "battle/Actor.h"
#include "battle/SkillTag.h"

#include <memory>

class Bullet : public Actor {
public:
    static Bullet* create();

    [[nodiscard]] virtual int getOwnerType() const { return m_ownerType; }  // 1 the hero's
    void setOwnerType(int v) { m_ownerType = v; }
    [[nodiscard]] virtual int getAttackTag() const { return m_attackTag; }
    void setAttackTag(int v) { m_attackTag = v; }
    [[nodiscard]] virtual bool getHit2Ground() const { return m_hit2Ground; }
    void setHit2Ground(bool v) { m_hit2Ground = v; }
    [[nodiscard]] virtual bool getHit2Air() const { return m_hit2Air; }
    void setHit2Air(bool v) { m_hit2Air = v; }
    [[nodiscard]] virtual bool getHit2Wall() const { return m_hit2Wall; }
    void setHit2Wall(bool v) { m_hit2Wall = v; }
    [[nodiscard]] virtual bool getAlive() const { return m_alive; }
    void setAlive(bool v) { m_alive = v; }
    // The segment in force; the bullet owns its copy.
    [[nodiscard]] virtual const SkillTag* getCurrSkillTag() const { return m_tag.get(); }
    void setCurrSkillTag(const SkillTag* tag) { m_tag = tag ? std::make_unique<SkillTag>(*tag) : nullptr; }
    [[nodiscard]] virtual float getBaseAttack() const { return m_baseAttack; }
    void setBaseAttack(float v) { m_baseAttack = v; }
    [[nodiscard]] virtual int getBaseCrit() const { return m_baseCrit; }
    void setBaseCrit(int v) { m_baseCrit = v; }
    [[nodiscard]] virtual int getComboFactor() const { return m_comboFactor; }
    void setComboFactor(int v) { m_comboFactor = v; }

protected:
    Bullet() = default;

private:
    int m_ownerType = 0;
    int m_attackTag = -1;
    bool m_hit2Ground = false;
    bool m_hit2Air = false;
    bool m_hit2Wall = false;
    bool m_alive = true;
    std::unique_ptr<SkillTag> m_tag;
    float m_baseAttack = 0.f;
    int m_baseCrit = 0;
    int m_comboFactor = 0;
};
