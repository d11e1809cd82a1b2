/*
 * Takes the engine down in a fixed order: saves are flushed while the file layer still exists, and
 * scenes go before the caches they draw on.
 */
#include "engine/core/Engine.h"

#include "engine/audio/Audio.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/scene/TextureCache.h"
#include "engine/studio/ContentCaches.h"

namespace eng {

void shutDownEngine() {
    flushPendingWrites();  // an orderly exit keeps every change
    Director::destroyInstance();
    // Needed when no director exists, because destroyInstance then returns before its own drain.
    AutoreleasePool::getInstance().drain();
    TextureCache::destroyInstance();
    clearContentCaches();  // layouts, armature data, maps, particles
    Audio::destroyInstance();
    PlatformBridge::destroyInstance();
    FileUtils::destroyInstance();
    // Plain statics, not singletons, so they are reset by hand.
    GLView::setDefaultFrameSize({960.f, 640.f});
    GLView::setContextAttrs({});
}

} // namespace eng
