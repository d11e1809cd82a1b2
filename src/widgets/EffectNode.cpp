/*
 * Plays a studio animation once on a node that then takes itself off its parent. Both init methods
 * go through build, which gives addPlayOnceTree a callback to removeOff. The node leaves from that
 * callback when "play" ends or, when "play" cannot start, from its first update.
 */
#include "widgets/EffectNode.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/TextAtlas.h"

#include <new>
#include <utility>

EffectNode* EffectNode::create() {
    auto* node = new (std::nothrow) EffectNode();
    return eng::finishCreate(node, node && node->init());
}

eng::Node* addPlayOnceTree(eng::Node& owner, const std::string& path, std::function<void()> atEnd) {
    eng::Node* root = eng::StudioLoader::createNode(path);
    eng::Timeline* timeline = eng::StudioLoader::createTimeline(path);
    root->runAction(timeline);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(0.f, 0.f);
    owner.addChild(root);
    // The timeline is the owner's (through the child), so it cannot outlive the callback's target.
    if (!timeline->play("play", false, std::move(atEnd))) owner.scheduleUpdate();
    return root;
}

eng::Node* EffectNode::build(const std::string& path) {
    return addPlayOnceTree(*this, path, [this] { removeOff(); });
}

int EffectNode::initWithRes(const std::string& path) {
    build(path);
    return 1;
}

int EffectNode::initUplevel(int level) {
    eng::Node* root = build("csb/za/levelup.csb");
    // This moves the tree within the node, so the banner is centred on the screen only while the
    // node itself sits at the screen's origin. A winSize of 960 by 640 puts the tree at (480,
    // 320).
    root->setPosition(GameUtils::winSize.width / 2, GameUtils::winSize.height / 2);
    if (auto* atlas = root->getChildByPath<eng::ui::TextAtlas>("bg_img/level_img/level_atlas")) {
        atlas->setString(Convert2String(level));
    } else {
        eng::log("EffectNode: csb/za/levelup.csb has no label bg_img/level_img/level_atlas");
    }
    return 1;
}

void EffectNode::removeOff() { removeFromParent(); }

void EffectNode::update(float) {
    // Done before removeOff, because leaving the parent can release the last reference to this
    // node; nothing may touch it afterwards.
    unscheduleUpdate();
    removeOff();
}
