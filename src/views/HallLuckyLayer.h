#pragma once
// The lucky draw: the normal, special and ten-fold special draws with their free-draw countdowns
// and ticket counts, the two pools' reward lists, the special ticket purchase and the popups that
// show what a draw won (closed by a touch once their "play" has ended).
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

class HallLuckyLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallLuckyLayer* create() { return createLayer<HallLuckyLayer>(); }
    // "SHOW_HALL_LUCKY" (L2E 52).
    void setupView(const __L2E_SHOW_HALL_LUCKY* msg);

    [[nodiscard]] int purchaseCount() const { return m_buyCount; }
    [[nodiscard]] views::DimPopup* purchasePopup() const { return m_buyPopup; }
    [[nodiscard]] float normalSeconds() const { return m_pools[0].seconds; }

private:
    // The normal pool (0) and the special one (1).
    struct Pool {
        eng::Node* drawButton = nullptr;
        eng::Node* cdText = nullptr;
        float seconds = 0.f;
    };

    HallLuckyLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void update(float dt) override;

    void showPool(int pool, int freeState);
    void showSeconds(int pool, int seconds);
    void showTickets(int normal, int special);
    void showSpecialTickets(int special);

    void onDrawOne(int pool, const __L2E_DRAW_ONE& msg);
    void onDrawTen(const __L2E_DRAW_TEN& msg);
    void onFreeDraw(int pool, const __L2E_UPDATE_FREE_DRAW& msg);
    void onCountdowns(const __L2E_UPDATE_LUCKY_CD& msg);
    void onTicketBought(const __L2E_UPDATE_SPECIAL_TICKET& msg);

    // A result popup: shown with "play", closed by the first touch after it.
    views::DimPopup* openResult(const char* file);
    void fillResult(eng::Node* icon, const std::string& path, const std::string& name, int count, bool fragment);
    void openRewardList(const char* file);
    void openPurchase(int count);
    void setPurchaseCount(int count);

    Pool m_pools[2];
    eng::Node* m_normalTickets = nullptr;
    eng::Node* m_specialTickets = nullptr;
    eng::Node* m_specialTenTickets = nullptr;
    views::DimPopup* m_buyPopup = nullptr;  // child of this layer while open
    int m_buyCount = 0;
    bool m_counting = false;  // from the first countdown answer on
};
