/*
 * Shows a four-page panel that is driven by server answers, not by the taps themselves. A tab tap
 * only sends a request id; the page changes when the matching record reaches a listener set up in
 * buildView, whose handler calls showPage and fills that page. Pages, tabs, their node names and
 * request ids are parallel arrays indexed by the Page value, so their order must stay the same
 * everywhere. Mission rows carry their mission id as node tag, which the row buttons send back and
 * updateActiveBound searches for. Lookups may give nullptr, and the code then skips that part and
 * keeps going.
 */
#include "views/CampaignPanel.h"

#include "services/GameUtils.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace {

constexpr int kDays = kEverydayDays;
// Used just for the labels under the boxes. Whether a box can be taken comes from boxState in the
// records, so changing a number here changes the text and nothing else.
constexpr int kBoxThresholds[kActiveBoxes] = {10, 40, 80, 100};
constexpr const char* kActiveRowFile = "csb/everyday/mission_reward.csb";
constexpr const char* kBoundRowFile = "csb/everyday/mission_reward2.csb";
// Entry i of this table, of kPageNames and of tabRequests in buildView belongs to the Page with
// value i; reordering one means reordering all, enum included.
constexpr const char* kTabNames[4] = {"everyday_button", "everyday_mission_button", "recharge_button", "bound_button"};
constexpr const char* kPageNames[4] = {"everyday_bound_img", "everyday_mission_img", "first_rechage_img",
                                       "bound_mission_img"};

// A node that is null or not a Button fails the cast and is left alone.
void setTitle(eng::Node* button, const std::string& title) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(button)) b->setTitleText(title);
}

void setActive(eng::Node* button, bool active) {
    views::setEnabled(button, active);
    views::setBright(button, active);
}

// Passes a null parent through as a null result, so lookups can be nested without a check at each
// level. The name is looked for on the parent itself, not as a path.
eng::Node* child(eng::Node* parent, const char* name) { return parent != nullptr ? parent->getChildByName(name) : nullptr; }

}  // namespace

LayerFrame CampaignLayer::frame() {
    LayerFrame f;
    f.file = "csb/everyday/everyday.csb";
    f.inAtCreation = true;
    return f;
}

