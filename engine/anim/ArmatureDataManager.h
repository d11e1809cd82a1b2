#pragma once
// The registry of armature data: files are added by path (each parsed once), armatures looked up
// by name. Armature nodes share their data through shared_ptr, so removing a file or clearing the
// registry never breaks an armature already on screen.
#include "engine/anim/ArmatureData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();
    static void destroyInstance();

    // Loads a data file (through FileUtils and its read hook). Adding a file again is a no-op.
    // False when the file is missing or malformed (one log line per path, however often it is
    // asked for); the registry is unchanged.
    bool addArmatureFileInfo(const std::string& path);
    // Forgets the armatures that file registered.
    void removeArmatureFileInfo(const std::string& path);
    // Forgets everything (the scenes' "free all armature data").
    void clear();

    // nullptr when no added file declared that armature.
    [[nodiscard]] std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    [[nodiscard]] bool hasArmatureData(const std::string& name) const { return m_byName.count(name) != 0; }
    [[nodiscard]] bool hasFile(const std::string& path) const { return m_files.count(path) != 0; }
    [[nodiscard]] int parseCount() const { return m_parseCount; }  // files actually parsed so far

private:
    ArmatureDataManager() = default;
    std::map<std::string, std::vector<std::shared_ptr<const ArmatureData>>> m_files;
    std::map<std::string, std::shared_ptr<const ArmatureData>> m_byName;
    std::map<std::string, bool> m_failed;  // paths already reported
    int m_parseCount = 0;
};

} // namespace eng
