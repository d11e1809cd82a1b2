#pragma once
// Events handed to listeners. They live only for the dispatch; copy what you keep.
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace eng {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Key codes; Back is the device's back key.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Escape = 36,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
};

class Event {
public:
    enum class Type { Custom, Touch, Keyboard };
    explicit Event(Type t) : m_type(t) {}
    virtual ~Event() = default;
    [[nodiscard]] Type getType() const { return m_type; }
    // Stops the dispatch of this event after the current listener.
    void stopPropagation() { m_stopped = true; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }
    // The node the current listener is bound to (scene-graph listeners), else nullptr.
    [[nodiscard]] Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* n) { m_currentTarget = n; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), m_name(std::move(name)), m_userData(userData) {}
    [[nodiscard]] const std::string& getEventName() const { return m_name; }
    // Whatever the sender passed; valid only during the dispatch.
    [[nodiscard]] void* getUserData() const { return m_userData; }
    void setUserData(void* d) { m_userData = d; }

private:
    std::string m_name;
    void* m_userData = nullptr;
};

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), m_phase(phase), m_touches(std::move(touches)) {}
    [[nodiscard]] TouchPhase getPhase() const { return m_phase; }
    [[nodiscard]] const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    TouchPhase m_phase;
    std::vector<Touch*> m_touches;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), m_code(code), m_pressed(pressed) {}
    [[nodiscard]] KeyCode getKeyCode() const { return m_code; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

private:
    KeyCode m_code;
    bool m_pressed;
};

} // namespace eng
