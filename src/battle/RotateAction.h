#pragma once
// A point on a spiral: a centre, an angle (degrees, counter-clockwise from +x) and a radius give
// the draw point. The soul orbs change the radius and angle each frame and, while homing, move
// the centre under the point.
class RotateAction {
public:
    // Stores the values and computes the draw point.
    RotateAction(float angle, float radius, float originX, float originY);

    // Draw point = centre + radius in the direction of the angle.
    void resetScreenXY();
    // Moves the centre to (x, y) keeping the draw point: radius and angle (0 to 360) become the
    // draw point's polar values around the new centre; a draw point on the centre gives angle 0.
    void resetOriginXY(float x, float y);

    [[nodiscard]] float getDrawX() const { return m_drawX; }
    [[nodiscard]] float getDrawY() const { return m_drawY; }
    [[nodiscard]] float getRadius() const { return m_radius; }
    void setRadius(float r) { m_radius = r; }
    [[nodiscard]] float getAngle() const { return m_angle; }
    void setAngle(float a) { m_angle = a; }
    [[nodiscard]] float getOriginX() const { return m_originX; }
    [[nodiscard]] float getOriginY() const { return m_originY; }

private:
    float m_originX = 0.f;
    float m_originY = 0.f;
    float m_asinAngle = 0.f;
    float m_acosAngle = 0.f;
    float m_angle = 0.f;
    float m_drawX = 0.f;
    float m_drawY = 0.f;
    float m_radius = 0.f;
};
