/*
 * Loads JSON tables through the engine's file layer, keeps each parsed document in a process-wide
 * pool and builds id-to-row indexes. getDocInstance answers from the pool and calls readData only
 * on a miss; initIdTable works on whatever document it is handed, pooled or not.
 */
#include "services/GameReader.h"

#include "engine/io/FileUtils.h"

std::map<std::string, std::unique_ptr<rapidjson::Document>> GameReader::docPool;
std::map<std::string, std::string> GameReader::filePool;

rapidjson::Document* GameReader::getDocInstance(const std::string& path) {
    if (auto it = docPool.find(path); it != docPool.end()) return it->second.get();
    auto doc = std::make_unique<rapidjson::Document>();
    if (!readData(path, *doc)) return nullptr;  // not cached: a later call tries the file again
    // The pool owns the document through a unique_ptr, so the raw pointer handed out stays valid
    // while other paths are added.
    return docPool.emplace(path, std::move(doc)).first->second.get();
}

bool GameReader::readData(const std::string& path, rapidjson::Document& document) {
    const std::string text = eng::FileUtils::getInstance().getStringFromFile(path);
    document.Parse(text.data(), text.size());
    return !document.HasParseError();
}

void GameReader::initIdTable(const rapidjson::Value& document, const char* key, IdTable& idTable) {
    if (!document.IsArray()) return;
    const int size = static_cast<int>(document.Size());
    for (int i = 0; i < size; ++i) {
        const auto& row = document[static_cast<rapidjson::SizeType>(i)];
        // A row that is not an object is filed under id 0 and still counts, so i remains the array
        // position.
        const int id = row.IsObject() ? eng::json::getInt(row, key) : 0;
        idTable.emplace(id, i);  // emplace keeps the first row of a repeated id
    }
}

void GameReader::initIdTable(const rapidjson::Value* document, const char* key, IdTable& idTable) {
    if (document) initIdTable(*document, key, idTable);
}

void GameReader::purgeCacheForTests() {
    docPool.clear();
    filePool.clear();
}
