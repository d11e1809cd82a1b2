/*
 * Walks a node tree and records what each visible node draws as a list of commands. render works
 * out the view and the starting opacity, then visit recurses, setting the current node, opacity
 * and clip just before it calls the node's draw. Draw code calls the add helpers, which drop what
 * cannot show and pass the rest to addCommand. Those helpers read the state visit has set, so they
 * belong inside a draw call made by render.
 */
#include "engine/scene/Renderer.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Node.h"

namespace eng {

void QuadCommand::init(float globalZOrder, Texture* texture, Ref* programState, BlendFunc blend, const Rect& quad,
                       const Rect& textureRect, const AffineTransform& transform, std::uint32_t flags) {
    m_globalZ = globalZOrder;
    m_texture.reset(texture);
    m_programState.reset(programState);
    m_blend = blend;
    m_quad = quad;
    m_textureRect = textureRect;
    m_transform = transform;
    m_flags = flags;
}

// A rectangle from setViewRect wins, then the director's visible area if there is a director, then
// the default frame size.
Rect Renderer::getViewRect() const {
    if (m_view) return *m_view;
    if (Director* d = Director::peekInstance()) return {d->getVisibleOrigin(), d->getVisibleSize()};
    Size s = GLView::getDefaultFrameSize();
    return {0.f, 0.f, s.width, s.height};
}

bool Renderer::isVisibleInView(const AffineTransform& transform, Size size) const {
    return transform.applyRect({0.f, 0.f, size.width, size.height}).intersectsRect(getViewRect());
}

void Renderer::render(Node* root) {
    m_commands.clear();
    if (!root) return;
    AffineTransform parentToWorld;
    // A root that has a parent is placed through that parent's world transform, so a subtree drawn
    // alone lands where it does in the full tree.
    if (Node* p = root->getParent()) parentToWorld = p->getNodeToWorldTransform();
    const Rect view = getViewRect();
    // The comparison has to come before m_lastView is overwritten. On the first render there is no
    // last view, which counts as a change and marks each visited node dirty.
    m_viewChanged = !(m_lastView && *m_lastView == view);
    m_lastView = view;
    // Opacity and clips of the root's ancestors count too (a subtree drawn on its own).
    unsigned opacity = 255;
    m_clip.reset();
    for (Node* p = root->getParent(); p; p = p->getParent())
        if (p->cascadesOpacity()) opacity = opacity * p->getOpacity() / 255;
    // Holds a reference to the root so that it outlives the walk even if draw code lets go of it.
    RefPtr<Node> keep(root);
    visit(root, parentToWorld, static_cast<std::uint8_t>(opacity));
    m_current = nullptr;
    m_clip.reset();
}

void Renderer::visit(Node* node, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!node->isVisible()) return;
    const auto opacity = static_cast<std::uint8_t>(unsigned(parentOpacity) * node->getOpacity() / 255);
    const AffineTransform world = parentToWorld * node->getNodeToParentTransform();
    std::uint32_t flags = m_viewChanged ? kTransformDirty : 0u;
    if (!node->m_drawnBefore || !(node->m_lastDrawTransform == world)) flags |= kTransformDirty;
    node->m_drawnBefore = true;
    node->m_lastDrawTransform = world;

    // Draw code must not change the tree; a copy keeps the walk valid if it does anyway.
    const std::optional<Rect> outerClip = m_clip;
    if (node->clipsDrawing()) {
        const Size s = node->getContentSize();
        Rect r = world.applyRect({0.f, 0.f, s.width, s.height});
        m_clip = outerClip ? outerClip->intersection(r) : r;
        if (m_clip->size.width <= 0.f || m_clip->size.height <= 0.f) {
            m_clip = outerClip;
            return;  // nothing of the subtree can show
        }
    }
    const std::vector<Node*> children = node->getChildren();
    // With 128 from the parent and 128 of its own, the node shows at 128 * 128 / 255 = 64. Its
    // children inherit 64 if it cascades and 128 if it does not.
    const std::uint8_t childOpacity = node->cascadesOpacity() ? opacity : parentOpacity;
    std::size_t i = 0;
    // Children with a negative local z go behind the node. The loop stops at the first other
    // child, so it relies on getChildren being ordered by local z; the second loop carries on from
    // the same index.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], world, childOpacity);
    // Set only now, because visiting the children behind the node has overwritten both values with
    // theirs.
    m_current = node;
    m_opacity = opacity;
    node->draw(*this, world, flags);
    for (; i < children.size(); ++i) visit(children[i], world, childOpacity);
    m_clip = outerClip;
}

void Renderer::addCommand(const QuadCommand& command) {
    m_commands.push_back(command);
    // Owner and clip are stamped on the stored copy, replacing whatever the passed command held.
    m_commands.back().m_owner = m_current;
    m_commands.back().m_clip = m_clip;
}

Color4B Renderer::displayedColor(const Node& node) const {
    return Color4B::from(node.getColor(), m_opacity);
}

