#pragma once
// XML property lists (dict, array, key, string, integer, real, true, false, date, data).
#include "engine/base/Value.h"

#include <string>

namespace eng::plist {

// Parses the document's top-level object into out. False (out left null) on malformed XML.
bool parse(const std::string& xml, Value& out);

// Reads a file through FileUtils (and so through the read hook). A null value on failure.
[[nodiscard]] Value readFile(const std::string& name);

// The top-level dictionary of a file; empty when the file is missing or not a dictionary.
[[nodiscard]] ValueMap readDictionary(const std::string& name);

} // namespace eng::plist
