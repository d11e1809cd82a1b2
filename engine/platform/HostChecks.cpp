/*
 * Asks the file system about each path and words the first problem found. A folder to be written
 * is judged by doing it: checkWritableFolder creates it, writes a probe file and removes it again,
 * and checkSaveFolder only adds the name for the error. The std::filesystem queries take an
 * error_code, so a fault they meet becomes text, not an exception.
 */
#include "engine/platform/HostChecks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// "" for an existing folder, else why it is not one.
std::string folderProblem(const std::string& dir) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    // A missing path is covered whether it comes with an error set or only as a status of not
    // found.
    if (ec || !fs::exists(st)) return ec ? ec.message() : std::strerror(ENOENT);
    if (!fs::is_directory(st)) return "not a folder";
    return {};
}
} // namespace

std::string checkResourceFolder(const std::string& dir, const std::vector<std::string>& needed) {
    std::string problem = folderProblem(dir);
    std::error_code ec;
    if (problem.empty() && fs::is_empty(dir, ec) && !ec) problem = "the folder is empty";
    for (const std::string& name : needed) {
        // Stops at the first problem; one with the folder itself also keeps the needed files from
        // being looked up.
        if (!problem.empty()) break;
        if (!fs::is_regular_file(fs::path(dir) / name, ec)) problem = "holds no " + quoted(name);
    }
    return problem.empty() ? std::string() : "resource folder " + quoted(dir) + ": " + problem;
}

std::string checkScriptFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    std::string problem;
    if (ec || !fs::exists(st)) problem = ec ? ec.message() : std::strerror(ENOENT);
    else if (fs::is_directory(st)) problem = "a folder, not a file";
    else if (!fs::is_regular_file(st)) problem = "not a regular file";
    else if (::access(path.c_str(), R_OK) != 0) problem = std::strerror(errno);
    return problem.empty() ? std::string() : "cannot read script " + quoted(path) + ": " + problem;
}

std::string checkSaveFolder(const std::string& dir) { return checkWritableFolder(dir, "save folder"); }

std::string checkWritableFolder(const std::string& dir, const std::string& what) {
    const std::string where = what + " " + quoted(dir) + ": ";
    std::error_code ec;
    // Creates missing parents too, and a folder that already exists is no error.
    fs::create_directories(dir, ec);
    if (ec) return where + "cannot be created: " + ec.message();
    if (std::string problem = folderProblem(dir); !problem.empty()) return where + problem;
    // The process id in the name keeps two programs checking the same folder from using one file.
    const std::string probe = (fs::path(dir) / (".write-probe.tmp" + std::to_string(::getpid()))).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return where + "cannot be written: " + std::strerror(errno);
    const bool written = ::write(fd, "ok", 2) == 2;
    // Saved at once, since close and unlink may overwrite errno.
    const int writeErr = errno;
    ::close(fd);
    // Runs even when the write failed, so the probe is not left behind.
    const bool removed = ::unlink(probe.c_str()) == 0;
    const int removeErr = errno;
    if (!written) return where + "cannot be written: " + std::strerror(writeErr);
    if (!removed) return where + "cannot remove files: " + std::strerror(removeErr);
    return {};
}

} // namespace eng
