/*
 * Turns a particle property list into a ParticleConfig and keeps the result by path.
 * loadParticleConfig tries the cache, checks that the file exists, reads its dictionary and passes
 * it to parseParticleConfig, which validates some settings and gives defaults to absent ones.
 * Results are shared pointers to const, so many emitters can use one config.
 */
#include "engine/fx/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace eng {
namespace {
// Does no range or NaN check; a caller that needs one makes it, as channel and the duration test
// do.
float num(const ValueMap& m, const char* key, float def = 0.f) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second.asFloat();
}

// An integer setting; a real is clamped to the int range first and NaN reads as def.
int integer(const ValueMap& m, const char* key, int def = 0) {
    auto it = m.find(key);
    if (it == m.end()) return def;
    if (it->second.type() == Value::Type::Double) return clampedInt(it->second.asDouble(), def);
    return it->second.asInt();
}

std::uint8_t channel(const ValueMap& m, const std::string& key, float def) {
    float v = num(m, key.c_str(), def);
    // NaN must go before the clamp, which would let it through to lround. In range, 0.5 becomes
    // 127.5 and rounds to 128.
    if (!std::isfinite(v)) v = def;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Absent channels read as 1, so a colour missing from the file is opaque white.
Color4B color(const ValueMap& m, const std::string& prefix) {
    return {channel(m, prefix + "Red", 1.f), channel(m, prefix + "Green", 1.f), channel(m, prefix + "Blue", 1.f),
            channel(m, prefix + "Alpha", 1.f)};
}

std::map<std::string, std::shared_ptr<const ParticleConfig>>& cache() {
    static std::map<std::string, std::shared_ptr<const ParticleConfig>> c;
    return c;
}
} // namespace

std::shared_ptr<const ParticleConfig> parseParticleConfig(const ValueMap& m, std::string* error) {
    auto fail = [error](const char* what) -> std::shared_ptr<const ParticleConfig> {
        if (error) *error = what;
        return nullptr;
    };
    if (m.empty()) return fail("not a particle dictionary");
    if (!m.count("maxParticles")) return fail("no maxParticles");
    auto c = std::make_shared<ParticleConfig>();
    // ParticleSystem::draw reads further settings from this copy, such as speedVariance and
    // maxRadius.
    c->raw = m;
    c->maxParticles = integer(m, "maxParticles");
    if (c->maxParticles <= 0 || c->maxParticles > 100000) return fail("maxParticles out of range");
    c->duration = num(m, "duration", -1.f);
    // After this test -1 is the only negative duration left, which is what loops() relies on. 0
    // passes, while -0.5, NaN and infinity are refused.
    if (!std::isfinite(c->duration) || (c->duration < 0.f && c->duration != -1.f)) return fail("duration must be -1 or at least 0");
    c->emitterType = integer(m, "emitterType");
    if (c->emitterType != 0 && c->emitterType != 1) return fail("emitterType must be 0 or 1");
    // The lifespan isn't checked here; draw shows nothing when it is 0 or less.
    c->lifespan = num(m, "particleLifespan");
    c->lifespanVariance = num(m, "particleLifespanVariance");
    c->angle = num(m, "angle");
    c->speed = num(m, "speed");
    c->sourcePosition = {num(m, "sourcePositionx"), num(m, "sourcePositiony")};
    c->sourcePositionVariance = {num(m, "sourcePositionVariancex"), num(m, "sourcePositionVariancey")};
    c->gravity = {num(m, "gravityx"), num(m, "gravityy")};
    c->startSize = num(m, "startParticleSize");
    c->finishSize = num(m, "finishParticleSize");
    c->startColor = color(m, "startColor");
    c->finishColor = color(m, "finishColor");
    c->blendSource = integer(m, "blendFuncSource");
    c->blendDestination = integer(m, "blendFuncDestination");
    if (auto it = m.find("textureFileName"); it != m.end()) c->textureFileName = it->second.asString();
    if (auto it = m.find("textureImageData"); it != m.end()) c->hasEmbeddedTexture = !it->second.asString().empty();
    // Embedded image data is enough to pass, but only its presence is recorded. With no file name,
    // create loads no texture and the particles are drawn as plain squares.
    if (c->textureFileName.empty() && !c->hasEmbeddedTexture) return fail("no textureFileName");
    return c;
}

std::shared_ptr<const ParticleConfig> loadParticleConfig(const std::string& path) {
    auto& c = cache();
    // The key is the path as given, so two spellings of one file are parsed separately.
    if (auto it = c.find(path); it != c.end()) return it->second;
    if (!FileUtils::getInstance().isFileExist(path)) {
        logWarning("ParticleSystem: missing particle file %s", path.c_str());
        return nullptr;
    }
    std::string error;
    auto config = parseParticleConfig(plist::readDictionary(path), &error);
    if (!config) {
        logWarning("ParticleSystem: bad particle file %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    // Only good configs are stored, so a missing or bad file is tried, and logged, again on each
    // call.
    c[path] = config;
    return config;
}

// Emitters hold their config by shared pointer and keep it; only later loads read the file again.
void clearParticleConfigCache() { cache().clear(); }

} // namespace eng
