/*
 * Checks the headless run of the engine in three layers: command-line options, the input script's
 * text, and a host that plays a script into an application frame by frame. The parser tests are
 * plain functions on strings. The host tests write a script into the fixture's writable directory,
 * build HostOptions around it, and call setUp before run or launch. What happened is then read
 * from the small apps' own records, the log, the host's frame count and the Director. The Director
 * and the other engine singletons are shared, so a test that runs a second host to the end first
 * resets the engine.
 */
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <cstdlib>
#include <fstream>

namespace {
using namespace eng;

TEST(HostOptions, ParsesEveryOptionAndRejectsBadOnes) {
    auto r = parseHostOptions({"--headless", "--frames", "120", "--script", "s.txt", "--res", "/r", "--save-dir",
                               "/s", "--device-id", "abc", "--offline"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120u);
    EXPECT_EQ(r.options.scriptPath, "s.txt");
    EXPECT_EQ(r.options.resDir, "/r");
    EXPECT_EQ(r.options.saveDir, "/s");
    EXPECT_EQ(r.options.deviceId, "abc");
    EXPECT_TRUE(r.options.offline);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.clock);

    // The word after an option is taken as its value even when it starts with a dash, so "-7" is a
    // seed and not an unknown option.
    auto fixed = parseHostOptions({"--seed", "-7", "--clock", "1767225600.5"});
    ASSERT_TRUE(fixed.ok()) << fixed.error;
    EXPECT_EQ(fixed.options.seed, -7L);
    EXPECT_EQ(fixed.options.clock, 1767225600.5);
    EXPECT_TRUE(parseHostOptions({"--clock", "0"}).ok());
    EXPECT_TRUE(parseHostOptions({"--clock", "253402300799"}).ok());
    // The upper bound is inclusive: 253402300799 passes just above, and one second more is
    // refused.
    EXPECT_FALSE(parseHostOptions({"--clock", "253402300800"}).ok());

    auto kClockError = [](const std::string& v) {
        return "option --clock needs seconds since 1970 from 0 to 253402300799, not \"" + v + "\"";
    };
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    // A value must be used up whole, so "10x" and "1767225600s" fail although they begin with a
    // number. An empty value counts as a missing one. The twenty-digit seed does not fit in 64
    // bits and must be reported, not wrapped or clamped. "nan" needs its own case because it
    // compares false with both ends of a range.
    for (const Bad& b : std::vector<Bad>{{{"--frames"}, "option --frames needs a value"},
                                         {{"--frames", "-3"}, "option --frames needs a whole number, not \"-3\""},
                                         {{"--frames", "10x"}, "option --frames needs a whole number, not \"10x\""},
                                         {{"--fast"}, "unknown option \"--fast\""},
                                         {{"--res", ""}, "option --res needs a value"},
                                         {{"--seed"}, "option --seed needs a value"},
                                         {{"--seed", "7.5"}, "option --seed needs a whole number, not \"7.5\""},
                                         {{"--seed", "99999999999999999999"},
                                          "option --seed needs a whole number, not \"99999999999999999999\""},
                                         {{"--clock", "-1"}, kClockError("-1")},
                                         {{"--clock", "noon"}, kClockError("noon")},
                                         {{"--clock", "1e300"}, kClockError("1e300")},
                                         {{"--clock", "nan"}, kClockError("nan")},
                                         {{"--clock", "1767225600s"}, kClockError("1767225600s")}}) {
        auto bad = parseHostOptions(b.args);
        EXPECT_EQ(bad.error, b.error);
    }
}

TEST(HostOptions, DefaultSaveDirFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // the setenv and unsetenv calls below.
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(defaultSaveDir(), "/xdg/varno");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/u", 1);
    EXPECT_EQ(defaultSaveDir(), std::string(std::getenv("HOME")) + "/.local/share/varno");
    // The checks above are EXPECTs, which do not return early, so this restore is reached even
    // when one fails. If the variable was not set at the start, the unsetenv above has already
    // left it that way.
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(InputScript, ParsesEveryCommandAndNamesTheFirstBadLine) {
    auto ok = parseInputScript("# comment\n\nwait 0.5\ntap bg_img/start_button\ntap 480 320\n"
                               "touch down 1 10 20\ntouch move 1 15 20\ntouch up 1 15 20\nkey back\n"
                               "log hello world\nquit\n");
    ASSERT_TRUE(ok.ok()) << ok.error;
    using K = ScriptCommand::Kind;
    std::vector<K> kinds;
    for (const auto& c : ok.commands) kinds.push_back(c.kind);
    // One command word can give several kinds: tap with a name path is TapPath, tap with two
    // numbers is TapPoint, and touch splits by its second word. The comment and the empty line
    // give no command.
    EXPECT_EQ(kinds, (std::vector<K>{K::Wait, K::TapPath, K::TapPoint, K::TouchDown, K::TouchMove, K::TouchUp,
                                     K::KeyBack, K::Log, K::Quit}));
    EXPECT_DOUBLE_EQ(ok.commands[0].seconds, 0.5);
    EXPECT_EQ(ok.commands[1].text, "bg_img/start_button");
    EXPECT_EQ(ok.commands[2].point, Vec2(480.f, 320.f));
    EXPECT_EQ(ok.commands[3].touchId, 1);
    EXPECT_EQ(ok.commands[7].text, "hello world");
    EXPECT_EQ(ok.commands[7].line, 10);

    struct Bad {
        const char* script;
        const char* error;
    };
    for (const Bad& b : std::vector<Bad>{
             {"wait 1\njump 3\n", "script line 2: unknown command: \"jump 3\""},
             {"wait\n", "script line 1: wait needs SECONDS >= 0: \"wait\""},
             {"wait -1\n", "script line 1: wait needs SECONDS >= 0: \"wait -1\""},
             {"touch press 1 2 3\n", "script line 1: touch needs down|move|up ID X Y or down|move|up ID NAME/PATH "
                                      "[DX DY]: \"touch press 1 2 3\""},
             {"key home\n", "script line 1: key knows only back: \"key home\""},
             {"tap\n", "script line 1: tap needs NAME/PATH or X Y: \"tap\""},
         }) {
        auto r = parseInputScript(b.script);
        EXPECT_EQ(r.error, b.error);
        // A failed parse hands out no commands, not even the good ones before the error: in the
        // first case "wait 1" is valid, yet the list is empty.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(InputScript, LinesOfOnlyWhiteSpaceAreBlank) {
    // Vertical tabs and form feeds split words too: such a line once had no first word.
    for (const char* blank : {"\v", "\f", " \v\f\t\r", "\f\f"}) {
        auto r = parseInputScript(std::string("wait 1\n") + blank + "\nquit\n");
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.commands.size(), 2u);
        EXPECT_EQ(r.commands[1].line, 3);
    }
    auto spaced = parseInputScript("\vwait\f2\v\n");
    ASSERT_TRUE(spaced.ok()) << spaced.error;
    EXPECT_DOUBLE_EQ(spaced.commands.at(0).seconds, 2.0);
}

class HeadlessHostTest : public EngineFixture {
protected:
    std::string writeScript(const std::string& text) {
        std::string path = (writableDir() / "input.txt").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a host opens it. The name is fixed, so a second call in one test
        // overwrites the first script.
        std::ofstream(path) << text;
        return path;
    }
    // Gives the least a host test needs. The save directory lies under the fixture's writable
    // directory, which keeps a run out of the user's own saves. Frames, seed and clock stay unset
    // unless the test fills them in.
    HostOptions options(const std::string& script = {}) {
        HostOptions o;
        o.headless = true;
        o.scriptPath = script;
        o.saveDir = (writableDir() / "save").string();
        o.deviceId = "dev";
        return o;
    }
};

// A small game: a scene with a start button that switches to a second scene.
class TapApp : public Application {
public:
    // Callbacks in the order they came, so one comparison checks both that they happened and that
    // nothing came twice.
    std::vector<std::string> journal;
    bool onLaunched() override {
        journal.push_back("launched");
        auto& d = Director::getInstance();
        if (!d.getGLView()) d.setGLView(GLView::create("Varno"));
        d.getGLView()->setDesignResolutionSize(960.f, 640.f, ResolutionPolicy::FixedHeight);
        Scene* s = Scene::create();
        Layer* panel = Layer::create();
        panel->setName("panel");
        Node* start = Node::create();
        start->setName("start_button");
        start->setContentSize({100.f, 40.f});
        start->setPosition(400.f, 300.f);
        panel->addChild(start);
        s->addChild(panel);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // The hit test decides whether this listener claims the touch. A tap at 10,10 misses the
        // button, so onTouchEnded is not called for it and the journal gets no entry.
        l->onTouchBegan = [start](Touch* t, Event*) { return start->hitTest(t->getLocation()); };
        l->onTouchEnded = [this](Touch*, Event*) {
            journal.push_back("start tapped at frame " + std::to_string(Director::getInstance().getFrameCount()));
            Scene* next = Scene::create();
            next->setName("second");
            Director::getInstance().replaceScene(next);
        };
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, start);
        d.runWithScene(s);
        return true;
    }
    void onEnterBackground() override {
        journal.push_back("background");
        // Pairs with startAnimation in onEnterForeground; the background test relies on both to
        // see the frame count stand still and then go on.
        Director::getInstance().stopAnimation();
    }
    void onEnterForeground() override {
        journal.push_back("foreground");
        Director::getInstance().startAnimation();
    }
};

TEST_F(HeadlessHostTest, AScriptDrivesTapsIntoASmallScene) {
    HeadlessHost host(options(writeScript("wait 0.1\ntap 10 10\ntap panel/start_button\nlog tapped\nwait 0.05\n"
                                          "tap nothing/here\nquit\nlog never\n")));
    ASSERT_TRUE(host.setUp()) << host.error();
    TapApp app;
    EXPECT_EQ(host.run(&app), 0);
    // wait 0.1 = frames 1-6, the miss at 7, the start tap at 8.
    EXPECT_EQ(app.journal, (std::vector<std::string>{"launched", "start tapped at frame 8"}));
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), "second");
    EXPECT_TRUE(logContains("tapped"));
    // A path that finds no node is logged with its script line and still costs a frame, but the
    // run goes on to quit and returns 0.
    EXPECT_TRUE(logContains("script line 6: no visible node \"nothing/here\""));
    EXPECT_FALSE(logContains("never"));
    // 6 waited, 2 taps, 3 waited, the missed tap, and the frame that read quit.
    EXPECT_EQ(host.framesRun(), 13u);
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), (writableDir() / "save").string() + "/");
    EXPECT_EQ(PlatformBridge::getInstance().callStaticStringMethod(PlatformBridge::kBridgeClass, "getDeviceID"),
              "dev");
}

