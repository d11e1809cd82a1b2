/*
 * Keeps shader programs as source text, finds them by name, and hands out the states that hold
 * uniform values; no GL call is made here. GLProgramCache is built on first use and fills itself
 * with the built-in programs. A state is either shared, one per program through a map, or created
 * for a single node that has none. destroyInstance empties both the shared states and the cache,
 * and a later getInstance builds the cache afresh.
 */
#include "engine/fx/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <memory>

namespace eng {
namespace {
constexpr const char* kPlainVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
})";

// Multiplies by CC_PMatrix where the plain shader uses CC_MVPMatrix, so any model or view
// transform must already be in a_position. The varyings are the same, which lets both pair with
// kTextureFragment.
constexpr const char* kNoMvpVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 CC_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
})";

// Tints the texel with the vertex colour. GLSL matches varyings by name, so these must stay the
// same as in the vertex sources.
constexpr const char* kTextureFragment = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
})";

constexpr const char* kColorVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 CC_MVPMatrix;
varying vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
})";

constexpr const char* kColorFragment = R"(varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
})";

std::unique_ptr<GLProgramCache>& cacheSlot() {
    static std::unique_ptr<GLProgramCache> s;
    return s;
}

// The key is a raw pointer that holds no reference. The state's own RefPtr to its program keeps
// that address from being reused, so a shared state should keep the program it was stored under.
std::map<const GLProgram*, RefPtr<GLProgramState>>& sharedStates() {
    static std::map<const GLProgram*, RefPtr<GLProgramState>> m;
    return m;
}
} // namespace

const char* const GLProgram::kPositionTextureColorNoMVPVert = kNoMvpVertex;

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new (std::nothrow) GLProgram();
    if (!p) return nullptr;
    // Not yet autoreleased at this point, so a failed program is deleted directly.
    if (!p->initWithByteArrays(vertexSource, fragmentSource)) {
        delete p;
        return nullptr;
    }
    p->link();
    p->autorelease();
    return p;
}

// Both sources are checked before either is stored, so a failure leaves the old pair whole. The
// linked flag doesn't change until link is called.
bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) {
        logWarning("GLProgram: empty shader source");
        return false;
    }
    m_vertex = vertexSource;
    m_fragment = fragmentSource;
    return true;
}

bool GLProgram::link() {
    m_linked = true;
    ++m_links;
    return true;
}

GLProgramCache& GLProgramCache::getInstance() {
    // The constructor must not call getInstance: the slot stays empty until reset stores the
    // pointer, so that would recurse.
    if (!cacheSlot()) cacheSlot().reset(new GLProgramCache());
    return *cacheSlot();
}

void GLProgramCache::destroyInstance() {
    // Without this the map would keep the old programs alive through their states, although a new
    // cache returns different programs for the same names.
    GLProgramState::clearSharedStates();
    cacheSlot().reset();
}

GLProgramCache::GLProgramCache() {
    addGLProgram(GLProgram::createWithByteArrays(kPlainVertex, kTextureFragment), GLProgram::kPositionTextureColor);
    addGLProgram(GLProgram::createWithByteArrays(kNoMvpVertex, kTextureFragment), GLProgram::kPositionTextureColorNoMVP);
    addGLProgram(GLProgram::createWithByteArrays(kColorVertex, kColorFragment), GLProgram::kPositionColor);
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
    auto it = m_programs.find(name);
    if (it == m_programs.end()) {
        logWarning("GLProgramCache: no program '%s'", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    // A null program is ignored and leaves an earlier entry in place. An existing name is
    // replaced, but states already made keep the program they hold.
    if (program) m_programs[name] = program;
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* s = new (std::nothrow) GLProgramState();
    if (!s) return nullptr;
    s->m_program = program;
    s->autorelease();
    return s;
}

// A uniform set on the returned state shows up for every user of that program. Use create for
// values that belong to one node.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) return nullptr;
    auto& shared = sharedStates();
    if (auto it = shared.find(program); it != shared.end()) return it->second.get();
    GLProgramState* s = create(program);
    if (s) shared[program] = s;
    return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    // An unknown name gives a null program, which passes through as a null state.
    return getOrCreateWithGLProgram(GLProgramCache::getInstance().getGLProgram(name));
}

void GLProgramState::clearSharedStates() { sharedStates().clear(); }

float GLProgramState::getUniformFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.f : it->second;
}

Vec2 GLProgramState::getUniformVec2(const std::string& name) const {
    auto it = m_vec2s.find(name);
    return it == m_vec2s.end() ? Vec2{} : it->second;
}

GLProgramState* GLProgramState::getForNode(const Node* node) {
    // The cast also yields nullptr when the node's state is of another type.
    return node ? dynamic_cast<GLProgramState*>(node->getProgramState()) : nullptr;
}

GLProgramState* GLProgramState::getOrCreateForNode(Node* node) {
    if (!node) return nullptr;
    if (GLProgramState* s = getForNode(node)) return s;
    // Uses create rather than the shared state, so uniforms set for this node don't leak to
    // others.
    GLProgramState* s = create(GLProgramCache::getInstance().getGLProgram(GLProgram::kPositionTextureColorNoMVP));
    node->setProgramState(s);
    return s;
}

} // namespace eng
