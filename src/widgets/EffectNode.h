#pragma once
// A one-shot animation from a studio file: plays the timeline "play" once and removes itself
// from its parent at the end. Create it empty, then fill it with initWithRes or initUplevel.
#include "engine/scene/Node.h"

#include <functional>
#include <string>

// Loads the studio file, adds its tree to owner (anchored at its centre, on owner's origin) with
// its timeline running, and plays "play" once, calling atEnd at its end. When "play" cannot
// start, owner's update is scheduled instead, so an owner that leaves in update() goes at the
// first frame rather than staying for ever. Returns the tree for the caller to place and fill.
eng::Node* addPlayOnceTree(eng::Node& owner, const std::string& path, std::function<void()> atEnd);

class EffectNode : public eng::Node {
public:
    // Autoreleased, empty; null only when the node cannot be initialised.
    static EffectNode* create();

    // Builds the effect of the studio file, centred on this node's origin. Returns 1.
    int initWithRes(const std::string& path);

    // The level-up banner "csb/za/levelup.csb", centred on the screen (GameUtils::winSize halved)
    // within this node, its "bg_img/level_img/level_atlas" showing the level. Returns 1.
    int initUplevel(int level);

    // Removes the effect from its parent (the end of "play").
    void removeOff();

    void update(float dt) override;

protected:
    EffectNode() = default;

private:
    // Loads the file, runs its timeline on the tree and plays "play" once. The tree is returned
    // (already a child) for the caller to place and fill.
    eng::Node* build(const std::string& path);
};
