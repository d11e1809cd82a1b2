/*
 * Draws a frame's list of quad commands with an SDL renderer. drawFrame() clears the target, puts
 * the commands in global z order and hands each to drawCommand(), which sets the clip and picks
 * the drawing method for its kind. Pictures, rendered texts and fonts are made on first use and
 * kept, failures included; purge() and a sweep in drawFrame() drop the stale ones. Commands use
 * coordinates with y up, and toPixels() converts them at the last moment. OffscreenCanvas runs the
 * same canvas on a memory surface, for reading pixels back or saving a PNG.
 */
#include "engine/window/SdlCanvas.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>

namespace eng {
namespace {
// How many SdlLibraries objects are alive: the first starts the image and font libraries, the last
// one shuts them down.
int g_libraryUsers = 0;

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kWideFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr std::uint64_t kTextKeepFrames = 120;  // a text not drawn for this long is dropped
constexpr int kPlaceholderNameSize = 10;        // px, the name on a missing picture's box

// Chosen by the destination factor alone. The source factor is not looked at, so premultiplied and
// plain alpha blending both end up as SDL's ordinary blend.
SDL_BlendMode toSdl(BlendFunc b) {
    if (b.dst == BlendFunc::kOne) return SDL_BLENDMODE_ADD;
    if (b.dst == BlendFunc::kZero) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

// Any byte outside ASCII counts, so an accented Latin letter asks for the wide font just as a
// Chinese character does.
bool hasWideChars(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}

// The result depends on nothing but the bytes, unlike std::hash, which may differ between
// libraries; a name therefore keeps its colour on every machine. The unsigned multiplication wraps
// by design.
std::uint32_t fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

// HSV (h in degrees, s and v 0..1) to RGB.
Color4B hsv(float h, float s, float v) {
    // c is the spread between the strongest and weakest channel, m the floor added to all three.
    // For h 120, s 0.6, v 0.85: c = 0.51, x = 0, m = 0.34, which gives about 87, 217, 87, a green.
    const float c = v * s, x = c * (1.f - std::fabs(std::fmod(h / 60.f, 2.f) - 1.f)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) { r = c; g = x; }
    else if (h < 120) { r = x; g = c; }
    else if (h < 180) { g = c; b = x; }
    else if (h < 240) { g = x; b = c; }
    else if (h < 300) { r = x; b = c; }
    else { r = c; b = x; }
    auto u8 = [&](float f) { return static_cast<std::uint8_t>(std::lround((f + m) * 255.f)); };
    return {u8(r), u8(g), u8(b), 255};
}

// u and v are fractions of the texture, 0 to 1, not pixels.
SDL_Vertex vertex(Vec2 px, Color4B c, float u, float v) {
    SDL_Vertex out;
    out.position = {px.x, px.y};
    out.color = {c.r, c.g, c.b, c.a};
    out.tex_coord = {u, v};
    return out;
}
} // namespace

SdlLibraries::SdlLibraries() {
    if (g_libraryUsers++ > 0) return;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // A failure here is not fatal: fonts then fail to open and texts are left out, while pictures
    // still draw.
    if (TTF_Init() != 0) logWarning("SdlCanvas: no font library: %s", TTF_GetError());
}

SdlLibraries::~SdlLibraries() {
    if (--g_libraryUsers > 0) return;
    TTF_Quit();
    IMG_Quit();
}

// An empty result means success; otherwise it is the error text. The surface borrows the image's
// memory without copying it, and the const_cast is there because SDL takes a non-const pointer
// although saving only reads.
std::string savePng(const Image& image, const std::string& path) {
    if (image.empty()) return "empty picture";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return SDL_GetError();
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0 ? std::string() : std::string("cannot write ") + path + ": " + IMG_GetError();
}

std::string loadPng(const std::string& path, Image& out) {
    // Holds the libraries for the length of this call, so a caller without a canvas can load too.
    // The result follows savePng: empty on success, and out is left as it was on failure.
    SdlLibraries libs;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::string("cannot read ") + path + ": " + IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return SDL_GetError();
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while Image is
    // packed tight.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_FreeSurface(rgba);
    return {};
}

Color4B SdlCanvas::placeholderColor(const std::string& path, float area, Size design) {
    // Hashing the label and not the path gives files of the same name in different directories, or
    // with different extensions, the same colour.
    const std::uint32_t h = fnv1a(placeholderLabel(path));
    const float hue = static_cast<float>(h % 360u);
    // From a quarter of the design area up, a box counts as background and gets a dark, muted
    // shade so that smaller boxes stand out on it. For a 1280 by 720 design the limit is 230400
    // square pixels.
    const bool big = area >= design.width * design.height * 0.25f;
    return big ? hsv(hue, 0.45f, 0.32f) : hsv(hue, 0.6f, 0.85f);
}

std::string SdlCanvas::placeholderLabel(const std::string& path) {
    std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Cuts the last extension only: "ui/btn.ok.png" becomes "btn.ok". The dot > 0 test keeps a
    // name like ".hidden" whole.
    if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    return base;
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Size design) : m_renderer(renderer), m_design(design) {
    static int s_canvases = 0;
    // The running number gives each canvas a hook name of its own, so the destructor removes its
    // own hook and not that of another canvas.
    m_purgeHook = "sdl-canvas-" + std::to_string(++s_canvases);
    Director::getInstance().setPurgeHook(m_purgeHook, [this] { purge(); });
}

SdlCanvas::~SdlCanvas() {
    // The hook captures this, so it must be gone before the object is.
    if (Director* d = Director::peekInstance()) d->removePurgeHook(m_purgeHook);
    // The renderer is not owned here, but its textures are: it must outlive the canvas. The fonts
    // likewise need the font library still running.
    for (auto& [path, pic] : m_textures)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
    for (auto& [key, t] : m_texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [size, f] : m_fonts)
        if (f) TTF_CloseFont(f);
}

// Drops pictures whose key the TextureCache no longer holds, along with remembered failures, which
// may then be tried again. Pointers handed out by picture() or text() must not be kept across this
// call.
void SdlCanvas::purge() {
    auto& cache = TextureCache::getInstance();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (!cache.getTextureForKey(it->first)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // Keeps the texts of the current and the previous frame: at frame 10 a text last drawn in
        // 9 stays and one from 8 goes.
        if (it->second.lastFrame + 1 < m_frame) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {
// The picture as RGBA with its opaque pixels of colour c made transparent, as Tiled keys a
// tileset's "trans" colour (pixels partly transparent already keep their alpha). Takes the
// surface; nullptr when the conversion fails.
SDL_Surface* withoutColor(SDL_Surface* s, Color3B c) {
    // In this format the bytes lie in memory as R, G, B, A on a little-endian machine, the order
    // in which the loop below compares them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    for (int y = 0; y < rgba->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4)
            if (p[3] == 255 && p[0] == c.r && p[1] == c.g && p[2] == c.b) p[0] = p[1] = p[2] = p[3] = 0;
    }
    return rgba;
}
} // namespace

const SdlCanvas::Pic* SdlCanvas::picture(const Texture* texture) {
    if (!texture) return nullptr;
    const std::string& path = texture->getPath();
    const std::string& key = texture->getKey();
    // A stored entry without a texture means decoding failed before; it returns null straight
    // away, so the warning is not repeated each frame and the caller draws a placeholder.
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.texture ? &it->second : nullptr;
    Pic pic;
    FileUtils::Bytes bytes;
    if (FileUtils::getInstance().readFile(path, bytes) && !bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close the stream itself. Decoding finishes within the call, so the
        // bytes need not outlive this function.
        SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (s && texture->getTransparentColor()) s = withoutColor(s, *texture->getTransparentColor());
        if (s) {
            pic.texture = SDL_CreateTextureFromSurface(m_renderer, s);
            pic.width = s->w;
            pic.height = s->h;
            SDL_FreeSurface(s);
            if (pic.texture) ++m_uploads;
        }
    }
    if (!pic.texture) logWarning("SdlCanvas: cannot decode image '%s': %s", path.c_str(), IMG_GetError());
    auto& slot = m_textures[key];
    slot = pic;
    return slot.texture ? &slot : nullptr;
}

TTF_Font* SdlCanvas::font(bool wide, int px) {
    px = std::clamp(px, 4, 200);
    // One map serves both fonts: the sign tells them apart, 24 for the Latin font and -24 for the
    // wide one. The clamp above keeps the size at 4 or more, so the two ranges cannot meet.
    const int key = wide ? -px : px;
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(wide ? kWideFont : kLatinFont, px);
    if (!f) f = TTF_OpenFont(wide ? kLatinFont : kWideFont, px);  // either covers plain text
    if (!f) {
        static bool reported = false;
        if (!reported) logWarning("SdlCanvas: no font to draw text with (%s)", TTF_GetError());
        reported = true;
    }
    // A font that failed to open is stored as null, so the files are not tried again for that
    // size.
    m_fonts[key] = f;
    return f;
}

const SdlCanvas::TextPic* SdlCanvas::text(const std::string& s, const std::string& fontName, int px, int wrapWidth,
                                          TextAlign align) {
    (void)fontName;  // the game's font names are its own; two system fonts stand in for all
    // All that shapes the pixels goes into the key, and the text comes last: the fields before it
    // are plain numbers, so a '|' inside the text cannot make two keys collide. The colour is
    // missing on purpose, as it is applied when drawing.
    std::string key = std::to_string(px) + '|' + std::to_string(wrapWidth) + '|' +
                      std::to_string(static_cast<int>(align)) + '|' + s;
    if (auto it = m_texts.find(key); it != m_texts.end()) {
        // Marks the text as used in this frame, which protects it from purge() and the sweep in
        // drawFrame().
        it->second.lastFrame = m_frame;
        return it->second.texture ? &it->second : nullptr;
    }
    TextPic pic;
    pic.lastFrame = m_frame;
    if (TTF_Font* f = font(hasWideChars(s), px)) {
        // Alignment is a setting of the font object, which texts of the same size share, so it is
        // set before each rendering.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        // Rendered in white so that the colour modulation in drawTextured() can turn one texture
        // into any colour. A wrap width of 0 breaks lines at newlines only.
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(0, wrapWidth)));
        if (surf) {
            pic.texture = SDL_CreateTextureFromSurface(m_renderer, surf);
            pic.width = surf->w;
            pic.height = surf->h;
            SDL_FreeSurface(surf);
        }
    }
    auto& slot = m_texts[key];
    slot = pic;
    return slot.texture ? &slot : nullptr;
}

void SdlCanvas::setClip(const std::optional<Rect>& clip) {
    // Neighbouring commands often share a clip, and this skips the repeated SDL call. m_clipSet is
    // false at the start of a frame, when m_clip may not match the renderer's state.
    if (m_clipSet && clip == m_clip) return;
    m_clipSet = true;
    m_clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // The top-left corner in pixels is minX with maxY, because y grows upwards in the commands and
    // downwards on screen.
    const Vec2 tl = toPixels({clip->minX(), clip->maxY()});
    // Rounds outwards so that a partly covered pixel stays visible: from x 10.4 with width 20.2
    // the clip runs from 10 to 31. The size is kept at 1 or more below.
    const int x0 = static_cast<int>(std::floor(tl.x)), y0 = static_cast<int>(std::floor(tl.y));
    const int x1 = static_cast<int>(std::ceil(tl.x + clip->size.width));
    const int y1 = static_cast<int>(std::ceil(tl.y + clip->size.height));
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlCanvas::drawFrame(const std::vector<QuadCommand>& commands) {
    ++m_frame;
    // Forgets the remembered clip, as others may have used the renderer since the last frame.
    m_clipSet = false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // The usual case, one z for all, draws in list order without a sort. An empty list is fine:
    // all_of is then true without calling the lambda, so front() is not touched.
    const bool sorted = std::all_of(commands.begin(), commands.end(), [&](const QuadCommand& c) {
        return c.getGlobalZOrder() == commands.front().getGlobalZOrder();
    });
    if (sorted) {
        for (const QuadCommand& c : commands) drawCommand(c);
    } else {
        std::vector<std::size_t> order(commands.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // The sort must be stable: commands of equal z have to keep their list order, or
        // overlapping nodes would swap places. Sorting indices avoids moving the commands
        // themselves.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return commands[a].getGlobalZOrder() < commands[b].getGlobalZOrder();
        });
        for (std::size_t i : order) drawCommand(commands[i]);
    }
    setClip(std::nullopt);
    // Looks through the texts once in 120 frames. One last drawn in frame 100 survives the sweep
    // at 120 and goes at 240, since 100 + 120 < 240.
    if (m_frame % kTextKeepFrames == 0) {
        for (auto it = m_texts.begin(); it != m_texts.end();) {
            if (it->second.lastFrame + kTextKeepFrames < m_frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = m_texts.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlCanvas::drawCommand(const QuadCommand& c) {
    setClip(c.getClip());
    switch (c.getKind()) {
    case DrawKind::Texture: {
        const Pic* p = picture(c.getTexture());
        if (!p) {
            // The texture's path gives the box its colour and name; with no texture at all the
            // path is empty and the box has no label.
            drawPlaceholder(c, c.getTexture() ? c.getTexture()->getPath() : std::string());
            return;
        }
        drawTextured(p->texture, p->width, p->height, c.getTransform(), c.getQuad(), c.getTextureRect(), c.getColor(),
                     c.getBlendFunc(), c.isFlippedX(), c.isFlippedY());
        return;
    }
    case DrawKind::Solid: drawSolid(c.getTransform(), c.getQuad(), c.getColor(), c.getBlendFunc()); return;
    case DrawKind::Placeholder: drawPlaceholder(c, c.getExtra() ? c.getExtra()->text : std::string()); return;
    case DrawKind::Text:
        // Text and triangles live in the extra data, so without it there is nothing to draw.
        if (c.getExtra()) drawText(c, *c.getExtra());
        return;
    case DrawKind::Triangles:
        if (c.getExtra()) drawTriangles(c, *c.getExtra());
        return;
    }
}

// Picks one of three ways by the matrix: an axis-aligned copy, a copy turned by 90 degrees, or two
// textured triangles for any other angle or shear. The comparisons with 0 are exact, so a matrix
// with a tiny rounding rest takes the triangle way.
void SdlCanvas::drawTextured(SDL_Texture* tex, int texW, int texH, const AffineTransform& t, const Rect& quad,
                             const Rect& texRect, Color4B color, BlendFunc blend, bool flipX, bool flipY) {
    if (color.a == 0) return;
    Rect tr = texRect;
    // An empty source rectangle stands for the whole picture; drawText() relies on this.
    if (tr.size.width <= 0.f || tr.size.height <= 0.f) tr = {0.f, 0.f, static_cast<float>(texW), static_cast<float>(texH)};
    SDL_SetTextureBlendMode(tex, toSdl(blend));
    if (t.b == 0.f && t.c == 0.f) {
        // No rotation or shear: a (possibly mirrored) scaled copy, the fast path.
        const Vec2 p0 = toPixels(t.apply({quad.minX(), quad.maxY()}));
        const Vec2 p1 = toPixels(t.apply({quad.maxX(), quad.minY()}));
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        if (dst.w <= 0.f || dst.h <= 0.f) return;
        // A negative scale mirrors as well, so a flip and a negative scale on the same axis cancel
        // out. The destination rectangle is built from min and fabs and carries no sign, which is
        // why the mirror has to go into the flip flags.
        bool fx = flipX != (t.a < 0.f), fy = flipY != (t.d < 0.f);
        // SDL copies from whole source pixels, so the rectangle is rounded, and at least one pixel
        // is kept for very thin parts.
        const SDL_Rect src{static_cast<int>(std::lround(tr.origin.x)), static_cast<int>(std::lround(tr.origin.y)),
                           std::max(1, static_cast<int>(std::lround(tr.size.width))),
                           std::max(1, static_cast<int>(std::lround(tr.size.height)))};
        SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(tex, color.a);
        const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(m_renderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (t.a == 0.f && t.d == 0.f) {
        // A quarter turn (with or without a mirror): in pixels (y down) the matrix is
        // [[0, -c], [-b, 0]] = R(90) * diag(sx, sy); a turned copy keeps every pixel exact.
        const float p01 = -t.c, p10 = -t.b;
        // For a quarter turn to the left, b = 1 and c = -1, so p10 = -1 and p01 = 1: both mirrors
        // are set. Mirroring both ways is a half turn, and with SDL's 90 degrees clockwise that
        // makes 270 clockwise, the turn asked for.
        const bool sx = p10 < 0.f, sy = p01 > 0.f;  // mirror x, mirror y before the turn
        const Vec2 mid = toPixels(t.apply({quad.midX(), quad.midY()}));
        // SDL turns the rectangle about its centre, so it is given the size before the turn: a 100
        // by 40 quad at scale 1 stays 100 by 40 here and covers 40 by 100 on screen.
        const float w = std::fabs(p10) * quad.size.width, h = std::fabs(p01) * quad.size.height;
        const SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
        const SDL_Rect src{static_cast<int>(std::lround(tr.origin.x)), static_cast<int>(std::lround(tr.origin.y)),
                           std::max(1, static_cast<int>(std::lround(tr.size.width))),
                           std::max(1, static_cast<int>(std::lround(tr.size.height)))};
        SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(tex, color.a);
        const int flip = ((flipX != sx) ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != sy) ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(m_renderer, tex, &src, &dst, 90.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Here the colour travels in the vertices. SDL multiplies the texture's modulation on top, and
    // the texture may still carry the tint of an earlier copy, so both are put back to neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    float u0 = tr.minX() / texW, u1 = tr.maxX() / texW, v0 = tr.minY() / texH, v1 = tr.maxY() / texH;
    // Swapping the texture coordinates mirrors the picture while the corners stay put; a negative
    // scale needs no care here, since it is already in the transformed corners.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Bottom-left, bottom-right, top-right, top-left (v grows downwards in the picture).
    const SDL_Vertex v[4] = {vertex(toPixels(t.apply({quad.minX(), quad.minY()})), color, u0, v1),
                             vertex(toPixels(t.apply({quad.maxX(), quad.minY()})), color, u1, v1),
                             vertex(toPixels(t.apply({quad.maxX(), quad.maxY()})), color, u1, v0),
                             vertex(toPixels(t.apply({quad.minX(), quad.maxY()})), color, u0, v0)};
    // Two triangles that share the diagonal from bottom-left to top-right.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

void SdlCanvas::drawSolid(const AffineTransform& t, const Rect& quad, Color4B color, BlendFunc blend) {
    if (color.a == 0 || quad.size.width <= 0.f || quad.size.height <= 0.f) return;
    const SDL_BlendMode mode = toSdl(blend) == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_NONE : toSdl(blend);
    if (t.b == 0.f && t.c == 0.f) {
        const Vec2 p0 = toPixels(t.apply({quad.minX(), quad.maxY()}));
        const Vec2 p1 = toPixels(t.apply({quad.maxX(), quad.minY()}));
        // min and fabs give a proper rectangle even when a negative scale has swapped the corners.
        SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &r);
        return;
    }
    const SDL_Vertex v[4] = {vertex(toPixels(t.apply({quad.minX(), quad.minY()})), color, 0, 0),
                             vertex(toPixels(t.apply({quad.maxX(), quad.minY()})), color, 0, 0),
                             vertex(toPixels(t.apply({quad.maxX(), quad.maxY()})), color, 0, 0),
                             vertex(toPixels(t.apply({quad.minX(), quad.maxY()})), color, 0, 0)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, idx, 6);
}

void SdlCanvas::drawText(const QuadCommand& c, const DrawExtra& run) {
    const Rect q = c.getQuad();
    // The wrap width is in the node's own units, before its scale, because the text is rendered at
    // its plain font size and scaled with the quad.
    const int wrap = run.wrap && q.size.width > 0.f ? static_cast<int>(q.size.width) : 0;
    const TextPic* pic = text(run.text, run.fontName, static_cast<int>(std::lround(run.fontSize)), wrap, run.hAlign);
    if (!pic) return;
    const auto w = static_cast<float>(pic->width), h = static_cast<float>(pic->height);
    // The text keeps its own size and may stick out of the quad. Centred in a quad from 0 to 100,
    // a text 140 wide starts at 50 - 70 = -20.
    const float x = run.hAlign == TextAlign::Left    ? q.minX()
                    : run.hAlign == TextAlign::Right ? q.maxX() - w
                                                     : q.midX() - w * 0.5f;
    // With y up, the top is maxY, so a positive vAlign hangs the text from the upper edge, a
    // negative one sets it on the lower edge, and 0 centres it.
    const float y = run.vAlign > 0 ? q.maxY() - h : run.vAlign < 0 ? q.minY() : q.midY() - h * 0.5f;
    drawTextured(pic->texture, pic->width, pic->height, c.getTransform(), {x, y, w, h}, {}, c.getColor(),
                 BlendFunc::ALPHA_NON_PREMULTIPLIED, false, false);
}

void SdlCanvas::drawPlaceholder(const QuadCommand& c, const std::string& path) {
    const Rect q = c.getQuad();
    if (q.size.width <= 0.f || q.size.height <= 0.f) return;
    const AffineTransform& t = c.getTransform();
    // The size on screen, after the node's scale and turn, decides between the dark and the bright
    // shade and whether a label fits.
    const Rect onScreen = t.applyRect(q);
    Color4B fill = placeholderColor(path, onScreen.size.width * onScreen.size.height, m_design);
    const Color4B tint = c.getColor();
    fill.r = static_cast<std::uint8_t>(fill.r * tint.r / 255);
    fill.g = static_cast<std::uint8_t>(fill.g * tint.g / 255);
    fill.b = static_cast<std::uint8_t>(fill.b * tint.b / 255);
    // Opacity comes from the command alone, so a placeholder fades just as the real picture would.
    fill.a = tint.a;
    if (fill.a == 0) return;
    drawSolid(t, q, fill, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // A thin outline, one screen pixel whatever the node's scale.
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    if (sx <= 0.f || sy <= 0.f) return;
    // Widths are given in the node's units and scaled by the transform: at scale 2 a line is 0.5
    // units thick and comes out as one pixel. A scale of 0 has returned above, before this
    // division.
    const float lw = 1.f / sx, lh = 1.f / sy;
    // The outline is the fill made lighter by 90 per channel, capped at 255 so that the cast to a
    // byte does not wrap.
    const Color4B edge{static_cast<std::uint8_t>(std::min(255, fill.r + 90)),
                       static_cast<std::uint8_t>(std::min(255, fill.g + 90)),
                       static_cast<std::uint8_t>(std::min(255, fill.b + 90)), fill.a};
    const BlendFunc alpha = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    drawSolid(t, {q.minX(), q.minY(), q.size.width, lh}, edge, alpha);
    drawSolid(t, {q.minX(), q.maxY() - lh, q.size.width, lh}, edge, alpha);
    drawSolid(t, {q.minX(), q.minY(), lw, q.size.height}, edge, alpha);
    drawSolid(t, {q.maxX() - lw, q.minY(), lw, q.size.height}, edge, alpha);
    // The file's name, small in the box's top-left corner and upright whatever the node's flips
    // or turns, so that a number or title drawn on the box stays readable over it.
    const std::string label = placeholderLabel(path);
    if (label.empty() || onScreen.size.height < 14.f || onScreen.size.width < 24.f) return;
    const TextPic* pic = text(label, {}, kPlaceholderNameSize, 0, TextAlign::Left);
    // Leaves the name out when it does not fit with its margins, so labels do not spill over
    // neighbouring boxes.
    if (!pic || pic->width + 4.f > onScreen.size.width || pic->height + 2.f > onScreen.size.height) return;
    const auto w = static_cast<float>(pic->width), h = static_cast<float>(pic->height);
    // onScreen is already transformed, so the label is drawn with the identity matrix; the node's
    // own would move it a second time.
    drawTextured(pic->texture, pic->width, pic->height, AffineTransform{},
                 {onScreen.minX() + 2.f, onScreen.maxY() - 1.f - h, w, h}, {}, {255, 255, 255, fill.a}, alpha, false,
                 false);
}

void SdlCanvas::drawTriangles(const QuadCommand& c, const DrawExtra& tris) {
    // Drops an incomplete triangle at the end: 8 vertices give 6.
    const std::size_t n = tris.vertices.size() / 3 * 3;
    if (n == 0) return;
    const Pic* p = picture(c.getTexture());
    std::vector<SDL_Vertex> v;
    v.reserve(n);
    const AffineTransform& t = c.getTransform();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& src = tris.vertices[i];
        // The texture coordinates arrive in picture pixels and SDL wants fractions, hence the
        // division by the picture's size. Without a picture they stay 0 and the colour alone fills
        // the triangles.
        const float u = p ? src.uv.x / static_cast<float>(p->width) : 0.f;
        const float w = p ? src.uv.y / static_cast<float>(p->height) : 0.f;
        v.push_back(vertex(toPixels(t.apply(src.position)), c.getColor(), u, w));
    }
    if (p) {
        SDL_SetTextureBlendMode(p->texture, toSdl(c.getBlendFunc()));
        SDL_SetTextureColorMod(p->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(p->texture, 255);
    } else {
        // Geometry without a texture takes its blend mode from the renderer and not from a
        // texture, so it is set there.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    // No index list: each three vertices in a row form one triangle.
    SDL_RenderGeometry(m_renderer, p ? p->texture : nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Reads the design-sized area from the renderer's current target. On failure the image is empty,
// which savePng() reports as an error.
Image SdlCanvas::readPixels() const {
    Image img;
    img.width = static_cast<int>(m_design.width);
    img.height = static_cast<int>(m_design.height);
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    SDL_Rect r{0, 0, img.width, img.height};
    if (SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), img.width * 4) != 0) {
        logError("SdlCanvas: cannot read the frame: %s", SDL_GetError());
        return {};
    }
    return img;
}

// --- off-screen ---------------------------------------------------------------------------------

namespace {
// The libraries live as long as any off-screen canvas (fonts must close before TTF_Quit).
std::unique_ptr<SdlLibraries>& offscreenLibs() {
    static std::unique_ptr<SdlLibraries> libs;
    return libs;
}
// Off-screen canvases alive, counted even when their setup failed, because the destructor counts
// down for those as well.
int g_offscreens = 0;
} // namespace

OffscreenCanvas::OffscreenCanvas(Size design) {
    if (g_offscreens++ == 0) offscreenLibs() = std::make_unique<SdlLibraries>();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(design.width), static_cast<int>(design.height), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into m_surface and does not own it, so the surface has
    // to be freed after the renderer.
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        // m_canvas stays null after a failure; draw() then does nothing, image() is empty and
        // shot() returns this text.
        m_error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
        return;
    }
    m_canvas = std::make_unique<SdlCanvas>(m_renderer, design);
    m_walker.setViewRect({0.f, 0.f, design.width, design.height});
}

OffscreenCanvas::~OffscreenCanvas() {
    // The order matters: the canvas destroys its textures and closes its fonts while the renderer
    // and the font library still exist, then the renderer goes, then the surface it draws into,
    // and the libraries last.
    m_canvas.reset();
    m_walker.clear();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (--g_offscreens == 0) offscreenLibs().reset();
}

void OffscreenCanvas::draw(Node* root) {
    if (!m_canvas) return;
    // A null root means the scene that is running now.
    if (!root) root = Director::getInstance().getRunningScene();
    m_walker.render(root);
    m_canvas->drawFrame(m_walker.getCommands());
    m_walker.clear();  // the commands hold textures: a purge must be able to drop them
}

Image OffscreenCanvas::image() const { return m_canvas ? m_canvas->readPixels() : Image{}; }

// Draws a new frame and saves it, returning an empty string on success and the error text
// otherwise.
std::string OffscreenCanvas::shot(const std::string& path, Node* root) {
    if (!m_canvas) return m_error;
    draw(root);
    return savePng(image(), path);
}

} // namespace eng
