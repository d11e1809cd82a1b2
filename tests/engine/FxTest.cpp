// Particles, the video player, shader programs and code-made digit labels.
#include "engine/event/EventDispatcher.h"
#include "engine/core/Director.h"
#include "engine/fx/GLProgram.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/VideoPlayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/AtlasLabel.h"

#include <limits>

namespace eng {
namespace {

// Adds nothing to the base fixture; TEST_F takes its suite name from a class, so the type gives
// these tests their own.
class FxTest : public EngineFixture {};

TEST_F(FxTest, ParticleFileKeepsTheEmitterSettings) {
    ParticleSystem* p = ParticleSystem::create("Particle/fire.plist");
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->getTotalParticles(), 60);
    // A duration of -1 marks an emitter without an end, which is why it is still active after the
    // 30 seconds below.
    EXPECT_EQ(p->getDuration(), -1.f);
    EXPECT_FLOAT_EQ(p->getConfig()->lifespan, 1.2f);
    EXPECT_EQ(p->getConfig()->startColor.r, 255);
    EXPECT_EQ(p->getTexturePath(), "Particle/fire.png");  // beside the plist
    p->setPositionType(ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::Grouped);
    // Replaces the texture named by the file and limits drawing to one rectangle of the new image.
    p->setTextureWithRect("img/battle/soul.png", {0, 0, 32, 32});
    EXPECT_EQ(p->getTexturePath(), "img/battle/soul.png");
    EXPECT_EQ(p->getTextureRect(), (Rect{0, 0, 32, 32}));
    scene()->addChild(p);
    stepSeconds(30);
    EXPECT_TRUE(p->isActive());  // a looping system never ends
}

TEST_F(FxTest, FiniteParticleSystemEndsAndRemovesItself) {
    // spark: emits for 0.5 s, particles live 1.2 s + 0.4 s: the last is gone after 2.1 s.
    ParticleSystem* p = ParticleSystem::create("Particle/spark.plist");
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p);
    stepSeconds(2.0);
    // At 2.0 s the emitter has been silent for 1.5 s, but the longest-lived particles last until
    // 2.1 s, and the system counts as active until they are gone. Another 0.2 s passes that limit.
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    stepSeconds(0.2);
    // Checks the scene and not p, since a system that removed itself may already be destroyed.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    ParticleSystem* kept = ParticleSystem::create("Particle/spark.plist");
    scene()->addChild(kept);
    stepSeconds(3);
    EXPECT_FALSE(kept->isActive());
    EXPECT_EQ(scene()->getChildrenCount(), 1u);  // without auto-remove it stays
    kept->resetSystem();
    EXPECT_TRUE(kept->isActive());
    kept->stopSystem();
    // Stopping ends the emission but leaves living particles to run out. The longest life is 1.2 +
    // 0.4 = 1.6 s, so 1.7 s is enough.
    stepSeconds(1.7);
    EXPECT_FALSE(kept->isActive());
}