bool CampaignLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    const int tabRequests[4] = {122, 131, 129, 135};
    for (int i = 0; i < 4; ++i) {
        m_tabs[i] = find(std::string("bg_img/") + kTabNames[i]);
        m_pages[i] = find(std::string("bg_img/") + kPageNames[i]);
        // Copied into a local so that the handler holds the id by value; tabRequests is gone once
        // buildView returns.
        const int id = tabRequests[i];
        bindClick(m_tabs[i], [id](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendId(id);
        });
    }
    eng::Node* signIn = m_pages[0];
    for (int day = 1; day <= kDays; ++day) {
        // The day buttons are found by tag, 1 to kDays, and all send the same id without the day.
        // What limits the player to the current day is updateEveryday, which enables that one
        // button.
        bindClick(signIn != nullptr ? signIn->getChildByTag(day) : nullptr, [](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendId(121);
        });
    }
    // The same request goes out whether the button reads as a jump to the recharge or as taking
    // the reward; updateFirstRecharge changes its title and disables it in state 2.
    bindClick(find("bg_img/first_rechage_img/recharge_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(130);
    });

    eng::Node* activity = m_pages[1];
    m_activeList = findIn<eng::ui::ListView>(activity, "active_mission_list");
    for (int k = 1; k <= kActiveBoxes; ++k) {
        eng::Node* box = findIn(activity, GameUtils::format("box%d_button", k));
        // The tag is read at the time of the tap and is the value sent, so it has to identify the
        // box; it is not derived from k here.
        bindClick(box, [box](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendValue(134, box->getTag());
        });
        views::setNumber(findIn(activity, GameUtils::format("thres%d_text", k)), kBoxThresholds[k - 1]);
    }
    m_boundList = find<eng::ui::ListView>("bg_img/bound_mission_img/mission_list");

    // Decoration only: without the platform node or the armature the page just lacks its figure,
    // and buildView still succeeds. The position is half the platform's content size, which puts
    // the figure's origin at the platform's middle.
    if (eng::Node* platform = find("bg_img/first_rechage_img/platform_node")) {
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo("actor/shenyuanboss7.ExportJson");
        if (eng::Armature* boss = eng::Armature::create("shenyuanboss7")) {
            boss->setScale(0.7f);
            boss->getAnimation()->play("wait");
            const eng::Size size = platform->getContentSize();
            boss->setPosition({size.width / 2.f, size.height / 2.f});
            platform->addChild(boss, 10);
        }
    }

    // Each listener gets an untyped record and casts it by hand, so event name and record type
    // must be kept paired; the compiler can't catch a mismatch. Note that SHOW_CAMPAIGN_ACTIVE and
    // UPDATE_CAMPAIGN_ACTIVE share one record type.
    listen("SHOW_EVERYDAY", [this](const void* r) { updateEveryday(*static_cast<const __L2E_SHOW_EVERYDAY*>(r)); });
    listen("SHOW_CAMPAIGN_ACTIVE",
           [this](const void* r) { showActive(*static_cast<const __L2E_SHOW_CAMPAIGN_ACTIVE*>(r), true); });
    // A record that arrives on another page is dropped, not stored. Nothing is lost by it, since
    // the Activity tab requests the list again and SHOW_CAMPAIGN_ACTIVE rebuilds it.
    listen("UPDATE_CAMPAIGN_ACTIVE", [this](const void* r) {
        // The daily reset reaches the page only while it is shown.
        if (m_page == Page::Activity) showActive(*static_cast<const __L2E_SHOW_CAMPAIGN_ACTIVE*>(r), false);
    });
    listen("UPDATE_CAMPAIGN_MISSION_BOUND",
           [this](const void* r) { updateActiveBound(*static_cast<const __L2E_UPDATE_CAMPAIGN_MISSION_BOUND*>(r)); });
    listen("UPDATE_CAMPAIGN_ACTIVE_BOX",
           [this](const void* r) { updateActiveBox(*static_cast<const __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX*>(r)); });
    listen("SHOW_CAMPAIGN_BOUND_MISSION",
           [this](const void* r) { showBoundMission(*static_cast<const __L2E_UPDATE_CAMPAIGN_BOUND_MISSION*>(r)); });
    listen("UPDATE_FIRST_RECHARGE",
           [this](const void* r) { updateFirstRecharge(*static_cast<const __L2E_UPDATE_FIRST_RECHARGE*>(r)); });
    listen("UPDATE_CAMPAIGN_TIP", [this](const void* r) {
        const auto* tip = static_cast<const __L2E_UPDATE_CAMPAIGN_TIP*>(r);
        updateTip(tip->activeTip, tip->boundTip);
    });
    listen("JUMP_LOCKED", [this](const void*) { toast("func_locked"); });
    // A jump: gone at once, no "out" and no sound; the removal waits for the frame's end, so the
    // tap that caused it returns safely while the feature's screen opens.
    listen("HIDE_CAMPAIGN", [this](const void*) { removeOff(); });
    return true;
}

// The Page value is the array index: Page::Activity is 1, so m_pages[1] is shown, the other three
// are hidden, and tab 1 is disabled and dimmed while the others can be tapped. m_page is also what
// the UPDATE_CAMPAIGN_ACTIVE listener checks.
void CampaignLayer::showPage(Page page) {
    m_page = page;
    const int shown = static_cast<int>(page);
    for (int i = 0; i < 4; ++i) {
        views::setShown(m_pages[i], i == shown);
        setActive(m_tabs[i], i != shown);
    }
}

// Only the activity tab (1) and the bound tab (3) have a tip mark. It is reached from the sign-in
// record as well as from UPDATE_CAMPAIGN_TIP, so either can switch a mark off again.
void CampaignLayer::updateTip(bool activeTip, bool boundTip) {
    views::setShown(child(m_tabs[1], "tip"), activeTip);
    views::setShown(child(m_tabs[3], "tip"), boundTip);
}

