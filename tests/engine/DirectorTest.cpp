/*
 * Tests the Director's scene changes, frame order, view conversion and cache purge. Scenes that
 * journal their life cycle show when a swap happens and which scene is destroyed first, while
 * recorded callbacks show the order of work within one frame. With the fixture, frames advance
 * only when a test steps them or sends a touch, so expectations can rely on exact frames. Objects
 * that no scene holds die when the autorelease pool is drained at the end of a frame.
 */
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/EngineFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace eng;

// A tool or test that ends the process without the engine's shutdown: the running scene dies in
// the director's destructor and its nodes still find the scheduler, actions and dispatcher.
TEST(DirectorExit, ProcessEndWithoutShutDownReleasesScenesSafely) {
    // The block runs in a child process, so std::exit ends only that one. It runs the static
    // destructors, and a crash in one of them would change the exit status from the 0 expected
    // here.
    EXPECT_EXIT(
        {
            auto& d = Director::getInstance();
            Scene* running = Scene::create();
            Node* busy = Node::create();
            busy->scheduleUpdate();
            busy->runAction(RepeatForever::create(MoveBy::create(1.f, {5.f, 0.f})));
            running->addChild(busy);
            d.runWithScene(running);
            d.replaceScene(Scene::create());
            d.mainLoop();
            d.replaceScene(Scene::create());    // pending at exit
            AutoreleasePool::getInstance().drain();  // as the end of a frame would
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

class DirectorTest : public EngineFixture {
protected:
    std::vector<std::string> journal;  // outlives the engine teardown: nodes may write to it as they die
};

// A scene that writes its life cycle into a journal owned by the test.
class JournalScene : public Scene {
public:
    // The journal is only borrowed and has to outlive the scene, since the destructor still writes
    // to it.
    static JournalScene* create(std::vector<std::string>* j, std::string id) {
        auto* s = new JournalScene(j, std::move(id));
        return finishCreate(s, s->init());
    }
    ~JournalScene() override { m_journal->push_back("dtor " + m_id); }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back("enter " + m_id);
    }
    // The exit is noted before the base class leaves, and the entry after the base class has
    // entered, so both lines are written while the scene is still fully entered.
    void onExit() override {
        m_journal->push_back("exit " + m_id);
        Scene::onExit();
    }

private:
    JournalScene(std::vector<std::string>* j, std::string id) : m_journal(j), m_id(std::move(id)) {}
    std::vector<std::string>* m_journal;
    std::string m_id;
};

TEST_F(DirectorTest, ReplaceFromATouchHandlerSwapsAtTheNextFrame) {
    auto& d = Director::getInstance();
    d.runWithScene(JournalScene::create(&journal, "old"));
    Scene* old = d.getRunningScene();
    Layer* layer = Layer::create();
    old->addChild(layer);
    auto* touch = EventListenerTouchOneByOne::create();
    Scene* requested = nullptr;
    // Asks for a swap in the middle of event delivery, when freeing the running scene would also
    // free the layer and listener now in use. The request has to wait for the next frame.
    touch->onTouchBegan = [&](Touch*, Event*) {
        requested = JournalScene::create(&journal, "new");
        d.replaceScene(requested);
        // The running scene and this handler's layer are still alive and in place.
        journal.push_back(d.getRunningScene() == old ? "still old" : "swapped early");
        return true;
    };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, layer);
    // Drops "enter old", which runWithScene wrote at once.
    journal.clear();

    touchDown(0, {10.f, 10.f});  // delivered during this frame's input step
    EXPECT_EQ(journal, (std::vector<std::string>{"still old"}));
    EXPECT_EQ(d.getRunningScene(), old);
    EXPECT_EQ(d.getNextScene(), requested);

    step();
    // The old scene is destroyed before the new one enters, so an onEnter cannot reach the scene
    // it replaces.
    EXPECT_EQ(journal, (std::vector<std::string>{"still old", "exit old", "dtor old", "enter new"}));
    EXPECT_EQ(d.getRunningScene(), requested);
    touchUp(0, {10.f, 10.f});  // the old layer's listener went with its scene
    step();
}

TEST_F(DirectorTest, NullSceneIsRefusedAndTheLastRequestWins) {
    auto& d = Director::getInstance();
    d.runWithScene(nullptr);
    EXPECT_EQ(d.getRunningScene(), nullptr);
    d.runWithScene(JournalScene::create(&journal, "a"));
    Scene* a = d.getRunningScene();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a"}));  // runs at once when none runs

    // Drops whatever the null runWithScene above logged, as the whole log is compared below.
    clearLog();
    d.replaceScene(nullptr);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Director::replaceScene: null scene refused"}));
    step();
    EXPECT_EQ(d.getRunningScene(), a);

    d.replaceScene(JournalScene::create(&journal, "b"));
    d.replaceScene(JournalScene::create(&journal, "c"));
    step();
    // b never runs: it dies with the pool at the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "exit a", "dtor a", "enter c", "dtor b"}));
    // The running scene goes with the director; the journal, a member of the test, is still there
    // to read.
    Director::destroyInstance();
    EXPECT_EQ(journal.back(), "dtor c");
}

TEST_F(DirectorTest, FrameOrderIsSwapInputUpdatesActionsThenSteps) {
    std::vector<std::string> order;
    auto& d = Director::getInstance();
    Scene* first = scene();
    Scene* second = Scene::create();
    Node* n = Node::create();
    second->addChild(n);
    n->schedule([&](float) { order.push_back("schedule"); }, 0.f);
    n->runAction(RepeatForever::create(Call::create([&] { order.push_back("action"); })));
    // Registered in the reverse of the expected order, so the result can come only from the phases
    // and not from the order of registration.
    d.setFrameStep(FramePhase::Late, "late", [&](float) { order.push_back("late"); });
    d.setFrameStep(FramePhase::Timelines, "timelines", [&](float) { order.push_back("timelines"); });
    d.setFrameStep(FramePhase::Armatures, "armatures", [&](float) { order.push_back("armatures"); });
    auto* kb = EventListenerKeyboard::create();
    // Compares the running scene at the moment of input, which tells whether the swap came before
    // the queued key was delivered.
    kb->onKeyReleased = [&](KeyCode, Event*) {
        order.push_back(d.getRunningScene() == second ? "input after swap" : "input before swap");
    };
    d.getEventDispatcher().addEventListenerWithFixedPriority(kb, 1);
    d.setRenderHook([&](Scene* s) { order.push_back(s == second ? "render" : "render old"); });
    (void)first;
    d.replaceScene(second);
    // false means released, the event the listener above waits for.
    d.queueKey(KeyCode::Back, false);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"input after swap", "schedule", "action", "armatures", "timelines",
                                               "late", "render"}));
    d.removeFrameStep("late");
    EXPECT_FALSE(d.hasFrameStep("late"));
    order.clear();
    step();
    // No key is queued for this frame, so no input entry appears.
    EXPECT_EQ(order, (std::vector<std::string>{"schedule", "action", "armatures", "timelines", "render"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesButTheClockMoves) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0;
    n->scheduleUpdate();
    n->schedule([&](float) { ++ticks; }, 0.f);
    auto& d = Director::getInstance();
    double t0 = Clock::now();
    d.stopAnimation();
    step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(d.getFrameCount(), 0u);
    // Ten steps of 1/60 second give about 0.167 seconds, although no frame ran.
    EXPECT_NEAR(Clock::now() - t0, 10.0 / 60.0, 1e-6);
    d.startAnimation();
    step(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(d.hasEnded());
    d.end();
    EXPECT_TRUE(d.hasEnded());
}

TEST_F(DirectorTest, FixedHeightDesignFollowsTheFrameAspect) {
    auto& d = Director::getInstance();
    EXPECT_EQ(d.getWinSize(), Size(960.f, 640.f));  // no view yet: the default frame
    GLView* v = GLView::createWithFrameSize("Varno", {1280.f, 720.f});
    d.setGLView(v);
    v->setDesignResolutionSize(960.f, 640.f, ResolutionPolicy::FixedHeight);
    Size win = d.getWinSize();
    EXPECT_FLOAT_EQ(win.height, 640.f);
    // The height stays 640 and the scale is 720 / 640 = 1.125, so the width becomes 1280 / 1.125,
    // about 1137.8.
    EXPECT_NEAR(win.width, 640.f * 1280.f / 720.f, 1e-3);
    // View pixels (y down) to design points (y up) and back.
    Vec2 p = d.convertToGL({0.f, 720.f});
    // The bottom left pixel is the design origin, because y is flipped.
    EXPECT_NEAR(p.x, 0.f, 1e-3);
    EXPECT_NEAR(p.y, 0.f, 1e-3);
    // The middle of the view, (640, 360), becomes about (568.9, 320) and has to come back
    // unchanged.
    Vec2 q = d.convertToUI(d.convertToGL({640.f, 360.f}));
    EXPECT_NEAR(q.x, 640.f, 1e-3);
    EXPECT_NEAR(q.y, 360.f, 1e-3);
    EXPECT_EQ(v->getViewName(), "Varno");
    d.setDisplayStats(false);
    EXPECT_FALSE(d.isDisplayStats());
}

TEST_F(DirectorTest, PurgeDropsOnlyUnusedTexturesAndRunsHooks) {
    // Builds just the start of a PNG, up to width and height, with no pixel data, so the test
    // counts on the texture being made from the header alone.
    auto png = [](unsigned w, unsigned h) {
        std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        // Most significant byte first, as PNG requires: 4 becomes 0, 0, 0, 4.
        for (unsigned v : {w, h})
            for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
        return b;
    };
    auto& files = FileUtils::getInstance();
    std::string kept = (writableDir() / "kept.png").string();
    std::string unused = (writableDir() / "unused.png").string();
    ASSERT_TRUE(files.writeDataToFile(png(4, 4), kept));
    ASSERT_TRUE(files.writeDataToFile(png(8, 8), unused));
    scene()->addChild(Sprite::create(kept));
    { Sprite::create(unused); }
    step();  // the unused sprite dies with the pool
    // The cache keeps a texture after its last sprite is gone; here it is the purge below that
    // drops it.
    EXPECT_EQ(TextureCache::getInstance().size(), 2u);
    int purged = 0;
    Director::getInstance().setPurgeHook("armatures", [&] { ++purged; });
    Director::getInstance().purgeCachedData();
    EXPECT_EQ(TextureCache::getInstance().size(), 1u);
    EXPECT_NE(TextureCache::getInstance().getTextureForKey(kept), nullptr);
    EXPECT_EQ(purged, 1);
}

} // namespace
