/*
 * Builds a root node sized to the director's window at init; nothing here resizes it if the window
 * changes later.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* s = new (std::nothrow) Scene();
    return finishCreate(s, s && s->init());
}

bool Scene::init() {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Node* Scene::createCloneInstance() const { return Scene::create(); }

} // namespace eng
