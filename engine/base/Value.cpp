/*
 * Reads a variant-held value as the type a caller asks for, giving zero, false or something empty
 * where no conversion exists. The scalar readers switch on type() and then take that alternative
 * out of m_data, so the two must agree or std::get throws. The const container readers leave the
 * value alone; the non-const ones may replace it.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {
// NaN and out-of-range doubles would make a plain cast undefined.
std::int64_t doubleToInt64(double d) {
    // Infinities give 0 here too, while a finite 1e300 saturates to the maximum.
    if (!std::isfinite(d)) return 0;
    // The literal rounds to 2^63, one past the largest int64, so >= is needed to keep 2^63 itself
    // from the cast.
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;
} // namespace

bool Value::asBool() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_data);
    case Type::Int: return std::get<std::int64_t>(m_data) != 0;
    case Type::Double: return std::get<double>(m_data) != 0.0;
    case Type::String: {
        const auto& s = std::get<std::string>(m_data);
        // Only these exact texts are false: "0.0" and "False" count as true.
        return !s.empty() && s != "0" && s != "false";
    }
    default: return false;
    }
}

std::int64_t Value::asInt64() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_data) ? 1 : 0;
    case Type::Int: return std::get<std::int64_t>(m_data);
    case Type::Double: return doubleToInt64(std::get<double>(m_data));
    // Takes the leading integer: "12abc" gives 12, "1e3" gives 1, "abc" gives 0.
    case Type::String: return std::strtoll(std::get<std::string>(m_data).c_str(), nullptr, 10);
    default: return 0;
    }
}

int Value::asInt() const {
    std::int64_t v = asInt64();
    // Saturates instead of wrapping: 3000000000 becomes 2147483647.
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_data) ? 1.0 : 0.0;
    case Type::Int: return static_cast<double>(std::get<std::int64_t>(m_data));
    case Type::Double: return std::get<double>(m_data);
    case Type::String: return std::strtod(std::get<std::string>(m_data).c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_data) ? "true" : "false";
    case Type::Int: return std::to_string(std::get<std::int64_t>(m_data));
    case Type::Double: {
        std::string s = std::to_string(std::get<double>(m_data));
        // Trim the trailing zeros of std::to_string ("1.500000" -> "1.5").
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            // "100.000000" is now "100."; the dot stopped the loop, so the zeros before it
            // survive.
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    }
    case Type::String: return std::get<std::string>(m_data);
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&m_data)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&m_data)) return *m;
    return kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // Any other content is discarded, so a string becomes an empty vector even if the caller only
    // meant to read.
    if (!std::holds_alternative<ValueVector>(m_data)) m_data = ValueVector{};
    return std::get<ValueVector>(m_data);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(m_data)) m_data = ValueMap{};
    return std::get<ValueMap>(m_data);
}

const Value& Value::operator[](const std::string& key) const {
    const auto& m = asValueMap();
    auto it = m.find(key);
    // A missing key and a non-map both give kNull and insert nothing, so lookups can be chained
    // without checks.
    return it == m.end() ? kNull : it->second;
}

} // namespace eng
