#pragma once
// The root of a node tree the director runs. Its content size is the window size (design units)
// and its anchor is the bottom-left corner.
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
    Node* createCloneInstance() const override;
};

} // namespace eng
