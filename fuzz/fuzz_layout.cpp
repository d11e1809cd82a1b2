// Studio layouts: the reader, then the building of a parsed layout and the playing of every
// section of its timeline (once and looping) for a few frames.
#include "FuzzSupport.h"
#include "engine/studio/LayoutData.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpEngine();
    std::string error;
    auto file = eng::parseLayoutFile(fuzzsupport::text(data, size), "csb/fuzz/layout.csb", &error);
    if (!file) return 0;
    auto& director = eng::Director::getInstance();
    eng::Node* root = eng::StudioLoader::createNode(*file);
    if (!root) return 0;
    director.getRunningScene()->addChild(root);
    if (file->timeline) {
        eng::Timeline* timeline = eng::Timeline::create(file->timeline);
        root->runAction(timeline);
        int played = 0;
        for (const auto& section : file->timeline->sections) {
            if (++played > 6) break;
            timeline->play(section.name, played % 2 == 0);
            for (int frame = 0; frame < 3; ++frame) director.mainLoop();
        }
    }
    director.mainLoop();
    root->removeFromParent();
    director.mainLoop();
    return 0;
}
