#pragma once
// The loading scene of game state 1: background, loading bar and one random tip. Its frame
// update drives the logic (UIManager::loop), which runs one loading step a frame and reports
// it as "UPDATE_LOAD"; the bar follows.
#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"

namespace eng {
class EventCustom;
namespace ui {
class LoadingBar;
}
}

class SystemLoadScene : public eng::Scene {
public:
    // Allocates without throwing and builds the scene; nullptr (nothing left behind) when
    // either fails. The scene belongs to the engine's reference counting.
    static SystemLoadScene* create();

    // Removes the "UPDATE_LOAD" listener and frees the engine's armature data and caches.
    ~SystemLoadScene() override;

    bool init() override;
    void update(float dt) override;
    // "UPDATE_LOAD" {4, flag, done, total}: the bar shows done x 100 / total percent.
    void updateLoadBar(eng::EventCustom* event);

    // The bar ("load_bg/bar" of the layout); nullptr when the layout lacks it. Lives as long as
    // the scene.
    [[nodiscard]] eng::ui::LoadingBar* loadingBar() const { return m_loadingBar; }
    // The tip key chosen at build ("load_tip0" to "load_tip19").
    [[nodiscard]] int tipNumber() const { return m_tipNumber; }

protected:
    SystemLoadScene();

private:
    eng::ui::LoadingBar* m_loadingBar = nullptr;
    eng::ListenerId m_loadListener;
    int m_tipNumber = 0;
};
