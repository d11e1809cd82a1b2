#pragma once
// Turns a renderer's command list into pixels through SDL2: onto an off-screen software surface
// (headless screenshots, tests, benchmarks) or into a window's design-sized target texture.
//
// Pictures load through FileUtils (so encrypted files draw) and SDL2_image, once per path per
// canvas; texts through SDL2_ttf (DejaVu Sans, or WenQuanYi Micro Hei for text with characters
// past ASCII), cached while they keep being drawn. A missing picture draws as a placeholder:
// see placeholderColor and res/README.md.
#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class Scene;

// An RGBA picture (rows top to bottom, 4 bytes a pixel).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

// PNG files through SDL2_image; an error text, empty on success.
std::string savePng(const Image& image, const std::string& path);
std::string loadPng(const std::string& path, Image& out);

class SdlCanvas {
public:
    // Draws on renderer (not owned), whose current target is design-sized.
    SdlCanvas(SDL_Renderer* renderer, Size design);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears to the background colour, then draws the commands (stable-sorted by global z).
    void drawFrame(const std::vector<QuadCommand>& commands);
    // The current target's pixels.
    [[nodiscard]] Image readPixels() const;

    // Drops the pictures the texture cache no longer holds (the director's purge calls this),
    // and texts not drawn for a while.
    void purge();
    [[nodiscard]] std::size_t textureCount() const { return m_textures.size(); }
    [[nodiscard]] std::uint64_t uploads() const { return m_uploads; }
    [[nodiscard]] std::size_t textCount() const { return m_texts.size(); }

    // The placeholder rule: the fill colour comes from a hash of the file's base name; big
    // pictures (a quarter of the screen or more: backgrounds) get a dark shade of it, small ones
    // a bright one.
    [[nodiscard]] static Color4B placeholderColor(const std::string& path, float area, Size design);
    // The base name without its extension ("ui/hall/btn_pet.png" -> "btn_pet").
    [[nodiscard]] static std::string placeholderLabel(const std::string& path);

private:
    struct Pic {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct TextPic {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    const Pic* picture(const Texture* texture);
    const TextPic* text(const std::string& s, const std::string& fontName, int px, int wrapWidth, TextAlign align);
    TTF_Font* font(bool wide, int px);

    void drawCommand(const QuadCommand& c);
    void drawTextured(SDL_Texture* tex, int texW, int texH, const AffineTransform& t, const Rect& quad,
                      const Rect& texRect, Color4B color, BlendFunc blend, bool flipX, bool flipY);
    void drawSolid(const AffineTransform& t, const Rect& quad, Color4B color, BlendFunc blend);
    void drawText(const QuadCommand& c, const DrawExtra& run);
    void drawPlaceholder(const QuadCommand& c, const std::string& path);
    void drawTriangles(const QuadCommand& c, const DrawExtra& tris);
    void setClip(const std::optional<Rect>& clip);
    [[nodiscard]] Vec2 toPixels(Vec2 world) const { return {world.x, m_design.height - world.y}; }

    SDL_Renderer* m_renderer;
    Size m_design;
    std::map<std::string, Pic> m_textures;  // by texture key; a null texture: could not be decoded
    std::map<std::string, TextPic> m_texts;
    std::map<int, TTF_Font*> m_fonts;       // by size, wide fonts negative
    std::uint64_t m_uploads = 0;
    std::uint64_t m_frame = 0;
    std::optional<Rect> m_clip;
    bool m_clipSet = false;
    std::string m_purgeHook;
};

// Draws scenes into an off-screen software surface of the design size: needs no display.
class OffscreenCanvas {
public:
    explicit OffscreenCanvas(Size design = {960.f, 640.f});
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    [[nodiscard]] bool ok() const { return m_canvas != nullptr; }
    [[nodiscard]] const std::string& error() const { return m_error; }
    // Walks the tree and draws it (nullptr: the running scene).
    void draw(Node* root = nullptr);
    [[nodiscard]] Image image() const;
    // draw() then the PNG; an error text, empty on success.
    std::string shot(const std::string& path, Node* root = nullptr);
    [[nodiscard]] SdlCanvas* canvas() const { return m_canvas.get(); }
    [[nodiscard]] Renderer& renderer() { return m_walker; }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlCanvas> m_canvas;
    Renderer m_walker;
    std::string m_error;
};

// Keeps SDL's image and font libraries initialised while any user lives.
class SdlLibraries {
public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

} // namespace eng
