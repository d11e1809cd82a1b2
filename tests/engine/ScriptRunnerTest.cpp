// The script command runner both hosts share: screenshots by name, the window options, touches
// at widgets, requests to the program, waits for an event.
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <fstream>
#include <tuple>

namespace eng {
namespace {

TEST(InputScript, ShotTakesAFileNameAndNeedsOne) {
    // The rest of the line is the file name: the blanks around it are dropped, while the one
    // inside "login screen.png" stays part of it.
    auto ok = parseInputScript("shot hall.png\nshot  shots/login screen.png \n");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 2u);
    EXPECT_EQ(ok.commands[0].kind, ScriptCommand::Kind::Shot);
    EXPECT_EQ(ok.commands[0].text, "hall.png");
    EXPECT_EQ(ok.commands[1].text, "shots/login screen.png");
    EXPECT_EQ(parseInputScript("wait 1\nshot\n").error, "script line 2: shot needs FILE: \"shot\"");
}

TEST(HostOptions, WindowAndShotsDirAndTheirConflict) {
    auto r = parseHostOptions({"--window", "--shots-dir", "/tmp/s"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.window);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.shotsDir, "/tmp/s");
    // Neither option overrides the other; giving both is an error, whichever might have come last.
    EXPECT_EQ(parseHostOptions({"--window", "--headless"}).error, "options --window and --headless exclude each other");
    EXPECT_EQ(parseHostOptions({"--shots-dir"}).error, "option --shots-dir needs a value");
}

TEST(InputScript, TouchAtAPathRequestAndUntilParse) {
    auto ok = parseInputScript("touch down 2 hud/attack\ntouch move 2 hud/stick 30 -12.5\ntouch up 1 10 20\n"
                               "touch up 3 #4/ok\nrequest 19 1\nrequest 12\nrequest 9 -5 2147483647\n"
                               "until SHOW_FIGHT 30\nuntil STAGE_VICTORY 0\n");
    ASSERT_TRUE(ok.ok()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 9u);
    using K = ScriptCommand::Kind;
    const auto& c = ok.commands;
    EXPECT_EQ(std::tie(c[0].kind, c[0].touchId, c[0].text), std::make_tuple(K::TouchDown, 2, std::string("hud/attack")));
    // With a path, point is the offset from the widget and stays zero when no DX DY is given.
    EXPECT_EQ(c[0].point, Vec2());
    EXPECT_EQ(std::tie(c[1].kind, c[1].text), std::make_tuple(K::TouchMove, std::string("hud/stick")));
    EXPECT_EQ(c[1].point, Vec2(30.f, -12.5f));
    // An empty text tells a touch at plain coordinates from one at a path; point is then the
    // position itself.
    EXPECT_EQ(std::tie(c[2].kind, c[2].touchId, c[2].text), std::make_tuple(K::TouchUp, 1, std::string()));
    EXPECT_EQ(c[2].point, Vec2(10.f, 20.f));
    // A # inside a command belongs to the path and doesn't start a comment.
    EXPECT_EQ(c[3].text, "#4/ok");
    EXPECT_EQ(c[4].kind, K::Request);
    EXPECT_EQ(c[4].words, (std::vector<std::int32_t>{19, 1}));
    EXPECT_EQ(c[5].words, (std::vector<std::int32_t>{12}));
    // 2147483647 is the largest 32-bit value and must pass; one more is among the bad lines below,
    // so it is refused and not wrapped.
    EXPECT_EQ(c[6].words, (std::vector<std::int32_t>{9, -5, 2147483647}));
    EXPECT_EQ(std::tie(c[7].kind, c[7].text, c[7].seconds), std::make_tuple(K::Until, std::string("SHOW_FIGHT"), 30.0));
    EXPECT_EQ(c[8].seconds, 0.0);
    // Lines count from 1, so the ninth command carries 9.
    EXPECT_EQ(c[8].line, 9);

    const std::string touchUsage = "touch needs down|move|up ID X Y or down|move|up ID NAME/PATH [DX DY]";
    const std::string requestUsage = "request needs ID [INT ...]: an id >= 0, then whole numbers of 32 bits";
    const std::string untilUsage = "until needs EVENT SECONDS >= 0";
    struct Bad {
        const char* line;
        std::string error;
    };
    // An offset needs both numbers or neither, so "10" alone fails just as "10 x" does. An event
    // name is a single word, which makes "SHOW FIGHT 3" one word too many.
    for (const Bad& b : std::vector<Bad>{{"touch down 1 hud/attack 10", touchUsage},
                                         {"touch down 1 hud/attack 10 x", touchUsage},
                                         {"touch down one hud/attack", touchUsage},
                                         {"touch hold 1 hud/attack", touchUsage},
                                         {"touch down 1", touchUsage},
                                         {"touch down 1 a 1 2 3", touchUsage},
                                         {"request", requestUsage},
                                         {"request 19 x", requestUsage},
                                         {"request 19 2147483648", requestUsage},
                                         {"request -3 1", requestUsage},
                                         {"until SHOW_FIGHT", untilUsage},
                                         {"until 30", untilUsage},
                                         {"until SHOW_FIGHT -1", untilUsage},
                                         {"until SHOW_FIGHT soon", untilUsage},
                                         {"until SHOW FIGHT 3", untilUsage}}) {
        auto r = parseInputScript(std::string("wait 1\n# note\n") + b.line + "\n");
        EXPECT_EQ(r.error, "script line 3: " + b.error + ": \"" + b.line + "\"");
        // One bad line discards the whole script, including the "wait 1" that had already parsed.
        EXPECT_TRUE(r.commands.empty());
    }
}

// Drives a runner through the director's input hook, as a host would do frame by frame, and keeps
// the touches that a test's listener records.
class ScriptRunnerTest : public EngineFixture {
protected:
    void TearDown() override {
        // The hook is static and not tied to one runner, so it would carry over into the next test
        // if it weren't cleared here.
        ScriptRunner::setRequestHook({});
        EngineFixture::TearDown();
    }
    // Runs the script, one step a frame, until it is done or has failed; at most `frames` frames.
    void play(ScriptRunner& runner, const std::string& script, int frames = 100) {
        auto parsed = parseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        runner.setScript(parsed.commands);
        // The hook holds the runner by reference, so it is removed again before this method
        // returns.
        Director::getInstance().setInputHook([&runner] {
            // The frame count already includes the current frame when the hook runs; taking one
            // off gives frame 1 the time 0 and frame 4 the time 3 * kFrameTime.
            runner.step(static_cast<double>(Director::getInstance().getFrameCount() - 1) * ScriptRunner::kFrameTime);
        });
        // Running out of frames is no failure here, so each test has to check what the script
        // achieved.
        for (int i = 0; i < frames && !runner.done() && !runner.quitRequested(); ++i) step();
        Director::getInstance().setInputHook(nullptr);
    }