// A failed load still returns a node, so callers can add it to a scene without a null check;
// isLoaded and the log tell what happened. The parser itself does return null, with the reason in
// error.
TEST_F(FxTest, MissingOrBrokenParticleFileGivesAnInactiveSystem) {
    ParticleSystem* p = ParticleSystem::create("Particle/none.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isLoaded());
    EXPECT_FALSE(p->isActive());
    EXPECT_TRUE(logContains("Particle/none.plist"));
    // From the third row on, a row has one fault and is valid otherwise, so the message can be
    // tied to it. A missing duration is no fault: the next test parses settings without one.
    struct Case {
        ValueMap plist;
        const char* error;
    } cases[] = {
        {{}, "not a particle dictionary"},
        {{{"duration", Value(1.0)}}, "no maxParticles"},
        {{{"maxParticles", Value(0)}, {"textureFileName", Value("a.png")}}, "maxParticles out of range"},
        {{{"maxParticles", Value(5)}, {"duration", Value(-3.0)}, {"textureFileName", Value("a.png")}}, "duration"},
        {{{"maxParticles", Value(5)}}, "no textureFileName"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(parseParticleConfig(c.plist, &error), nullptr) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Converting a double outside the int range, or NaN, to int is undefined behaviour in C++, so
// values must be brought into range before the cast. Property files can hold any real number.
TEST_F(FxTest, IntegerSettingsGivenAsHugeRealsAreClampedFirst) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // After clamping, 1e99 and inf become the largest int, -inf and -1e10 the smallest, and NaN
    // becomes 0. All of them lie outside the accepted particle counts, so parsing fails with the
    // range message.
    for (double bad : {1e99, inf, -inf, nan, -1e10}) {
        std::string error;
        EXPECT_EQ(parseParticleConfig({{"maxParticles", Value(bad)}, {"textureFileName", Value("a.png")}}, &error),
                  nullptr);
        EXPECT_EQ(error, "maxParticles out of range") << bad;
    }
    struct Case {
        double blend;
        int expected;
    } cases[] = {{1e99, std::numeric_limits<int>::max()}, {-inf, std::numeric_limits<int>::min()},
                 {nan, 0}, {770.9, 770}};
    for (const Case& c : cases) {
        auto config = parseParticleConfig({{"maxParticles", Value(12.7)}, {"emitterType", Value(1.5)},
                                           {"blendFuncSource", Value(c.blend)},
                                           {"blendFuncDestination", Value(c.blend)},
                                           {"textureFileName", Value("a.png")}});
        ASSERT_NE(config, nullptr) << c.blend;
        EXPECT_EQ(config->maxParticles, 12);
        EXPECT_EQ(config->emitterType, 1);
        EXPECT_EQ(config->blendSource, c.expected) << c.blend;
        EXPECT_EQ(config->blendDestination, c.expected) << c.blend;
    }
}

TEST_F(FxTest, VideoCompletesAfterItsLengthOrAtOnce) {
    VideoPlayer* v = VideoPlayer::create();
    v->setFileName("ui/video/plot_1.mp4");
    v->setContentSize({960, 640});
    // Stands in for the length of the film. The clock runs 0.5 s, rests during the pause, then
    // runs another 0.5 s and reaches the end.
    v->setHeadlessDuration(1.0);
    std::vector<VideoPlayer::EventType> events;
    v->addEventListener([&](Ref*, VideoPlayer::EventType t) { events.push_back(t); });
    scene()->addChild(v);
    v->play();
    stepSeconds(0.5);
    v->pause();
    stepSeconds(5);  // paused: no time passes
    EXPECT_NEAR(v->getPlayedSeconds(), 0.5, 1e-6);
    v->resume();
    stepSeconds(0.5);
    using E = VideoPlayer::EventType;
    // Resuming is reported as a second Playing event; there is no separate type for it.
    EXPECT_EQ(events, (std::vector<E>{E::Playing, E::Paused, E::Playing, E::Completed}));
    EXPECT_FALSE(v->isPlaying());
    stepSeconds(2);
    EXPECT_EQ(events.size(), 4u);  // completes once

    VideoPlayer* skip = VideoPlayer::create();
    int completed = 0;
    skip->addEventListener([&](Ref* sender, VideoPlayer::EventType t) {
        if (t != VideoPlayer::EventType::Completed) return;
        ++completed;
        static_cast<Node*>(sender)->removeFromParent();  // the callback may remove the player
    });
    scene()->addChild(skip);
    skip->play();
    skip->completeNow();
    EXPECT_EQ(completed, 1);
    // Runs ten frames past the default length at 60 frames a second, so a completion still pending
    // from play() would show up as a second one. skip is not used again, as it may be gone.
    step(static_cast<int>(VideoPlayer::getDefaultHeadlessDuration() * 60) + 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(FxTest, ProgramsStatesAndTheContextEvent) {
    GLProgram* plain = GLProgramCache::getInstance().getGLProgram(GLProgram::kPositionTextureColorNoMVP);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GLProgramCache::getInstance().getGLProgram("NoSuchShader"), nullptr);
    // An empty fragment source gives no program at all, so the result needs a null check.
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert, ""), nullptr);

    RefPtr<GLProgram> blur(GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert, "void main(){}"));
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->isLinked());
    EXPECT_FALSE(blur->initWithByteArrays(GLProgram::kPositionTextureColorNoMVPVert, ""));
    EXPECT_EQ(blur->getFragmentSource(), "void main(){}");  // a refused rebuild keeps the sources
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(blur.get());
    // States are shared per program: asking again returns the same object, so uniforms set through
    // one pointer are seen through the other.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(blur.get()), shared);
    shared->setUniformVec2("resolution", {64, 32});
    shared->setUniformFloat("blurRadius", 10);
    shared->setUniformFloat("sampleNum", 5);

    Sprite* s = Sprite::create();
    EXPECT_EQ(GLProgramState::getForNode(s), nullptr);
    // Creates a state on first use, with the plain textured program as its default, and returns
    // that same state from then on.
    GLProgramState* own = GLProgramState::getOrCreateForNode(s);
    EXPECT_EQ(own->getGLProgram(), plain);
    EXPECT_EQ(GLProgramState::getOrCreateForNode(s), own);
    // Replaces the state made above, so own should not be used after this line.
    s->setProgramState(shared);  // the node now draws with the blur
    EXPECT_EQ(GLProgramState::getForNode(s)->getGLProgram(), blur.get());
    EXPECT_EQ(GLProgramState::getForNode(s)->getUniformVec2("resolution"), (Vec2{64, 32}));
    EXPECT_FLOAT_EQ(GLProgramState::getForNode(s)->getUniformFloat("sampleNum"), 5.f);
    EXPECT_EQ(GLProgramState::getForNode(s)->getUniformFloat("unset"), 0.f);

    // An owner rebuilds its program when the context comes back.
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    ListenerId id = dispatcher.addCustomEventListener(kEventRendererRecreated, [&](EventCustom*) {
        blur->reset();
        blur->link();
        blur->updateUniforms();
    }, -1);
    dispatcher.dispatchCustomEvent(kEventRendererRecreated);
    // One link at creation and one in the listener. The refused rebuild above did not count.
    EXPECT_EQ(blur->getLinkCount(), 2);
    EXPECT_EQ(blur->getUniformUpdateCount(), 1);
    // The callback refers to blur, a local, so the listener has to go before the test returns.
    dispatcher.removeEventListener(id);
}

TEST_F(FxTest, DigitAtlasLabelSizesByItsCells) {
    AtlasLabel* l = AtlasLabel::create("1234", "img/battle/num.png", 41, 44, '0');
    // The width is the number of characters times the cell width, 4 * 41 = 164; the height is one
    // cell. A new string resizes the label at once, so "7" gives 41.
    EXPECT_EQ(l->getContentSize(), (Size{164, 44}));
    l->setString("7");
    EXPECT_EQ(l->getString(), "7");
    EXPECT_EQ(l->getContentSize(), (Size{41, 44}));
    EXPECT_EQ(l->getStartChar(), '0');
}

} // namespace
} // namespace eng
