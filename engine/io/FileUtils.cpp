#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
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
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(fullPathForFilename(name), ec);
}

bool FileUtils::readFile(const std::string& name, Bytes& out) const {
    out.clear();
    const std::string path = fullPathForFilename(name);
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
    if (m_failWrites > 0) {
        --m_failWrites;
        log("FileUtils: write of %s failed", path.c_str());
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("FileUtils: cannot open %s for writing", tmp.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            log("FileUtils: write of %s failed", path.c_str());
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        log("FileUtils: cannot replace %s", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    return fs::remove(path, ec);
}

} // namespace eng
