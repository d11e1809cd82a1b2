#pragma once
// The daily campaign panel: four pages behind four tabs (the seven-day sign-in, the daily activity
// missions with their four boxes, the first-purchase bonus, the bound missions). The hall opens it
// on the sign-in page; each page's answer switches to that page.
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

#include <functional>

namespace eng::ui {
class ListView;
}

class CampaignLayer : public HallLayer {
    friend class HallLayer;

public:
    static CampaignLayer* create() { return createLayer<CampaignLayer>(); }
    // "SHOW_HALL_EVERYDAY" (L2E 51): the sign-in page.
    void setupView(const __L2E_SHOW_EVERYDAY* msg) {
        if (msg != nullptr) updateEveryday(*msg);
    }

    enum class Page { SignIn, Activity, FirstPurchase, Bound };
    [[nodiscard]] Page page() const { return m_page; }
    [[nodiscard]] views::DimPopup* boxPopup() const { return m_boxPopup; }

private:
    CampaignLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    void showPage(Page page);
    void updateEveryday(const __L2E_SHOW_EVERYDAY& msg);
    void showActive(const __L2E_SHOW_CAMPAIGN_ACTIVE& msg, bool switchPage);
    void showBoxes(const std::int32_t (&boxState)[kActiveBoxes], int totalActive);
    void updateActiveBound(const __L2E_UPDATE_CAMPAIGN_MISSION_BOUND& msg);
    void updateActiveBox(const __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX& msg);
    void showBoundMission(const __L2E_UPDATE_CAMPAIGN_BOUND_MISSION& msg);
    void updateFirstRecharge(const __L2E_UPDATE_FIRST_RECHARGE& msg);
    void updateTip(bool activeTip, bool boundTip);

    // A mission row: its buttons by state (1 reward waiting, 0 in progress, 2 taken).
    static void showActiveRowState(eng::Node* row, int state);
    static void showBoundRowState(eng::Node* row, int state);
    // Rows in three passes: reward waiting, in progress, taken; each in the given order.
    static void inStateOrder(int count, const std::function<int(int)>& stateOf, const std::function<void(int)>& add);
    void bindRowButton(eng::Node* row, const char* file, const char* name, int requestId);

    Page m_page = Page::SignIn;
    eng::Node* m_tabs[4] = {};
    eng::Node* m_pages[4] = {};
    eng::ui::ListView* m_activeList = nullptr;
    eng::ui::ListView* m_boundList = nullptr;
    views::DimPopup* m_boxPopup = nullptr;  // the box preview while shown
};
