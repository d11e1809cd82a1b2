/*
 * Runs the game in a desktop window: it sets up the engine, the SDL window and a design-sized
 * target texture, then repeats a frame of events, director step and picture until something ends
 * it. The order is setUp, then launch, then runFrame as long as it returns true; run covers the
 * last two. Window events become director touches and keys, while the script runs through the
 * director's input hook, so both reach the game by way of the director. Drawing takes two passes,
 * first the scene into the target texture, then that texture scaled into the window, and shot
 * reuses the first pass alone.
 */
#include "engine/window/WindowHost.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/window/SdlAudio.h"
#include "engine/window/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace eng {

WindowHost::WindowHost(HostOptions options) : m_options(std::move(options)) {}

// The hooks are cleared first because the input hook captures this. After that the order follows
// ownership: the canvas holds textures of m_renderer and open fonts, so it goes before the
// renderer and before m_libs, and the renderer goes before its window.
WindowHost::~WindowHost() {
    if (Director* d = Director::peekInstance()) {
        d->setInputHook(nullptr);
        d->setRenderHook(nullptr);
    }
    m_walker.clear();
    m_canvas.reset();
    m_audio.reset();
    if (m_target) SDL_DestroyTexture(m_target);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_libs.reset();
    // The video subsystem stays up until the process ends: quitting it unloads the X libraries
    // while their caches are still allocated, and a later window would load them again.
}

bool WindowHost::setUp() {
    if (m_options.clock) {
        m_error = "option --clock needs the headless run (--headless): the window plays on the real clock";
        return false;
    }
    std::vector<ScriptCommand> script;
    if (!setUpHostEngine(m_options, script, m_error)) return false;
    m_hasScript = !script.empty();
    m_runner.setScript(std::move(script));
    m_runner.setShotsDir(m_options.shotsDir);
    // Script screenshots come back into shot(), so the runner must not call this handler once the
    // host is gone.
    m_runner.setShotHandler([this](const std::string& path) { return shot(path); });

    // Reads SDL_GetError, so it has to be called right after the SDL call that failed, before
    // another one can replace the text.
    auto fail = [this](const std::string& what) {
        m_error = what + ": " + SDL_GetError() + " (no display? run with --headless)";
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot open the display");
    m_videoInit = true;
    // Needed before setIcon and the canvas, which decode pictures and open fonts.
    m_libs = std::make_unique<SdlLibraries>();
    m_window = SDL_CreateWindow("Varno", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(m_design.width),
                                static_cast<int>(m_design.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return fail("cannot create the window");
    setIcon();
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                      SDL_RENDERER_TARGETTEXTURE);
    // Without an accelerated renderer the software one is tried; both must support render targets,
    // since the scene is drawn into m_target.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!m_renderer) return fail("cannot create a renderer for the window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    // Vsync is a request the driver may refuse, so the flag is read back from the renderer;
    // runFrame sleeps by itself when it is missing.
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_rendererName = info.name ? info.name : "";
    m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 static_cast<int>(m_design.width), static_cast<int>(m_design.height));
    if (!m_target) return fail("cannot create the picture's texture");
    // The canvas expects a design-sized current target on its renderer, so m_target is bound while
    // it is built.
    SDL_SetRenderTarget(m_renderer, m_target);
    m_canvas = std::make_unique<SdlCanvas>(m_renderer, m_design);
    SDL_SetRenderTarget(m_renderer, nullptr);
    m_walker.setViewRect({0.f, 0.f, m_design.width, m_design.height});
    m_audio = std::make_unique<SdlAudio>();

    // The real clock: the window plays in real time.
    Clock::useRealTime();
    auto& director = Director::getInstance();
    director.setFrameTime(static_cast<float>(kFrameTime));
    director.setInputHook([this] { executeCommands(); });
    // Zero point of seconds(), the time the script is stepped with.
    m_start = SDL_GetPerformanceCounter();
    return true;
}

double WindowHost::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - m_start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool WindowHost::launch(Application* app) {
    m_app = app;
    auto& director = Director::getInstance();
    // Frame size and seed are set before onLaunched, so launch code already runs with them.
    GLView::setDefaultFrameSize(m_design);
    if (m_options.seed) srand48(*m_options.seed);
    if (app) {
        app->setupContextAttrs();
        if (!app->onLaunched()) {
            logError("WindowHost: the application failed to launch");
            return false;
        }
    }
    // The application may have made its own view in onLaunched; this one only fills the gap.
    // Likewise the empty scene is used only when there is no application and nothing is running.
    if (!director.getGLView()) director.setGLView(GLView::create("varno"));
    if (!app && !director.getRunningScene()) director.runWithScene(Scene::create());
    // Taken after launching, so loading time does not count in the first frame's step.
    m_lastFrame = SDL_GetPerformanceCounter();
    return true;
}

// Works in window coordinates, the units of SDL mouse events. On a high-DPI display the renderer's
// output has more pixels than this, which is why drawFrame computes its own fit.
Letterbox WindowHost::letterbox() const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return Letterbox::fit({static_cast<float>(w), static_cast<float>(h)}, m_design);
}

