#include "core/TipsNode.h"

#include "engine/base/Log.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Text.h"

#include <new>

namespace {
constexpr const char* kTipsFile = "csb/za/tips.csb";
}

TipsNode* TipsNode::create() {
    auto* node = new (std::nothrow) TipsNode();
    return eng::finishCreate(node, node && node->init());
}

bool TipsNode::init() {
    if (!Node::init()) return false;
    eng::Node* root = eng::StudioLoader::createNode(kTipsFile);
    eng::Timeline* timeline = eng::StudioLoader::createTimeline(kTipsFile);
    root->runAction(timeline);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(0.f, 0.f);
    addChild(root);
    // The timeline is ours (through the child), so it cannot outlive this toast.
    if (!timeline->play("play", false, [this] { removeOff(); })) {
        // Without its animation the toast would never leave the screen: go at the first frame.
        scheduleUpdate();
    }
    m_text = root->getChildByPath<eng::ui::Text>("Image_1/Text_1");
    if (!m_text) eng::log("TipsNode: %s has no text label Image_1/Text_1", kTipsFile);
    return true;
}

void TipsNode::setupText(const std::string& text) {
    if (m_text) m_text->setString(text);
}

void TipsNode::removeOff() { removeFromParent(); }

void TipsNode::update(float) {
    unscheduleUpdate();
    removeOff();
}
