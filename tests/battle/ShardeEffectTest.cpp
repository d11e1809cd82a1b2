// Shader looks on sprites and armatures: which program and uniforms a drawable ends up with, the
// order its extra passes are drawn in, and the rebuild after a lost GL context.
#include "battle/ShardeArmature.h"
#include "battle/ShardeEffect.h"
#include "battle/ShardeSprite.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"

#include <new>
#include <vector>

namespace {

// Builds effects through their create calls, hands them to a sprite or an armature, and judges the
// result by the program state the node holds. stateOf reads that state straight from a node, while
// drawnStates renders the scene and collects the states of the commands the sprite owns, so one
// shows what is set and the other what is drawn. State and program pointers are compared by
// identity, which tells a shared object from a separately built one with the same contents. The
// program cache and the event dispatcher outlive single calls, so link and listener counts are
// checked against a baseline read earlier in the same test.
constexpr const char* kPicture = "ui/battle/joystick_0.png";

// Looked up by key in the shared cache, so pointer equality with it means the built-in program
// itself is in use, not one built from a shader file.
eng::GLProgram* plainProgram() {
    return eng::GLProgramCache::getInstance().getGLProgram(eng::GLProgram::kPositionTextureColorNoMVP);
}

// The shared state of the plain program, which the plain effect draws with.
const eng::Ref* plainProgramState() {
    return eng::GLProgramState::getOrCreateWithGLProgramName(eng::GLProgram::kPositionTextureColorNoMVP);
}

std::size_t contextListeners() {
    return eng::Director::getInstance().getEventDispatcher().customListenerCount(eng::kEventRendererRecreated);
}

eng::GLProgramState* stateOf(const eng::Node* node) { return eng::GLProgramState::getForNode(node); }

// An effect whose build failed: it has no program state.
class UnbuiltEffect : public ShardeEffect {
public:
    // The success flag handed on is only whether the allocation worked, so the effect comes back
    // non-null although no program was set up for it.
    static UnbuiltEffect* create() {
        auto* e = new (std::nothrow) UnbuiltEffect();
        return eng::finishCreate(e, e != nullptr);
    }
};

class ShardeEffectTest : public eng::EngineFixture {
protected:
    // Null when the picture cannot be loaded, so callers assert before use. The position matters:
    // a sprite out of view draws nothing, and drawnStates would come back empty.
    ShardeSprite* placedSprite() {
        ShardeSprite* s = ShardeSprite::create(kPicture);
        if (!s) return nullptr;
        s->setPosition({200.f, 200.f});
        scene()->addChild(s);
        return s;
    }
    // The program states of the commands the sprite drew, in draw order.
    std::vector<const eng::Ref*> drawnStates(const ShardeSprite* sprite) {
        // A renderer of its own for each call keeps commands of an earlier render out of the
        // result.
        eng::Renderer renderer;
        renderer.render(scene());
        std::vector<const eng::Ref*> states;
        // Extra passes carry the sprite as their owner too, so they are collected along with its
        // main draw.
        for (const eng::QuadCommand& c : renderer.getCommands())
            if (c.getOwner() == sprite) states.push_back(c.getProgramState());
        return states;
    }
};

TEST_F(ShardeEffectTest, EachKindBuildsItsProgramFromItsShaderFile) {
    eng::RefPtr<ShardeEffect> none(ShardeEffectNone::create());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getGLProgramState()->getGLProgram(), plainProgram());
    EXPECT_TRUE(none->getFragmentSource().empty());

    eng::RefPtr<ShardeEffectBlur> blur(ShardeEffectBlur::create());
    eng::RefPtr<ShardeEffect> grey(ShardeEffectGrey::create());
    eng::RefPtr<ShardeEffect> shine(ShardeEffectShine::create());
    // The cast gives the braced list one element type; blur is held by its own type because its
    // radius and sample count are read further down.
    for (const ShardeEffect* e : {static_cast<ShardeEffect*>(blur.get()), grey.get(), shine.get()}) {
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->getGLProgramState(), nullptr);
        const eng::GLProgram* program = e->getGLProgramState()->getGLProgram();
        EXPECT_NE(program, plainProgram());
        // The three file-built effects share the built-in vertex source and differ only in the
        // fragment part.
        EXPECT_EQ(program->getVertexSource(), eng::GLProgram::kPositionTextureColorNoMVPVert);
        EXPECT_EQ(program->getFragmentSource(), e->getFragmentSource());
        EXPECT_TRUE(program->isLinked());
    }
    EXPECT_NE(blur->getFragmentSource().find("blurRadius"), std::string::npos);
    EXPECT_NE(shine->getFragmentSource().find("factor"), std::string::npos);
    EXPECT_FLOAT_EQ(shine->getGLProgramState()->getUniformFloat("factor"), 2.f);
    EXPECT_FALSE(grey->getGLProgramState()->hasUniform("factor"));
    EXPECT_FLOAT_EQ(blur->getBlurRadius(), 10.f);
    EXPECT_FLOAT_EQ(blur->getBlurSampleNum(), 5.f);
}

