#pragma once
// The shop: three tabs (recharge, packages, gold) and the list of the chosen tab's items, each
// with its buy button; package items also open their detail.
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

namespace eng::ui {
class ListView;
}

class HallShopLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallShopLayer* create() { return createLayer<HallShopLayer>(); }
    // "SHOW_HALL_SHOP" (L2E 53).
    void setupView(const __L2E_SHOW_HALL_SHOP* msg);

    [[nodiscard]] int currentTab() const { return m_tab; }
    // The tab of a shop type and back: tabs 1 and 2 are types 1 and 2, tab 3 is type 5.
    static int tabOfType(int type) { return type == 5 ? 3 : type; }
    static int typeOfTab(int tab) { return tab == 3 ? 5 : tab; }

private:
    HallShopLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    // "SHOW_SHOP" (L2E 156) rebuilds the list in place; setupView does the same, then "in".
    void updateShop(const __L2E_SHOW_HALL_SHOP& msg);
    void addItem(const __L2E_SHOW_HALL_SHOP& msg, int i);
    void clickTab(int tab);

    eng::Node* m_tabs = nullptr;
    eng::ui::ListView* m_list = nullptr;
    int m_tab = 0;
};
