#include "engine/anim/Armature.h"
#include "engine/scene/Renderer.h"

namespace eng {

void Armature::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size s = getContentSize();
    if (!m_data || s.width <= 0.f || s.height <= 0.f) return;
    const Bone* first = nullptr;
    for (const Bone* b : m_bones) {
        const Sprite* display = b->getDisplayRenderNode();
        if (!display) continue;
        if (display->getTexture()) return;  // real art: the bones draw it
        if (!first) first = b;
    }
    // Where the pictures would stand: centred on the first bone that shows one (a fighter's body
    // stands on its origin), so that a fighter turned left keeps its box where it stands.
    if (first) {
        const float x = first->getDisplayPosition().x - s.width / 2.f;
        renderer.addPicture(*this, transform, flags, {x, 0.f, s.width, s.height}, nullptr, "actor/" + m_armatureName);
    }
}

} // namespace eng
