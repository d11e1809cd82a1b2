#pragma once
// The login scene of game state 2: an animated title that checks the network when its intro
// ends and then waits for a tap. Online, the tap starts the loading (E2L 1); offline, the title
// plays its offline loop and the tap exits the game (E2L 148). Taps before the network answer
// do nothing. No frame update.
#include "engine/anim/Armature.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"

#include <string>

namespace eng {
class EventCustom;
class Sprite;
class Timeline;
class Touch;
class Event;
}

class LoginScene : public eng::Scene {
public:
    // Allocates without throwing and builds the scene; nullptr (nothing left behind) when
    // either fails. The scene belongs to the engine's reference counting.
    static LoginScene* create();

    // Removes its listeners and frees the engine's armature data and caches.
    ~LoginScene() override;

    bool init() override;
    // Registers the "UPDATE_NET_STATE" listener.
    void onEnter() override;

    // The intro ("play1") has ended: show the title, start its loops and check the network.
    void endIn();
    // The logo's movement callback: "logo1" completed leads into "logo2".
    void animationEvent(eng::Armature* armature, eng::MovementEventType type, const std::string& movement);
    // "UPDATE_NET_STATE" {2, connected}: keeps the flag and starts taking taps.
    void updateNetState(eng::EventCustom* event);
    // Takes every touch; E2L 1 online, E2L 148 offline.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);

    [[nodiscard]] bool isOnline() const { return m_online; }
    // Parts of the scene, owned by its tree; they live as long as the scene.
    [[nodiscard]] eng::Armature* logoArmature() const { return m_logo; }
    [[nodiscard]] eng::Armature* loginArmature() const { return m_login; }
    [[nodiscard]] eng::Timeline* timeline() const { return m_timeline; }

protected:
    LoginScene() = default;

private:
    bool m_online = false;
    eng::Sprite* m_background = nullptr;
    eng::Armature* m_logo = nullptr;
    eng::Armature* m_login = nullptr;
    eng::Timeline* m_timeline = nullptr;  // run by the layout node, which keeps it
    eng::ListenerId m_netListener;
    eng::ListenerId m_touchListener;
};
