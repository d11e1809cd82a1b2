#pragma once
// The background picture of the start-up scenes: scaled uniformly by the larger of 1 and
// (window width / picture width) and centred on the window (GameUtils::winSize).
#include <string>

namespace eng {
class Scene;
class Sprite;
}

// Adds the picture to the scene and returns it (never null: a missing file gives an empty
// sprite, which is left unscaled).
eng::Sprite* addSceneBackground(eng::Scene* scene, const std::string& file);
