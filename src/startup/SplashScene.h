#pragma once
// The first scene: a still picture for 2 seconds, then the login (E2L 0). No frame update, so
// no logic runs while it shows.
#include "engine/scene/Scene.h"

class SplashScene : public eng::Scene {
public:
    // Allocates without throwing and builds the scene; nullptr (nothing left behind) when
    // either fails. The scene belongs to the engine's reference counting.
    static SplashScene* create();

    bool init() override;
    // Starts the 2-second wait each time the scene enters the stage.
    void onEnter() override;
    // Asks the controller for the login state (E2L 0), creating the controller when missing.
    void jump2Login();

protected:
    SplashScene() = default;
};
