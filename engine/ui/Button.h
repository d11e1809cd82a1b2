#pragma once
// A push button: normal, pressed and disabled images and a title text. Headless, the title is
// kept as data for a renderer; the content size follows the normal image unless the size is
// kept (setUnifySizeEnabled) or the image is missing (then the current size stays, so a button
// whose picture is absent can still be tapped).
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = {}, const std::string& disabled = {});

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = {});
    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    [[nodiscard]] const std::string& getNormalTexturePath() const { return m_normal; }
    [[nodiscard]] const std::string& getPressedTexturePath() const { return m_pressed; }
    [[nodiscard]] const std::string& getDisabledTexturePath() const { return m_disabled; }
    // The image shown now: disabled, pressed (while held) or normal; falls back to normal.
    [[nodiscard]] const std::string& getCurrentTexturePath() const;
    // true: loading an image keeps the button's own size.
    void setUnifySizeEnabled(bool keep) { m_keepSize = keep; }
    [[nodiscard]] bool isUnifySizeEnabled() const { return m_keepSize; }

    void setTitleText(const std::string& text) { m_title = text; }
    [[nodiscard]] const std::string& getTitleText() const { return m_title; }
    void setTitleColor(Color3B c) { m_titleColor = c; }
    [[nodiscard]] Color3B getTitleColor() const { return m_titleColor; }
    void setTitleFontSize(float s) { m_titleFontSize = s; }
    [[nodiscard]] float getTitleFontSize() const { return m_titleFontSize; }
    void setTitleFontName(const std::string& f) { m_titleFont = f; }
    [[nodiscard]] const std::string& getTitleFontName() const { return m_titleFont; }

    [[nodiscard]] const char* getDescription() const override { return "Button"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    bool init() override;

protected:
    Button() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_normal, m_pressed, m_disabled;
    RefPtr<Texture> m_normalTex, m_pressedTex, m_disabledTex;
    std::string m_title;
    std::string m_titleFont;
    Color3B m_titleColor = Color3B::WHITE;
    float m_titleFontSize = 20.f;
    bool m_keepSize = false;
};

} // namespace eng::ui
