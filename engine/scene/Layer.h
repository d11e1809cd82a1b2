#pragma once
// Plain layers (a container the size of the window) and colour layers (a filled rectangle).
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;  // content size = window size, anchor bottom-left

protected:
    Layer() = default;
    Node* createCloneInstance() const override;
};

class LayerColor : public Layer {
public:
    // Window-sized, or the given size.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);

    // Colour and opacity of the fill (the node's colour and opacity). The opacity is the fill's
    // only: a dim backdrop under a popup leaves the popup opaque.
    void setLayerColor(Color4B c);
    [[nodiscard]] Color4B getLayerColor() const;
    [[nodiscard]] bool cascadesOpacity() const override { return false; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    LayerColor() = default;
    Node* createCloneInstance() const override;
};

} // namespace eng
