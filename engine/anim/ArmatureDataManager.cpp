/*
 * Loads armature files into two maps, one from path to the armatures that file declared and one
 * from armature name to its current definition, both sharing the same objects. Adding a file fills
 * the name map and then the path map; removing one uses its path entry to find which names to
 * drop. Lookups read the name map alone and load nothing.
 */
#include "engine/anim/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {
ArmatureDataManager*& slot() {
    static ArmatureDataManager* s = nullptr;
    return s;
}
} // namespace

ArmatureDataManager& ArmatureDataManager::getInstance() {
    if (!slot()) slot() = new ArmatureDataManager();
    return *slot();
}

void ArmatureDataManager::destroyInstance() {
    delete slot();
    slot() = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (m_files.count(path)) return true;
    FileUtils::Bytes bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        // operator[] creates a false entry on the first failure, so the line is logged once, while
        // the read itself is tried again on each call.
        if (!m_failed[path]) logWarning("ArmatureDataManager: missing armature file %s", path.c_str());
        m_failed[path] = true;
        return false;
    }
    ++m_parseCount;
    std::vector<std::shared_ptr<const ArmatureData>> list;
    std::string error;
    if (!parseArmatureFile(std::string(bytes.begin(), bytes.end()), list, &error)) {
        if (!m_failed[path]) logWarning("ArmatureDataManager: bad armature file %s: %s", path.c_str(), error.c_str());
        m_failed[path] = true;
        return false;
    }
    // Runs before the move below, which takes the contents of list.
    for (const auto& a : list) m_byName[a->name] = a;  // a later file may redefine a name
    m_files[path] = std::move(list);
    m_failed.erase(path);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto it = m_files.find(path);
    if (it == m_files.end()) return;
    for (const auto& a : it->second) {
        auto byName = m_byName.find(a->name);
        // Compares the objects, not just the names: if a later file redefined the name, that newer
        // entry stays.
        if (byName != m_byName.end() && byName->second == a) m_byName.erase(byName);
    }
    m_files.erase(it);
}

void ArmatureDataManager::clear() {
    m_files.clear();
    m_byName.clear();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

} // namespace eng
