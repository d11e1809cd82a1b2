#pragma once
// A bar filled to a percentage. Percentages are clamped to 0..100 and a non-finite value
// (a division by a zero maximum in bad data) shows 0.
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };  // Left: fills from the left edge

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percent = 0.f);

    void loadTexture(const std::string& path);
    [[nodiscard]] const std::string& getTexturePath() const { return m_path; }
    void setPercent(float percent);
    [[nodiscard]] float getPercent() const { return m_percent; }
    void setDirection(Direction d) { m_direction = d; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }

    [[nodiscard]] const char* getDescription() const override { return "LoadingBar"; }
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    LoadingBar() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    std::string m_path;
    RefPtr<Texture> m_texture;
    float m_percent = 0.f;
    Direction m_direction = Direction::Left;
};

} // namespace eng::ui
