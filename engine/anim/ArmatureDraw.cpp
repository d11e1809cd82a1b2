#include "engine/anim/Armature.h"
#include "engine/scene/Renderer.h"

namespace eng {

void Armature::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    const Size s = getContentSize();
    if (!m_data || s.width <= 0.f || s.height <= 0.f) return;
    bool wantsPictures = false;
    for (const Bone* b : m_bones) {
        const Sprite* display = b->getDisplayRenderNode();
        if (!display) continue;
        if (display->getTexture()) return;  // real art: the bones draw it
        wantsPictures = true;
    }
    if (wantsPictures)
        renderer.addPicture(*this, transform, flags, {0.f, 0.f, s.width, s.height}, nullptr, "actor/" + m_armatureName);
}

} // namespace eng
