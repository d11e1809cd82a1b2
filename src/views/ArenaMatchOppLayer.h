#pragma once
// The matching screen between the arena hub and the arena fight: a search animation, then the
// player against the drawn opponent, two connection bars filling over a few seconds, then the
// fight (E2L 99). The bars are timed here only; nothing loads while they fill. It has no close:
// the battle replaces the hall after E2L 99.
#include "views/ViewKit.h"

#include "engine/scene/Layer.h"

namespace eng::ui {
class LoadingBar;
}

class ArenaMatchOppLayer : public eng::LayerColor {
public:
    // Draws the search delay with lrand48 (tests seed srand48).
    static ArenaMatchOppLayer* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    [[nodiscard]] float searchDelay() const { return m_searchDelay; }
    [[nodiscard]] int percent(int side) const { return m_bars[side].percent; }
    [[nodiscard]] float duration(int side) const { return m_bars[side].duration; }

private:
    ArenaMatchOppLayer() = default;
    bool build();
    void setupRobotView(const __L2E_ARENA_SHOW_ROBOT& msg);
    void showConnectBar();

    struct Bar {
        eng::ui::LoadingBar* bar = nullptr;
        int percent = 0;  // 1 to 100 while filling, 0 idle
        float elapsed = 0.f;
        float duration = 0.f;
    };
    views::StudioTree m_tree;
    views::ListenerSet m_listeners;
    Bar m_bars[2];
    float m_searchDelay = 0.f;  // seconds left before asking for the opponent; 0 once asked
};