    struct Contact {
        TouchPhase phase;
        int id;
        Vec2 at;
        std::string widget;  // the widget under the touch
        // Compares member by member, positions included, so the expected lists must give exact
        // coordinates.
        bool operator==(const Contact&) const = default;
    };
    std::vector<Contact> touches;
};

TEST_F(ScriptRunnerTest, ShotsGoBelowTheShotsDirTakeNoTimeAndLogWithoutARenderer) {
    ScriptRunner runner;
    auto parsed = parseInputScript("shot a.png\nshot /abs/b.png\nwait 0.05\nshot sub/c.png\n");
    ASSERT_TRUE(parsed.ok());
    runner.setScript(parsed.commands);
    runner.setShotsDir((writableDir() / "shots").string());
    std::vector<std::string> written;
    runner.setShotHandler([&](const std::string& path) {
        written.push_back(path);
        // The handler answers with an error text, and an empty one means the shot was written.
        return path == "/abs/b.png" ? std::string("disk full") : std::string();
    });
    runner.step(0.0);  // both shots, then the wait starts
    // A relative name is put below the shots directory, while an absolute one is used as it
    // stands.
    EXPECT_EQ(written, (std::vector<std::string>{(writableDir() / "shots" / "a.png").string(), "/abs/b.png"}));
    // A failed shot is logged with its script line and the script goes on, as sub/c.png being
    // written later shows.
    EXPECT_TRUE(logContains("script line 2: shot \"/abs/b.png\" failed: disk full"));
    runner.step(1.0 / 60);
    runner.step(2.0 / 60);
    EXPECT_EQ(written.size(), 2u);  // 0.05 s = 3 frames
    runner.step(3.0 / 60);
    ASSERT_EQ(written.size(), 3u);
    // The handler above only records paths, so it is the runner that creates the missing
    // subdirectory.
    EXPECT_TRUE(std::filesystem::is_directory(writableDir() / "shots" / "sub"));
    EXPECT_TRUE(runner.done());

    // Without a shot handler the command only logs a message.
    ScriptRunner bare;
    bare.setScript(parseInputScript("shot x.png\n").commands);
    bare.step(0.0);
    EXPECT_TRUE(logContains("script line 1: shot \"x.png\": this build draws no pictures"));
}

TEST_F(ScriptRunnerTest, WaitsFollowTheClockSoTheWindowRunsTheScriptAtRealTime) {
    // The window steps at uneven real times; the tap comes once 0.5 s have passed.
    ScriptRunner runner;
    runner.setScript(parseInputScript("wait 0.5\ntap 10 10\n").commands);
    // The steps are uneven, so the wait must compare times and not count steps; 0.49 is still
    // short of 0.5.
    for (double t : {0.0, 0.2, 0.45, 0.49}) {
        runner.step(t);
        EXPECT_FALSE(runner.done()) << t;
    }
    runner.step(0.51);
    // done() is read only after one more step, since the tap itself goes out no earlier than the
    // step at 0.51.
    runner.step(0.53);
    EXPECT_TRUE(runner.done());
}

} // namespace
} // namespace eng

