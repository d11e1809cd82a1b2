/*
 * Makes and deletes scratch directories and picks the resource root from the environment.
 * Directory creation reports failure as an empty string, which removeTempDir accepts, so cleanup
 * can run unconditionally.
 */
#include "engine/testing/TempDir.h"

#include "BuildSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

std::string makeTempDir(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    // mkdtemp requires the six trailing X characters and overwrites them in place, so pattern
    // itself holds the real path after success.
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void removeTempDir(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string sampleResourceRoot() {
    const char* res = std::getenv("VARNO_RES");
    return res != nullptr && *res != '\0' ? res : build_settings::kResDir;
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path p = file(name);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace eng
