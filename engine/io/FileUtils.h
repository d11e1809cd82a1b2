#pragma once
// Resource and save-file access. Relative names resolve against the resource root; absolute
// paths are used as they are. Every read passes through the read hook (resource decryption
// attaches there), so callers never see an encrypted file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Called with the full path and the bytes just read; may rewrite the bytes in place.
    using ReadHook = std::function<void(const std::string& fullPath, Bytes& data)>;

    static FileUtils& getInstance();
    static void destroyInstance();  // tests: back to a fresh state

    void setResourceRoot(std::string dir);  // "" means the current directory
    [[nodiscard]] const std::string& getResourceRoot() const { return m_resourceRoot; }
    // Where save files live; always ends with '/'. Created on demand when written to.
    void setWritablePath(std::string dir);
    [[nodiscard]] const std::string& getWritablePath() const { return m_writablePath; }

    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;

    // Whole-file reads; a missing or unreadable file gives an empty result.
    [[nodiscard]] std::string getStringFromFile(const std::string& name) const;
    [[nodiscard]] Bytes getDataFromFile(const std::string& name) const;
    // Like getDataFromFile but tells a missing file apart from an empty one.
    bool readFile(const std::string& name, Bytes& out) const;

    // Writes through a temporary file renamed into place: on any failure the previous file
    // stays whole and false is returned.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const Bytes& data, const std::string& path) const;
    bool removeFile(const std::string& path) const;

    void setReadHook(ReadHook hook) { m_readHook = std::move(hook); }

    // Tests: make the next N writes fail as a full disk would.
    void failNextWrites(int count) { m_failWrites = count; }

private:
    FileUtils();
    std::string m_resourceRoot;
    std::string m_writablePath;
    ReadHook m_readHook;
    mutable int m_failWrites = 0;
};

} // namespace eng
