#pragma once
// The emitter settings of a particle property list (the common ".plist" format particle editors
// write: "maxParticles", "duration", "emitterType", "textureFileName", ...).
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <memory>
#include <string>

namespace eng {

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1.f;        // seconds; -1 emits for ever
    int emitterType = 0;          // 0 gravity, 1 radius
    float lifespan = 0.f;
    float lifespanVariance = 0.f;
    float angle = 0.f;
    float speed = 0.f;
    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;
    Vec2 gravity;
    float startSize = 0.f;
    float finishSize = 0.f;
    Color4B startColor;
    Color4B finishColor;
    int blendSource = 0;
    int blendDestination = 0;
    std::string textureFileName;  // relative to the plist's folder
    bool hasEmbeddedTexture = false;
    ValueMap raw;                 // every key of the file, for settings not named above

    [[nodiscard]] bool loops() const { return duration < 0.f; }
};

// Reads a particle property list. nullptr and a line in *error when the file is not a dictionary
// or a required setting is missing or out of range.
std::shared_ptr<const ParticleConfig> parseParticleConfig(const ValueMap& plist, std::string* error = nullptr);

// Through FileUtils, parsed once per path. nullptr, with one log line, on failure.
std::shared_ptr<const ParticleConfig> loadParticleConfig(const std::string& path);
void clearParticleConfigCache();

} // namespace eng
