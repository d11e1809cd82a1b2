/*
 * Turns an XML property list into a tree of Value objects. readFile fetches the bytes through
 * FileUtils, parse builds the XML tree and picks its top element, and convert walks down from
 * there, calling itself for the children of dicts and arrays. Text is copied out on the way, so
 * the result does not depend on the XML document, which dies with parse.
 */
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace eng::plist {
namespace {
using tinyxml2::XMLElement;

// GetText gives null for an element without text, such as an empty string element; that becomes
// empty text here.
std::string textOf(const XMLElement* e) {
    const char* t = e->GetText();
    return t ? std::string(t) : std::string();
}

Value convert(const XMLElement* e) {
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        // Keys and values are siblings, so each turn takes a pair: for key a, integer 1, key b,
        // string x it stores a = 1, then b = x. A key with nothing after it is dropped, and a
        // repeated key keeps its last value.
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) continue;
            const XMLElement* v = k->NextSiblingElement();
            if (!v) break;
            map[textOf(k)] = convert(v);
            // Steps onto the value so the loop's own step lands on the next key, and a value is
            // never read as a key.
            k = v;
        }
        return Value(std::move(map));
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) vec.push_back(convert(c));
        return Value(std::move(vec));
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        return Value(textOf(e));
    }
    if (std::strcmp(name, "integer") == 0) {
        // Lenient: "12abc" gives 12, empty text gives 0, and numbers too big for the type stop at
        // its limit.
        return Value(static_cast<std::int64_t>(std::strtoll(textOf(e).c_str(), nullptr, 10)));
    }
    if (std::strcmp(name, "real") == 0) return Value(std::strtod(textOf(e).c_str(), nullptr));
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // An unknown element becomes a null value; in an array it still takes a place, so later
    // indexes do not shift.
    return Value();
}
} // namespace

bool parse(const std::string& xml, Value& out) {
    out = Value();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* root = doc.RootElement();
    if (!root) return false;
    // The plist wrapper is optional: a bare dict as the root element is converted too.
    if (std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) return false;
    out = convert(root);
    return true;
}

Value readFile(const std::string& name) {
    FileUtils::Bytes data;
    if (!FileUtils::getInstance().readFile(name, data)) {
        logWarning("plist: cannot read %s", name.c_str());
        return Value();
    }
    Value v;
    if (!parse(std::string(data.begin(), data.end()), v)) {
        logWarning("plist: %s is not a valid property list", name.c_str());
    }
    return v;
}

// Returned by value, because the Value from readFile lives only until the end of this statement.
ValueMap readDictionary(const std::string& name) { return readFile(name).asValueMap(); }

} // namespace eng::plist