void WindowHost::enterBackground() {
    // Minimising can raise both a minimised and a focus-lost event; the flag lets the application
    // hear of it once.
    if (m_inBackground) return;
    m_inBackground = true;
    if (m_app) m_app->onEnterBackground();
}

void WindowHost::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    m_resumed = true;
    if (m_app) m_app->onEnterForeground();
}

void WindowHost::handleEvent(const SDL_Event& e) {
    auto& director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT: director.end(); return;  // as the game's own exit: the normal shutdown follows
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); return;
        case SDL_WINDOWEVENT_CLOSE: director.end(); return;
        default: return;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        const bool motion = e.type == SDL_MOUSEMOTION;
        if (!motion && e.button.button != SDL_BUTTON_LEFT) return;
        if (motion && !m_mouseDown) return;
        const Vec2 at = motion ? Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}
                               : Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        Vec2 design;
        // Only a press depends on inside. Moves and the release are passed on even over a bar, so
        // a drag that leaves the picture still gets its end.
        const bool inside = letterbox().toDesign(at, m_design, design);
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (!inside) return;  // a press on a bar touches nothing
            m_mouseDown = true;
            director.queueTouch(TouchPhase::Began, 0, design);
        } else if (motion) {
            director.queueTouch(TouchPhase::Moved, 0, design);
        } else if (m_mouseDown) {
            m_mouseDown = false;
            director.queueTouch(TouchPhase::Ended, 0, design);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) return;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
            director.queueKey(KeyCode::Back, e.type == SDL_KEYDOWN);
        return;
    default: return;
    }
}

void WindowHost::executeCommands() {
    m_runner.step(seconds());
    if (m_runner.quitRequested()) m_quit = true;
    if (!m_scriptDone && m_runner.done()) {
        m_scriptDone = true;
        m_scriptEndFrame = m_framesRun;
    }
}

// The frame limit counts finished frames: with --frames 3, the third runFrame still does its work
// and then returns false, and with 0 no frame runs.
bool WindowHost::isOver() const {
    if (m_quit || Director::getInstance().hasEnded()) return true;
    if (m_options.frames) return m_framesRun >= *m_options.frames;
    // Without --frames the window stays until it is closed; a script with quit ends it sooner.
    return false;
}

void WindowHost::drawFrame() {
    if (!m_canvas) return;
    Scene* scene = Director::getInstance().getRunningScene();
    SDL_SetRenderTarget(m_renderer, m_target);
    m_walker.render(scene);
    m_canvas->drawFrame(m_walker.getCommands());
    m_walker.clear();
    SDL_SetRenderTarget(m_renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    const Letterbox fit = Letterbox::fit({static_cast<float>(ow), static_cast<float>(oh)}, m_design);
    // Black fills the bars around the picture; the clear is needed each frame because the back
    // buffer's content is undefined after a present.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_FRect dst{fit.picture.origin.x, fit.picture.origin.y, fit.picture.size.width, fit.picture.size.height};
    SDL_RenderCopyF(m_renderer, m_target, nullptr, &dst);
    SDL_RenderPresent(m_renderer);
}

std::string WindowHost::shot(const std::string& path) {
    if (!m_canvas) return "no window";
    Scene* scene = Director::getInstance().getRunningScene();
    SDL_SetRenderTarget(m_renderer, m_target);
    m_walker.render(scene);
    m_canvas->drawFrame(m_walker.getCommands());
    m_walker.clear();
    // The pixels come from the current target, so they must be read before m_target is unbound.
    Image img = m_canvas->readPixels();
    SDL_SetRenderTarget(m_renderer, nullptr);
    return savePng(img, path);
}

bool WindowHost::runFrame() {
    if (isOver()) return false;
    const std::uint64_t frameStart = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    float dt = static_cast<float>(static_cast<double>(frameStart - m_lastFrame) / freq);
    m_lastFrame = frameStart;
    if (m_resumed || dt <= 0.f) dt = static_cast<float>(kFrameTime);  // no jump by the time away
    m_resumed = false;
    // A two-second stall, for example, moves the game by 0.1 s only.
    dt = std::min(dt, kMaxFrameStep);
    auto& director = Director::getInstance();
    director.mainLoop(dt);
    ++m_framesRun;
    if (!m_inBackground) drawFrame();
    // In the background nothing is presented, so vsync cannot pace the loop and the sleep is
    // needed even where the driver has it.
    if (!m_vsync || m_inBackground) {
        // The frame limiter: sleep away what is left of the frame's 1/60 s.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
        // The cast drops the fraction: after 5 ms of work 11.67 ms remain and the sleep asks for
        // 11.
        if (spent < kFrameTime) SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000.0));
    }
    return !isOver();
}

void WindowHost::setIcon() {
    // The content's "icon.png", when it has one; without it the desktop's default icon stays.
    FileUtils::Bytes bytes;
    if (!FileUtils::getInstance().readFile("icon.png", bytes) || bytes.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close rw, also on failure. rw reads straight from bytes, which must
    // stay alive until the decode is done.
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) {
        log("WindowHost: cannot decode the window icon 'icon.png': %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

// Returns 1 when launching fails, otherwise the exit code the script runner holds.
int WindowHost::run(Application* app) {
    if (!launch(app)) return 1;
    while (runFrame()) {
    }
    return m_runner.exitCode();
}

} // namespace eng
