#pragma once
// The game's application object derives from this. The host creates one, then calls, in this
// order: setupContextAttrs (before any view exists), onLaunched (once), and onEnterBackground /
// onEnterForeground any number of times, alternating. All on the main thread.
namespace eng {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Before the view is made: set the context attributes (GLView::setContextAttrs).
    virtual void setupContextAttrs() {}
    // The application has launched; false means the launch failed and the host stops.
    virtual bool onLaunched() = 0;
    // The application goes to the background / comes back to the foreground.
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    // The one live application object, or nullptr.
    [[nodiscard]] static Application* getInstance();

private:
    static Application* s_instance;
};

} // namespace eng
