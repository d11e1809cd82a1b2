#pragma once
// The path options as the program uses them, settled once at start-up, right after the options
// are read and before anything opens a file.
#include "engine/platform/HeadlessHost.h"

#include <filesystem>

// Makes every path option (--res, --save-dir, --script, --shots-dir, --log) absolute against
// startFolder, the folder the program was started in, so that a relative save folder names the
// same files on every launch and is never looked up through the resource search path. Empty
// options stay empty (their defaults apply). Also names the files a --res folder must hold.
void settlePathOptions(eng::HostOptions& options, const std::filesystem::path& startFolder);

// The game's first layouts and text table: a resource folder without them is not the game's.
inline constexpr const char* kResourcesNeeded[] = {"csb/load/login.csb", "csb/load/loading.csb",
                                                   "data/strings.plist"};
