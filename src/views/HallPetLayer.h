#pragma once
// The pets screen (layer 8): the ten pets with their stars, locks and fight buttons, the three
// fight slots, and the detail panel of the focused pet (next-level bonus, fragment bar, level-up).
#include "views/HallLayer.h"

#include <array>
#include <string>

class HallPetLayer : public HallLayer {
    friend class HallLayer;

public:
    static constexpr int kPets = 10;

    static HallPetLayer* create() { return createLayer<HallPetLayer>(); }
    // "SHOW_HALL_PET" (L2E 42).
    void setupView(const __L2E_SHOW_HALL_PET* msg);

    // The pet shown in the detail panel (0 before the first record).
    [[nodiscard]] int getFocusPos() const { return m_focus; }
    [[nodiscard]] int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] int getPlotMissionId() { return guide().missionId(); }
    // The pet in each fight slot, 0 for an empty one.
    [[nodiscard]] const std::array<int, kFightPetSlots>& fightPets() const { return m_fight; }

private:
    HallPetLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    // Cell of pet 1 to 10; nullptr for any other id.
    [[nodiscard]] eng::Node* cell(int pet) const;
    [[nodiscard]] eng::Node* cellPart(int pet, const char* name) const;

    struct Detail;
    template <class Record>
    static Detail detailOf(const Record& msg);
    // The detail panel; a level-up answer leaves the red dot and shows a just obtained pet's mask.
    void showDetail(const Detail& d, bool levelUp);
    void showStars(eng::Node* parent, int level);
    void showTotals(int hp, int attack, int defence);
    // Slots from the ids and the icon of each slot's pet.
    void showFightSlots(const std::int32_t pets[kFightPetSlots], const std::string icons[kFightPetSlots]);
    void moveMarker(int pet);

    void clickSelect(int pet);
    void clickFight(int pet);
    void clickRemove(int slot);

    eng::Node* m_list = nullptr;
    eng::Node* m_icon = nullptr;
    eng::Node* m_mask = nullptr;
    eng::Timeline* m_maskTimeline = nullptr;
    eng::Node* m_uplevelText = nullptr;
    eng::Node* m_skill = nullptr;
    eng::Node* m_next = nullptr;
    eng::Node* m_upgrade = nullptr;
    eng::Node* m_bar = nullptr;
    eng::Node* m_close = nullptr;
    std::array<eng::Node*, kFightPetSlots> m_slots{};

    std::array<int, kFightPetSlots> m_fight{};
    std::array<std::string, kPets> m_icons;  // by pet id, for the fight slots
    int m_focus = 0;
};
