/*
 * Drops each cache of parsed content in turn and sets the default headless video duration to 3.0,
 * a setting that would otherwise keep its last value.
 */
#include "engine/studio/ContentCaches.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/fx/GLProgram.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/VideoPlayer.h"
#include "engine/map/TmxMap.h"
#include "engine/studio/LayoutData.h"

namespace eng {

void clearContentCaches() {
    LayoutCache::destroyInstance();
    ArmatureDataManager::destroyInstance();
    TmxMap::clearCache();
    clearParticleConfigCache();
    GLProgramCache::destroyInstance();
    VideoPlayer::setDefaultHeadlessDuration(3.0);
}

} // namespace eng
