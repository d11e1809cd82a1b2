#pragma once
// Builds live nodes from studio layout files (see LayoutData.h and res/README.md).
//
//   Node* root = StudioLoader::createNode("csb/za/tips.csb");
//   Timeline* tl = StudioLoader::createTimeline("csb/za/tips.csb");
//   root->runAction(tl);
//   tl->play("play", false, [this] { removeOff(); });
//
// Files are parsed once (LayoutCache); every createNode builds a fresh tree. Node kinds map to
// Node, Sprite, ui::Layout, ui::ImageView, ui::Button, ui::Text, ui::TextAtlas, ui::TextBMFont,
// ui::LoadingBar, ui::TextField, ui::CheckBox, ui::ListView, ui::ScrollView, an embedded layout,
// or a ParticleSystem. Widgets are found afterwards by name path (Node::getChildByPath).
#include "engine/scene/Node.h"
#include "engine/studio/LayoutData.h"
#include "engine/studio/Timeline.h"

#include <string>

namespace eng {

class StudioLoader {
public:
    // Autoreleased. Never nullptr: a missing or malformed file gives an empty Node and one log
    // line, so a screen with a broken resource shows nothing instead of crashing.
    static Node* createNode(const std::string& path);
    // Autoreleased. Never nullptr: a file without a timeline (or a missing file) gives an empty
    // timeline whose plays fail with a log line.
    static Timeline* createTimeline(const std::string& path);

    // From parsed data (tests, benchmarks). nullptr only when allocation fails.
    static Node* createNode(const LayoutFile& file);

    // Loads the file and everything it embeds or names as a layout or particle file, without
    // building nodes. False with a description of the first problem.
    static bool check(const std::string& path, std::string* error);
};

} // namespace eng