// Days count from 1 in the tags and in msg.day, but the record's arrays start at 0, hence day - 1.
// With msg.day 3 and state 1, days 1 and 2 get the state mark, day 3 is takeable, and later days
// are neither.
void CampaignLayer::updateEveryday(const __L2E_SHOW_EVERYDAY& msg) {
    showPage(Page::SignIn);
    updateTip(msg.activeTip, msg.boundTip);
    eng::Node* signIn = m_pages[0];
    if (signIn == nullptr) return;
    for (int day = 1; day <= kDays; ++day) {
        eng::Node* button = signIn->getChildByTag(day);
        if (button == nullptr) continue;
        views::setNumber(child(button, "count_text"), msg.count[day - 1]);
        // The draw tickets come with their folder ("ui/lucky/..."); a plain file name is a common icon.
        const std::string& icon = msg.icon[day - 1];
        views::setImage(child(button, "icon"),
                        icon.find('/') != std::string::npos ? icon : GameUtils::format("ui/common/%s", icon.c_str()));
        views::setText(child(button, "name_text"), msg.name[day - 1]);
        views::setShown(child(button, "state_img"), day < msg.day);
        const bool takeable = day == msg.day && msg.state == 1;
        views::setImage(button, takeable ? "ui/common/7daydiban1.png" : "ui/common/7daydiban2.png");
        // Only the touch state is switched, not the brightness as in setActive; the background
        // picture chosen above already shows the difference.
        views::setEnabled(button, takeable);
    }
}

// For states {0, 1, 2, 1} add is called with 1, 3, 0, 2. stateOf runs up to three times per index,
// so it must be cheap and give the same answer each time. An index whose state is none of 0, 1 and
// 2 is never added.
void CampaignLayer::inStateOrder(int count, const std::function<int(int)>& stateOf,
                                 const std::function<void(int)>& add) {
    for (int state : {1, 0, 2}) {
        for (int i = 0; i < count; ++i)
            if (stateOf(i) == state) add(i);
    }
}

// The mission id is taken from the row's tag when the button is tapped, so the row must have been
// tagged by then, and retagging a row redirects its buttons. requestId tells a jump from a take.
void CampaignLayer::bindRowButton(eng::Node* row, const char* file, const char* name, int requestId) {
    bindClick(views::lookupNode(row, name, file), [row, requestId](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendValue(requestId, row->getTag());
    });
}

// Runs on new rows and again on rows already in the list, so every node is set in both directions.
// State 0 shows progress and the jump button, 1 an active take button, 2 the same button still
// visible but disabled and dimmed.
void CampaignLayer::showActiveRowState(eng::Node* row, int state) {
    eng::Node* take = child(row, "take_bound_button");
    views::setShown(take, state != 0);
    setActive(take, state == 1);
    views::setShown(child(row, "count_text"), state == 0);
    views::setShown(child(row, "jump_button"), state == 0);
}

// Unlike the activity rows, the progress text is left visible in every state, and the "go" node
// follows the jump button.
void CampaignLayer::showBoundRowState(eng::Node* row, int state) {
    eng::Node* take = child(row, "take_bound_button");
    views::setShown(take, state != 0);
    setActive(take, state == 1);
    views::setShown(child(row, "jump_button"), state == 0);
    views::setShown(child(row, "go"), state == 0);
}

