/*
 * Looks values up in parsed JSON and converts them, falling back to the caller's default instead
 * of failing. A keyed read first goes through member, which answers nullptr for a non-object, a
 * null key or an absent name; the value found is then converted, by the matching as function for
 * int, double, float and text, or on the spot for the 64-bit and bool reads. The functions share
 * no state, so they can be called in any order once parse has succeeded.
 */
#include "engine/io/Json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::json {

bool parse(Document& doc, const std::string& text) {
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError();
}

// The IsObject test comes first because FindMember may only be called on an object. The pointer
// returned points into obj, so it must not be used after the document is changed or destroyed.
const JValue* member(const JValue& obj, const char* key) {
    if (!obj.IsObject() || key == nullptr) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

int asInt(const JValue& v, int def) {
    if (v.IsInt()) return v.GetInt();
    // Wider integers clamp like reals do: cutting off the high bits would turn -2147483649 into
    // +2147483647.
    if (v.IsInt64()) {
        return static_cast<int>(std::clamp<std::int64_t>(v.GetInt64(), std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    if (v.IsUint64()) return std::numeric_limits<int>::max();  // only past the int64 range
    if (v.IsDouble()) {
        double d = v.GetDouble();
        if (!std::isfinite(d)) return def;
        // Clamped before the cast, since casting a double outside the int range is undefined.
        // Inside the range the fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
        if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return static_cast<int>(d);
    }
    return def;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
double asDouble(const JValue& v, double def) { return v.IsNumber() ? v.GetDouble() : def; }

std::string asString(const JValue& v, const std::string& def) {
    // Built with the explicit length, so text holding an escaped zero character is not cut there.
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : def;
}

int getInt(const JValue& obj, const char* key, int def) {
    const JValue* m = member(obj, key);
    return m ? asInt(*m, def) : def;
}

std::int64_t getInt64(const JValue& obj, const char* key, std::int64_t def) {
    const JValue* m = member(obj, key);
    if (!m) return def;
    // Integers are taken before doubles so that large ids keep every digit.
    if (m->IsInt64()) return m->GetInt64();
    if (m->IsUint64()) return static_cast<std::int64_t>(m->GetUint64());
    if (m->IsDouble() && std::isfinite(m->GetDouble())) {
        // Out-of-range doubles clamp: a plain cast would be undefined.
        double d = m->GetDouble();
        // As a double this constant rounds up to 2^63, the first value that does not fit, so >=
        // catches exactly what the cast below could not take.
        if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return def;
}

std::uint64_t getUint64(const JValue& obj, const char* key, std::uint64_t def) {
    const JValue* m = member(obj, key);
    if (!m) return def;
    if (m->IsUint64()) return m->GetUint64();
    if (m->IsInt64()) return m->GetInt64() < 0 ? def : static_cast<std::uint64_t>(m->GetInt64());  // no wrap-around
    // Negative reals give def, as negative integers do: -0.5 is not cut to 0.
    if (m->IsDouble() && std::isfinite(m->GetDouble()) && m->GetDouble() >= 0) {
        if (m->GetDouble() >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(m->GetDouble());
    }
    return def;
}

float getFloat(const JValue& obj, const char* key, float def) {
    return static_cast<float>(getDouble(obj, key, def));
}

double getDouble(const JValue& obj, const char* key, double def) {
    const JValue* m = member(obj, key);
    return m ? asDouble(*m, def) : def;
}

bool getBool(const JValue& obj, const char* key, bool def) {
    const JValue* m = member(obj, key);
    if (!m) return def;
    if (m->IsBool()) return m->GetBool();
    // Numbers count as flags, 0 being false and 2 or -1 true; the text "true" is no bool and gives
    // def.
    if (m->IsNumber()) return m->GetDouble() != 0.0;
    return def;
}

std::string getString(const JValue& obj, const char* key, const std::string& def) {
    const JValue* m = member(obj, key);
    return m ? asString(*m, def) : def;
}

std::string toString(const JValue& v) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    v.Accept(writer);
    return std::string(buf.GetString(), buf.GetSize());
}

} // namespace eng::json
