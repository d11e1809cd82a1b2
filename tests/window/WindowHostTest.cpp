// The window host on a real X display: an Xvfb server of the test's own when none is set. The
// road from the login to the hall, played by a script in the window, and the picture it shows;
// mouse and keys mapped through the letterbox; the clear error without a display.
#include "DrawSupport.h"

#include "app/AppDelegate.h"
#include "control/ClientLogic.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/window/WindowHost.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

// The X and GL libraries keep caches for the process's life; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\nleak:libxcb\nleak:libGLX\nleak:libGL\nleak:dri\nleak:libLLVM\nleak:libSDL2\nleak:libdbus\n"
           "leak:libfontconfig\n";
}

namespace eng {
namespace {
using namespace drawtest;


// An Xvfb display for the whole test program when none is given (started and stopped by us).
class Display {
public:
    static Display& get() {
        static Display d;
        return d;
    }
    [[nodiscard]] bool ok() const { return m_ok; }
    [[nodiscard]] const std::string& why() const { return m_why; }
    ~Display() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            m_ok = true;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            m_why = "no pipe";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);  // the display number, once it is ready
        close(fds[0]);
        if (n <= 0) {
            m_why = "Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        const std::string display = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
        setenv("DISPLAY", display.c_str(), 1);
        m_ok = true;
    }
    pid_t m_pid = -1;
    bool m_ok = false;
    std::string m_why;
};

class WindowHostTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const std::string missing = missingTool({"/usr/bin/Xvfb", kFonts});
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (scripts/deps.sh installs it)";
        if (!Display::get().ok()) FAIL() << Display::get().why();
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // sound calls run through the mixer, silently
        setenv("SDL_RENDER_DRIVER", "software", 1);  // the same pixels on every machine
    }
    HostOptions options(const std::string& script) {
        HostOptions o;
        o.window = true;
        o.saveDir = (writableDir() / "save").string();
        o.shotsDir = (writableDir() / "shots").string();
        o.deviceId = "window-test";
        if (!script.empty()) {
            o.scriptPath = (writableDir() / "script.txt").string();
            std::ofstream(o.scriptPath) << script;
        }
        return o;
    }
};

TEST_F(WindowHostTest, AScriptTapsTheLoginInTheWindowAndTheHallIsShown) {
    Image login, hall;
    int state = 0;
    std::vector<std::pair<Vec2, std::string>> placeholders;  // centres and files of the hall's missing pictures
    {
        [[maybe_unused]] SystemLibraryAllocations theirs;
        // Generous waits: the script runs on the real clock, and a loaded machine (a sanitizer build)
        // plays the game slower than real time (a frame moves the game by at most 0.1 s).
        WindowHost host(options("wait 4.5\nshot login.png\ntap 480 320\nwait 5\nshot hall.png\nquit\n"));
        ASSERT_TRUE(host.setUp()) << host.error();
        AppDelegate app;
        // Remember, in the hall's last frame, where its widgets with missing pictures are.
        Director::getInstance().setRenderHook([&](Scene* s) {
            placeholders.clear();
            if (!s) return;
            s->visitInDrawOrder([&](Node* n) {
                std::string file;
                if (auto* v = dynamic_cast<ui::ImageView*>(n); v && !v->getTexture()) file = v->getTexturePath();
                if (auto* b = dynamic_cast<ui::Button*>(n); b && TextureCache::getInstance().getTextureForKey(
                                                                 b->getNormalTexturePath()) == nullptr)
                    file = b->getNormalTexturePath();
                const Size sz = n->getContentSize();
                if (!file.empty() && sz.width >= 8 && sz.height >= 8 && n->getOpacity() == 255)
                    placeholders.emplace_back(n->getWorldCenter(), file);
            });
        });
        EXPECT_EQ(host.run(&app), 0);
        state = static_cast<int>(Singleton<ClientLogic>::instance()->getCurrState());
        destroyAllSingletons();
    }
    EXPECT_EQ(state, 4);  // the hall
    ASSERT_EQ(loadPng((writableDir() / "shots" / "login.png").string(), login), "");
    ASSERT_EQ(loadPng((writableDir() / "shots" / "hall.png").string(), hall), "");
    EXPECT_EQ(login.width, 960);
    EXPECT_EQ(login.height, 640);
    EXPECT_GT(distinctColours(login), 40u);  // the sample's pictures, not a few flat boxes
    // The title's picture is drawn where it stands, not its placeholder box.
    const Color4B title = SdlCanvas::placeholderColor("ui/load/title.png", 520 * 180, {960, 640});
    EXPECT_NE(pixel(login, 300, 150), std::uint32_t(title.r) << 16 | std::uint32_t(title.g) << 8 | title.b);
    EXPECT_NE(pixel(login, 300, 150), 0u);
    EXPECT_EQ(hall.width, 960);
    // Every widget of the hall whose picture is missing shows a placeholder where it is (often
    // covered by the next one up, so most of them, not all).
    std::size_t seen = 0;
    for (const auto& [at, file] : placeholders) {
        const int x = std::clamp(static_cast<int>(at.x), 0, 959), y = std::clamp(639 - static_cast<int>(at.y), 0, 639);
        if (pixel(hall, x, y) != 0u) ++seen;
    }
    EXPECT_GE(seen * 2, placeholders.size());
    // The sample content has every picture the hall names.
    std::string names;
    for (const auto& p : placeholders) names += " " + p.second;
    EXPECT_TRUE(placeholders.empty()) << "pictures missing in the hall:" << names;
    if (!placeholders.empty()) {
        EXPECT_GT(distinctColours(hall), 2u);
    }
}

