#pragma once
// Configuration tables: JSON arrays of row objects under data/, parsed once per process and
// shared by every reader. Reads go through eng::FileUtils, so encrypted files arrive decrypted.
#include "engine/io/Json.h"

#include <map>
#include <memory>
#include <string>

class GameReader {
public:
    // Row id -> row index in the array (0-based).
    using IdTable = std::map<int, int>;

    // The parsed document of the file, or null when it is missing or does not parse. A parsed
    // document is cached under the exact path text and lives until exit; a failure caches
    // nothing, so a later call reads the file again.
    static rapidjson::Document* getDocInstance(const std::string& path);

    // Reads the whole file as text and parses it with RapidJSON's default flags; true on success.
    static bool readData(const std::string& path, rapidjson::Document& document);

    // Maps each row's integer `key` column (missing reads as 0) to its index; on a repeated id
    // the first row wins. Not an array: the table is left untouched. The table is never cleared
    // here: callers build it once, while it is empty.
    static void initIdTable(const rapidjson::Value& document, const char* key, IdTable& idTable);
    // Same; a null document (a missing table) leaves the table untouched.
    static void initIdTable(const rapidjson::Value* document, const char* key, IdTable& idTable);

    // Tests only: forget every cached document, so fixtures with reused names are read anew.
    static void purgeCacheForTests();

    static std::map<std::string, std::unique_ptr<rapidjson::Document>> docPool;
    static std::map<std::string, std::string> filePool;  // kept beside docPool; unused
};
