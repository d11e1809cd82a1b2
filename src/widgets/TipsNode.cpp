/*
 * Builds the toast's tree in init, where the end-of-play callback is tied to removeOff, so whoever
 * adds the node need not time its removal.
 */
#include "widgets/TipsNode.h"

#include "widgets/EffectNode.h"
#include "engine/base/Log.h"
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
    eng::Node* root = addPlayOnceTree(*this, kTipsFile, [this] { removeOff(); });
    m_text = root->getChildByPath<eng::ui::Text>("Image_1/Text_1");
    if (!m_text) eng::log("TipsNode: %s has no text label Image_1/Text_1", kTipsFile);
    return true;
}

void TipsNode::setupText(const std::string& text) {
    if (m_text) m_text->setString(text);
}

void TipsNode::removeOff() { removeFromParent(); }

void TipsNode::update(float) {
    // Comes first because leaving the parent may drop the last reference, after which this object
    // must not be touched.
    unscheduleUpdate();
    removeOff();
}