TEST_F(WindowHostTest, MouseIsTouchZeroThroughTheLetterboxAndEscapeIsBack) {
    [[maybe_unused]] SystemLibraryAllocations theirs;
    WindowHost host(options(""));
    ASSERT_TRUE(host.setUp()) << host.error();
    ASSERT_TRUE(host.launch(nullptr));
    std::vector<std::string> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back("moved " + std::to_string(int(t->getLocation().x))); };
    l->onTouchEnded = [&](Touch* t, Event*) { seen.push_back("ended " + std::to_string(int(t->getLocation().y))); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { seen.push_back("key " + std::to_string(static_cast<int>(k))); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
    host.runFrame();

    // A window twice as wide as tall of 1280 x 640: bars of 160 on each side.
    SDL_Event resize{};
    SDL_Window* w = SDL_GetWindowFromID(1);
    if (w) SDL_SetWindowSize(w, 1280, 640);
    host.runFrame();
    const Letterbox fit = host.letterbox();
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        host.handleEvent(e);
    };
    const int left = static_cast<int>(fit.picture.origin.x), top = static_cast<int>(fit.picture.origin.y);
    const float s = fit.scale;
    mouse(SDL_MOUSEMOTION, left + 10, top + 10);                 // not held: nothing
    mouse(SDL_MOUSEBUTTONDOWN, left - 5 > 0 ? left - 5 : -5, 5);  // on a bar (or outside): nothing
    mouse(SDL_MOUSEBUTTONDOWN, left + static_cast<int>(480 * s), top + static_cast<int>(320 * s));
    mouse(SDL_MOUSEMOTION, left + static_cast<int>(100 * s), top + static_cast<int>(320 * s));
    mouse(SDL_MOUSEBUTTONUP, left + static_cast<int>(100 * s), top + static_cast<int>(40 * s));
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    host.handleEvent(esc);
    esc.type = SDL_KEYUP;
    host.handleEvent(esc);
    host.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 480,320", "moved 100", "ended 600", "key 6"}));

    // Leaving the window is the background; closing it ends the run as the game's exit does.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    host.handleEvent(focus);
    EXPECT_TRUE(host.inBackground());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    host.handleEvent(focus);
    EXPECT_FALSE(host.inBackground());
    const std::uint64_t frames = Director::getInstance().getFrameCount();
    host.runFrame();
    EXPECT_FLOAT_EQ(Director::getInstance().getDeltaTime(), 1.f / 60.f);  // no jump by the time away
    EXPECT_EQ(Director::getInstance().getFrameCount(), frames + 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    host.handleEvent(quit);
    EXPECT_FALSE(host.runFrame());
    (void)resize;
}

TEST(WindowHostWithoutDisplay, FailsWithAClearErrorThatSuggestsHeadless) {
    const char* old = std::getenv("DISPLAY");
    const std::string keep = old ? old : "";
    setenv("DISPLAY", ":9876", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    {
        [[maybe_unused]] SystemLibraryAllocations theirs;
        // A window of an earlier test in this process leaves the video subsystem up: start cold.
        for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_VIDEO); ++i) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EngineSandbox sandbox;
        HostOptions o;
        o.window = true;
        o.saveDir = (sandbox.writableDir() / "save").string();
        WindowHost host(o);
        EXPECT_FALSE(host.setUp());
        error = host.error();
    }
    unsetenv("SDL_VIDEODRIVER");
    if (old) {
        setenv("DISPLAY", keep.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    EXPECT_NE(error.find("cannot open the display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

} // namespace
} // namespace eng
