#pragma once
// A panel: a widget that contains others, with an optional background image or colour. With
// clipping on, touches outside its rectangle do not reach the widgets inside it.
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundImage(const std::string& path);
    [[nodiscard]] const std::string& getBackGroundImage() const { return m_background; }
    void setClippingEnabled(bool on) { m_clipping = on; }
    [[nodiscard]] bool isClippingEnabled() const { return m_clipping; }

    [[nodiscard]] const char* getDescription() const override { return "Layout"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    [[nodiscard]] bool clipsDrawing() const override { return m_clipping; }

protected:
    Layout() = default;
    [[nodiscard]] bool clipsTouches() const override { return m_clipping; }
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_background;
    RefPtr<Texture> m_backgroundTex;
    bool m_clipping = false;
};

} // namespace eng::ui
