#pragma once
// Textures by resource path. Headless, a texture is its path and its pixel size, read from the
// PNG or JPEG header. The cache holds one reference to each texture; purging drops the textures
// no one else holds.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture : public Ref {
public:
    [[nodiscard]] const std::string& getPath() const { return m_path; }
    [[nodiscard]] Size getSize() const { return m_size; }
    // Opaque pixels of this colour are drawn transparent (a tileset's colour key); none for
    // most pictures.
    [[nodiscard]] const std::optional<Color3B>& getTransparentColor() const { return m_transparent; }
    // The texture's name in the cache: its path, with the colour key when there is one (one
    // file keyed two ways is two textures).
    [[nodiscard]] const std::string& getKey() const { return m_key; }

private:
    friend class TextureCache;
    Texture(std::string key, std::string path, Size size, std::optional<Color3B> transparent)
        : m_path(std::move(path)), m_key(std::move(key)), m_size(size), m_transparent(transparent) {}
    std::string m_path;
    std::string m_key;
    Size m_size;
    std::optional<Color3B> m_transparent;
};

// The pixel size stored in a PNG or JPEG header; nullopt for anything else or a cut header.
[[nodiscard]] std::optional<Size> readImageSize(const std::vector<std::uint8_t>& bytes);

class TextureCache {
public:
    static TextureCache& getInstance();
    static void destroyInstance();

    // The cached texture, loaded on first use. A missing or unreadable image gives nullptr and
    // one log line "TextureCache: cannot load image '<path>'" (once per path). The miss is
    // remembered, so screens that ask again do not look again, until the resources change
    // (FileUtils::resourceGeneration) or forgetMisses().
    Texture* addImage(const std::string& path);
    // The same picture with opaque pixels of that colour made transparent (nullopt: addImage).
    Texture* addImage(const std::string& path, const std::optional<Color3B>& transparent);
    void forgetMisses() { m_misses.clear(); }
    // By Texture::getKey (a plain path for a picture without a colour key).
    [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
    // Drops every texture held only by the cache.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> m_textures;
    std::map<std::string, bool> m_reportedMissing;
    std::unordered_map<std::string, std::uint64_t> m_misses;  // path -> resource generation of the miss
};

} // namespace eng
