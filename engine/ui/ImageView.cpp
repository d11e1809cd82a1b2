/*
 * Shows one cached texture and keeps its path beside it, adopting the image's size on load unless
 * told to keep its own.
 */
#include "engine/ui/ImageView.h"

namespace eng::ui {

ImageView* ImageView::create() {
    auto* v = new (std::nothrow) ImageView();
    return finishCreate(v, v && v->init());
}

ImageView* ImageView::create(const std::string& path) {
    ImageView* v = create();
    if (v) v->loadTexture(path);
    return v;
}

void ImageView::loadTexture(const std::string& path) {
    m_path = path;
    m_texture.reset(path.empty() ? nullptr : TextureCache::getInstance().addImage(path));
    // The width test also skips a texture without a usable size, which would otherwise collapse
    // the widget.
    if (!m_keepSize && m_texture && m_texture->getSize().width > 0) setContentSize(m_texture->getSize());
}

Node* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copyPropertiesFrom(const Node& source) {
    Widget::copyPropertiesFrom(source);
    if (const auto* v = dynamic_cast<const ImageView*>(&source)) {
        m_path = v->m_path;
        // Shares the loaded texture, so cloning needs no cache lookup.
        m_texture = v->m_texture;
        m_keepSize = v->m_keepSize;
    }
}

} // namespace eng::ui
