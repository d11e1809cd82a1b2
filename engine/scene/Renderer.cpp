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
    if (Node* p = root->getParent()) parentToWorld = p->getNodeToWorldTransform();
    const Rect view = getViewRect();
    m_viewChanged = !(m_lastView && *m_lastView == view);
    m_lastView = view;
    RefPtr<Node> keep(root);
    visit(root, parentToWorld);
    m_current = nullptr;
}

void Renderer::visit(Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible()) return;
    const AffineTransform world = parentToWorld * node->getNodeToParentTransform();
    std::uint32_t flags = m_viewChanged ? kTransformDirty : 0u;
    if (!node->m_drawnBefore || !(node->m_lastDrawTransform == world)) flags |= kTransformDirty;
    node->m_drawnBefore = true;
    node->m_lastDrawTransform = world;

    // Draw code must not change the tree; a copy keeps the walk valid if it does anyway.
    const std::vector<Node*> children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], world);
    m_current = node;
    node->draw(*this, world, flags);
    for (; i < children.size(); ++i) visit(children[i], world);
}

void Renderer::addCommand(const QuadCommand& command) {
    m_commands.push_back(command);
    m_commands.back().m_owner = m_current;
}

} // namespace eng
