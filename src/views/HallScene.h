#pragma once
// The hall's scene. The view router builds it when the hall rules send the hall snapshot
// (L2E 40), hands it to the director, then calls setupView with the record. Its frame update
// drives the logic of game state 4 (the hall tick, then the timer) through UIManager::loop,
// then runs the free-diamond and discount countdowns. It shows the player's summary and every
// entry with its lock and red dot, opens the feature layers from the opening table
// (HallOpenings.h), plays the unlock animation of a newly opened function and shows the story
// guide finger on its own buttons.
#include "control/L2EProtocol.h"
#include "engine/scene/Scene.h"
#include "views/ViewKit.h"

#include <array>

class GetTipLayer;

class HallScene : public eng::Scene {
public:
    // Allocates without throwing and builds the scene; nullptr (nothing left behind) when
    // either fails. The scene belongs to the engine's reference counting.
    static HallScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Copies what the hall shows from the snapshot; the record lives only for the call. A null
    // record changes nothing.
    void setupView(const __L2E_SHOW_HALL* msg);
    void update(float dt) override;
    // The end of the hall's opening animation.
    void endIn();

    [[nodiscard]] virtual int getPlotButtonId() const { return m_guide.buttonId(); }
    [[nodiscard]] virtual int getPlotMissionId() const { return m_guide.missionId(); }
    [[nodiscard]] virtual int getUnlockId() const { return m_unlockId; }
    [[nodiscard]] virtual bool getDiscountEnable() const { return m_discountEnable; }
    [[nodiscard]] virtual float getDiscountSec() const { return m_discountCd.seconds(); }
    [[nodiscard]] float getFreeDiamondSec() const { return m_freeDiamondCd.seconds(); }
    [[nodiscard]] GetTipLayer* getTipLayer() const { return m_getTip; }

    // The snapshot as last set up.
    [[nodiscard]] const __L2E_SHOW_HALL& snapshot() const { return m_snapshot; }

    // The hall layer being reopened after a battle (0 none, 2, 3, 4, 13, 14, 16), from the last
    // snapshot; while it is not 0 the hall's buttons ignore taps.
    static inline int autoPopLayerId = 0;

    // The widgets the hall finds in its three panels (home_mid, then home_left, then home_right).
    static constexpr const char* kPanelFiles[3] = {"csb/home/home_mid.csb", "csb/home/home_left.csb",
                                                   "csb/home/home_right.csb"};

    ~HallScene() override;

protected:
    HallScene() = default;

private:
    // The entry (the button that opens it) of hall function 1 to 11; nullptr outside.
    [[nodiscard]] eng::Node* functionEntry(int funcId) const;
    // The widget of guide button 1 to 12.
    [[nodiscard]] eng::Node* guideTarget(int buttonId) const;
    eng::Node* findWidget(const char* path) const;
    void bindButtons();
    void bindHallButton(eng::Node* button, int guideNumber, std::function<void()> request);
    void registerListeners();
    void openFromTable(const char* event, const void* record);
    void showFreeDiamond(int state, float seconds);
    void showDiscount(bool open, float seconds);
    void showTip(int code, bool shown);
    void startUnlock(int funcId);

    __L2E_SHOW_HALL m_snapshot;
    views::StudioTree m_panels[3];
    views::ListenerSet m_listeners;
    eng::ListenerId m_backKey;
    views::Guide m_guide;
    views::VitPopup m_vitPopup;
    views::Countdown m_freeDiamondCd;
    views::Countdown m_discountCd;
    bool m_discountEnable = false;
    int m_unlockId = 0;
    views::StudioTree m_newFunction;
    std::array<views::StudioTree, 12> m_lockEffects{};  // by function id 1 to 11
    GetTipLayer* m_getTip = nullptr;

    // Widgets (non-owning; the panels own them).
    eng::Node* m_battleBg = nullptr;
    eng::Node* m_battleButton = nullptr;
    eng::Node* m_vipTip = nullptr;
    eng::Node* m_nameText = nullptr;
    eng::Node* m_forceText = nullptr;
    eng::Node* m_levelText = nullptr;
    eng::Node* m_headIcon = nullptr;
    eng::Node* m_goldText = nullptr;
    eng::Node* m_diamondText = nullptr;
    eng::Node* m_vitText = nullptr;
    eng::Node* m_onlineButton = nullptr;
    eng::Node* m_countdownText = nullptr;
    eng::Node* m_discountTip = nullptr;
    eng::Node* m_discountCdText = nullptr;
    std::array<eng::Node*, 8> m_tips{};  // red dots by tip code 0 to 7
};
