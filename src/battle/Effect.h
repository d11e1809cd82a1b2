#pragma once
// A one-shot visual of the fight (an armature, a number drawn with a digit image, or a plain
// image) that stands still while the fight is paused ("PAUSE_FIGHT" / "RESUME_FIGHT").
#include "engine/anim/Armature.h"
#include "battle/FightPause.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace eng {
class AtlasLabel;
}

class Effect : public eng::Node {
public:
    static Effect* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Registers "actor/<name>.ExportJson", creates the armature, scales it, plays movement 0.
    void initWithRes(const std::string& name, float scale);
    // As initWithRes; the armature is scaled by scale / the current scale rate first.
    void initWithArmature(const std::string& name, float scale);
    // As initWithArmature; removes itself from its parent when the movement completes.
    void initWithArmatureAR(const std::string& name, float scale);
    void initWithNumber(const std::string& image, int value, int cellWidth, int cellHeight);
    void initWithImg(const std::string& file);
    [[nodiscard]] const std::string& getResName() const { return m_resName; }

    void pauseFight();
    void resumeFight();

    // ---- virtual operations, in slot order ----
    [[nodiscard]] virtual eng::Armature* getArmature() const { return m_armature; }
    [[nodiscard]] virtual float getScaleRate() const { return m_scaleRate; }
    [[nodiscard]] virtual float getOriginX() const { return m_originX; }
    virtual void setOriginX(float v) { m_originX = v; }
    [[nodiscard]] virtual float getOriginY() const { return m_originY; }
    virtual void setOriginY(float v) { m_originY = v; }
    [[nodiscard]] virtual bool getFollowY() const { return m_followY; }
    virtual void setFollowY(bool v) { m_followY = v; }
    [[nodiscard]] virtual eng::AtlasLabel* getHurtText() const { return m_hurtText; }
    [[nodiscard]] virtual eng::Sprite* getFlagSpt() const { return m_flag; }

protected:
    Effect() = default;

private:
    void buildArmature(const std::string& name, float armatureScale);

    eng::Armature* m_armature = nullptr;  // our child
    float m_scaleRate = 1.f;
    float m_originX = 0.f;
    float m_originY = 0.f;
    bool m_followY = false;
    eng::AtlasLabel* m_hurtText = nullptr;  // our child
    eng::Sprite* m_flag = nullptr;          // our child
    std::string m_resName;
    FightPauseListeners m_pauseListeners;
};
