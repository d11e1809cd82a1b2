#pragma once
// The arms screen (layer 9): the five arms on the left with the player's totals, the selected
// arms in the centre (level, six gem sockets, level-up), its stat and the six gem levels of its
// kind on the right, and the gem board (layer 10) that shows one gem and sets it. Two story
// guides: the screen's (arms 1, gem level 1, socket 1, close) and the board's (its fill button).
#include "views/HallLayer.h"

#include <array>
#include <string>
#include <vector>

class HallArmsLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallArmsLayer* create() { return createLayer<HallArmsLayer>(); }
    // "SHOW_HALL_ARMS" (L2E 45).
    void setupView(const __L2E_SHOW_HALL_ARMS* msg);

    [[nodiscard]] int selectedArms() const { return m_armsId; }
    [[nodiscard]] int selectedGemLevel() const { return m_gemLevel; }
    // The gem board's root while it is up (until its "out" ends), else nullptr.
    [[nodiscard]] eng::Node* gemBoard() const { return m_board.node; }
    [[nodiscard]] views::Guide& boardGuide() { return m_boardGuide; }

private:
    HallArmsLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    struct Face {
        int kind = 0;
        int statValue = 0;
        int nextGain = 0;
        bool maxLevel = false;
        int level = 0;
        int fame = 0;
        int cost = 0;
    };
    // The stat, the next-level gain, the level, the fame and the level-up button.
    void drawFace(const Face& face);
    void drawGemLevels(const std::string (&icons)[kGemLevels], const std::int32_t (&counts)[kGemLevels]);
    void drawGemCounts(const std::int32_t (&counts)[kGemLevels]);
    void drawTotals(const std::int32_t (&totals)[kStatKinds]);
    // Socket buttons from the icons; `restart` also restarts their effects and hides the pops.
    void drawSockets(const std::string (&icons)[kGemSockets], bool restart);
    void drawSocketLabels(const std::string (&icons)[kGemSockets], const std::int32_t (&lockFlag)[kGemSockets],
                          const std::int32_t (&unlockLevel)[kGemSockets]);
    void drawTips(const std::vector<bool>* anyTips, const std::vector<bool>& levelTips,
                  const std::vector<std::int32_t>& gemLevels);
    void select(int armsId);
    void hidePops();

    void updateArms(const __L2E_UPDATE_ARMS& msg);
    void updateLevel(const __L2E_UPDATE_ARMS_LEVEL& msg);
    void updateGemCount(const __L2E_UPDATE_GEM_COUNT& msg);
    void updatePosGem(const __L2E_UPDATE_ARMS_GEM& msg);
    void showFillBoard(const __L2E_SHOW_FILL_GEM& msg);

    void clickArms(int armsId);
    void clickUplevel();
    void clickGem(int level);
    void clickAssemble(int level);
    void clickArmsGem(int socket);
    void clickRemove(int socket);
    void clickFill();
    void clickFillBoardClose();
    void clickCloseScreen();

    std::array<eng::Node*, kArmsShown> m_armsButtons{};
    std::array<eng::Node*, kStatKinds> m_totals{};
    std::array<eng::Node*, kGemLevels> m_gemLevels{};  // gem-level nodes, tag = level
    std::array<eng::Node*, kGemSockets> m_sockets{};   // socket buttons, tag = socket
    std::array<eng::Node*, kGemSockets> m_socketLabels{};
    eng::Node* m_kindImg = nullptr;
    eng::Node* m_valueText = nullptr;
    eng::Node* m_nextLevel = nullptr;
    eng::Node* m_gainText = nullptr;
    eng::Node* m_armsIcon = nullptr;
    eng::Node* m_uplevel = nullptr;
    eng::Node* m_fameText = nullptr;
    eng::Node* m_levelAtlas = nullptr;
    eng::Node* m_closeButton = nullptr;

    int m_armsId = 0;
    int m_gemLevel = 0;

    views::StudioTree m_board;  // the gem board while it is up
    eng::Node* m_fillButton = nullptr;
    bool m_boardClosing = false;
    views::Guide m_boardGuide;
};
