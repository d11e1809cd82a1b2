#pragma once
// The tower screen (layer 14): the column of floors with the current one marked, the buttons to
// fight it, reset the tower and sweep; the current floor's card with its monster; and the sweep
// popup (rewards, countdown, one action: start, speed up or take), which stays on top while a
// sweep runs or waits to be taken.
#include "views/HallLayer.h"

#include <map>

namespace eng {
class Armature;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace eng

class HallTowerLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallTowerLayer* create() { return createLayer<HallTowerLayer>(); }
    // "SHOW_HALL_TOWER" (L2E 48).
    void setupView(const __L2E_SHOW_HALL_TOWER* msg);

    // Local sweep state: 0 idle, 1 sweeping, 2 finished.
    [[nodiscard]] int sweepState() const { return m_sweepState; }
    [[nodiscard]] float countdownSeconds() const { return m_seconds; }
    [[nodiscard]] views::DimPopup* sweepPopup() const { return m_popup; }
    // Floor number -> its marker in the column.
    [[nodiscard]] const std::map<int, eng::Node*>& floorMarkers() const { return m_markers; }

private:
    HallTowerLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void update(float dt) override;

    template <class Card>
    void showFloorCard(const Card& card, int floor);
    void showMarkers(int currentFloor, const std::string& stageLabel);
    void buildColumn(int openCount, int currentFloor);

    // The sweep popup for a state (0, 1 or 2) with the price, the seconds shown and the rewards.
    void openSweep(int state, int seconds, int price, const std::map<std::string, std::int32_t>& rewards);
    // The action button's target and look for a state.
    void setSweepAction(int state, int price, int seconds);
    void closeSweep();

    void showSweep(const __L2E_SHOW_TOWER_SWEEP& msg);
    void onReset(const __L2E_RESET_TOWER& msg);
    void onStartSweep(const __L2E_START_TOWER_SWEEP& msg);
    void onSweepEnded(int result, int state, const char* errorKey);
    void onTakeReward(const __L2E_TOWER_TAKE_REWARD& msg);

    void clickSweepAction();
    void clickCloseSweep();

    eng::ui::ScrollView* m_column = nullptr;
    eng::Node* m_rightPanel = nullptr;
    std::map<int, eng::Node*> m_markers;  // children of the column, rebuilt by setupView

    views::DimPopup* m_popup = nullptr;  // child of this layer from showSweep until it has gone
    eng::Node* m_actionButton = nullptr;
    eng::Node* m_priceImg = nullptr;
    eng::Node* m_priceText = nullptr;
    eng::Node* m_cdPanel = nullptr;
    eng::Node* m_cdText = nullptr;

    int m_sweepState = 0;
    float m_seconds = 0.f;
};
