// What effects add to a renderer: the emitter's live particles, and the video's panel.
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/VideoPlayer.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {
namespace {
// Reads a setting that ParticleConfig has no field for. A missing key reads as 0, which switches a
// variance off.
float rawFloat(const ParticleConfig& c, const char* key) {
    auto it = c.raw.find(key);
    return it == c.raw.end() ? 0.f : it->second.asFloat();
}

// A fixed number in [-1, 1] for particle i and channel k: the same particle looks the same in
// every frame, so the picture needs no stored particle state.
float spread(std::uint64_t i, std::uint32_t k) {
    // Unsigned overflow wraps, so the multiply and shift rounds are well defined and scatter
    // neighbouring values of i and k.
    std::uint64_t x = i * 0x9E3779B97F4A7C15ull + k * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    // The top 24 bits fit a float exactly. They run from 0 to 16777215, and dividing by 8388608
    // and taking off 1 gives -1 up to just under 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1u << 23) - 1.f;
}

// Rounds to the nearest step: from 200 to 100 at t = 0.25 gives 175. t must stay within 0 to 1 for
// the result to fit a byte; draw passes age / life, which it has already limited to that range.
std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}
} // namespace

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    // Both values end up in divisions below (the rate, then each birth time), so neither may be
    // zero.
    if (!m_config || m_config->maxParticles <= 0 || m_config->lifespan <= 0.f) return;
    const ParticleConfig& c = *m_config;
    const double rate = c.maxParticles / c.lifespan;  // births per second
    const double maxLife = c.lifespan + std::abs(c.lifespanVariance);
    // Births end at the earliest of now, the duration and the stop time. Particles already born
    // keep ageing against m_elapsed, so they fade out normally after a stop.
    double emitEnd = m_elapsed;
    if (!c.loops()) emitEnd = std::min(emitEnd, static_cast<double>(c.duration));
    if (m_stoppedAt >= 0.0) emitEnd = std::min(emitEnd, m_stoppedAt);
    // Only indices that can still be alive are visited. With 50 births per second, a longest life
    // of 3 s and 10 s elapsed, the loop runs from 350 to 500 instead of from 0.
    const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor((m_elapsed - maxLife) * rate)));
    const auto last = static_cast<std::int64_t>(std::floor(emitEnd * rate));
    const BlendFunc blend = c.blendDestination == 1 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    const float speedVar = rawFloat(c, "speedVariance"), angleVar = rawFloat(c, "angleVariance");
    const float startSizeVar = rawFloat(c, "startParticleSizeVariance");
    const std::uint8_t opacity = renderer.getDisplayedOpacity();
    for (std::int64_t i = first; i <= last; ++i) {
        const auto id = static_cast<std::uint64_t>(i);
        const double born = static_cast<double>(i) / rate;
        // The floor keeps age / life finite when the variance outweighs the lifespan: 1 + 2 * -0.9
        // is -0.8 and becomes 0.05.
        const double life = std::max(0.05, static_cast<double>(c.lifespan + c.lifespanVariance * spread(id, 0)));
        const double age = m_elapsed - born;
        if (age < 0.0 || age >= life) continue;
        const float t = static_cast<float>(age / life);
        const auto a = static_cast<float>(age);
        // Each varied property has its own channel number. Reusing one would tie two properties
        // together, such as x offset and speed.
        Vec2 p{c.sourcePosition.x + c.sourcePositionVariance.x * spread(id, 1),
               c.sourcePosition.y + c.sourcePositionVariance.y * spread(id, 2)};
        const float angle = (c.angle + angleVar * spread(id, 3)) * 3.14159265f / 180.f;
        // Radius mode ignores speed and gravity. The distance goes from maxRadius to minRadius
        // over the life, so 100 to 0 at t = 0.25 is 75, while the angle turns with age.
        if (c.emitterType == 1) {
            const float r0 = rawFloat(c, "maxRadius"), r1 = rawFloat(c, "minRadius");
            const float turn = angle + rawFloat(c, "rotatePerSecond") * a * 3.14159265f / 180.f;
            const float r = r0 + (r1 - r0) * t;
            p = p + Vec2{std::cos(turn) * r, std::sin(turn) * r};
        } else {
            const float speed = c.speed + speedVar * spread(id, 4);
            // The position comes straight from the age, so the frame rate can't change the path.
            // Speed 100 at angle 0 with gravity y of -50 has moved by (200, -100) at age 2.
            p = p + Vec2{std::cos(angle) * speed * a + 0.5f * c.gravity.x * a * a,
                         std::sin(angle) * speed * a + 0.5f * c.gravity.y * a * a};
        }
        const float size = std::max(1.f, (c.startSize + startSizeVar * spread(id, 5)) * (1.f - t) + c.finishSize * t);
        Color4B col{mix(c.startColor.r, c.finishColor.r, t), mix(c.startColor.g, c.finishColor.g, t),
                    mix(c.startColor.b, c.finishColor.b, t), mix(c.startColor.a, c.finishColor.a, t)};
        col.a = static_cast<std::uint8_t>(col.a * opacity / 255);
        if (col.a == 0) continue;
        const Rect quad{p.x - size * 0.5f, p.y - size * 0.5f, size, size};
        QuadCommand q;
        // A texture rect of zero width means the whole texture.
        q.init(getGlobalZOrder(), m_texture.get(), getProgramState(), blend, quad,
               m_texture ? (m_textureRect.size.width > 0.f ? m_textureRect
                                                           : Rect{{}, m_texture->getSize()})
                         : Rect{},
               transform, flags);
        q.setColor(col);
        if (!m_texture) q.setKind(DrawKind::Solid);  // a plain square when the picture is missing
        renderer.addCommand(q);
    }
}

// m_started decides, not m_playing, so a paused video keeps its panel.
void VideoPlayer::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    // No decoder: a dark panel for the video's length.
    if (!m_started) return;
    const Size s = getContentSize();
    renderer.addSolid(*this, transform, flags, {0.f, 0.f, s.width, s.height},
                      {12, 12, 16, renderer.getDisplayedOpacity()});
}

} // namespace eng
