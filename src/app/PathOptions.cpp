/*
 * Anchors relative path options to the start folder and fills in the list of required resources.
 */
#include "app/PathOptions.h"

#include <iterator>

namespace {

void settle(std::string& path, const std::filesystem::path& startFolder) {
    if (path.empty()) return;
    const std::filesystem::path p(path);
    if (p.is_absolute()) return;
    // From /games/varno, "../saves" becomes "/games/saves". The dots are resolved as text, without
    // looking at the disk, so the path need not exist yet.
    path = (startFolder / p).lexically_normal().string();
}

} // namespace

void settlePathOptions(eng::HostOptions& options, const std::filesystem::path& startFolder) {
    for (std::string* path : {&options.resDir, &options.saveDir, &options.scriptPath, &options.shotsDir, &options.logFile})
        settle(*path, startFolder);
    options.resourcesNeeded.assign(std::begin(kResourcesNeeded), std::end(kResourcesNeeded));
}