TEST_F(ShardeEffectTest, MissingShaderFileGivesNoEffect) {
    const std::size_t listeners = contextListeners();
    // Points file look-ups at a folder without the shader, so the build has to fail on reading its
    // source.
    eng::FileUtils::getInstance().setResourceRoot(writableDir().string());
    clearLog();
    EXPECT_EQ(ShardeEffectGrey::create(), nullptr);
    EXPECT_TRUE(logContains("Shaders/example_GreyScale.fsh"));
    // A failed build leaves no listener behind.
    EXPECT_EQ(contextListeners(), listeners);
    EXPECT_NE(ShardeEffectNone::create(), nullptr);  // the built-in program needs no file
}

TEST_F(ShardeEffectTest, SpriteNeedsItsImage) {
    EXPECT_EQ(ShardeSprite::create("ui/battle/no_such_picture.png"), nullptr);
    ShardeSprite* s = ShardeSprite::create(kPicture);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), s->getTexture()->getSize());
}

TEST_F(ShardeEffectTest, ChangeEffectSwitchesTheSpriteProgram) {
    ShardeSprite* s = placedSprite();
    ASSERT_NE(s, nullptr);
    // Starts the sprite at index 0, the plain look. Of the other indexes used below, 1 is shine, 2
    // is blur and 3 is grey, as their uniforms and sources show.
    s->initEffect();
    EXPECT_EQ(s->getEffectIndex(), 0);
    EXPECT_EQ(stateOf(s)->getGLProgram(), plainProgram());

    s->changeEffect(2);
    EXPECT_EQ(s->getEffectIndex(), 2);
    const eng::GLProgramState* blurred = stateOf(s);
    EXPECT_NE(blurred->getGLProgram()->getFragmentSource().find("blurRadius"), std::string::npos);
    // The resolution depends on the picture the effect is applied to, so it can only be filled in
    // once the effect has a sprite.
    EXPECT_EQ(blurred->getUniformVec2("resolution"),
              (eng::Vec2{s->getTexture()->getSize().width, s->getTexture()->getSize().height}));
    EXPECT_FLOAT_EQ(blurred->getUniformFloat("blurRadius"), 10.f);
    EXPECT_FLOAT_EQ(blurred->getUniformFloat("sampleNum"), 5.f);
    // With no extra passes added, changing the main effect still gives exactly one command.
    EXPECT_EQ(drawnStates(s), (std::vector<const eng::Ref*>{blurred}));

    s->changeEffect(1);
    EXPECT_FLOAT_EQ(stateOf(s)->getUniformFloat("factor"), 2.f);
    s->changeEffect(3);
    EXPECT_NE(stateOf(s)->getGLProgram()->getFragmentSource().find("grey"), std::string::npos);
    s->changeEffect(0);
    EXPECT_EQ(stateOf(s)->getGLProgram(), plainProgram());

    // An index outside the list keeps the look.
    clearLog();
    // The sprite is back at index 0 here, so the plain program has to survive the rejected 7.
    s->changeEffect(7);
    EXPECT_EQ(stateOf(s)->getGLProgram(), plainProgram());
    EXPECT_TRUE(logContains("no effect at index 7"));
}

TEST_F(ShardeEffectTest, BlurValuesReachTheProgramAtTheNextTarget) {
    ShardeSprite* s = placedSprite();
    ASSERT_NE(s, nullptr);
    eng::RefPtr<ShardeEffectBlur> blur(ShardeEffectBlur::create());
    // The setters only store their values; the uniforms are written when the effect is given to a
    // sprite, which is why the state still reads 0 before setEffect.
    blur->setBlurRadius(4.f);
    blur->setBlurSampleNum(3.f);
    EXPECT_FLOAT_EQ(blur->getGLProgramState()->getUniformFloat("blurRadius"), 0.f);  // not sent yet
    s->setEffect(blur.get());
    EXPECT_FLOAT_EQ(stateOf(s)->getUniformFloat("blurRadius"), 4.f);
    EXPECT_FLOAT_EQ(stateOf(s)->getUniformFloat("sampleNum"), 3.f);
}

TEST_F(ShardeEffectTest, SettingTheMainEffectTwiceKeepsOneReference) {
    ShardeSprite* s = placedSprite();
    ASSERT_NE(s, nullptr);
    eng::RefPtr<ShardeEffect> grey(ShardeEffectGrey::create());
    eng::RefPtr<ShardeEffect> shine(ShardeEffectShine::create());
    // The baseline already includes the reference held by the RefPtr and the one its create left
    // to the pool. No step may run before the later counts, or the pool's release would shift
    // them.
    const unsigned before = grey->getReferenceCount();
    s->setEffect(grey.get());
    s->setEffect(grey.get());
    // One more than before, not two: setting the same effect again must not add a second
    // reference.
    EXPECT_EQ(grey->getReferenceCount(), before + 1);
    EXPECT_EQ(s->getEffect(), grey.get());
    s->setEffect(shine.get());
    // Replacing the main effect gives back the sprite's reference to the old one.
    EXPECT_EQ(grey->getReferenceCount(), before);
    EXPECT_EQ(stateOf(s), shine->getGLProgramState());
}

