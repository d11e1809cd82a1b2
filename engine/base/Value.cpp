#include "engine/base/Value.h"

#include <cstdlib>

namespace eng {
namespace {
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
        return !s.empty() && s != "0" && s != "false";
    }
    default: return false;
    }
}

std::int64_t Value::asInt64() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(m_data) ? 1 : 0;
    case Type::Int: return std::get<std::int64_t>(m_data);
    case Type::Double: return static_cast<std::int64_t>(std::get<double>(m_data));
    case Type::String: return std::strtoll(std::get<std::string>(m_data).c_str(), nullptr, 10);
    default: return 0;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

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
    return it == m.end() ? kNull : it->second;
}

} // namespace eng
