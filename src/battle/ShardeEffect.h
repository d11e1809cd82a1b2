#pragma once
// Fragment-shader looks for sprites and armatures: plain, blurred, grey or shining. An effect owns
// one program state; drawables (ShardeSprite, ShardeArmature) draw with it. Effects built from
// their own fragment file rebuild their program when the GL context comes back
// (eng::kEventRendererRecreated); the plain one uses the engine's built-in program, which the
// engine rebuilds itself.
#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"
#include "engine/fx/GLProgram.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TextureCache.h"

#include <string>
#include <vector>

class ShardeEffect : public eng::Ref {
public:
    ~ShardeEffect() override;

    // Sends the uniforms that depend on the texture drawn (base: none). texture may be nullptr
    // (a bone without a picture).
    virtual void setTarget(eng::Texture* texture);

    // nullptr until built (or when the build failed).
    [[nodiscard]] eng::GLProgramState* getGLProgramState() const { return m_glProgramState.get(); }
    // The fragment source the program was built from; empty for the plain effect.
    [[nodiscard]] const std::string& getFragmentSource() const { return m_fragSource; }

protected:
    ShardeEffect();
    // Reads fragmentFile, builds a program from the engine's no-MVP vertex shader and that text,
    // keeps the text and takes the program's state. False (logged) when the file does not read.
    bool initGLProgramState(const std::string& fragmentFile);
    void setGLProgramState(eng::GLProgramState* state) { m_glProgramState.reset(state); }

private:
    void rebuildProgram();

    eng::RefPtr<eng::GLProgramState> m_glProgramState;
    std::string m_fragSource;
    eng::ListenerId m_contextListener;
};

class ShardeEffectNone : public ShardeEffect {
public:
    static ShardeEffectNone* create();  // autoreleased; nullptr when the build fails

private:
    ShardeEffectNone() = default;
    bool init();
};

class ShardeEffectBlur : public ShardeEffect {
public:
    static ShardeEffectBlur* create();  // radius 10, 5 samples

    // Stored; sent at the next setTarget.
    void setBlurRadius(float radius) { m_blurRadius = radius; }
    void setBlurSampleNum(float num) { m_blurSampleNum = num; }
    [[nodiscard]] float getBlurRadius() const { return m_blurRadius; }
    [[nodiscard]] float getBlurSampleNum() const { return m_blurSampleNum; }
    // "resolution" (the texture's pixel size, left as it was without a texture), "blurRadius",
    // "sampleNum".
    void setTarget(eng::Texture* texture) override;

private:
    ShardeEffectBlur() = default;
    bool init();
    float m_blurRadius = 10.f;
    float m_blurSampleNum = 5.f;
};

class ShardeEffectGrey : public ShardeEffect {
public:
    static ShardeEffectGrey* create();

private:
    ShardeEffectGrey() = default;
    bool init();
};

class ShardeEffectShine : public ShardeEffect {
public:
    static ShardeEffectShine* create();  // "factor" 2

private:
    ShardeEffectShine() = default;
    bool init();
};

// One extra drawing of a sprite's quad with another effect, below (order < 0) or above it.
struct ShardeEffectPass {
    eng::QuadCommand command;            // set up again at every draw
    eng::RefPtr<ShardeEffect> effect;    // retained while the pass exists
    long order = 0;                      // ascending in the pass list
};

// The four looks a drawable switches between by index: 0 None, 1 Shine, 2 Blur, 3 Grey.
class ShardeEffectList {
public:
    // Builds the four effects (an effect that fails to build stays an empty slot).
    void build();
    // nullptr for an index outside the list or an empty slot (logged).
    [[nodiscard]] ShardeEffect* at(int index) const;
    [[nodiscard]] std::size_t size() const { return m_effects.size(); }

private:
    std::vector<eng::RefPtr<ShardeEffect>> m_effects;
};
