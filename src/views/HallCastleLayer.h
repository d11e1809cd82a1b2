#pragma once
// The castle screen (layer 18): four jobs with their locks, the shown job's portrait and
// description, the ok button that makes it the hero's job, the player name field, and the
// purchase popup for a job not yet bought.
#include "views/HallLayer.h"

namespace eng::ui {
class TextField;
}  // namespace eng::ui

class HallCastleLayer : public HallLayer {
    friend class HallLayer;

public:
    static HallCastleLayer* create() { return createLayer<HallCastleLayer>(); }
    // "SHOW_HALL_CASTLE" (L2E 50).
    void setupView(const __L2E_SHOW_HALL_CASTLE* msg);

    [[nodiscard]] int shownJob() const { return m_shownJob; }
    [[nodiscard]] int jobToBuy() const { return m_jobToBuy; }
    [[nodiscard]] bool isBuyOpen() const { return m_buy.node != nullptr; }
    // A guide step for the castle is kept, but no castle button looks at it.
    [[nodiscard]] int getPlotButtonId() const { return m_plotButtonId; }
    [[nodiscard]] int getPlotMissionId() const { return m_plotMissionId; }

private:
    HallCastleLayer() : HallLayer(frame()) {}
    static LayerFrame frame();
    bool buildView() override;

    // The job button of 1 to 4; nullptr otherwise.
    [[nodiscard]] eng::Node* jobButton(int job) const;
    void setJobLook(int job, bool highlighted);
    // The shown job changes to job with its portrait and description; a job naming no button
    // changes nothing.
    void showJob(int job, const std::string& portrait, const std::string& description);

    void clickJob(eng::Ref* sender);
    void clickConfirm();
    void clickChangeName();
    void openBuyJob();
    void clickBuyJob();
    void clickCloseBuyJob();
    void removeBuyJob();

    int m_shownJob = 0;
    int m_jobToBuy = 0;
    int m_plotButtonId = 0;
    int m_plotMissionId = 0;

    views::StudioTree m_buy;  // the purchase popup while it is open
    bool m_buyClosing = false;

    eng::Node* m_jobs = nullptr;  // "bg_img", parent of the job buttons
    eng::ui::TextField* m_nameField = nullptr;
};
