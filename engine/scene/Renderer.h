#pragma once
// Drawing without a GPU: a renderer walks a tree in draw order and asks every visible node to
// draw itself, with its world transform and flags. Nodes that show pictures add quad commands;
// the list of commands is what a GL backend would submit, and what tests look at.
//
//   Renderer r;
//   r.render(Director::getInstance().getRunningScene());
//   for (const QuadCommand& q : r.getCommands()) ...
//
// Only sprites add commands by themselves (bones' pictures included); other kinds draw nothing
// headless. A node overrides Node::draw to add passes of its own before or after its base's.
// The commands hold their texture and program state until the next render or clear(); owner
// pointers are for comparison only.
#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/TextureCache.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

class Node;

// GL blend factors, as a backend would pass them on.
struct BlendFunc {
    static constexpr unsigned kZero = 0;
    static constexpr unsigned kOne = 1;
    static constexpr unsigned kSrcAlpha = 0x0302;
    static constexpr unsigned kOneMinusSrcAlpha = 0x0303;

    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE, DISABLE;
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::kSrcAlpha, BlendFunc::kOne};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFunc::kOne, BlendFunc::kZero};

// One textured quad: the node-space rectangle it covers, the part of the texture it shows.
class QuadCommand {
public:
    // programState: the GLProgramState to draw with (nullptr: the default program).
    void init(float globalZOrder, Texture* texture, Ref* programState, BlendFunc blend, const Rect& quad,
              const Rect& textureRect, const AffineTransform& transform, std::uint32_t flags);

    [[nodiscard]] float getGlobalZOrder() const { return m_globalZ; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    [[nodiscard]] Ref* getProgramState() const { return m_programState.get(); }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }
    [[nodiscard]] Rect getQuad() const { return m_quad; }
    [[nodiscard]] Rect getTextureRect() const { return m_textureRect; }
    [[nodiscard]] const AffineTransform& getTransform() const { return m_transform; }
    [[nodiscard]] std::uint32_t getFlags() const { return m_flags; }
    // The node that was drawing when the command was added (set by the renderer).
    [[nodiscard]] const Node* getOwner() const { return m_owner; }

private:
    friend class Renderer;
    float m_globalZ = 0.f;
    RefPtr<Texture> m_texture;
    RefPtr<Ref> m_programState;
    BlendFunc m_blend;
    Rect m_quad;
    Rect m_textureRect;
    AffineTransform m_transform;
    std::uint32_t m_flags = 0;
    const Node* m_owner = nullptr;
};

class Renderer {
public:
    // Set in draw flags when the node's world transform differs from its last draw, when it is
    // drawn for the first time, or when the view changed: cached visibility must be worked out
    // again.
    static constexpr std::uint32_t kTransformDirty = 1u;

    // The visible area in world (design) space; by default the director's visible rectangle.
    void setViewRect(const Rect& r) { m_view = r; }
    [[nodiscard]] Rect getViewRect() const;
    // Whether a content rectangle (0, 0, size) under the transform overlaps the view.
    [[nodiscard]] bool isVisibleInView(const AffineTransform& transform, Size size) const;

    // Clears the commands, then draws root and its visible subtree in draw order.
    void render(Node* root);
    void addCommand(const QuadCommand& command);
    [[nodiscard]] const std::vector<QuadCommand>& getCommands() const { return m_commands; }
    void clear() { m_commands.clear(); }

private:
    void visit(Node* node, const AffineTransform& parentToWorld);
    std::vector<QuadCommand> m_commands;
    std::optional<Rect> m_view;
    std::optional<Rect> m_lastView;  // the view of the last render
    bool m_viewChanged = false;      // during a render
    const Node* m_current = nullptr;
};

} // namespace eng
