#pragma once
// The view the director draws into. Headless it is a frame size (pixels, 960 x 640 unless set)
// plus the design resolution the game lays out in, and the queue of input that arrives between
// frames. Coordinates: "view" points are frame pixels with y down; "design" points are the
// game's world units with y up.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Touch;

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

enum class ResolutionPolicy {
    ExactFit,     // design size as given, stretched
    FixedHeight,  // design height kept, width follows the frame's aspect ratio
    FixedWidth,   // design width kept, height follows the frame's aspect ratio
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& name);  // frame size: getDefaultFrameSize()
    static GLView* createWithFrameSize(const std::string& name, Size frame);
    ~GLView() override;

    // What the application asks for before a view exists; kept for a windowed backend.
    static void setContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getContextAttrs();
    // The frame size new views get (the host sets it from its options).
    static void setDefaultFrameSize(Size s);
    [[nodiscard]] static Size getDefaultFrameSize();

    [[nodiscard]] const std::string& getViewName() const { return m_name; }
    void setFrameSize(Size s);
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The effective design size (after the policy); the frame size when none was set.
    [[nodiscard]] Size getDesignResolutionSize() const;
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    [[nodiscard]] Size getVisibleSize() const { return getDesignResolutionSize(); }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    [[nodiscard]] Vec2 viewToDesign(Vec2 view) const;
    [[nodiscard]] Vec2 designToView(Vec2 design) const;

    // Input, queued in arrival order and delivered by pollEvents at the frame's input step.
    // Locations are design points.
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    void queueKey(KeyCode code, bool pressed);
    // Delivers the queue through the director's event dispatcher; touches one at a time.
    void pollEvents();
    [[nodiscard]] std::size_t pendingInput() const { return m_queue.size(); }
    // Touches currently down, by id.
    [[nodiscard]] std::size_t activeTouches() const { return m_touches.size(); }

private:
    explicit GLView(std::string name, Size frame);
    struct Input {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::None;
        bool pressed = false;
    };
    void deliverTouch(const Input& in);

    std::string m_name;
    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesign = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    std::vector<Input> m_queue;
    std::map<int, std::unique_ptr<Touch>> m_touches;
};

} // namespace eng
