#pragma once
// The item way popup over the hero screen (layer 7): buy a chosen number of a star upgrade item
// with diamonds, or go to the sweep popup.
#include "views/HallLayer.h"

class ItemWayLayer : public HallLayer {
    friend class HallLayer;

public:
    static ItemWayLayer* create() { return createLayer<ItemWayLayer>(); }
    // "SHOW_ITEM_WAY" (L2E 61).
    void setupView(const __L2E_SHOW_ITEM_WAY* msg);

    [[nodiscard]] int buyCount() const { return m_buyCount; }
    [[nodiscard]] int stillNeeded() const { return m_stillNeeded; }
    [[nodiscard]] int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] int getPlotMissionId() { return guide().missionId(); }

private:
    ItemWayLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    void showCount();
    void showPrice();
    void changeCount(int delta);
    void updateItemCount(const __L2E_UPDATE_ITEM_COUNT& msg);

    int m_stillNeeded = 0;
    int m_diamonds = 0;
    int m_buyCount = 1;
    int m_price = 0;
    int m_slot = 0;

    eng::Node* m_close = nullptr;
    eng::Node* m_count = nullptr;
    eng::Node* m_priceText = nullptr;
};
