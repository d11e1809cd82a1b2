#pragma once
// Value to text with the stream's default formatting: ints in decimal, floats with up to six
// significant digits and no trailing zeros (1.5 -> "1.5", 2.0f -> "2"), texts as they are.
#include <sstream>
#include <string>

template <typename T>
std::string Convert2String(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
