#pragma once
// Writes the queued save files, then tears down every engine singleton (director with its scenes and managers, texture cache,
// audio, platform bridge, files) and drains the autorelease pool. The next use of any of them
// starts fresh. Game singletons (src/core/Singleton.h) are the caller's to destroy first.
namespace eng {

void shutDownEngine();

} // namespace eng
