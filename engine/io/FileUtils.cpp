#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
    // Made absolute here: a relative one would be looked up under the resource root by the reads
    // (saves written to one place, looked for in another).
    if (!dir.empty() && dir.front() != '/') {
        std::error_code ec;
        const fs::path whole = fs::absolute(dir, ec);
        if (!ec) dir = whole.lexically_normal().string();
    }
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

// One file of a batch of durable writes, through its steps.
struct WriteJob {
    std::string path;
    const char* data = nullptr;
    std::size_t size = 0;
    std::optional<FileUtils::WriteStep> failAt;  // a test's fault for this write
    std::string tmp;
    int fd = -1;
    bool ok = true;

    // Runs one step; true when it failed, for real or because a test asked (then it is not run).
    template <typename Run>
    bool failed(FileUtils::WriteStep step, Run&& run) {
        if (failAt == step) {
            errno = EIO;
            return true;
        }
        return !run();
    }
    // Gives up before the rename: the previous file stays whole, no temporary file is left.
    void abandon(const char* what) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        fd = -1;
        std::error_code ec;
        fs::remove(tmp, ec);
        logError("FileUtils: %s of %s failed: %s", what, path.c_str(), std::strerror(err));
        ok = false;
    }
};

namespace {

// Every file written to its temporary name, then every one synced (on the disk before its
// rename: otherwise a power cut can leave an empty file under the real name), then renamed, then
// each folder synced once so the renames survive a power cut. A frame that changes many files
// (the first launch writes them all) pays one folder flush instead of one per file.
void writeBatch(std::vector<WriteJob>& jobs) {
    using Step = FileUtils::WriteStep;
    std::error_code ec;
    for (WriteJob& j : jobs) {
        fs::path target(j.path);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        j.tmp = j.path + ".tmp" + std::to_string(::getpid());
        if (j.failed(Step::Open, [&j] {
                return (j.fd = ::open(j.tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) >= 0;
            })) {
            logError("FileUtils: cannot open %s for writing: %s", j.tmp.c_str(), std::strerror(errno));
            if (j.fd >= 0) ::close(j.fd);
            j.fd = -1;
            fs::remove(j.tmp, ec);
            j.ok = false;
            continue;
        }
        const char* p = j.data;
        std::size_t left = j.size;
        while (left > 0) {
            const ssize_t n = ::write(j.fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        if (left > 0 || j.failed(Step::Write, [] { return true; })) j.abandon("write");
    }
    for (WriteJob& j : jobs) {
        if (!j.ok) continue;
        if (j.failed(Step::Sync, [&j] { return ::fsync(j.fd) == 0; })) {
            j.abandon("flush");
            continue;
        }
        const int closed = ::close(j.fd);
        j.fd = -1;
        if (closed != 0) {
            const int err = errno;
            fs::remove(j.tmp, ec);
            logError("FileUtils: write of %s failed: %s", j.path.c_str(), std::strerror(err));
            j.ok = false;
        }
    }
    for (WriteJob& j : jobs) {
        if (!j.ok) continue;
        if (j.failed(Step::Rename, [&j] { return ::rename(j.tmp.c_str(), j.path.c_str()) == 0; })) {
            const int err = errno;
            fs::remove(j.tmp, ec);
            logError("FileUtils: cannot replace %s: %s", j.path.c_str(), std::strerror(err));
            j.ok = false;
        }
    }
    // Folders in the order their first file came; a failed flush fails every file renamed there.
    std::vector<std::string> folders;
    for (const WriteJob& j : jobs) {
        if (!j.ok) continue;
        fs::path target(j.path);
        std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    for (const std::string& folder : folders) {
        std::vector<WriteJob*> inFolder;
        for (WriteJob& j : jobs) {
            if (!j.ok) continue;
            fs::path target(j.path);
            if ((target.has_parent_path() ? target.parent_path().string() : std::string(".")) == folder)
                inFolder.push_back(&j);
        }
        // A test's fault at this step belongs to one write: it fails that write's folder.
        std::optional<Step> failAt;
        for (WriteJob* j : inFolder)
            if (j->failAt == Step::SyncFolder) failAt = Step::SyncFolder;
        bool folderFailed = failAt.has_value();
        if (!folderFailed) {
            const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            folderFailed = dirFd < 0;
            if (dirFd >= 0) {
                folderFailed = ::fsync(dirFd) != 0;
                const int err = errno;
                ::close(dirFd);
                errno = err;
            }
        } else {
            errno = EIO;
        }
        if (!folderFailed) continue;
        const int err = errno;
        for (WriteJob* j : inFolder) {
            logError("FileUtils: flush of the folder of %s failed: %s", j->path.c_str(), std::strerror(err));
            j->ok = false;
        }
    }
}

} // namespace

bool FileUtils::startWrite(const std::string& path, const char* data, std::size_t size,
                           std::vector<WriteJob>& jobs) const {
    dropPending(path);  // this write is newer than anything queued
    touchResources();
    if (m_failWrites > 0) {
        --m_failWrites;
        logError("FileUtils: write of %s failed", path.c_str());
        return false;
    }
    WriteJob job;
    job.path = path;
    job.data = data;
    job.size = size;
    job.failAt.swap(m_failStep);
    jobs.push_back(std::move(job));
    return true;
}

bool FileUtils::writeDataToFile(const Bytes& data, const std::string& path) const {
    if (path.empty()) return false;
    std::vector<WriteJob> jobs;
    if (!startWrite(path, reinterpret_cast<const char*>(data.data()), data.size(), jobs)) return false;
    writeBatch(jobs);
    return jobs.front().ok;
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
    std::vector<WriteJob> jobs;
    jobs.reserve(batch.size());
    for (const auto& p : batch) {
        if (p.path.empty()) continue;
        const std::string& text = p.content();
        ok = startWrite(p.path, text.data(), text.size(), jobs) && ok;
    }
    writeBatch(jobs);
    for (const WriteJob& j : jobs) ok = j.ok && ok;
    m_flushing = false;
    return ok;
}

bool flushPendingWrites() {
    FileUtils* files = slot().get();
    return files == nullptr || !files->hasPendingWrites() || files->writePending();
}

} // namespace eng
