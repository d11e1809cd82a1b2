#pragma once
// One finger on the screen, from touch down to touch up. Locations are design points (y up).
// The GL view owns touches; a Touch* is valid during the callbacks of its touch.
#include "engine/base/Geometry.h"

namespace eng {

class Touch {
public:
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }
    // The location in view pixels (y down).
    [[nodiscard]] Vec2 getLocationInView() const;

    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

} // namespace eng