namespace eng {
namespace {

// A HUD: a stick and two buttons named "attack", the first of them hidden.
TEST_F(ScriptRunnerTest, TouchesAtAPathHitTheFirstVisibleNodePlusTheOffset) {
    Scene* s = scene();
    auto add = [](Node* parent, const char* name, Vec2 at, Size size) {
        Node* n = Node::create();
        n->setName(name);
        n->setPosition(at.x, at.y);
        n->setContentSize(size);
        parent->addChild(n);
        return n;
    };
    Node* hud = add(s, "hud", {200.f, 100.f}, {400.f, 300.f});
    // Positions are lower-left corners here, relative to the parent: 200 + 50 + 100 / 2 = 300 and
    // 100 + 40 + 60 / 2 = 170.
    Node* stick = add(hud, "stick", {50.f, 40.f}, {100.f, 60.f});  // centre (300, 170) on screen
    Node* left = add(s, "left", {0.f, 0.f}, {100.f, 100.f});
    // This node is itself visible and is hidden only through its parent, so the search has to look
    // at the ancestors as well. It is added before the other "attack", so a search by name alone
    // would meet it first.
    add(left, "attack", {10.f, 10.f}, {40.f, 40.f});
    left->setVisible(false);
    Node* right = add(s, "right", {800.f, 0.f}, {100.f, 100.f});
    Node* attack = add(right, "attack", {20.f, 30.f}, {40.f, 40.f});  // centre (840, 50)
    auto* l = EventListenerTouchOneByOne::create();
    auto record = [this, attack, stick](Touch* t, TouchPhase phase) {
        // Names what lies under the reported position, or nothing, so a wrong offset shows up even
        // if the event arrives.
        std::string widget = attack->hitTest(t->getLocation()) ? "attack" : stick->hitTest(t->getLocation()) ? "stick" : "";
        touches.push_back({phase, t->getId(), t->getLocation(), widget});
    };
    // Returning true claims the touch, so its moves and its end reach this listener as well.
    l->onTouchBegan = [record](Touch* t, Event*) { record(t, TouchPhase::Began); return true; };
    l->onTouchMoved = [record](Touch* t, Event*) { record(t, TouchPhase::Moved); };
    l->onTouchEnded = [record](Touch* t, Event*) { record(t, TouchPhase::Ended); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);

    ScriptRunner runner;
    // A path needn't start at the top: "stick" finds the node inside hud, and "attack" finds the
    // one inside right.
    play(runner, "touch down 3 hud/stick\ntouch move 3 hud/stick 60 -10\ntouch up 3 stick 60 -10\n"
                 "touch down 1 attack 5 5\ntouch up 1 right/attack 5 5\n");
    EXPECT_EQ(runner.exitCode(), 0);
    // The offset is added to the centre: 300 + 60 = 360 and 170 - 10 = 160. The stick spans x from
    // 250 to 350, so that point misses it and the widget is empty, whereas (845, 55) is still
    // inside the attack button.
    EXPECT_EQ(touches, (std::vector<Contact>{{TouchPhase::Began, 3, {300.f, 170.f}, "stick"},
                                           {TouchPhase::Moved, 3, {360.f, 160.f}, ""},
                                           {TouchPhase::Ended, 3, {360.f, 160.f}, ""},
                                           {TouchPhase::Began, 1, {845.f, 55.f}, "attack"},
                                           {TouchPhase::Ended, 1, {845.f, 55.f}, "attack"}}));

    // A path with nothing shown there: the script stops with its own status, naming the line.
    touches.clear();
    // Now both "attack" nodes sit under hidden parents, so the name matches no shown node.
    right->setVisible(false);
    ScriptRunner missing;
    play(missing, "touch down 1 hud/stick\nlog before\ntouch up 1 attack\nlog after\n");
    EXPECT_EQ(missing.exitCode(), ScriptRunner::kExitNoNode);
    EXPECT_TRUE(missing.quitRequested());
    EXPECT_TRUE(logContains("script line 3: touch up: no visible node \"attack\""));
    EXPECT_TRUE(logContains("before"));
    EXPECT_FALSE(logContains("after"));
    EXPECT_EQ(touches.size(), 1u);
}

TEST_F(ScriptRunnerTest, RequestsReachTheProgramsHookOneAFrame) {
    ScriptRunner bare;
    // With no hook set the request is only logged.
    play(bare, "request 19 1\n");
    EXPECT_TRUE(logContains("script line 1: request 19: this program takes no requests"));

    std::vector<std::pair<std::uint64_t, std::vector<std::int32_t>>> seen;
    ScriptRunner::setRequestHook([&seen](const std::vector<std::int32_t>& words) {
        seen.emplace_back(Director::getInstance().getFrameCount(), words);
    });
    ScriptRunner runner;
    // The count goes up before the input hook runs, so the first request is seen one above the
    // present value.
    const std::uint64_t first = Director::getInstance().getFrameCount() + 1;
    play(runner, "request 19 1\nlog between\nrequest 106 106 5\nrequest 12\nrequest 9 -5 2147483647\n");
    // A request ends its frame but a log doesn't, so the second request comes at first + 1 despite
    // the log between them. The id stays in front of its arguments, which is why 106 appears
    // twice.
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint64_t, std::vector<std::int32_t>>>{
                        {first, {19, 1}}, {first + 1, {106, 106, 5}}, {first + 2, {12}}, {first + 3, {9, -5, 2147483647}}}));
}

