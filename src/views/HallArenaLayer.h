#pragma once
// The arena hub (layer 16): the player's place, score, force, division, fight pets and sword;
// the best twenty places; the tickets with their restore countdown and purchase; the division
// table; the daily division reward; the start into the matching screen.
#include "views/HallLayer.h"

class HallArenaLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallArenaLayer* create() { return createLayer<HallArenaLayer>(); }
    // "SHOW_HALL_ARENA" (L2E 49).
    void setupView(const __L2E_SHOW_HALL_ARENA* msg);

    [[nodiscard]] float ticketSeconds() const { return m_ticketSeconds; }
    [[nodiscard]] views::DimPopup* rewardPopup() const { return m_reward; }
    [[nodiscard]] views::DimPopup* ticketPopup() const { return m_buy; }
    [[nodiscard]] views::DimPopup* divisionPopup() const { return m_division; }

private:
    HallArenaLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void update(float dt) override;

    void showTickets(int tickets, int maxTickets);
    void showReward(int gold, int fame, const std::string& icon, const std::string& icon2);
    void onTouchReward();
    void showDivision(const __L2E_SHOW_ARENA_DIVISION& msg);
    void clickAddTicket();
    void buyTicket(int result);
    void updateTicketCD(int seconds);

    eng::Node* m_right = nullptr;
    eng::Node* m_ticketText = nullptr;
    eng::Node* m_cdText = nullptr;
    eng::Node* m_addButton = nullptr;
    // Each popup is a child of this layer until its "out" has ended.
    views::DimPopup* m_reward = nullptr;
    views::DimPopup* m_buy = nullptr;
    views::DimPopup* m_division = nullptr;
    float m_ticketSeconds = 0.f;
};
