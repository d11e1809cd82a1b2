#pragma once
// A particle emitter node built from a particle property list. Headless it simulates no
// particles: it keeps the emitter's settings, position type and texture for a renderer, and
// runs its clock so that a system with a finite duration ends (and, with auto-remove on, removes
// itself from its parent) once its last particle would have died: duration + lifespan +
// lifespan variance. The clock runs while the node is on the stage and not paused.
#include "engine/fx/ParticleConfig.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureCache.h"

#include <memory>
#include <string>

namespace eng {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    // Never nullptr: a missing or bad file gives an inactive system with no settings and one log
    // line.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* create(std::shared_ptr<const ParticleConfig> config);

    [[nodiscard]] const std::string& getFile() const { return m_file; }
    [[nodiscard]] const ParticleConfig* getConfig() const { return m_config.get(); }
    [[nodiscard]] bool isLoaded() const { return m_config != nullptr; }
    [[nodiscard]] float getDuration() const { return m_config ? m_config->duration : 0.f; }
    [[nodiscard]] int getTotalParticles() const { return m_config ? m_config->maxParticles : 0; }

    void setPositionType(PositionType t) { m_positionType = t; }
    [[nodiscard]] PositionType getPositionType() const { return m_positionType; }
    // Replaces the texture and the part of it each particle shows.
    void setTextureWithRect(const std::string& image, const Rect& rect);
    [[nodiscard]] const std::string& getTexturePath() const { return m_texturePath; }
    [[nodiscard]] Rect getTextureRect() const { return m_textureRect; }

    // Emitting (or waiting for its last particles). False once a finite system has ended.
    [[nodiscard]] bool isActive() const { return m_active; }
    void stopSystem();   // stops emitting; ends after the remaining lifespan
    void resetSystem();  // starts again from zero
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    ParticleSystem() = default;

private:
    [[nodiscard]] double endTime() const;

    std::string m_file;
    std::shared_ptr<const ParticleConfig> m_config;
    PositionType m_positionType = PositionType::Free;
    std::string m_texturePath;
    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    double m_elapsed = 0.0;
    double m_stoppedAt = -1.0;  // when stopSystem was called, -1 if not
    bool m_active = false;
    bool m_autoRemove = false;
};

} // namespace eng