TEST_F(ShardeEffectTest, ExtraPassesDrawBelowAndAboveTheSpriteByOrder) {
    ShardeSprite* s = placedSprite();
    ASSERT_NE(s, nullptr);
    s->initEffect();
    eng::RefPtr<ShardeEffect> low(ShardeEffectBlur::create());
    eng::RefPtr<ShardeEffect> high(ShardeEffectGrey::create());
    eng::RefPtr<ShardeEffect> under(ShardeEffectShine::create());
    eng::RefPtr<ShardeEffect> unbuilt(UnbuiltEffect::create());
    // Added out of order on purpose: -2, 1, -3, -1 must end up as -3, -2, -1, 1. The null effect
    // is ignored, which leaves four passes.
    s->addEffect(low.get(), -2);
    s->addEffect(high.get(), 1);
    s->addEffect(unbuilt.get(), -3);
    s->addEffect(under.get(), -1);
    s->addEffect(nullptr, 0);
    ASSERT_EQ(s->getEffectPasses().size(), 4u);
    EXPECT_EQ(s->getEffectPasses().front().order, -3);
    // The unbuilt pass at -3 keeps its place in the list but has no state to draw with, so four
    // passes plus the sprite give four commands, not five. Negative orders come before the
    // sprite's own draw and 1 comes after it.
    EXPECT_EQ(drawnStates(s), (std::vector<const eng::Ref*>{low->getGLProgramState(), under->getGLProgramState(),
                                                           plainProgramState(), high->getGLProgramState()}));

    // Every pass repeats the sprite's quad and picture.
    eng::Renderer renderer;
    renderer.render(scene());
    for (const eng::QuadCommand& c : renderer.getCommands()) {
        if (c.getOwner() != s) continue;
        EXPECT_EQ(c.getTexture(), s->getTexture());
        EXPECT_EQ(c.getQuad().size, s->getContentSize());
    }

    // Out of view nothing is drawn, passes included.
    s->setPosition({-5000.f, -5000.f});
    // The effect passes follow the sprite's own visibility check; none of them is drawn by itself.
    EXPECT_TRUE(drawnStates(s).empty());
}

TEST_F(ShardeEffectTest, ArmatureBonePicturesTakeTheEffect) {
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("actor/boss2101.ExportJson"));
    ShardeArmature* a = ShardeArmature::create("boss2101");
    ASSERT_NE(a, nullptr);
    a->initEffect();
    a->changeEffect(3);
    // Every bone picture is expected to hold this very state, not a copy per bone.
    const eng::GLProgramState* grey = a->getEffect()->getGLProgramState();
    int pictures = 0;
    for (const eng::Bone* bone : a->getBones()) {
        // The effect lands on the picture a bone shows, not on the bone, so a bone without a
        // picture stays without a state.
        if (const eng::Sprite* display = bone->getDisplayRenderNode()) {
            ++pictures;
            EXPECT_EQ(stateOf(display), grey) << bone->getBoneName();
        } else {
            EXPECT_EQ(stateOf(bone), nullptr) << bone->getBoneName();
        }
    }
    // Guards against a loop that passes only because no bone had a picture.
    EXPECT_GT(pictures, 0);
    a->changeEffect(0);
    for (const eng::Bone* bone : a->getBones()) {
        if (const eng::Sprite* display = bone->getDisplayRenderNode()) {
            EXPECT_EQ(stateOf(display)->getGLProgram(), plainProgram());
        }
    }
}

TEST_F(ShardeEffectTest, LostContextRebuildsOwnProgramsFromTheKeptSource) {
    const std::size_t listeners = contextListeners();
    eng::RefPtr<ShardeEffect> none(ShardeEffectNone::create());
    eng::RefPtr<ShardeEffect> shine(ShardeEffectShine::create());
    // The plain effect listens as well, although it has no program of its own to rebuild.
    EXPECT_EQ(contextListeners(), listeners + 2);
    // Read through the effect, so it may only be used while shine is alive. Using the same pointer
    // after the event also shows that the program is relinked in place, its count going from 1 to
    // 2, and not replaced.
    eng::GLProgram* own = shine->getGLProgramState()->getGLProgram();
    const int plainLinks = plainProgram()->getLinkCount();
    EXPECT_EQ(own->getLinkCount(), 1);

    eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(eng::kEventRendererRecreated);
    EXPECT_EQ(own->getLinkCount(), 2);
    EXPECT_EQ(own->getUniformUpdateCount(), 1);
    EXPECT_EQ(own->getFragmentSource(), shine->getFragmentSource());
    EXPECT_EQ(plainProgram()->getLinkCount(), plainLinks);  // the engine's to rebuild

    // A destroyed effect no longer listens.
    shine.reset();
    step();  // drains the reference its create handed to the pool
    // Only the listener of the plain effect, still held by its RefPtr, is left over the baseline.
    EXPECT_EQ(contextListeners(), listeners + 1);
}

} // namespace
