#pragma once
// Temporary directories and the sample resources for tests and benchmarks.
#include <string>

namespace eng {

// Makes a fresh, empty directory "<system temp>/<prefix>-XXXXXX" and returns its path; empty
// when it cannot be made.
[[nodiscard]] std::string makeTempDir(const std::string& prefix);

// Removes dir and everything below it; an empty path or a failure is ignored.
void removeTempDir(const std::string& dir);

// The resource root to read: $VARNO_RES when set and not empty, else the sample content of res/.
[[nodiscard]] std::string sampleResourceRoot();

// A temporary directory owned for a scope: made on construction (path() empty when that failed),
// removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix) : m_path(makeTempDir(prefix)) {}
    ~TempDir() { removeTempDir(m_path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes to file(name), creating sub-folders.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

} // namespace eng
