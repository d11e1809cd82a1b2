#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <signal.h>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils>& slot() {
    static std::unique_ptr<FileUtils> s;
    return s;
}
} // namespace

FileUtils::FileUtils() {
    std::error_code ec;
    m_writablePath = fs::temp_directory_path(ec).string() + "/";
}

FileUtils& FileUtils::getInstance() {
    if (!slot()) slot().reset(new FileUtils());
    return *slot();
}

void FileUtils::destroyInstance() { slot().reset(); }

void FileUtils::setResourceRoot(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    m_resourceRoot = std::move(dir);
    ++m_resourceGeneration;
}

void FileUtils::touchResources() const {
    // The queued save files are written every frame and are no pictures or tables.
    if (!m_flushing) ++m_resourceGeneration;
}

void FileUtils::setWritablePath(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    m_writablePath = std::move(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    return m_resourceRoot + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    const std::string path = fullPathForFilename(name);
    if (findEntry(path) != nullptr) return true;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileUtils::readFile(const std::string& name, Bytes& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
    if (const std::string* pending = findPending(path)) {
        out.assign(pending->begin(), pending->end());
        if (m_readHook) m_readHook(path, out);
        return true;
    }
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (m_readHook) m_readHook(path, out);
    return true;
}

FileUtils::Bytes FileUtils::getDataFromFile(const std::string& name) const {
    Bytes data;
    readFile(name, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    Bytes data;
    if (!readFile(name, data)) return {};
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeDataToFile(Bytes(text.begin(), text.end()), path);
}

bool FileUtils::writeDataToFile(const Bytes& data, const std::string& path) const {
    if (path.empty()) return false;
    dropPending(path);  // this write is newer than anything queued
    touchResources();
    if (m_failWrites > 0) {
        --m_failWrites;
        logError("FileUtils: write of %s failed", path.c_str());
        return false;
    }
    std::optional<WriteStep> failAt;
    failAt.swap(m_failStep);
    // Runs one step; true when it failed, for real or because a test asked (then it is not run).
    auto failed = [&failAt](WriteStep step, auto&& run) {
        if (failAt == step) {
            errno = EIO;
            return true;
        }
        return !run();
    };
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = -1;
    if (failed(WriteStep::Open, [&] { return (fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) >= 0; })) {
        logError("FileUtils: cannot open %s for writing: %s", tmp.c_str(), std::strerror(errno));
        if (fd >= 0) ::close(fd);
        fs::remove(tmp, ec);
        return false;
    }
    auto abandon = [&](const char* what) {
        const int err = errno;
        ::close(fd);
        fs::remove(tmp, ec);
        logError("FileUtils: %s of %s failed: %s", what, path.c_str(), std::strerror(err));
        return false;
    };
    const auto* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("write");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (failed(WriteStep::Write, [] { return true; })) return abandon("write");
    // On the disk before the rename: otherwise a power cut can leave an empty file under the real name.
    if (failed(WriteStep::Sync, [fd] { return ::fsync(fd) == 0; })) return abandon("flush");
    if (::close(fd) != 0) {
        const int err = errno;
        fs::remove(tmp, ec);
        logError("FileUtils: write of %s failed: %s", path.c_str(), std::strerror(err));
        return false;
    }
    if (failed(WriteStep::Rename, [&] { return ::rename(tmp.c_str(), path.c_str()) == 0; })) {
        const int err = errno;
        fs::remove(tmp, ec);
        logError("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(err));
        return false;
    }
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const bool folderFailed = failed(WriteStep::SyncFolder, [&folder] {
        const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) return false;
        const bool synced = ::fsync(dirFd) == 0;
        const int err = errno;
        ::close(dirFd);
        errno = err;
        return synced;
    });
    if (folderFailed) {
        logError("FileUtils: flush of the folder of %s failed: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

int FileUtils::removeStrayTempFiles(const std::string& dir) const {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto mark = name.rfind(".tmp");
        if (mark == std::string::npos || mark == 0) continue;
        const std::string digits = name.substr(mark + 4);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A live process other than us may be writing it right now.
        const bool gone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        std::error_code fileEc;
        if (!gone || !it->is_regular_file(fileEc)) continue;
        if (fs::remove(it->path(), fileEc)) {
            log("FileUtils: removed the stray temporary file %s", it->path().c_str());
            ++removed;
        }
    }
    return removed;
}

bool FileUtils::removeFile(const std::string& path) const {
    const bool queued = findEntry(path) != nullptr;
    dropPending(path);
    touchResources();
    std::error_code ec;
    return fs::remove(path, ec) || queued;
}

const std::string& FileUtils::Pending::content() const {
    if (make) {
        text = make();
        make = nullptr;
    }
    return text;
}

const FileUtils::Pending* FileUtils::findEntry(const std::string& fullPath) const {
    for (const auto& p : m_pending) {
        if (p.path == fullPath) return &p;
    }
    return nullptr;
}

const std::string* FileUtils::findPending(const std::string& fullPath) const {
    const Pending* p = findEntry(fullPath);
    return p != nullptr ? &p->content() : nullptr;
}

void FileUtils::dropPending(const std::string& fullPath) const {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->path == fullPath) {
            m_pending.erase(it);
            return;
        }
    }
}

void FileUtils::queueWrite(const std::string& text, const std::string& path) {
    if (path.empty()) return;
    for (auto& p : m_pending) {
        if (p.path == path) {
            p.text.assign(text);  // reuses the buffer
            p.make = nullptr;
            return;
        }
    }
    m_pending.push_back(Pending{path, text, nullptr});
}

void FileUtils::queueWrite(std::function<std::string()> make, const std::string& path) {
    if (path.empty() || !make) return;
    for (auto& p : m_pending) {
        if (p.path == path) {
            p.make = std::move(make);
            return;
        }
    }
    m_pending.push_back(Pending{path, std::string(), std::move(make)});
}

bool FileUtils::writePending() {
    // Taken out first: a write drops its path from the queue, and a failed one must not stay.
    std::vector<Pending> batch;
    batch.swap(m_pending);
    bool ok = true;
    m_flushing = true;
    for (const auto& p : batch) ok = writeStringToFile(p.content(), p.path) && ok;
    m_flushing = false;
    return ok;
}

bool flushPendingWrites() {
    FileUtils* files = slot().get();
    return files == nullptr || !files->hasPendingWrites() || files->writePending();
}

} // namespace eng
