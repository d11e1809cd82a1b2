#pragma once
// Shader programs. Headless there is no GL: a program keeps its vertex and fragment sources and
// counts its links; a renderer backend compiles them. Program states carry the uniform values a
// node draws with. When the GL context is recreated the engine dispatches
// kEventRendererRecreated; owners of programs built from their own sources reset, link and
// refresh them then (built-in programs are the engine's to rebuild).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace eng {

class Node;

inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

class GLProgram : public Ref {
public:
    // Names of the built-in programs.
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureColorNoMVP = "ShaderPositionTextureColor_noMVP";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    // The vertex source of the position-texture-colour program without the model-view-projection
    // transform (for effects that bring their own fragment shader).
    static const char* const kPositionTextureColorNoMVPVert;

    // Autoreleased; nullptr (and one log line) when either source is empty. Linked on creation.
    static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);

    [[nodiscard]] const std::string& getVertexSource() const { return m_vertex; }
    [[nodiscard]] const std::string& getFragmentSource() const { return m_fragment; }
    // Drops the compiled program (a new context), then link builds it again from the sources.
    void reset() { m_linked = false; }
    // New sources for the next link (an owner rebuilding after reset); false, sources kept, when
    // either is empty.
    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    bool link();
    [[nodiscard]] bool isLinked() const { return m_linked; }
    [[nodiscard]] int getLinkCount() const { return m_links; }
    void updateUniforms() { ++m_uniformUpdates; }
    [[nodiscard]] int getUniformUpdateCount() const { return m_uniformUpdates; }

private:
    GLProgram() = default;
    std::string m_vertex;
    std::string m_fragment;
    bool m_linked = false;
    int m_links = 0;
    int m_uniformUpdates = 0;
};

// The built-in programs by name, and programs added by the game under a key.
class GLProgramCache {
public:
    static GLProgramCache& getInstance();
    static void destroyInstance();
    // nullptr (one log line) for an unknown name.
    [[nodiscard]] GLProgram* getGLProgram(const std::string& name);
    void addGLProgram(GLProgram* program, const std::string& name);

private:
    GLProgramCache();
    std::map<std::string, RefPtr<GLProgram>> m_programs;
};

// Uniform values for drawing with one program.
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);  // autoreleased; nullptr without a program
    // One shared state per program (the common case: every node with the plain program).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    static void clearSharedStates();

    [[nodiscard]] GLProgram* getGLProgram() const { return m_program.get(); }
    void setGLProgram(GLProgram* program) { m_program.reset(program); }
    void setUniformFloat(const std::string& name, float value) { m_floats[name] = value; }
    void setUniformVec2(const std::string& name, Vec2 value) { m_vec2s[name] = value; }
    [[nodiscard]] bool hasUniform(const std::string& name) const { return m_floats.count(name) || m_vec2s.count(name); }
    [[nodiscard]] float getUniformFloat(const std::string& name) const;  // 0 when unset
    [[nodiscard]] Vec2 getUniformVec2(const std::string& name) const;    // (0, 0) when unset
    [[nodiscard]] const std::map<std::string, float>& getFloatUniforms() const { return m_floats; }
    [[nodiscard]] const std::map<std::string, Vec2>& getVec2Uniforms() const { return m_vec2s; }

    // The state a node draws with: its own (Node::setProgramState) or, when it has none, a new
    // one for the default program that becomes its own.
    static GLProgramState* getOrCreateForNode(Node* node);
    [[nodiscard]] static GLProgramState* getForNode(const Node* node);  // nullptr when none set

private:
    GLProgramState() = default;
    RefPtr<GLProgram> m_program;
    std::map<std::string, float> m_floats;
    std::map<std::string, Vec2> m_vec2s;
};

} // namespace eng