TEST_F(HeadlessHostTest, FramesOptionAndDefaultBoundStopTheRun) {
    HostOptions o = options();
    o.frames = 5;
    HeadlessHost limited(o);
    ASSERT_TRUE(limited.setUp());
    EXPECT_EQ(limited.run(nullptr), 0);
    EXPECT_EQ(limited.framesRun(), 5u);
    ASSERT_NE(Director::getInstance().getRunningScene(), nullptr);  // the empty scene

    // The first host has left its scene in the shared Director, so the engine is reset before
    // another host is set up.
    EngineSandbox::resetEngine();
    HeadlessHost unbounded(options(writeScript("wait 1\n")));
    ASSERT_TRUE(unbounded.setUp());
    EXPECT_EQ(unbounded.run(nullptr), 0);
    // A scripted second is 60 frames. This script ends without quit and no frame limit is given,
    // so the host runs kDefaultFrames more after the wait instead of looping forever.
    EXPECT_EQ(unbounded.framesRun(), 60u + HeadlessHost::kDefaultFrames);
}

TEST_F(HeadlessHostTest, ABadScriptStopsBeforeAnythingRuns) {
    HeadlessHost host(options(writeScript("wait 1\nfly away\n")));
    EXPECT_FALSE(host.setUp());
    // The error is searched for the parser's message, not compared whole, so text around it does
    // not matter.
    EXPECT_NE(host.error().find("script line 2: unknown command: \"fly away\""), std::string::npos);
    HeadlessHost missing(options((writableDir() / "nope.txt").string()));
    EXPECT_FALSE(missing.setUp());
    EXPECT_NE(missing.error().find("cannot read script"), std::string::npos);
}

