#pragma once
// Textures by resource path. Headless, a texture is its path and its pixel size, read from the
// PNG or JPEG header. The cache holds one reference to each texture; purging drops the textures
// no one else holds.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Texture : public Ref {
public:
    [[nodiscard]] const std::string& getPath() const { return m_path; }
    [[nodiscard]] Size getSize() const { return m_size; }

private:
    friend class TextureCache;
    Texture(std::string path, Size size) : m_path(std::move(path)), m_size(size) {}
    std::string m_path;
    Size m_size;
};

// The pixel size stored in a PNG or JPEG header; nullopt for anything else or a cut header.
[[nodiscard]] std::optional<Size> readImageSize(const std::vector<std::uint8_t>& bytes);

class TextureCache {
public:
    static TextureCache& getInstance();
    static void destroyInstance();

    // The cached texture, loaded on first use. A missing or unreadable image gives nullptr and
    // one log line "TextureCache: cannot load image '<path>'" (once per path).
    Texture* addImage(const std::string& path);
    [[nodiscard]] Texture* getTextureForKey(const std::string& path) const;
    // Drops every texture held only by the cache.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> m_textures;
    std::map<std::string, bool> m_reportedMissing;
};

} // namespace eng
