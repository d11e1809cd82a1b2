#pragma once
// Small stateless helpers shared by every subsystem.
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

class GameUtils {
public:
    // The screen size, set once at start-up; layers centre their nodes with it.
    static eng::Size winSize;

    // printf-style into a 1024-byte buffer: at most 1023 characters, longer output is cut.
    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Every piece between separators, empty ones included ("a,,b" -> a, "", b; "" -> one "";
    // "a," -> a, ""). The separator must not be empty.
    static std::vector<std::string> splitStr(const std::string& text, const std::string& separator);

    // Refills v with 1..n, then swaps v[j] with v[|lrand48()| % n] for j = 0 .. n/2 - 1: exactly
    // n/2 draws. n <= 0 leaves v empty.
    static void getRandArray(std::vector<int>& v, int n);

    // "(x,y,w,h)" with exactly three commas sets rect; any other text leaves it as it was.
    static void DealWithRectString(const std::string& text, eng::Rect& rect);

    // Hue in degrees [0, 360), saturation and value in percent.
    static std::vector<float> RGB2HSV(const eng::Color3B& colour);
    // The reverse; a hue of 360 or more gives black. Fewer than three entries give black.
    static eng::Color3B HSV2RGB(const std::vector<float>& hsv);
};
