// The property-list reader and the particle settings read from it; settings that pass are run
// as a particle system for a few frames.
#include "FuzzSupport.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpEngine();
    eng::Value value;
    if (!eng::plist::parse(fuzzsupport::text(data, size), value)) return 0;
    if (value.type() != eng::Value::Type::Map) return 0;
    std::string error;
    auto config = eng::parseParticleConfig(value.asValueMap(), &error);
    if (!config) return 0;
    auto& director = eng::Director::getInstance();
    eng::ParticleSystem* system = eng::ParticleSystem::create(config);
    director.getRunningScene()->addChild(system);
    for (int frame = 0; frame < 4; ++frame) director.mainLoop();
    system->removeFromParent();
    director.mainLoop();
    return 0;
}
