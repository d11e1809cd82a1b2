#pragma once
// The pet work offer screen (layer 12): the board of three offers with the free refresh countdown
// and the paid refresh, the three work slots with their countdowns, the pet choice panel of an
// opened offer, and the popup that finishes a running offer for diamonds.
#include "views/HallLayer.h"

#include <array>

class HallPetOfferLayer : public HallLayer {
    friend class HallLayer;

public:
    static constexpr int kPets = 10;

    static HallPetOfferLayer* create() { return createLayer<HallPetOfferLayer>(); }
    // "SHOW_HALL_PET_OFFER" (L2E 43).
    void setupView(const __L2E_SHOW_HALL_PET_OFFER* msg);

    // The pet in each place of the opened offer, 0 for an empty place.
    [[nodiscard]] const std::array<std::int32_t, 3>& chosenPets() const { return m_places; }
    [[nodiscard]] int openedOffer() const { return m_offerId; }
    [[nodiscard]] views::DimPopup* buyPopup() const { return m_popup; }
    [[nodiscard]] int popupSlot() const { return m_popupSlot; }
    [[nodiscard]] float workSeconds(int slot) const { return m_workSeconds[slot - 1]; }

private:
    HallPetOfferLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;
    void update(float dt) override;

    [[nodiscard]] eng::Node* boardCell(int slot) const;
    [[nodiscard]] eng::Node* workSlot(int slot) const;
    [[nodiscard]] eng::Node* petButton(int pet) const;
    [[nodiscard]] eng::Node* placeButton(int place) const;

    template <class Record>
    void showBoard(const Record& msg);
    void setBoardCountdown(int seconds);
    void clearChoice();
    void hideChoice();
    void showBusy(const std::vector<std::int32_t>& busy);
    void showMarkers(const std::vector<std::int32_t>& candidates);
    void removeMarkers();

    void openBoard(const __L2E_OPEN_BOARD_OFFER& msg);
    void addPet(const __L2E_ADD_OFFER_PET& msg);
    void takeBoard(const __L2E_TAKE_BOARD_OFFER& msg);
    void openPopup(const __L2E_SHOW_BUY_OFFER& msg);
    void closePopup();
    // A finished or bought offer leaves its slot empty.
    void clearWorkSlot(int slot);

    void clickBoard(int slot);
    void clickPet(int pet);
    void dropPet(int pet);

    eng::Node* m_board = nullptr;
    eng::Node* m_work = nullptr;
    eng::Node* m_pets = nullptr;
    eng::Node* m_placesBg = nullptr;
    views::Countdown m_boardCd;
    std::array<float, kOfferSlots> m_workSeconds{};

    views::DimPopup* m_popup = nullptr;  // child of this layer until it has gone
    eng::Node* m_popupCd = nullptr;
    int m_popupSlot = 0;

    int m_openedCell = 0;  // the board cell whose button accepts the offer
    std::array<bool, kPets> m_chosen{};
    std::array<std::int32_t, 3> m_places{};
    int m_chosenCount = 0;
    int m_required = 0;
    int m_offerId = 0;
};
