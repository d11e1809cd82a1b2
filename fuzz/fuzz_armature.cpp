// The armature reader, then the building and playing of what it accepts: each armature is made
// through the registry, as the game makes one, and plays its movements (once, looping, by index)
// for a few frames in the running scene.
#include "FuzzSupport.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureDataManager.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpEngine();
    const std::string text = fuzzsupport::text(data, size);
    std::vector<std::shared_ptr<const eng::ArmatureData>> armatures;
    std::string error;
    if (!eng::parseArmatureFile(text, armatures, &error)) {
        if (!armatures.empty()) __builtin_trap();  // nothing is appended on failure
        return 0;
    }
    for (const auto& a : armatures) {
        for (const auto& bone : a->bones) (void)a->boneIndex(bone.name);
        for (const auto& movement : a->movements) (void)a->movementIndex(movement.name);
    }

    // Through the registry, from a file as the game adds one.
    const std::string path = fuzzsupport::scratchDir() + "/fuzz.ExportJson";
    std::ofstream(path, std::ios::binary) << text;
    auto& registry = eng::ArmatureDataManager::getInstance();
    if (!registry.addArmatureFileInfo(path)) return 0;  // the read hook may have changed the bytes
    auto& director = eng::Director::getInstance();
    int built = 0;
    for (const auto& a : armatures) {
        if (++built > 4) break;
        eng::Armature* armature = eng::Armature::create(a->name);
        director.getRunningScene()->addChild(armature);
        int played = 0;
        for (const auto& movement : a->movements) {
            if (++played > 4) break;
            armature->getAnimation()->play(movement.name, played % 2 == 0 ? 0 : -1, played % 3 == 0 ? 1 : -1);
            for (int frame = 0; frame < 4; ++frame) director.mainLoop();
        }
        armature->getAnimation()->playWithIndex(0);
        director.mainLoop();
        armature->getAnimation()->playWithIndex(static_cast<int>(a->movements.size()));  // past the last
        director.mainLoop();
        armature->removeFromParent();
    }
    director.mainLoop();
    registry.removeArmatureFileInfo(path);
    return 0;
}
