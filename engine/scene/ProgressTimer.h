#pragma once
// A sprite shown in part: radially (a clock hand sweeping) or as a bar. The percentage (0..100)
// is what the progress actions drive; headless it is only kept for a renderer and tests.
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);  // sprite may be nullptr
    bool initWithSprite(Sprite* sprite);

    // Clamped to 0..100; a non-finite value counts as 0.
    void setPercentage(float percent);
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    void setType(Type t) { m_type = t; }
    [[nodiscard]] Type getType() const { return m_type; }
    void setReverseDirection(bool r) { m_reverse = r; }
    [[nodiscard]] bool isReverseDirection() const { return m_reverse; }
    void setMidpoint(Vec2 p) { m_midpoint = p; }
    [[nodiscard]] Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 r) { m_barChangeRate = r; }
    [[nodiscard]] Vec2 getBarChangeRate() const { return m_barChangeRate; }
    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    ProgressTimer() = default;
    Node* createCloneInstance() const override;
    void copyPropertiesFrom(const Node& source) override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0.f;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
};

} // namespace eng
