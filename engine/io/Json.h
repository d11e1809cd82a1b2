#pragma once
// RapidJSON helpers. Member reads never fail: a missing member or one of another type gives the
// default (0, 0.0, false, empty text). Numbers accept any numeric JSON value.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace eng::json {

using Document = rapidjson::Document;
using JValue = rapidjson::Value;

// Parses text into doc; false (and doc holding the error) on a syntax error.
bool parse(Document& doc, const std::string& text);

[[nodiscard]] const JValue* member(const JValue& obj, const char* key);  // nullptr when absent

[[nodiscard]] int getInt(const JValue& obj, const char* key, int def = 0);
[[nodiscard]] std::int64_t getInt64(const JValue& obj, const char* key, std::int64_t def = 0);
[[nodiscard]] std::uint64_t getUint64(const JValue& obj, const char* key, std::uint64_t def = 0);
[[nodiscard]] float getFloat(const JValue& obj, const char* key, float def = 0.f);
[[nodiscard]] double getDouble(const JValue& obj, const char* key, double def = 0.0);
[[nodiscard]] bool getBool(const JValue& obj, const char* key, bool def = false);
[[nodiscard]] std::string getString(const JValue& obj, const char* key, const std::string& def = {});

// The same for a value itself (an array element).
[[nodiscard]] int asInt(const JValue& v, int def = 0);
[[nodiscard]] double asDouble(const JValue& v, double def = 0.0);
[[nodiscard]] std::string asString(const JValue& v, const std::string& def = {});

// Compact text: no white space, members in insertion order, UTF-8 kept as is.
[[nodiscard]] std::string toString(const JValue& v);

} // namespace eng::json
