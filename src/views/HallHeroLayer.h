#pragma once
// The hero screen (layer 6): the hero's armature, level, experience, force and stats with the six
// equipment positions around it; the selected piece with its level-up and star panels. It hosts
// the item way and item sweep popups as its children.
#include "views/HallLayer.h"

#include <array>

namespace eng::ui {
class LoadingBar;
}  // namespace eng::ui

class HallHeroLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallHeroLayer* create() { return createLayer<HallHeroLayer>(); }
    // "SHOW_HALL_HERO" (L2E 41).
    void setupView(const __L2E_SHOW_HALL_HERO* msg);

    // 0 until setupView chose a position, then 1 to 6.
    [[nodiscard]] int getFocusPos() const { return m_focus; }
    [[nodiscard]] int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] int getPlotMissionId() { return guide().missionId(); }

private:
    HallHeroLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    // Widgets by position or slot number; nullptr outside 1 to 6.
    [[nodiscard]] eng::Node* position(int pos) const;
    [[nodiscard]] eng::Node* itemButton(int slot) const;

    void showPosition(int pos, const std::string& icon, int level, int star);
    template <class Detail>
    void showDetail(const Detail& d);
    template <class Next>
    void showUplevel(const Next& n);
    void showItems(const std::string (&icon)[kStarItemSlots], const std::int32_t (&needed)[kStarItemSlots],
                   const std::int32_t (&owned)[kStarItemSlots]);
    void showItemCount(int slot, int owned, int needed);
    void showExp(int progress, int span);
    void showValues(int hp, int attack, int defence);
    void showActionTips(const std::vector<bool>& uplevel, const std::vector<bool>& star);
    void showPositionTips(const std::vector<bool>& any);
    void placeMarker(int pos);

    void clickPosButton(eng::Ref* sender);
    void clickUpLevelButton();
    void clickUpGradeButton();
    void clickItemButton(eng::Ref* sender);
    void clickCloseButton();

    void updateEquipLevel(const __L2E_UPDATE_EQUIP_LEVEL& msg);
    void updateEquipStar(const __L2E_UPDATE_EQUIP_STAR& msg);

    int m_focus = 0;

    eng::Node* m_close = nullptr;
    eng::Node* m_armatureBg = nullptr;
    eng::Node* m_levelAtlas = nullptr;
    eng::Node* m_platform = nullptr;
    eng::ui::LoadingBar* m_expBar = nullptr;
    eng::Node* m_force = nullptr;
    std::array<eng::Node*, 5> m_values{};  // hp, attack, defence, crit, decrit
    std::array<eng::Node*, kEquipPositions> m_positions{};
    eng::Node* m_gold = nullptr;
    eng::Node* m_right = nullptr;
    eng::Node* m_uplevelPanel = nullptr;
    eng::Node* m_uplevelButton = nullptr;
    eng::Node* m_upgradeButton = nullptr;
    std::array<eng::Node*, kStarItemSlots> m_items{};
};
