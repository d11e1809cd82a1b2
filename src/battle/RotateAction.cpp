/*
 * Converts between polar and screen coordinates around a centre that can move. The angle and
 * radius setters leave the draw point as it was, so resetScreenXY must follow them, and must run
 * before resetOriginXY, which works from the draw point.
 */
#include "battle/RotateAction.h"

#include <algorithm>
#include <cmath>

RotateAction::RotateAction(float angle, float radius, float originX, float originY)
    : m_originX(originX), m_originY(originY), m_angle(angle), m_radius(radius) {
    resetScreenXY();
}

void RotateAction::resetScreenXY() {
    const double a = static_cast<double>(m_angle) * 3.141592653589793 / 180.0;
    m_drawX = static_cast<float>(std::cos(a) * m_radius + m_originX);
    m_drawY = static_cast<float>(std::sin(a) * m_radius + m_originY);
}

void RotateAction::resetOriginXY(float x, float y) {
    m_originX = x;
    m_originY = y;
    const float dx = m_drawX - x;
    const float dy = m_drawY - y;
    const double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    m_radius = static_cast<float>(r);
    // With no distance there is no direction, and the ratios below would divide by zero.
    if (r == 0.0) {
        m_asinAngle = m_acosAngle = 0.f;
        m_angle = 0.f;
        return;
    }
    // Rounding can put the ratios just past 1 on the axes, where asin and acos give NaN.
    const double sinRatio = std::clamp(static_cast<double>(dy) / r, -1.0, 1.0);
    const double cosRatio = std::clamp(static_cast<double>(dx) / r, -1.0, 1.0);
    m_asinAngle = static_cast<float>(std::asin(sinRatio) * 57.29578);
    m_acosAngle = static_cast<float>(std::acos(cosRatio) * 57.295780181884766);
    // Asin covers only -90 to 90 degrees, so the signs of dx and dy pick the quadrant. For dx -3
    // and dy -4, r is 5, asin gives about -53.13 and the angle becomes 233.13; for dx 3 and dy -4
    // it becomes 306.87.
    if (dx >= 0.f && dy >= 0.f) m_angle = m_asinAngle;
    else if (dx <= 0.f && dy >= 0.f) m_angle = m_acosAngle;
    else if (dx <= 0.f && dy <= 0.f) m_angle = 180.f - m_asinAngle;
    else m_angle = m_asinAngle + 360.f;
}
