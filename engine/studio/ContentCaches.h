#pragma once
// The caches of parsed content: layouts, armature data, tile maps, particle settings, shader
// programs. The engine's shut-down clears them with everything else.
namespace eng {

void clearContentCaches();

} // namespace eng
