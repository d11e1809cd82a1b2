#pragma once
// Constants every part of the game shares: the design resolution the layouts are made for and
// the icons of the five fighting attributes.
#include "engine/base/Geometry.h"

#include <array>

// 960 x 640; the launch keeps the height and lets the width follow the screen.
inline constexpr eng::Size designSize{960.f, 640.f};

// Attribute icons in stat order: hit points, attack, defence, critical strike, critical resistance.
inline constexpr std::array<const char*, 5> attrIconNames = {
    "iconshengming.png", "icongongji.png", "iconfangyu.png", "iconbaoji.png", "iconkangbao.png",
};
