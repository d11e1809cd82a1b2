#pragma once
// The hall's scene. The view router builds it when the hall rules send the hall snapshot
// (L2E 40), hands it to the director, then calls setupView with the record. Its frame update
// drives the logic of game state 4 (the hall tick, then the timer) through UIManager::loop.
// The feature layers and the hall's own widgets join it with the hall views.
#include "core/L2EProtocol.h"
#include "engine/scene/Scene.h"

class HallScene : public eng::Scene {
public:
    // Allocates without throwing and builds the scene; nullptr (nothing left behind) when
    // either fails. The scene belongs to the engine's reference counting.
    static HallScene* create();

    bool init() override;
    // Copies what the hall shows from the snapshot; the record lives only for the call. A null
    // record changes nothing.
    void setupView(const __L2E_SHOW_HALL* msg);
    void update(float dt) override;

    // The snapshot as last set up.
    [[nodiscard]] const __L2E_SHOW_HALL& snapshot() const { return m_snapshot; }

    // The hall layer being reopened after a battle (0 none, 3, 4, 13, 14, 16), from the last
    // snapshot; while it is not 0 the hall's buttons ignore taps.
    static inline int autoPopLayerId = 0;

protected:
    HallScene() = default;

private:
    __L2E_SHOW_HALL m_snapshot;
};
