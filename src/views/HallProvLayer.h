#pragma once
// The proving ground (layer 15): fifty stage stands in a horizontal scroll, each with its guard
// and reward; the ten fighters with their knocked-out marks; tickets and resets. One press of
// the start button runs the duel chain by itself: each answer animates the current stand and
// the end of each animation asks the next step, until the rules refuse or a second press asks
// the run to stop at the end of the current animation.
#include "views/HallLayer.h"

#include <array>

namespace eng {
class Timeline;
namespace ui {
class ScrollView;
class ListView;
}  // namespace ui
}  // namespace eng

class ProvLayer : public HallLayer {
    friend class HallLayer;

public:
    static constexpr int kStands = 50;

    static ProvLayer* create() { return createLayer<ProvLayer>(); }
    // "SHOW_HALL_PROV" (L2E 46).
    void setupView(const __L2E_SHOW_HALL_PROV* msg);

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] bool stopRequested() const { return m_stopRequested; }
    [[nodiscard]] int currentStage() const { return m_stage; }
    [[nodiscard]] int purchaseCount() const { return m_count; }
    // Stand k (1 to 50) and its timeline; nullptr outside.
    [[nodiscard]] eng::Node* stand(int stage) const;
    [[nodiscard]] eng::Timeline* standTimeline(int stage) const;
    [[nodiscard]] eng::Node* rewardLayer() const { return m_reward; }
    [[nodiscard]] eng::Timeline* rewardTimeline() const { return m_rewardTree.timeline; }
    [[nodiscard]] views::DimPopup* purchasePopup() const { return m_buy; }

private:
    ProvLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    struct Guard {
        int hp, maxHp, level;
        const std::string& icon;
        int gold, stone;
    };
    // The current stand's guard and reward, "play" looping, centred; false without a stand.
    bool fillStand(const Guard& guard, bool loop);
    void centre(int stage);
    void showFighters(const __L2E_SHOW_HALL_PROV& msg);
    void markFighter(eng::Node* item, bool locked, bool alive);

    void goIdle();
    void backToPlay();
    // The current stand's timeline, or a log line and idle when the stage names no stand.
    eng::Timeline* currentTimeline();
    // Plays a section once on the current stand; its end runs next.
    void playStand(const char* section, std::function<void()> next);
    // The next request of the chain, or idle (and back to play) on a stop request.
    void nextOrIdle(int request, bool toPlay);

    void confirmStage(const __L2E_CONFIRM_PROV_STAGE& msg);
    void confirmFighter(const __L2E_CONFIRM_PROV_FIGHTER& msg);
    void provFight(const __L2E_PROV_FIGHT& msg);
    void provWin(const __L2E_PROV_WIN& msg);
    void provLose(const __L2E_PROV_LOSE& msg);
    void provReset(const __L2E_PROV_RESET& msg);

    void clickStart();
    void clickAddTicket();
    void setCount(int count);

    eng::Node* m_startButton = nullptr;
    eng::Node* m_ticketText = nullptr;
    eng::Node* m_resetText = nullptr;
    eng::ui::ScrollView* m_scroll = nullptr;
    eng::ui::ListView* m_fighters = nullptr;
    std::array<eng::Node*, kStands + 1> m_stands{};  // index = stage
    std::array<eng::Timeline*, kStands + 1> m_timelines{};
    eng::Node* m_reward = nullptr;
    views::StudioTree m_rewardTree;
    views::DimPopup* m_buy = nullptr;

    bool m_running = false;
    bool m_stopRequested = false;
    int m_stage = 0;
    int m_count = 1;
};
