#pragma once
// Resource and save-file access. Relative names resolve against the resource root; absolute
// paths are used as they are. Every read passes through the read hook (resource decryption
// attaches there), so callers never see an encrypted file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct WriteJob;  // one file of a batch of durable writes (FileUtils.cpp)

class FileUtils {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Called with the full path and the bytes just read; may rewrite the bytes in place.
    using ReadHook = std::function<void(const std::string& fullPath, Bytes& data)>;

    static FileUtils& getInstance();
    static void destroyInstance();  // tests: back to a fresh state

    void setResourceRoot(std::string dir);  // "" means the current directory
    [[nodiscard]] const std::string& getResourceRoot() const { return m_resourceRoot; }
    // Where save files live; always ends with '/'. Created on demand when written to. A relative
    // dir is made absolute against the current folder when set.
    void setWritablePath(std::string dir);
    [[nodiscard]] const std::string& getWritablePath() const { return m_writablePath; }

    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;

    // Whole-file reads; a missing or unreadable file gives an empty result.
    [[nodiscard]] std::string getStringFromFile(const std::string& name) const;
    [[nodiscard]] Bytes getDataFromFile(const std::string& name) const;
    // Like getDataFromFile but tells a missing file apart from an empty one.
    bool readFile(const std::string& name, Bytes& out) const;

    // The steps of a write, in order: the temporary file "<path>.tmp<pid>" is opened, written
    // and flushed to the disk, renamed over the real name, then the folder is flushed so the
    // rename itself survives a power cut.
    enum class WriteStep { Open, Write, Sync, Rename, SyncFolder };

    // Writes through the steps above: on a failure before the rename the previous file stays
    // whole, no temporary file is left, and false is returned; a failed folder flush also
    // returns false.
    bool writeStringToFile(const std::string& text, const std::string& path) const;
    bool writeDataToFile(const Bytes& data, const std::string& path) const;
    // Removes the file and drops a queued write of it; true when either existed.
    bool removeFile(const std::string& path) const;

    // Removes the temporary files that writes of this program killed midway left in dir
    // ("<name>.tmp<pid>" of a process that is gone, or of this one). Returns how many went.
    int removeStrayTempFiles(const std::string& dir) const;

    // Writes behind: the save files a frame changes are queued here with their whole new content
    // (a later queue of the same path replaces the content) and written by flushPendingWrites(),
    // once each. Until then the queued content is what isFileExist and the reads of that path
    // see. Destroying the instance drops the queue, as a killed process would.
    void queueWrite(const std::string& text, const std::string& path);
    // The same with the content made only when it is needed (the write, or a read of the path):
    // a file changed many times in a frame is then made once. make must not touch this queue.
    void queueWrite(std::function<std::string()> make, const std::string& path);
    [[nodiscard]] bool hasPendingWrites() const { return !m_pending.empty(); }
    [[nodiscard]] bool isWritePending(const std::string& path) const { return findEntry(path) != nullptr; }

    void setReadHook(ReadHook hook) {
        m_readHook = std::move(hook);
        ++m_resourceGeneration;
    }

    // Moves on whenever what a resource name resolves to may have changed: a new resource root
    // or read hook, a direct write or a removal (not the queued save writes). Caches that remember a
    // missing file keep that only for the same generation.
    [[nodiscard]] std::uint64_t resourceGeneration() const { return m_resourceGeneration; }

    // Tests: make the next N writes fail as a full disk would.
    void failNextWrites(int count) { m_failWrites = count; }
    // Tests: make the next write fail at the given step.
    void failNextWriteAt(WriteStep step) { m_failStep = step; }

private:
    friend bool flushPendingWrites();
    FileUtils();
    // Takes one write into a batch (false, logged, when a test's full disk refuses it).
    bool startWrite(const std::string& path, const char* data, std::size_t size,
                    std::vector<WriteJob>& jobs) const;
    struct Pending;
    [[nodiscard]] const Pending* findEntry(const std::string& fullPath) const;
    [[nodiscard]] const std::string* findPending(const std::string& fullPath) const;
    void dropPending(const std::string& fullPath) const;
    bool writePending();

    // Queued writes in the order first queued; a frame dirties only a few files. The content
    // is made from make (then dropped) the first time it is needed.
    struct Pending {
        std::string path;
        mutable std::string text;
        mutable std::function<std::string()> make;
        const std::string& content() const;
    };
    mutable std::vector<Pending> m_pending;
    std::string m_resourceRoot;
    std::string m_writablePath;
    ReadHook m_readHook;
    mutable int m_failWrites = 0;
    mutable std::optional<WriteStep> m_failStep;
    mutable std::uint64_t m_resourceGeneration = 0;
    bool m_flushing = false;
    void touchResources() const;
};

// Writes every queued save file once, in the order first queued (the director calls it at the
// end of each frame, after the late steps; the game on exit, on going to the background and when
// loading ends; tests before they look at files). A failed write is logged and dropped from the
// queue: the model keeps its change in memory and the next write of that file carries it.
// False when any write failed.
bool flushPendingWrites();

} // namespace eng