void Renderer::addPicture(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                          Texture* texture, const std::string& path, const Rect& texRect, BlendFunc blend,
                          Color3B shade) {
    if (quad.size.width <= 0.f || quad.size.height <= 0.f) return;
    if (!texture && path.empty()) return;
    // isVisibleInView tests a rectangle at (0, 0), so the quad's origin is moved into the
    // transform. A 20 wide quad at x = 40 is tested as 40 to 60 in node space.
    if (!isVisibleInView(transform * AffineTransform{1, 0, 0, 1, quad.origin.x, quad.origin.y}, quad.size)) return;
    QuadCommand q;
    Rect tr = texRect;
    if (texture && (tr.size.width <= 0.f || tr.size.height <= 0.f)) {
        const Size ts = texture->getSize();
        tr = {0.f, 0.f, ts.width, ts.height};
    }
    q.init(node.getGlobalZOrder(), texture, node.getProgramState(), blend, quad, tr, transform, flags);
    Color4B c = displayedColor(node);
    c.r = static_cast<std::uint8_t>(c.r * shade.r / 255);
    c.g = static_cast<std::uint8_t>(c.g * shade.g / 255);
    c.b = static_cast<std::uint8_t>(c.b * shade.b / 255);
    q.setColor(c);
    if (!texture) {
        q.setKind(DrawKind::Placeholder);
        auto extra = std::make_shared<DrawExtra>();
        extra->text = path;
        q.setExtra(std::move(extra));
    }
    addCommand(q);
}

void Renderer::addSolid(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                        Color4B color) {
    if (quad.size.width <= 0.f || quad.size.height <= 0.f || color.a == 0) return;
    if (!isVisibleInView(transform * AffineTransform{1, 0, 0, 1, quad.origin.x, quad.origin.y}, quad.size)) return;
    QuadCommand q;
    q.init(node.getGlobalZOrder(), nullptr, node.getProgramState(), BlendFunc::ALPHA_NON_PREMULTIPLIED, quad, {},
           transform, flags);
    q.setKind(DrawKind::Solid);
    q.setColor(color);
    addCommand(q);
}

void Renderer::addText(const Node& node, const AffineTransform& transform, std::uint32_t flags, const Rect& quad,
                       std::shared_ptr<const DrawExtra> text, Color4B color) {
    if (!text || text->text.empty() || color.a == 0) return;
    // An empty quad gives no area to test against the view, so such text is kept rather than
    // dropped.
    if (quad.size.width > 0.f && quad.size.height > 0.f &&
        !isVisibleInView(transform * AffineTransform{1, 0, 0, 1, quad.origin.x, quad.origin.y}, quad.size))
        return;
    QuadCommand q;
    q.init(node.getGlobalZOrder(), nullptr, node.getProgramState(), BlendFunc::ALPHA_NON_PREMULTIPLIED, quad, {},
           transform, flags);
    q.setKind(DrawKind::Text);
    q.setColor(color);
    q.setExtra(std::move(text));
    addCommand(q);
}

void Renderer::addTriangles(const Node& node, const AffineTransform& transform, std::uint32_t flags,
                            std::shared_ptr<const DrawExtra> triangles, Texture* texture, Color4B color,
                            BlendFunc blend) {
    if (!triangles || triangles->vertices.size() < 3 || color.a == 0) return;
    QuadCommand q;
    // The quad and texture rectangle stay empty because the shape and its texture positions are in
    // the vertices.
    q.init(node.getGlobalZOrder(), texture, node.getProgramState(), blend, {}, {}, transform, flags);
    q.setKind(DrawKind::Triangles);
    q.setColor(color);
    q.setExtra(std::move(triangles));
    addCommand(q);
}

std::shared_ptr<const DrawExtra> makeTextRun(const std::string& text, const std::string& fontName, float fontSize,
                                             TextAlign hAlign, int vAlign, bool wrap) {
    auto run = std::make_shared<DrawExtra>();
    run->text = text;
    run->fontName = fontName;
    run->fontSize = fontSize;
    run->hAlign = hAlign;
    run->vAlign = vAlign;
    run->wrap = wrap;
    return run;
}

void addAtlasGlyphs(Renderer& renderer, const Node& node, const AffineTransform& transform, std::uint32_t flags,
                    Texture* charMap, const std::string& text, Size itemSize, int startChar) {
    if (!charMap || itemSize.width <= 0.f || itemSize.height <= 0.f) return;
    const Size ts = charMap->getSize();
    const int columns = static_cast<int>(ts.width / itemSize.width);
    // Also guards the remainder and division by columns below, when a cell is wider than the map.
    if (columns <= 0) return;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The cast keeps bytes above 127 from turning negative. With 10 columns, cell 12 is column
        // 2 of row 1.
        const int cell = static_cast<unsigned char>(text[k]) - startChar;
        if (cell < 0) continue;
        const Rect tr{static_cast<float>(cell % columns) * itemSize.width,
                      static_cast<float>(cell / columns) * itemSize.height, itemSize.width, itemSize.height};
        if (tr.maxY() > ts.height) continue;  // past the map's last row
        renderer.addPicture(node, transform, flags,
                            {static_cast<float>(k) * itemSize.width, 0.f, itemSize.width, itemSize.height}, charMap,
                            charMap->getPath(), tr);
    }
}

} // namespace eng
