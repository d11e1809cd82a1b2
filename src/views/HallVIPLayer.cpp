/*
 * Shows the player's noble level with its rewards, and lets the arrows page through the privileges
 * of other levels. The opening record fills both panels and the take button; a later
 * SHOW_VIP_DETAIL record changes only the arrows and the privilege panel. m_page, the level minus
 * one, is shared by all of this and must be set before showPrivileges, which chooses a picture by
 * it. Requests carry levels, so the page is converted on the way in and out.
 */
#include "views/HallVIPLayer.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <climits>

namespace {

// Pages run from 0 to 3, for levels 1 to 4.
constexpr int kLastPage = 3;

// Page = level - 1, for any level a record may carry.
int pageOf(int level) { return std::max(level, INT_MIN + 1) - 1; }

// A node that is null or not a button is left alone.
void setTitle(eng::Node* button, const std::string& title) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(button)) b->setTitleText(title);
}

}  // namespace

LayerFrame HallVIPLayer::frame() {
    LayerFrame f;
    f.file = "csb/noble/noble.csb";
    return f;
}

bool HallVIPLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_left = find("bg_img/left_bg");
    m_right = find("bg_img/right_bg");
    m_leftButton = find("bg_img/left_button");
    m_rightButton = find("bg_img/right_button");
    m_takeButton = find("bg_img/take_bound_button");
    bindClick(m_leftButton, [this](eng::Ref*) { leaf(-1); });
    bindClick(m_rightButton, [this](eng::Ref*) { leaf(+1); });
    bindClick(m_takeButton, [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(144);
    });
    bindClick(find("bg_img/left_bg/icon/jump_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(145);
    });

    listen("SHOW_VIP_DETAIL", [this](const void* r) { updateDetail(*static_cast<const __L2E_SHOW_VIP_DETAIL*>(r)); });
    listen("TAKE_VIP_BOUND", [this](const void* r) { takeBound(*static_cast<const __L2E_TAKE_VIP_BOUND*>(r)); });
    // The recharge jump: gone at once, no "out" and no sound; removal waits for the frame's end,
    // so the tap that caused it returns safely.
    listen("HIDE_VIP", [this](const void*) { removeOff(); });
    return true;
}

void HallVIPLayer::setupView(const __L2E_SHOW_VIP* msg) {
    if (msg != nullptr) {
        // The number and pictures on screen follow the page, not the raw id: vipId 3 shows level 2
        // with noble2.png, and 3 appears only as the next level.
        m_page = pageOf(msg->vipId);
        eng::Node* icon = findIn(m_left, "icon");
        views::setNumber(findIn(icon, "level_text"), m_page);
        views::setImage(icon, GameUtils::format("ui/noble/noble%d.png", m_page));
        views::setImage(findIn(m_left, "level_img"), GameUtils::format("ui/noble/v%d.png", m_page));

        eng::Node* bar = findIn(m_left, "day_loadbar");
        eng::Node* recharge = findIn(m_left, "recharge_count");
        // The top page has no next level, so everything about progress is hidden. Page 0 hides
        // only the day bar and the left arrow and still shows the recharge left.
        if (m_page >= kLastPage) {
            views::setShown(bar, false);
            views::setShown(findIn(icon, "jump_button"), false);
            views::setShown(recharge, false);
            views::setShown(m_rightButton, false);
        } else {
            if (m_page <= 0) {
                views::setShown(bar, false);
                views::setShown(m_leftButton, false);
            } else {
                // No days to wait for is an empty bar, never a division by zero.
                const double percent =
                    msg->daysNeeded > 0 ? static_cast<double>(msg->daysDone) * 100.0 / msg->daysNeeded : 0.0;
                // Five of 30 days give about 16.7 percent. The product is computed as a double, so
                // large day counts cannot overflow an int.
                if (auto* loading = dynamic_cast<eng::ui::LoadingBar*>(bar)) loading->setPercent(static_cast<float>(percent));
                views::setText(findIn(bar, "day_count_text"), GameUtils::format("%d/%d", msg->daysDone, msg->daysNeeded));
            }
            views::setText(recharge, Convert2String(msg->rechargeLeft));
            views::setNumber(findIn(recharge, "next_level_text"), msg->vipId);
        }
        showPrivileges(msg->descript);

        // Layout names count from 1 and the record's arrays from 0, hence k - 1.
        for (int k = 1; k <= kVipRewardSlots; ++k) {
            eng::Node* slot = find(GameUtils::format("bg_img/bound_img_%d", k));
            const int count = msg->rewardCount[k - 1];
            views::setShown(slot, count > 0);
            // A hidden slot keeps its old picture and number, which nobody sees.
            if (count <= 0) continue;
            views::setImage(slot, msg->rewardIcon[k - 1]);
            views::setNumber(findIn(slot, "count_text"), count);
        }

        // Only state 1 can be taken; every other value gets the same finished look that takeBound
        // sets.
        const bool canTake = msg->boundState == 1;
        setTitle(m_takeButton, views::text(canTake ? "vip_take" : "take_complete"));
        views::setBright(m_takeButton, canTake);
        views::setEnabled(m_takeButton, canTake);
        views::setShown(findIn(m_takeButton, "tip"), canTake);
    }
    playIn();
}

// The array reference fixes the length at kVipTexts, so a shorter array does not compile. A line
// reading "null" is hidden, while an empty one still shows its icon.
void HallVIPLayer::showPrivileges(const std::string (&lines)[kVipTexts]) {
    for (int n = 1; n <= kVipTexts; ++n) {
        eng::Node* line = findIn(m_right, GameUtils::format("descript_icon_%d", n));
        const bool used = lines[n - 1] != "null";
        views::setShown(line, used);
        if (used) views::setText(findIn(line, "descript_text"), lines[n - 1]);
    }
    views::setImage(findIn(m_right, "level_img"), GameUtils::format("ui/noble/v%dtequan.png", m_page));
}

// Moves the page at once, but the panel waits for the answer. From page 1 a step of +1 gives page
// 2 and sends level 3, and an answer for level 3 leads back to page 2. At either end the same
// level is requested again.
void HallVIPLayer::leaf(int step) {
    views::playEffect("click.mp3");
    // Kept within the four pages whatever page an answer left (in 64 bits: no overflow).
    m_page = static_cast<int>(std::clamp(static_cast<long long>(m_page) + step, 0LL, static_cast<long long>(kLastPage)));
    views::sendValue(143, m_page + 1);
}

// The left panel keeps the player's own level while others are browsed. The page is taken from the
// answer, so it corrects the one leaf assumed.
void HallVIPLayer::updateDetail(const __L2E_SHOW_VIP_DETAIL& msg) {
    m_page = pageOf(msg.level);
    if (msg.level <= 1) {
        views::setShown(m_rightButton, true);
        views::setShown(m_leftButton, false);
    } else {
        views::setShown(m_leftButton, true);
        // Level 3 is page 2 and keeps the right arrow; level 4 is page 3 and loses it.
        views::setShown(m_rightButton, m_page <= kLastPage - 1);
    }
    showPrivileges(msg.descript);
}

// A refusal leaves the button ready for another try. Success switches it off here, without waiting
// for a new opening record.
void HallVIPLayer::takeBound(const __L2E_TAKE_VIP_BOUND& msg) {
    if (msg.result != 0) {
        toastCode("vip_take_err%d", msg.result);
        return;
    }
    views::setShown(findIn(m_takeButton, "tip"), false);
    setTitle(m_takeButton, views::text("take_complete"));
    views::setBright(m_takeButton, false);
    views::setEnabled(m_takeButton, false);
}