// State 1 adds the particle effect, state 2 dims the box, and any other state gives a plain bright
// box. Boxes are never disabled here, because tapping a closed or taken one is how its preview is
// requested. The array reference fixes the length, so a shorter array does not compile.
void CampaignLayer::showBoxes(const std::int32_t (&boxState)[kActiveBoxes], int totalActive) {
    eng::Node* activity = m_pages[1];
    for (int k = 1; k <= kActiveBoxes; ++k) {
        eng::Node* box = findIn(activity, GameUtils::format("box%d_button", k));
        views::setShown(child(box, "particle"), boxState[k - 1] == 1);
        views::setBright(box, boxState[k - 1] != 2);
    }
    views::setNumber(findIn(activity, "total_active_text"), totalActive);
    // The bar stops at 100 while the text shows the real total: 135 points give a full bar and the
    // number 135.
    if (auto* bar = findIn<eng::ui::LoadingBar>(activity, "active_bg/active_loadbar"))
        bar->setPercent(static_cast<float>(std::min(totalActive, 100)));
}

// switchPage decides two things: whether the panel moves to the activity page, and whether rows
// are grouped by state or kept in record order. The boxes are refreshed before the list is
// checked, so they are right even without a list.
void CampaignLayer::showActive(const __L2E_SHOW_CAMPAIGN_ACTIVE& msg, bool switchPage) {
    if (switchPage) showPage(Page::Activity);
    showBoxes(msg.boxState, msg.totalActive);
    if (m_activeList == nullptr) return;
    // The rows are rebuilt from scratch; without this each record would append its missions to the
    // old ones.
    m_activeList->removeAllItems();
    // Every list of the record has one entry per mission; never read past the shortest.
    const int count = static_cast<int>(std::min({msg.ids.size(), msg.descripts.size(), msg.doneCounts.size(),
                                                 msg.requiredCounts.size(), msg.points.size(),
                                                 msg.rewardAmounts.size(), msg.states.size()}));
    const auto add = [&](int i) {
        eng::Node* row = views::loadRow(kActiveRowFile);
        row->setTag(msg.ids[static_cast<std::size_t>(i)]);
        const auto at = static_cast<std::size_t>(i);
        views::setText(child(row, "descript_text"), msg.descripts[at]);
        views::setNumber(child(row, "active_val"), msg.points[at]);
        views::setText(child(row, "count_text"), GameUtils::format("%d/%d", msg.doneCounts[at], msg.requiredCounts[at]));
        views::setNumber(child(row, "bound_count_text"), msg.rewardAmounts[at]);
        showActiveRowState(row, msg.states[at]);
        bindRowButton(row, kActiveRowFile, "jump_button", 132);
        bindRowButton(row, kActiveRowFile, "take_bound_button", 133);
        m_activeList->pushBackCustomItem(row);
    };
    if (switchPage) {
        inStateOrder(count, [&](int i) { return msg.states[static_cast<std::size_t>(i)]; }, add);
    } else {
        for (int i = 0; i < count; ++i) add(i);  // after the daily reset: one pass in mission order
    }
}

// Changes the one row in place instead of rebuilding the list, so a mission just taken keeps its
// position until the next SHOW_CAMPAIGN_ACTIVE sorts it into the last group. On a nonzero result
// only the toast appears, and boxes and rows stay as they were.
void CampaignLayer::updateActiveBound(const __L2E_UPDATE_CAMPAIGN_MISSION_BOUND& msg) {
    if (msg.result != 0) {
        toastCode("active_take_err%d", msg.result);
        return;
    }
    showBoxes(msg.boxState, msg.totalActive);
    if (m_activeList == nullptr) return;
    for (eng::Node* row : m_activeList->getItems()) {
        if (row->getTag() == msg.missionId) showActiveRowState(row, msg.state);
    }
}

