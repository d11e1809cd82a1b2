#pragma once
// The game's application object. The host creates one and calls it at launch, when the game
// goes to the background and when it comes back. The launch wires the game together: the
// controller's table and the hooks between the layers (wireGame), view and design resolution,
// resource decryption, the save-file key, the window size, the scenes the view router puts up,
// and the controller, which starts in the splash state.
#include "engine/core/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // RGBA 8-8-8-8, depth 24, stencil 8.
    void setupContextAttrs() override;
    // The launch sequence; always true (nothing in it stops the launch).
    bool onLaunched() override;
    // No more frames, music paused, the free-diamond countdown saved.
    void onEnterBackground() override;
    // Frames and music again; nothing is reloaded.
    void onEnterForeground() override;

    // Tells the view router how to build each start-up and hall scene. Part of the launch;
    // tests that drive the router without launching call it themselves.
    static void registerScenes();
};