TEST_F(HeadlessHostTest, BackgroundStopsFramesAndForegroundResumes) {
    HeadlessHost host(options());
    ASSERT_TRUE(host.setUp());
    TapApp app;
    ASSERT_TRUE(host.launch(&app));
    host.runFrame();
    host.enterBackground();
    host.enterBackground();  // already there: no second call
    // Read after entering the background, so the two runFrame calls below must leave it as it is,
    // and the one after enterForeground must add exactly one.
    std::uint64_t frames = Director::getInstance().getFrameCount();
    host.runFrame();
    host.runFrame();
    EXPECT_EQ(Director::getInstance().getFrameCount(), frames);
    host.enterForeground();
    host.runFrame();
    EXPECT_EQ(Director::getInstance().getFrameCount(), frames + 1);
    EXPECT_EQ(app.journal, (std::vector<std::string>{"launched", "background", "foreground"}));
    EXPECT_EQ(Director::getInstance().getGLView()->getViewName(), "Varno");  // the app's own view is kept
}

// Draws at the launch and at every frame; at frame 3 it reseeds from the clock in whole seconds,
// as the game's loading scene does.
class DrawApp : public Application {
public:
    std::int64_t launchTime = 0;
    std::vector<long> draws;
    bool onLaunched() override {
        launchTime = Clock::nowSeconds();
        draws.push_back(lrand48());
        auto& d = Director::getInstance();
        d.runWithScene(Scene::create());
        d.setFrameStep(FramePhase::Late, "draw", [this](float) {
            // The reseed comes before this frame's draw. With the launch draw at index 0, draws[1]
            // and draws[2] still follow the host's seed, and draws[3] is the first to follow the
            // clock.
            if (Director::getInstance().getFrameCount() == 3) srand48(static_cast<long>(Clock::nowSeconds()));
            draws.push_back(lrand48());
        });
        return true;
    }
};

