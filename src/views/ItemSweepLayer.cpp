/*
 * Sends a request for one or ten runs and plays the answer back as a timed list of rows. setupView
 * copies the slot, the rewards and the missing count into members, because the rows are built
 * later by scheduled callbacks that have just the members to read. The start button sends the
 * request and the "SWEEP_ITEM" event brings the answer; sweepItem then resets the row counters,
 * and pushRow schedules itself again until no row is left. m_busy stays true from the answer to
 * the last row and holds the start button back meanwhile.
 */
#include "views/ItemSweepLayer.h"

#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {

constexpr const char* kRowFile = "csb/hero/sweep_node.csb";
// The first row and the later ones are scheduled under this one key, each from the callback before
// it.
constexpr const char* kRowSchedule = "sweep_row";
constexpr float kFirstRowDelay = 0.2f;
constexpr float kRowDelay = 1.0f;

}  // namespace

LayerFrame ItemSweepLayer::frame() {
    LayerFrame f;
    f.file = "csb/hero/sweep.csb";
    f.requestBeforeOpen = 147;  // the stamina countdown
    f.loopAfterIn = "play";
    f.openSound = false;
    f.clearsAutoPop = false;
    f.releasesCaches = false;  // the hero screen below still shows its pictures
    return f;
}

bool ItemSweepLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_start = find("bg_img/start_button");
    bindClick(m_start, [this](eng::Ref*) {
        // A tap while rows are still coming is dropped without a sound: another answer would empty
        // the list and reset the counters halfway.
        if (m_busy) return;
        views::playEffect("click.mp3");
        __E2L_START_ITEM_SWEEP sweep;
        sweep.times = m_tenRuns ? 10 : 1;
        sweep.slot = m_slot;
        views::send(sweep);
    });
    bindClick(find("bg_img/single_check"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        // The flag starts as true, so the first tap switches to a single run and the next one back
        // to ten.
        m_tenRuns = !m_tenRuns;
    });
    m_vitCount = find("bg_img/VIT_img/count_text");
    m_missingText = find("bg_img/count_text");
    m_sweepCountText = find("bg_img/sweep_count");
    m_list = find<eng::ui::ListView>("bg_img/sweep_list");

    // Stamina as "VIT/cap" in one text; the frame keeps the countdown, button and popup.
    VitWidgets vit;
    vit.button = find("bg_img/VIT_img/add_button");
    vit.cdText = find("bg_img/VIT_cd_text");
    vit.cdTip = find("bg_img/VIT_cd_tip_text");
    useVitDisplay(vit);
    listen("UPDATE_VIT", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_VIT*>(r);
        views::setText(m_vitCount, GameUtils::format("%d/%d", msg.vit, msg.vitCap));
    });
    listen("SWEEP_ITEM", [this](const void* r) { sweepItem(*static_cast<const __L2E_SWEEP_ITEM*>(r)); });
    return true;
}

void ItemSweepLayer::setupView(const __L2E_SHOW_ITEM_SWEEP* msg) {
    if (msg != nullptr) {
        views::setText(m_vitCount, GameUtils::format("%d/%d", msg->vit, msg->vitCap));
        const std::string picture = GameUtils::format("ui/common/%s", msg->icon.c_str());
        views::setImage(find("bg_img/item_img"), picture);
        views::setImage(find("bg_img/item_img_1"), picture);
        views::setNumber(find("bg_img/gold_img/count_text"), msg->sweepGold);
        views::setNumber(find("bg_img/exp_img/count_text"), msg->sweepExp);
        views::setNumber(find("bg_img/item_img/count_text"), msg->sweepCount);
        // At 0 or below nothing is missing, and the picture, the number and Text_2_0 are hidden
        // together.
        if (msg->missing < 1) {
            views::setShown(find("bg_img/item_img_1"), false);
            views::setShown(m_missingText, false);
            views::setShown(find("bg_img/Text_2_0"), false);
        } else {
            views::setNumber(m_missingText, msg->missing);
        }
        m_slot = msg->slot;
        m_missing = msg->missing;
        m_sweepGold = msg->sweepGold;
        m_sweepExp = msg->sweepExp;
        m_sweepCount = msg->sweepCount;
        m_icon = msg->icon;
    }
    m_busy = false;
    m_rowsLeft = 0;
    playIn();
}

void ItemSweepLayer::sweepItem(const __L2E_SWEEP_ITEM& msg) {
    // A refusal leaves the list, the button title and the counters as they were, so the player can
    // tap start again.
    if (msg.result != 0) {
        toast("vit_not_enough");
        return;
    }
    if (auto* start = dynamic_cast<eng::ui::Button*>(m_start)) start->setTitleText(views::text("sweep_again"));
    views::setText(m_sweepCountText, GameUtils::format(views::text("sweep_count").c_str(), msg.runs));
    if (m_list != nullptr) m_list->removeAllItems();
    // One row per drop flag at most, whatever the run count says.
    m_rowsLeft = std::clamp(msg.runs, 0, kSweepRunsMax);
    // The flags are copied because pushRow reads them one per callback, after this handler has
    // returned.
    std::copy(std::begin(msg.drop), std::end(msg.drop), m_drops.begin());
    m_rowIndex = 0;
    // With runs at 0 or below no row is left, so the popup stays free and nothing is scheduled.
    m_busy = m_rowsLeft > 0;
    if (m_busy) scheduleOnce([this](float) { pushRow(); }, kFirstRowDelay, kRowSchedule);
}

// Builds the row for m_rowIndex, then counts the index up and m_rowsLeft down. Three runs give
// rows 0.2, 1.2 and 2.2 seconds after the answer, and m_busy falls with the third. The index stays
// inside m_drops because sweepItem has clamped the number of rows.
void ItemSweepLayer::pushRow() {
    const auto index = static_cast<std::size_t>(m_rowIndex);
    const bool dropped = m_drops[index];
    eng::Node* row = views::loadRow(kRowFile);
    views::setText(views::lookupNode(row, "Text_40", kRowFile),
                   GameUtils::format(views::text("count").c_str(), m_rowIndex + 1));
    views::setNumber(views::lookupNode(row, "gold_img/count_text", kRowFile), m_sweepGold);
    views::setNumber(views::lookupNode(row, "exp_img/count_text", kRowFile), m_sweepExp);
    eng::Node* item = views::lookupNode(row, "item_img", kRowFile);
    views::setNumber(views::lookupNode(item, "count_text", kRowFile), m_sweepCount);
    views::setImage(item, GameUtils::format("ui/common/%s", m_icon.c_str()));
    views::setShown(item, dropped);
    if (m_list != nullptr) {
        m_list->insertCustomItem(row, m_rowIndex);
        m_list->scrollToBottom(0.5f, true);
    }
    // The missing number falls in step with the rows, not at once with the answer. With 5 missing
    // and 2 per drop, three dropping runs show 3, 1 and 0.
    if (m_missing > 0 && dropped) {
        m_missing = std::max(0, m_missing - m_sweepCount);
        views::setNumber(m_missingText, m_missing);
    }
    ++m_rowIndex;
    --m_rowsLeft;
    if (m_rowsLeft < 1) {
        m_busy = false;
        return;
    }
    scheduleOnce([this](float) { pushRow(); }, kRowDelay, kRowSchedule);
}
