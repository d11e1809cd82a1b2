/*
 * Runs the emitter's clock and decides when the system is over. onEnter and resetSystem schedule
 * updates, update adds up the time and compares it with endTime, and draw derives the particles
 * from the same m_elapsed and m_stoppedAt.
 */
#include "engine/fx/ParticleSystem.h"

#include <limits>

namespace eng {

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* p = create(loadParticleConfig(plistFile));
    if (p) p->m_file = plistFile;
    if (p && p->m_config && !p->m_config->textureFileName.empty()) {
        // The texture sits beside the plist.
        std::string dir;
        // Keeps the slash: "fx/fire.plist" with texture "spark.png" gives "fx/spark.png". Without
        // a slash the folder stays empty.
        if (auto slash = plistFile.find_last_of('/'); slash != std::string::npos) dir = plistFile.substr(0, slash + 1);
        p->m_texturePath = dir + p->m_config->textureFileName;
        p->m_texture.reset(TextureCache::getInstance().addImage(p->m_texturePath));
        if (p->m_texture) p->m_textureRect = {{0.f, 0.f}, p->m_texture->getSize()};
    }
    return p;
}

ParticleSystem* ParticleSystem::create(std::shared_ptr<const ParticleConfig> config) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (!p) return nullptr;
    p->m_config = std::move(config);
    p->m_active = p->m_config != nullptr;
    p->setAnchorPoint({0.5f, 0.5f});
    p->autorelease();
    return p;
}

void ParticleSystem::setTextureWithRect(const std::string& image, const Rect& rect) {
    m_texturePath = image;
    // An empty name drops the texture, and particles are then drawn as plain squares.
    m_texture.reset(image.empty() ? nullptr : TextureCache::getInstance().addImage(image));
    m_textureRect = rect;
}

double ParticleSystem::endTime() const {
    if (!m_config) return 0.0;
    double life = static_cast<double>(m_config->lifespan) + static_cast<double>(m_config->lifespanVariance);
    // A stop overrides both looping and duration: stopped at 4 with lifespan 1 and variance 0.5,
    // the system ends at 5.5.
    if (m_stoppedAt >= 0.0) return m_stoppedAt + life;
    if (m_config->loops()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(m_config->duration) + life;
}

void ParticleSystem::stopSystem() {
    // Only the first stop counts, so repeated calls don't put off the end.
    if (m_active && m_stoppedAt < 0.0) m_stoppedAt = m_elapsed;
}

void ParticleSystem::resetSystem() {
    m_elapsed = 0.0;
    m_stoppedAt = -1.0;
    m_active = m_config != nullptr;
    // Off the stage nothing is scheduled; onEnter does it later.
    if (m_active && isRunning()) scheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (m_active) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (!m_active) return;
    m_elapsed += static_cast<double>(dt);
    // The margin absorbs rounding in the summed frame times. An infinite end time always returns
    // here.
    if (m_elapsed + 1e-6 < endTime()) return;
    m_active = false;
    unscheduleUpdate();
    if (m_autoRemove && getParent()) removeFromParent(true);  // the pool keeps us alive until the frame ends
}

} // namespace eng
