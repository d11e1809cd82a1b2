#pragma once
// Shared checks of the soak tests: what a save folder must look like after any abuse (every save
// file decodes and parses as its kind, no saved amount below zero), and knobs read from the
// environment so scripts/soak.sh can run longer storms than CI does.
#include "services/Cipher.h"
#include "engine/io/Json.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace soaktest {

namespace fs = std::filesystem;

// A whole number from the environment, or def when unset or not a number.
inline long long envNumber(const char* name, long long def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    return (end && *end == '\0') ? n : def;
}

inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file a write killed midway leaves ("<name>.tmp<pid>"); the next launch removes it.
inline bool isTempFile(const std::string& name) {
    static const std::regex tmp(R"(.+\.tmp[0-9]+)");
    return std::regex_match(name, tmp);
}

enum class Kind { Object, Array };
using Kinds = std::map<std::string, Kind>;

// The kind of every save file in the folder (learnt from a game that has just written its
// defaults); files whose text does not parse are left out.
inline Kinds learnKinds(const fs::path& dir) {
    Kinds kinds;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || isTempFile(name)) continue;
        eng::json::Document doc;
        if (!eng::json::parse(doc, decode(slurp(e.path())))) continue;
        if (doc.IsObject()) kinds[name] = Kind::Object;
        if (doc.IsArray()) kinds[name] = Kind::Array;
    }
    return kinds;
}

// Saved amounts that can never be negative: money, experience, VIT, tickets and every count.
inline bool isAmountKey(const std::string& key) {
    static const std::regex amount(R"((gold|diamond|fame|exp|vip_exp|vit|VIT|stone|.*_?count|.*_?ticket))");
    return std::regex_match(key, amount);
}

inline void findNegativeAmounts(const eng::json::JValue& v, const std::string& where,
                                std::vector<std::string>& problems) {
    if (v.IsObject()) {
        for (const auto& m : v.GetObject()) {
            const std::string key = m.name.GetString();
            if (isAmountKey(key) && m.value.IsNumber() && m.value.GetDouble() < 0)
                problems.push_back(where + ": \"" + key + "\" is " + eng::json::toString(m.value));
            findNegativeAmounts(m.value, where + "." + key, problems);
        }
    } else if (v.IsArray()) {
        for (unsigned i = 0; i < v.Size(); ++i) findNegativeAmounts(v[i], where + "[" + std::to_string(i) + "]", problems);
    }
}

// Every save file of the folder decodes and parses as its kind (known kinds from `kinds`; the
// stage files "chapter<N>.json" are arrays; other new files must be an object or an array), and
// no amount in it is negative. Temporary files are skipped when allowTemps, else reported.
// Returns the problems found, empty when the folder is sound.
inline std::vector<std::string> checkSaveFolder(const fs::path& dir, const Kinds& kinds, bool allowTemps) {
    static const std::regex stageFile(R"(chapter[0-9]+\.json)");
    std::vector<std::string> problems;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file()) continue;
        if (isTempFile(name)) {
            if (!allowTemps) problems.push_back(name + ": a temporary file was left");
            continue;
        }
        const std::string stored = slurp(e.path());
        eng::json::Document doc;
        if (stored.empty() || !eng::json::parse(doc, decode(stored))) {
            problems.push_back(name + ": does not decode and parse (" + std::to_string(stored.size()) + " bytes)");
            continue;
        }
        auto known = kinds.find(name);
        const bool array = known != kinds.end() ? known->second == Kind::Array : std::regex_match(name, stageFile);
        const bool knownKind = known != kinds.end() || std::regex_match(name, stageFile);
        if (knownKind && (array ? !doc.IsArray() : !doc.IsObject()))
            problems.push_back(name + ": parses, but not as " + (array ? "an array" : "an object"));
        if (!knownKind && !doc.IsArray() && !doc.IsObject()) problems.push_back(name + ": neither object nor array");
        findNegativeAmounts(doc, name, problems);
    }
    if (ec) problems.push_back(dir.string() + ": " + ec.message());
    return problems;
}

} // namespace soaktest
