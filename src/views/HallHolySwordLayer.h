#pragma once
// The holy sword screen (layer 11): the five swords with their lock and fight marks, the picture
// and level of the selected one, the swords' total bonus, gold and stones, the next level with its
// level-up button, and the button that makes the selected sword the fight sword.
#include "views/HallLayer.h"

class HallHolySwordLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallHolySwordLayer* create() { return createLayer<HallHolySwordLayer>(); }
    // "SHOW_HALL_HOLY_SWORD" (L2E 44).
    void setupView(const __L2E_SHOW_HOLY_SWORD* msg);

    [[nodiscard]] int selectedSword() const { return m_selected; }
    [[nodiscard]] int fightSword() const { return m_fight; }
    [[nodiscard]] int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] int getPlotMissionId() { return guide().missionId(); }

private:
    HallHolySwordLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    // Cell of sword 1 to 5; nullptr for any other id.
    [[nodiscard]] eng::Node* cell(int sword) const;
    void setLook(int sword, bool selected);
    void showFightFlag(int sword, bool shown);
    void showCellFlags(const bool locked[kHolySwords], int tip);
    // The selected sword's picture, level, lock line and next level; the level-up red dot.
    template <class Record>
    void showSword(const Record& msg);
    template <class Record>
    void showTotals(const Record& msg);

    eng::Node* m_list = nullptr;
    eng::Node* m_values = nullptr;
    eng::Node* m_next = nullptr;
    eng::Node* m_uplevel = nullptr;
    eng::Node* m_close = nullptr;
    eng::Node* m_swordBg = nullptr;
    int m_selected = 0;
    int m_fight = 0;
};
