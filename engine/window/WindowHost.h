#pragma once
// The desktop program: the same options and script as the headless host, but a real window at
// 60 frames a second on the real clock, the picture drawn by the software-compatible SDL2
// renderer (vsync where the driver has it, a frame limiter otherwise), sound through SDL2_mixer.
//
// The game is laid out at the design size (960 x 640); the window opens at that size, may be
// resized, and shows the picture scaled to fit with bars (Letterbox). Input: the left mouse
// button is touch 0 (down, move while held, up); Escape or Backspace is the device's back key;
// closing the window ends the program the way the game's exit does (Director::end, so the
// normal shutdown writes the saves). Minimising the window or leaving it sends the application
// to the background; coming back brings it to the foreground, and the first frame after that
// moves the clock by one frame time, not by the time away.
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/scene/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace eng {

class Application;
class SdlCanvas;
class SdlLibraries;
class SdlAudio;

class WindowHost {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    // The longest step one frame moves the game by (a stall or a debugger stop).
    static constexpr float kMaxFrameStep = 0.1f;

    explicit WindowHost(HostOptions options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Configures the engine, reads the script, opens the window and its renderer. False with
    // error() (naming the cause and suggesting --headless) when any of it fails; nothing runs then.
    bool setUp();
    [[nodiscard]] const std::string& error() const { return m_error; }

    // Launches app and runs frames until the end. Returns the exit code.
    int run(Application* app);
    bool launch(Application* app);
    // One frame: window events, the script, the game's frame, the picture. False once over.
    bool runFrame();
    // What one window event does (public for tests that feed events).
    void handleEvent(const SDL_Event& event);

    // The frame as it is now, at the design size; an error text, empty on success.
    std::string shot(const std::string& path);

    [[nodiscard]] std::uint64_t framesRun() const { return m_framesRun; }
    [[nodiscard]] bool inBackground() const { return m_inBackground; }
    [[nodiscard]] Letterbox letterbox() const;
    [[nodiscard]] SdlCanvas* canvas() const { return m_canvas.get(); }
    [[nodiscard]] bool hasVsync() const { return m_vsync; }
    [[nodiscard]] const char* rendererName() const { return m_rendererName.c_str(); }

private:
    void setIcon();
    void executeCommands();
    bool isOver() const;
    void drawFrame();
    void enterBackground();
    void enterForeground();
    [[nodiscard]] double seconds() const;

    HostOptions m_options;
    std::string m_error;
    ScriptRunner m_runner;
    bool m_hasScript = false;
    bool m_scriptDone = false;
    std::uint64_t m_scriptEndFrame = 0;
    bool m_quit = false;
    std::uint64_t m_framesRun = 0;
    Application* m_app = nullptr;
    bool m_inBackground = false;
    bool m_mouseDown = false;
    bool m_resumed = false;  // the next frame follows a return from the background

    std::unique_ptr<SdlLibraries> m_libs;
    std::unique_ptr<SdlAudio> m_audio;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_target = nullptr;  // the design-sized picture
    std::unique_ptr<SdlCanvas> m_canvas;
    Renderer m_walker;
    Size m_design{960.f, 640.f};
    bool m_vsync = false;
    std::string m_rendererName;
    std::uint64_t m_start = 0;      // performance counter at setUp
    std::uint64_t m_lastFrame = 0;  // performance counter at the last frame's start
    bool m_videoInit = false;
};

} // namespace eng
