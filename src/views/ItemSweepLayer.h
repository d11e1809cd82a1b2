#pragma once
// The item sweep popup over the hero screen: what one run pays, how many of the item are still
// missing, the stamina with its countdown and purchase popup, and after a sweep the runs listed
// one by one (the first after 0.2 s, then one a second).
#include "views/HallLayer.h"

#include <array>

namespace eng::ui {
class ListView;
}  // namespace eng::ui

class ItemSweepLayer : public HallLayer {
    friend class HallLayer;

public:
    static ItemSweepLayer* create() { return createLayer<ItemSweepLayer>(); }
    // "SHOW_ITEM_SWEEP" (L2E 62).
    void setupView(const __L2E_SHOW_ITEM_SWEEP* msg);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool tenRuns() const { return m_tenRuns; }
    [[nodiscard]] int stillMissing() const { return m_missing; }

private:
    ItemSweepLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    void sweepItem(const __L2E_SWEEP_ITEM& msg);
    void pushRow();
    void showMissing();

    int m_slot = 0;
    int m_missing = 0;
    int m_rowsLeft = 0;
    int m_rowIndex = 0;
    int m_sweepGold = 0;
    int m_sweepExp = 0;
    int m_sweepCount = 0;
    std::string m_icon;
    bool m_tenRuns = true;
    bool m_busy = false;
    std::array<bool, kSweepRunsMax> m_drops{};

    eng::Node* m_start = nullptr;
    eng::Node* m_vitCount = nullptr;
    eng::Node* m_missingText = nullptr;
    eng::Node* m_sweepCountText = nullptr;
    eng::ui::ListView* m_list = nullptr;
};
