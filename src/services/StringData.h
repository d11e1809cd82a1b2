#pragma once
// The UI text table from "data/strings.plist". Every text a view or the hall rules show is looked
// up here by key; a literal backslash-n in the file becomes a line break.
#include <string>
#include <unordered_map>

class StringData {
public:
    // The one table, loaded on the first call and kept until exit.
    static StringData* shared();

    // The text under the key; a missing key gives an empty text (and remembers it, so the
    // returned reference stays valid and later calls return the same entry). Never null.
    const std::string& stringFromKey(const std::string& key);

    // Loads the table; returns 1. A missing file leaves the table empty.
    int init();

    // Tests only: drop the table and read "data/strings.plist" again from the current root.
    static void reloadForTests();

    StringData(const StringData&) = delete;
    StringData& operator=(const StringData&) = delete;

private:
    StringData();
    std::unordered_map<std::string, std::string> m_strings;
};
