#pragma once
// The VIP screen: the player's level with its progress, daily reward and take button on the left;
// on the right the privileges of a level the two arrows leaf through (pages 0 to 3, levels 1 to 4).
#include "views/HallLayer.h"

#include "control/L2EProtocol.h"

class HallVIPLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallVIPLayer* create() { return createLayer<HallVIPLayer>(); }
    // "SHOW_HALL_VIP" (L2E 55).
    void setupView(const __L2E_SHOW_VIP* msg);

    [[nodiscard]] int page() const { return m_page; }

private:
    HallVIPLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    void showPrivileges(const std::string (&lines)[kVipTexts]);
    void updateDetail(const __L2E_SHOW_VIP_DETAIL& msg);
    void takeBound(const __L2E_TAKE_VIP_BOUND& msg);
    void leaf(int step);

    eng::Node* m_left = nullptr;
    eng::Node* m_right = nullptr;
    eng::Node* m_leftButton = nullptr;
    eng::Node* m_rightButton = nullptr;
    eng::Node* m_takeButton = nullptr;
    int m_page = 0;
};