// A game that sends "TAPPED" from a tap's frame and "LOADED" from frame 10, after dropping every
// listener (as a result popup does); a request's answer comes back at once.
class EventApp : public Application {
public:
    bool onLaunched() override {
        auto& d = Director::getInstance();
        d.runWithScene(Scene::create());
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        l->onTouchEnded = [](Touch*, Event*) { Director::getInstance().getEventDispatcher().dispatchCustomEvent("TAPPED"); };
        d.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
        // This step runs in each frame, so the check below picks out the single frame that sends
        // the event.
        d.setFrameStep(FramePhase::Late, "load", [](float) {
            auto& dd = Director::getInstance();
            if (dd.getFrameCount() != 10) return;
            // The order matters: with the listeners gone before the dispatch, an until that relied
            // on an ordinary listener would miss LOADED.
            dd.getEventDispatcher().removeAllEventListeners();
            dd.getEventDispatcher().dispatchCustomEvent("LOADED");
        });
        // Dispatches within the call, so ANSWER has already gone out when the request command
        // returns.
        ScriptRunner::setRequestHook([](const std::vector<std::int32_t>&) {
            Director::getInstance().getEventDispatcher().dispatchCustomEvent("ANSWER");
        });
        return true;
    }
};

// Runs scripts from a file through a HeadlessHost with a full application, because the exit code
// and the number of frames are the host's to report.
class UntilTest : public ScriptRunnerTest {
protected:
    int run(const std::string& script, std::uint64_t* frames = nullptr) {
        // One test makes several runs, and each needs an engine without the scene, listeners and
        // frame step that the last one left.
        EngineSandbox::resetEngine();
        const std::string path = (writableDir() / "until.txt").string();
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before the host reads it.
        std::ofstream(path) << script;
        HostOptions o;
        o.headless = true;
        o.scriptPath = path;
        o.saveDir = (writableDir() / "save").string();
        HeadlessHost host(o);
        // ASSERT_TRUE can't be used here, because it returns without a value and this method
        // returns an int.
        EXPECT_TRUE(host.setUp()) << host.error();
        EventApp app;
        const int code = host.run(&app);
        if (frames) *frames = host.framesRun();
        return code;
    }
};

