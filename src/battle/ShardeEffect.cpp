/*
 * Builds the shader effects that sprites and armatures draw with, and restores their programs
 * after the GL context is recreated. A subclass loads its fragment file through
 * initGLProgramState, which keeps the source text for a later rebuild. Drawables call setTarget to
 * pass on values that depend on the texture, then take the program state. ShardeEffectList creates
 * one effect of each kind and hands them out by index.
 */
#include "battle/ShardeEffect.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"

#include <new>

ShardeEffect::ShardeEffect() {
    // The callback captures this, so the destructor has to remove the listener before the object
    // goes away.
    m_contextListener = eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        eng::kEventRendererRecreated, [this](eng::EventCustom*) { rebuildProgram(); }, -1);
}

ShardeEffect::~ShardeEffect() {
    // Without a Director there is no dispatcher left to unregister from.
    if (eng::Director* d = eng::Director::peekInstance()) d->getEventDispatcher().removeEventListener(m_contextListener);
}

void ShardeEffect::setTarget(eng::Texture*) {}

bool ShardeEffect::initGLProgramState(const std::string& fragmentFile) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string source = files.getStringFromFile(files.fullPathForFilename(fragmentFile));
    // An empty file counts as unreadable too, so a stored source is never empty.
    if (source.empty()) {
        eng::log("ShardeEffect: cannot read shader '%s'", fragmentFile.c_str());
        return false;
    }
    eng::GLProgram* program = eng::GLProgram::createWithByteArrays(eng::GLProgram::kPositionTextureColorNoMVPVert, source);
    if (!program) return false;
    // Stored only once the program exists; rebuildProgram takes a non-empty source as the sign
    // that this effect has its own program.
    m_fragSource = source;
    m_glProgramState.reset(eng::GLProgramState::getOrCreateWithGLProgram(program));
    return m_glProgramState != nullptr;
}

void ShardeEffect::rebuildProgram() {
    // The plain effect's program is a built-in one: the engine rebuilds those.
    if (m_fragSource.empty() || !m_glProgramState) return;
    eng::GLProgram* program = m_glProgramState->getGLProgram();
    if (!program) return;
    // The same program object is refilled in place, so the program state and the drawables using
    // it keep their pointers. Uniform locations come from the linked program, so updateUniforms
    // has to be last.
    program->reset();
    program->initWithByteArrays(eng::GLProgram::kPositionTextureColorNoMVPVert, m_fragSource);
    program->link();
    program->updateUniforms();
}

ShardeEffectNone* ShardeEffectNone::create() {
    auto* e = new (std::nothrow) ShardeEffectNone();
    return eng::finishCreate(e, e && e->init());
}

bool ShardeEffectNone::init() {
    setGLProgramState(eng::GLProgramState::getOrCreateWithGLProgramName(eng::GLProgram::kPositionTextureColorNoMVP));
    return getGLProgramState() != nullptr;
}

ShardeEffectBlur* ShardeEffectBlur::create() {
    auto* e = new (std::nothrow) ShardeEffectBlur();
    return eng::finishCreate(e, e && e->init());
}

bool ShardeEffectBlur::init() { return initGLProgramState("Shaders/example_Blur.fsh"); }

void ShardeEffectBlur::setTarget(eng::Texture* texture) {
    eng::GLProgramState* state = getGLProgramState();
    if (!state) return;
    // Without a texture the last resolution stays, while radius and sample count are still sent. A
    // 256 by 128 texture sends (256, 128).
    if (texture) {
        const eng::Size size = texture->getSize();
        state->setUniformVec2("resolution", {size.width, size.height});
    }
    // The setters only store their values, and setEffect returns early for the effect already in
    // use, so a new radius there needs a direct setTarget call.
    state->setUniformFloat("blurRadius", m_blurRadius);
    state->setUniformFloat("sampleNum", m_blurSampleNum);
}

ShardeEffectGrey* ShardeEffectGrey::create() {
    auto* e = new (std::nothrow) ShardeEffectGrey();
    return eng::finishCreate(e, e && e->init());
}

bool ShardeEffectGrey::init() { return initGLProgramState("Shaders/example_GreyScale.fsh"); }

ShardeEffectShine* ShardeEffectShine::create() {
    auto* e = new (std::nothrow) ShardeEffectShine();
    return eng::finishCreate(e, e && e->init());
}

bool ShardeEffectShine::init() {
    // Returning here matters: after a failed build there may be no state to receive the uniform.
    if (!initGLProgramState("Shaders/efx_shine.fsh")) return false;
    getGLProgramState()->setUniformFloat("factor", 2.f);
    return true;
}

void ShardeEffectList::build() {
    // Clearing first keeps a second build from appending four more entries and shifting nothing
    // but the size.
    m_effects.clear();
    m_effects.emplace_back(ShardeEffectNone::create());
    // The order of these lines fixes the indices. A failed effect still takes its slot, so Blur
    // stays at 2 even when Shine is null.
    m_effects.emplace_back(ShardeEffectShine::create());
    m_effects.emplace_back(ShardeEffectBlur::create());
    m_effects.emplace_back(ShardeEffectGrey::create());
}

ShardeEffect* ShardeEffectList::at(int index) const {
    // The range tests come before the slot is read, so a bad index never reaches the vector.
    if (index < 0 || static_cast<std::size_t>(index) >= m_effects.size() || !m_effects[index]) {
        eng::log("ShardeEffect: no effect at index %d", index);
        return nullptr;
    }
    return m_effects[index].get();
}
