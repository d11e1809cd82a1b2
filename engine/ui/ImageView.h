#pragma once
// An image widget. The content size follows the image unless the size is kept
// (setUnifySizeEnabled(true): "load while keeping the widget's own size") or the image is
// missing (then the current size stays; the texture is empty and the cache logs once).
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);

    void loadTexture(const std::string& path);
    [[nodiscard]] const std::string& getTexturePath() const { return m_path; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setUnifySizeEnabled(bool keep) { m_keepSize = keep; }
    [[nodiscard]] bool isUnifySizeEnabled() const { return m_keepSize; }

    [[nodiscard]] const char* getDescription() const override { return "ImageView"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    ImageView() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_path;
    RefPtr<Texture> m_texture;
    bool m_keepSize = false;
};

} // namespace eng::ui