TEST_F(UntilTest, WaitsForTheEventCountingFromTheCommandBefore) {
    std::uint64_t frames = 0;
    // The tap's event comes in the tap's own frame, the answer inside the request, LOADED at
    // frame 10 after every listener is gone; each lets the script on in the next step.
    EXPECT_EQ(run("tap 10 10\nuntil TAPPED 1\nlog tapped\nuntil LOADED 1\nlog loaded\nrequest 7\nuntil ANSWER 0\n"
                  "log answered\nquit\n",
                  &frames),
              0);
    // Each log line stands behind an until, so finding its text proves that the script got past
    // that wait.
    EXPECT_TRUE(logContains("tapped"));
    EXPECT_TRUE(logContains("loaded"));
    EXPECT_TRUE(logContains("answered"));
    // In step 11 the until for LOADED ends, and the log and the request follow in the same step.
    // The until for ANSWER is read in step 12 and passes even with 0 seconds, as the event came
    // during the command before it.
    EXPECT_EQ(frames, 12u);  // tap 1, TAPPED seen 2, LOADED at 10 seen 11 with the request, quit 12

    // An event from before the command before does not count; a second until needs a second event.
    EXPECT_EQ(run("tap 10 10\nwait 0.1\nuntil TAPPED 0.5\nlog never\n", &frames), ScriptRunner::kExitUntilTimedOut);
    EXPECT_TRUE(logContains("script line 3: until TAPPED: not dispatched within 0.5 s"));
    EXPECT_FALSE(logContains("never"));
    // The tap, 6 frames waited, the until read at frame 8 and held 30 frames, failing at 38.
    EXPECT_EQ(frames, 38u);
    EXPECT_EQ(run("tap 10 10\nuntil TAPPED 1\nuntil TAPPED 0.25\n"), ScriptRunner::kExitUntilTimedOut);
    EXPECT_TRUE(logContains("script line 3: until TAPPED: not dispatched within 0.25 s"));
    // With 0 seconds the until is checked once and fails at once; the log before it takes no
    // frame, so the run ends in frame 1.
    EXPECT_EQ(run("log start\nuntil NEVER 0\n", &frames), ScriptRunner::kExitUntilTimedOut);
    EXPECT_TRUE(logContains("script line 2: until NEVER: not dispatched within 0 s"));
    EXPECT_EQ(frames, 1u);
}

} // namespace
} // namespace eng
