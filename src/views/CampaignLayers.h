#pragma once
// The campaign screens of the hall: the chapter strip (layer 2), the stages of one chapter
// (layer 3), the stage card (layer 4) and the abyss (layer 13). Each is a HallLayer opened by
// the hall from its event (HallOpenings.cpp) and filled by setupView with the record.
#include "control/L2EProtocol.h"
#include "views/HallLayer.h"

#include <array>

namespace eng::ui {
class ListView;
class ScrollView;
}  // namespace eng::ui

// "csb/dungeons/dungeons.csb": eight chapter cards in a horizontal strip; a card's name picks
// it (E2L 18), its enter button enters the chapter (E2L 19).
class BattleChapterLayer : public HallLayer {
    friend class HallLayer;

public:
    static constexpr int kCards = 8;
    static BattleChapterLayer* create() { return createLayer<BattleChapterLayer>(); }
    void setupView(const __L2E_SHOW_BATTLE_CHAPTERS* msg);
    void showChapterName(const __L2E_SHOW_CHAPTER_NAME* msg);
    void clickChapterName(int chapter);
    void clickEnter(int chapter);

    [[nodiscard]] virtual int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] virtual int getPlotMissionId() { return guide().missionId(); }
    [[nodiscard]] int shownChapter() const { return m_shownChapter; }
    [[nodiscard]] eng::Timeline* cardTimeline(int chapter) const {
        return chapter >= 1 && chapter <= kCards ? m_cardTimelines[static_cast<std::size_t>(chapter)] : nullptr;
    }
    // The strip's jump: x * 100 / (inner width - screen width), 0 when there is no room.
    [[nodiscard]] static float stripPercent(float cardX, float innerWidth, float screenWidth);

private:
    BattleChapterLayer();
    bool buildView() override;
    [[nodiscard]] eng::Node* card(int chapter) const;  // nullptr outside 1 to 8
    void highlight(int chapter, const std::string& img);

    eng::ui::ScrollView* m_strip = nullptr;
    std::array<eng::Timeline*, kCards + 1> m_cardTimelines{};  // by chapter; each runs on its card
    int m_shownChapter = 0;
};

// "csb/dungeons/dungeons2.csb": the chapter's open stages (rows of "csb/dungeons/dungeons4.csb"),
// its stars and three star boxes, and the box rewards popup ("csb/dungeons/bound.csb").
class ChapterStagesLayer : public HallLayer {
    friend class HallLayer;

public:
    static ChapterStagesLayer* create() { return createLayer<ChapterStagesLayer>(); }
    void setupView(const __L2E_SHOW_CHAPTER_STAGES* msg);
    void openStarBox(int box);
    void showStarBounds(const __L2E_SHOW_STAR_BOUNDS* msg);
    void clickEnter(eng::Node* startButton);
    void clickBox(int box);

    [[nodiscard]] virtual int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] virtual int getPlotMissionId() { return guide().missionId(); }
    [[nodiscard]] eng::ui::ListView* stageList() const { return m_list; }

private:
    ChapterStagesLayer();
    bool buildView() override;
    void onClosing() override;
    [[nodiscard]] eng::Node* item(int index) const;

    eng::ui::ListView* m_list = nullptr;
    std::array<eng::Node*, 4> m_boxes{};  // by box 1 to 3
    views::DimPopup* m_bounds = nullptr;  // the rewards popup while open
};

// "csb/dungeons/dungeons3.csb": the card of one stage: stars, rewards, VIT and the start.
class StageLayer : public HallLayer {
    friend class HallLayer;

public:
    static StageLayer* create() { return createLayer<StageLayer>(); }
    void setupView(const __L2E_SHOW_STAGE* msg);
    void startStage(const __L2E_START_STAGE* msg);
    void clickStart();

    [[nodiscard]] virtual int getPlotButtonId() { return guide().buttonId(); }
    [[nodiscard]] virtual int getPlotMissionId() { return guide().missionId(); }
    // The text of a star condition (kind 0 to 3), empty for other kinds.
    [[nodiscard]] static std::string getStarText(int kind, int value);

private:
    StageLayer();
    bool buildView() override;
    void onClosing() override;
};

// "csb/abyss/abyss.csb": ten abyss stages (rows of "csb/abyss/abysschoose.csb") with their
// bosses, rewards and fights left; a start check (E2L 83), the "start" run-up (E2L 84), resets
// ("csb/abyss/buy.csb", E2L 85 and 86) and the VIT display.
class HallAbyssLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallAbyssLayer* create() { return createLayer<HallAbyssLayer>(); }
    void setupView(const __L2E_SHOW_HALL_ABYSS* msg);
    void clickStart(int abyssId);
    void readyStart(const __L2E_CHECK_START_ABYSS* msg);
    void endStart();
    void clickReset(int abyssId);
    void showAbyssReset(const __L2E_SHOW_RESET_ABYSS* msg);
    void reset(const __L2E_RESET_ABYSS* msg);

    [[nodiscard]] bool isStarting() const { return m_starting; }
    [[nodiscard]] eng::ui::ListView* abyssList() const { return m_list; }

private:
    HallAbyssLayer();
    bool buildView() override;
    [[nodiscard]] eng::Node* itemOf(int abyssId) const;  // the row tagged with the id

    eng::ui::ListView* m_list = nullptr;
    views::DimPopup* m_resetPopup = nullptr;
    int m_resetAbyssId = 0;
    bool m_starting = false;
};
