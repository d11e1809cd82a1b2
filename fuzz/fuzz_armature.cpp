// The armature reader; what it accepts is looked up by bone and movement name.
#include "FuzzSupport.h"
#include "engine/anim/ArmatureData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::shared_ptr<const eng::ArmatureData>> armatures;
    std::string error;
    if (!eng::parseArmatureFile(fuzzsupport::text(data, size), armatures, &error)) {
        if (!armatures.empty()) __builtin_trap();  // nothing is appended on failure
        return 0;
    }
    for (const auto& a : armatures) {
        for (const auto& bone : a->bones) (void)a->boneIndex(bone.name);
        for (const auto& movement : a->movements) (void)a->movementIndex(movement.name);
    }
    return 0;
}
