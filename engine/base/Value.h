#pragma once
// A small variant for loosely typed data: property lists, tile-map object properties.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v) : m_data(std::move(v)) {}
    Value(ValueMap v) : m_data(std::move(v)) {}

    [[nodiscard]] Type type() const { return static_cast<Type>(m_data.index()); }
    [[nodiscard]] bool isNull() const { return type() == Type::Null; }

    // Conversions never fail: numbers parse from strings, anything else gives the zero value.
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] int asInt() const;
    [[nodiscard]] std::int64_t asInt64() const;
    [[nodiscard]] float asFloat() const { return static_cast<float>(asDouble()); }
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] std::string asString() const;

    // Container access; a value of another type answers with an empty container.
    [[nodiscard]] const ValueVector& asValueVector() const;
    [[nodiscard]] const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns the value into a vector when it is not one
    ValueMap& asValueMap();        // turns the value into a map when it is not one

    // Map member, or a null value when absent or not a map.
    [[nodiscard]] const Value& operator[](const std::string& key) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueVector, ValueMap> m_data;
};

} // namespace eng
