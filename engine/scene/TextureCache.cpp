/*
 * Finds a picture's size from its header bytes and keeps one shared Texture for each key. addImage
 * looks in the loaded textures first, then in the remembered misses, and only then reads the file.
 * A miss holds for one resource generation, while the record of reported paths stays for the life
 * of the cache.
 */
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <cstdio>
#include <memory>

namespace eng {
namespace {
std::unique_ptr<TextureCache>& slot() {
    static std::unique_ptr<TextureCache> s;
    return s;
}

// The caller must make sure that i + 3 is inside the buffer; bytes 00 00 01 00 give 256.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t i) {
    return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) |
           std::uint32_t(b[i + 3]);
}
std::uint32_t be16(const std::vector<std::uint8_t>& b, std::size_t i) {
    return (std::uint32_t(b[i]) << 8) | std::uint32_t(b[i + 1]);
}
} // namespace

std::optional<Size> readImageSize(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height
    // (4).
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
        // The first chunk is IHDR: width and height, big-endian.
        if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
        return Size(static_cast<float>(be32(b, 16)), static_cast<float>(be32(b, 20)));
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the segments to the first start-of-frame marker.
        std::size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) return std::nullopt;
            std::uint8_t marker = b[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            // These markers stand alone with no length field, so reading one would misplace the
            // next step.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            // The length counts its own two bytes, hence the minimum of 2. With i = 2 and a length
            // of 16, the next marker is at 2 + 2 + 16 = 20.
            std::uint32_t len = be16(b, i + 2);
            if (len < 2) return std::nullopt;
            // C4, C8 and CC lie in the frame-header range but are not frame headers.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                if (i + 9 > b.size()) return std::nullopt;
                // Marker, length and a precision byte take five bytes, then height comes before
                // width.
                return Size(static_cast<float>(be16(b, i + 7)), static_cast<float>(be16(b, i + 5)));
            }
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
            i += 2 + len;
        }
    }
    return std::nullopt;
}

TextureCache& TextureCache::getInstance() {
    if (!slot()) slot().reset(new TextureCache());
    return *slot();
}

void TextureCache::destroyInstance() { slot().reset(); }

Texture* TextureCache::addImage(const std::string& path) { return addImage(path, std::nullopt); }

Texture* TextureCache::addImage(const std::string& path, const std::optional<Color3B>& transparent) {
    std::string key = path;
    if (transparent) {
        char hex[16];
        // Colour 255, 0, 255 turns "a.png" into "a.png|trans=ff00ff", 13 added characters that fit
        // the buffer with the terminator.
        std::snprintf(hex, sizeof hex, "|trans=%02x%02x%02x", transparent->r, transparent->g, transparent->b);
        key += hex;
    }
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
    auto& files = FileUtils::getInstance();
    const std::uint64_t generation = files.resourceGeneration();
    // Misses go by path, not key, so a failed file is not read again for another colour key.
    if (auto miss = m_misses.find(path); miss != m_misses.end()) {
        if (miss->second == generation) return nullptr;
        m_misses.erase(miss);
    }
    std::optional<Size> size;
    if (!path.empty()) {
        FileUtils::Bytes bytes;
        if (files.readFile(path, bytes)) size = readImageSize(bytes);
    }
    if (!size) {
        m_misses[path] = generation;
        if (!m_reportedMissing[path]) {
            m_reportedMissing[path] = true;
            logMissing(MissingContent::Picture, "TextureCache: cannot load image '%s'", path.c_str());
        }
        return nullptr;
    }
    auto* t = new Texture(key, path, *size, transparent);
    m_textures[key] = t;
    t->release();  // the cache's RefPtr holds the one reference
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_misses.clear();
}

} // namespace eng
