#pragma once
// An image node. Its content size is the texture's size; a missing file gives an empty sprite of
// size 0 (and one log line), never a crash or nullptr.
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureCache.h"

#include <string>

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create();  // no texture
    static Sprite* create(const std::string& file);
    bool init() override;
    bool initWithFile(const std::string& file);

    // Replaces the texture; the content size follows it (a missing file: size 0).
    void setTexture(const std::string& file);
    [[nodiscard]] const std::string& getTexturePath() const { return m_texturePath; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    // The part of the texture drawn (whole texture by default); the content size follows it.
    void setTextureRect(const Rect& r);
    [[nodiscard]] Rect getTextureRect() const { return m_textureRect; }
    void setFlippedX(bool f) { m_flippedX = f; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    void setFlippedY(bool f) { m_flippedY = f; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    // One quad of the texture rect over the content, with the node's program state; nothing
    // without a texture or outside the renderer's view.
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    Sprite() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_texturePath;  // the path asked for, kept even when the file is missing
    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend;
};

} // namespace eng
