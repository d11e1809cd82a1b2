#pragma once
// Drawing without a GPU: a renderer walks a tree in draw order and asks every visible node to
// draw itself, with its world transform and flags. Nodes that show pictures add quad commands;
// the list of commands is what a GL backend would submit, and what tests look at.
//
//   Renderer r;
//   r.render(Director::getInstance().getRunningScene());
//   for (const QuadCommand& q : r.getCommands()) ...
//
// Every kind of node that shows something adds commands: textured quads (sprites, widget images,
// tiles, particles), filled rectangles and triangles (colour layers, radial timers, panels),
// texts, and placeholders for pictures whose file is missing. A backend (engine/window) turns the
// list into pixels, in list order after a stable sort by global z. A node overrides Node::draw to
// add passes of its own before or after its base's. The commands hold their texture and program
// state until the next render or clear(); owner pointers are for comparison only.
//
// Opacity cascades: a node is drawn with its own opacity times its ancestors' (a colour layer's
// opacity is its fill's only: Node::cascadesOpacity). A node whose
// clipsDrawing() is true (clipping panels, scroll views) clips its subtree to its rectangle; each
// command carries the world-space clip it is drawn under.
#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/TextureCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Node;
class Renderer;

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

enum class DrawKind : std::uint8_t {
    Texture,      // the texture rect of the texture over the quad
    Solid,        // the quad filled with the colour
    Placeholder,  // a missing picture (DrawExtra::text holds its path) in the quad
    Text,         // DrawExtra's text laid out in the quad
    Triangles,    // DrawExtra::vertices (node space), textured when a texture is set
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

// What a command needs beyond a quad; shared, so copying commands stays cheap.
struct DrawExtra {
    struct Vertex {
        Vec2 position;  // node space
        Vec2 uv;        // texture pixels, y down from the image's top
    };
    std::string text;          // Text: the string; Placeholder: the missing file's path
    std::string fontName;      // Text
    float fontSize = 20.f;     // Text: design pixels
    TextAlign hAlign = TextAlign::Left;
    int vAlign = 0;            // Text: -1 bottom, 0 centre, 1 top
    bool wrap = false;         // Text: break lines at the quad's width
    std::vector<Vertex> vertices;  // Triangles: three per triangle
};

// A text run for Renderer::addText.
[[nodiscard]] std::shared_ptr<const DrawExtra> makeTextRun(const std::string& text, const std::string& fontName,
                                                           float fontSize, TextAlign hAlign, int vAlign, bool wrap);

// The glyphs of an atlas label from its character map (cells of itemSize, left to right, top to
// bottom, the first cell showing startChar), one quad each, laid out from the node's left edge.
void addAtlasGlyphs(Renderer& renderer, const Node& node, const AffineTransform& transform, std::uint32_t flags,
                    Texture* charMap, const std::string& text, Size itemSize, int startChar);

// One drawing step: the node-space rectangle it covers, the part of the texture it shows.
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

    // Colour and alpha the picture is multiplied with (a fill's colour).
    void setColor(Color4B c) { m_color = c; }
    [[nodiscard]] Color4B getColor() const { return m_color; }
    void setKind(DrawKind k) { m_kind = k; }
    [[nodiscard]] DrawKind getKind() const { return m_kind; }
    void setFlipped(bool x, bool y) { m_flipX = x; m_flipY = y; }
    [[nodiscard]] bool isFlippedX() const { return m_flipX; }
    [[nodiscard]] bool isFlippedY() const { return m_flipY; }
    void setExtra(std::shared_ptr<const DrawExtra> extra) { m_extra = std::move(extra); }
    [[nodiscard]] const DrawExtra* getExtra() const { return m_extra.get(); }
    // The world-space rectangle the command is clipped to (set by the renderer).
    [[nodiscard]] const std::optional<Rect>& getClip() const { return m_clip; }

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
    Color4B m_color;
    DrawKind m_kind = DrawKind::Texture;
    bool m_flipX = false;
    bool m_flipY = false;
    std::shared_ptr<const DrawExtra> m_extra;
    std::optional<Rect> m_clip;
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

    // The opacity the node being drawn shows with: its own times its ancestors' (0..255).
    [[nodiscard]] std::uint8_t getDisplayedOpacity() const { return m_opacity; }
    // The node's colour with its displayed opacity.
    [[nodiscard]] Color4B displayedColor(const Node& node) const;

    // Helpers for draw code; each is a no-op for an empty rectangle or one outside the view.
    // A picture: its texture when loaded, otherwise a placeholder named after path (nothing when
    // path is empty too). texRect is in texture pixels (the whole texture when empty); shade
    // multiplies the node's colour (a held button's darker look).
    void addPicture(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                    Texture* texture, const std::string& path, const Rect& texRect = {},
                    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED, Color3B shade = Color3B::WHITE);
    void addSolid(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                  Color4B color);
    void addText(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                 std::shared_ptr<const DrawExtra> text, Color4B color);
    void addTriangles(const Node& node, const AffineTransform& transform, std::uint32_t flags,
                      std::shared_ptr<const DrawExtra> triangles, Texture* texture, Color4B color,
                      BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);

private:
    void visit(Node* node, const AffineTransform& parentToWorld, std::uint8_t parentOpacity);
    std::vector<QuadCommand> m_commands;
    std::uint8_t m_opacity = 255;
    std::optional<Rect> m_clip;
    std::optional<Rect> m_view;
    std::optional<Rect> m_lastView;  // the view of the last render
    bool m_viewChanged = false;      // during a render
    const Node* m_current = nullptr;
};

} // namespace eng