// Result 0 means the box states have changed, and just the particle and brightness are refreshed,
// the total being left alone. Any other result is treated as a preview rather than an error.
void CampaignLayer::updateActiveBox(const __L2E_UPDATE_CAMPAIGN_ACTIVE_BOX& msg) {
    if (msg.result == 0) {
        eng::Node* activity = m_pages[1];
        for (int k = 1; k <= kActiveBoxes; ++k) {
            eng::Node* box = findIn(activity, GameUtils::format("box%d_button", k));
            views::setShown(child(box, "particle"), msg.boxState[k - 1] == 1);
            views::setBright(box, msg.boxState[k - 1] != 2);
        }
        return;
    }
    // A closed or taken box: its contents, previewed.
    if (m_boxPopup != nullptr) m_boxPopup->removeFromParent();
    m_boxPopup = views::DimPopup::open(this, "csb/everyday/everyday_mission_get.csb", "in", views::DimPopup::Backdrop::Plain);
    if (m_boxPopup == nullptr) return;
    // A negative count becomes 0 and hides all four slots; with 2 entries, slots 1 and 2 are
    // filled and 3 and 4 hidden.
    const int entries = std::clamp(msg.entries, 0, kShowGetEntries);
    for (int n = 1; n <= 4; ++n) {
        eng::Node* icon = m_boxPopup->find(GameUtils::format("icon%d", n));
        eng::Node* count = m_boxPopup->find(GameUtils::format("count_text%d", n));
        views::setShown(icon, n <= entries);
        views::setShown(count, n <= entries);
        // Hidden slots stop here, before the record's arrays are read for them.
        if (n > entries) continue;
        views::setImage(icon, msg.icons[n - 1]);
        views::setNumber(count, msg.amounts[n - 1]);
    }
    m_boxPopup->bindButton("close_button", [this] {
        views::playEffect("click.mp3");
        m_boxPopup->removeFromParent();
        m_boxPopup = nullptr;
    });
}

void CampaignLayer::showBoundMission(const __L2E_UPDATE_CAMPAIGN_BOUND_MISSION& msg) {
    showPage(Page::Bound);
    if (m_boundList == nullptr) return;
    m_boundList->removeAllItems();
    // The arrays are read by index, so the count is clamped before inStateOrder runs; a negative
    // count gives an empty list.
    const int count = std::clamp(msg.missionCount, 0, kBoundMissionsShown);
    inStateOrder(count, [&](int i) { return msg.states[i]; }, [&](int i) {
        eng::Node* row = views::loadRow(kBoundRowFile);
        row->setTag(msg.ids[i]);
        views::setText(child(row, "descript_text"), msg.descripts[i]);
        views::setText(child(row, "count_text"), GameUtils::format("%d/%d", msg.progress[i], msg.targets[i]));
        views::setImage(child(row, "icon"), GameUtils::format("ui/everyday/%s", msg.icons[i].c_str()));
        const int rewards = std::clamp(msg.rewardCounts[i], 0, kBoundRewardsShown);
        for (int n = 1; n <= kBoundRewardsShown; ++n) {
            // The formatted name is a temporary string; it lives until the end of this statement,
            // long enough for child() to use its pointer.
            eng::Node* slot = child(row, GameUtils::format("icon%d", n).c_str());
            views::setShown(slot, n <= rewards);
            // Slots past the reward count are hidden above and must not read the reward arrays.
            if (n > rewards) continue;
            views::setImage(slot, msg.rewardIcon[i][n - 1]);
            views::setNumber(child(slot, "count_text"), msg.rewardAmount[i][n - 1]);
        }
        showBoundRowState(row, msg.states[i]);
        bindRowButton(row, kBoundRowFile, "jump_button", 138);
        bindRowButton(row, kBoundRowFile, "take_bound_button", 137);
        m_boundList->pushBackCustomItem(row);
    });
}

// The state picks the title and the button: 0 and 1 leave it active, 2 disables it.
void CampaignLayer::updateFirstRecharge(const __L2E_UPDATE_FIRST_RECHARGE& msg) {
    showPage(Page::FirstPurchase);
    eng::Node* take = find("bg_img/first_rechage_img/recharge_button");
    static const char* const kTitles[3] = {"jump_recharge", "take_sweep_reward", "take_complete"};
    // Guards the index into kTitles. The page has already been switched by now, and the button
    // keeps its previous title and state.
    if (msg.firstRecharge < 0 || msg.firstRecharge > 2) return;
    setTitle(take, views::text(kTitles[msg.firstRecharge]));
    setActive(take, msg.firstRecharge != 2);
}
