/*
 * Sets up window-sized layers anchored at the bottom left, and colour layers that keep their fill
 * in the node's own colour and opacity.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace eng {

Layer* Layer::create() {
    auto* l = new (std::nothrow) Layer();
    return finishCreate(l, l && l->init());
}

bool Layer::init() {
    setAnchorPoint({0.f, 0.f});
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Node* Layer::createCloneInstance() const { return Layer::create(); }

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* l = new (std::nothrow) LayerColor();
    return finishCreate(l, l && l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the window size and would overwrite this one.
    setContentSize({width, height});
    setLayerColor(color);
    return true;
}

void LayerColor::setLayerColor(Color4B c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

Color4B LayerColor::getLayerColor() const {
    Color3B c = getColor();
    return {c.r, c.g, c.b, getOpacity()};
}

// The 0 x 0 size is only a placeholder: clone() calls copyPropertiesFrom next, which brings the
// real content size.
Node* LayerColor::createCloneInstance() const { return LayerColor::create(getLayerColor(), 0.f, 0.f); }

} // namespace eng
