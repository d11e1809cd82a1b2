#pragma once
// The layer above the fighters on which hits pop their damage and heal numbers, crit and miss
// marks and armature hit effects. It also holds each fighter's hurt-effect layer.
#include "engine/scene/Layer.h"

#include <string>

class Effect;
namespace eng {
class Armature;
}

class HitEffectLayer : public eng::Layer {
public:
    static HitEffectLayer* create();

    // position: the struck fighter's position in the actor layer.
    void addHurtNum(bool isHero, int value, eng::Vec2 position);
    void addCritHurtNum(bool isHero, int value, eng::Vec2 position);
    void addCritFlag(eng::Vec2 position);
    void addMissFlag(eng::Vec2 position);
    void addArmatureEff(const std::string& name, eng::Vec2 position);
    void delEffect(Effect* effect);

protected:
    HitEffectLayer() = default;

private:
    void popNumber(const std::string& image, int value, int cellW, int cellH, eng::Vec2 position, float peak,
                   float settle, float shrink);
    void popFlag(const std::string& image, eng::Vec2 position, float settle);
};