TEST_F(HeadlessHostTest, SeedAndClockMakeRunsRepeat) {
    constexpr double kNewYear = 1767225600.0;
    struct Run {
        std::int64_t launchTime = 0;
        std::vector<long> draws;
    };
    // Plays one whole run from a reset engine and returns copies of the app's records, since the
    // app and host end with the call. The checks inside are EXPECTs because an ASSERT cannot be
    // used in a function that returns a value.
    auto play = [this](long seed, double clock) {
        EngineSandbox::resetEngine();
        srand48(12345);  // what came before the run must not matter
        HostOptions o = options();
        o.frames = 6;
        o.seed = seed;
        o.clock = clock;
        HeadlessHost host(o);
        EXPECT_TRUE(host.setUp()) << host.error();
        DrawApp app;
        EXPECT_EQ(host.run(&app), 0);
        return Run{app.launchTime, app.draws};
    };
    const Run first = play(7, kNewYear);
    // One draw at the launch and one in each of 6 frames make 7. This is an ASSERT because the
    // code below indexes into the list.
    ASSERT_EQ(first.draws.size(), 7u);
    EXPECT_EQ(first.launchTime, static_cast<std::int64_t>(kNewYear));
    const Run again = play(7, kNewYear);
    EXPECT_EQ(again.launchTime, first.launchTime);
    EXPECT_EQ(again.draws, first.draws);

    // The seed decides the draws before the reseed, the clock those after it.
    const Run otherSeed = play(8, kNewYear);
    EXPECT_NE(otherSeed.draws[0], first.draws[0]);
    EXPECT_EQ(std::vector<long>(otherSeed.draws.begin() + 3, otherSeed.draws.end()),
              std::vector<long>(first.draws.begin() + 3, first.draws.end()));
    // The shift is in whole seconds because the reseed drops fractions; a smaller shift could give
    // the same seed and the same draws.
    const Run otherClock = play(7, kNewYear + 100.0);
    EXPECT_EQ(otherClock.launchTime, first.launchTime + 100);
    EXPECT_EQ(std::vector<long>(otherClock.draws.begin(), otherClock.draws.begin() + 3),
              std::vector<long>(first.draws.begin(), first.draws.begin() + 3));
    EXPECT_NE(otherClock.draws[3], first.draws[3]);
}

TEST_F(HeadlessHostTest, ExitThroughTheBridgeEndsTheLoop) {
    HeadlessHost host(options());
    ASSERT_TRUE(host.setUp());
    ASSERT_TRUE(host.launch(nullptr));
    host.runFrame();
    PlatformBridge::getInstance().callStaticVoidMethod(PlatformBridge::kBridgeClass, "exitGame");
    // After exitGame the next runFrame returns false and is not counted, so framesRun stays at the
    // one frame run before it.
    EXPECT_FALSE(host.runFrame());
    EXPECT_EQ(host.framesRun(), 1u);
}

} // namespace
