/*
 * Fills the arena hub from one record in setupView and then keeps it current through listeners for
 * tickets, countdown, divisions and rewards. Buttons only send requests; what changes on screen
 * comes from the answers. The countdown runs locally in update, from the seconds last given to
 * updateTicketCD. Three popups (reward, division list, ticket purchase) are each tracked by a
 * member pointer that is cleared in the popup's closing callback, and only if it still points to
 * that same popup.
 */
#include "views/HallArenaLayer.h"

#include "services/GameUtils.h"
#include "services/TimeUtil.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/ListView.h"

namespace {

constexpr int kArenaLayer = 16;
constexpr int kStars = 5;
constexpr const char* kRowFile = "csb/pvp/pvplist.csb";
constexpr const char* kDivisionRowFile = "csb/pvp/divisionlist.csb";

std::string pvp(const std::string& file) { return GameUtils::format("ui/pvp/%s", file.c_str()); }
std::string common(const std::string& file) { return GameUtils::format("ui/common/%s", file.c_str()); }

// A pet slot: its icon and star j shown for j up to the level; an empty icon hides all.
void showPet(eng::Node* slot, const std::string& icon, int level, const std::string& file) {
    if (slot == nullptr) return;
    eng::Node* image = views::lookupNode(slot, "icon", file);
    views::setShown(image, !icon.empty());
    if (!icon.empty()) views::setImage(image, common(icon));
    // Stars are children tagged 1 to 5: level 3 shows tags 1 to 3 and hides the rest, and a level
    // above 5 shows all five.
    for (int j = 1; j <= kStars; ++j) views::setShown(slot->getChildByTag(j), !icon.empty() && j <= level);
}

// An empty name means no sword; the icon is hidden and no image is set from a bare folder path.
void showSword(eng::Node* icon, const std::string& file) {
    views::setShown(icon, !file.empty());
    if (!file.empty()) views::setImage(icon, common(file));
}

}  // namespace

LayerFrame HallArenaLayer::frame() {
    LayerFrame f;
    f.file = "csb/pvp/pvp.csb";
    f.layerId = kArenaLayer;
    f.requestBeforeOpen = 94;  // the ticket countdown
    return f;
}

bool HallArenaLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_right = find("bg_img/right_bg");
    bindClick(findIn(m_right, "start_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(96);
    });
    bindClick(findIn(m_right, "division_button"), [](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendId(95);
    });
    m_addButton = findIn(m_right, "add_button");
    bindClick(m_addButton, [this](eng::Ref*) { clickAddTicket(); });
    m_ticketText = findIn(m_right, "ticket_text");
    m_cdText = findIn(m_right, "cd_text");

    listen("SHOW_ARENA_DIVISION",
           [this](const void* r) { showDivision(*static_cast<const __L2E_SHOW_ARENA_DIVISION*>(r)); });
    // On success the layer leaves; on failure it stays open with a toast built from the result
    // code, so the player can try again.
    listen("ARENA_START_MATCH_OPP", [this](const void* r) {
        const int result = static_cast<const __L2E_ARENA_START_MATCH_OPP*>(r)->result;
        if (result == 0) {
            leave();  // the hall puts up the matching screen
        } else {
            toastCode("arena_start_err%d", result);
        }
    });
    listen("BUY_ARENA_TICKET",
           [this](const void* r) { buyTicket(static_cast<const __L2E_BUY_ARENA_TICKET*>(r)->result); });
    listen("UPDATE_ARENA_TICKET", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_UPDATE_ARENA_TICKET*>(r);
        showTickets(msg.tickets, msg.maxTickets);
    });
    listen("UPDATE_ARENA_TICKET_CD",
           [this](const void* r) { updateTicketCD(static_cast<const __L2E_UPDATE_ARENA_TICKET_CD*>(r)->seconds); });
    listen("SHOW_ARENA_REWARD", [this](const void* r) {
        const auto& msg = *static_cast<const __L2E_SHOW_ARENA_REWARD*>(r);
        showReward(msg.rewardGold, msg.rewardFame, msg.icon, msg.icon2);
    });
    // Needed for the countdown, which is advanced in update.
    scheduleUpdate();
    return true;
}

// Without a record the layer still plays its entrance, just unfilled. buildView must have run
// first, since m_right and the ticket nodes are looked up there.
void HallArenaLayer::setupView(const __L2E_SHOW_HALL_ARENA* msg) {
    if (msg == nullptr) {
        playIn();
        return;
    }
    const std::string file = frameSetup().file;
    views::setNumber(findIn(m_right, "place_bg/place_text"), msg->place);
    views::setNumber(findIn(m_right, "score_bg/score_text"), msg->score);
    views::setNumber(findIn(m_right, "force_bg/force_text"), msg->force);
    // Sets the text only; the running count in m_ticketSeconds is started by updateTicketCD.
    // showTickets below then hides this text if the tickets are full.
    views::setText(m_cdText, TimeUtil::timeFormatToMS(msg->ticketSeconds));
    showTickets(msg->tickets, msg->maxTickets);
    eng::Node* division = findIn(m_right, "division_icon");
    views::setImage(division, pvp(msg->divisionIcon));
    views::setImage(findIn(division, "division_icon2"), pvp(msg->divisionIcon2));
    showSword(findIn(m_right, "sword_bg/icon"), msg->swordIcon);
    for (int k = 0; k < 3; ++k)
        showPet(findIn(m_right, GameUtils::format("pet%d_bg", k + 1)), msg->petIcon[k], msg->petLevel[k], file);

    if (auto* list = find<eng::ui::ListView>("bg_img/left_bg/rank_list")) {
        // Clears earlier rows so that a second call does not double the list.
        list->removeAllItems();
        for (int i = 0; i < kArenaHubRows; ++i) {
            eng::Node* row = views::loadRow(kRowFile);
            const auto at = [row](std::string_view path) { return views::lookupNode(row, path, kRowFile); };
            const int place = msg->rowPlace[i];
            // Places 1 to 3 show a picture and the rest a number: place 2 loads
            // "common_font_2.png", place 4 shows the text 4. Anything below 1 also falls to the
            // number.
            const bool medal = place >= 1 && place <= 3;
            eng::Node* placeIcon = at("place_icon");
            views::setShown(placeIcon, medal);
            if (medal) views::setImage(placeIcon, pvp(GameUtils::format("common_font_%d.png", place)));
            eng::Node* placeText = at("place_text");
            views::setShown(placeText, !medal);
            if (!medal) views::setNumber(placeText, place);
            views::setImage(at("job_bg/job_icon"), common(msg->rowJobIcon[i]));
            views::setText(at("name_text"), msg->rowName[i]);
            views::setNumber(at("score_text"), msg->rowScore[i]);
            views::setNumber(at("level_atlas"), msg->rowLevel[i]);
            views::setNumber(at("force_text"), msg->rowForce[i]);
            showSword(at("sword_bg/icon"), msg->rowSwordIcon[i]);
            for (int k = 0; k < 3; ++k)
                showPet(at(GameUtils::format("pet%d_bg", k + 1)), msg->rowPetIcon[i][k], msg->rowPetLevel[i][k], kRowFile);
            list->pushBackCustomItem(row);
        }
    }
    playIn();
    // Comes after playIn and only for a positive rewardState; the popup shows this record's own
    // division icons.
    if (msg->rewardState > 0) showReward(msg->rewardGold, msg->rewardFame, msg->divisionIcon, msg->divisionIcon2);
}

// At 3/5 the countdown and the add button are visible; at 5/5 both are hidden, as there is nothing
// to wait for or to buy.
void HallArenaLayer::showTickets(int tickets, int maxTickets) {
    views::setText(m_ticketText, GameUtils::format("%d/%d", tickets, maxTickets));
    views::setShown(m_cdText, tickets != maxTickets);
    views::setShown(m_addButton, tickets != maxTickets);
}

// A negative value means no countdown and hides the text and the add button. Zero still shows
// both, but update has nothing left to count.
void HallArenaLayer::updateTicketCD(int seconds) {
    const bool counting = seconds >= 0;
    views::setShown(m_cdText, counting);
    views::setShown(m_addButton, counting);
    if (!counting) return;
    m_ticketSeconds = static_cast<float>(seconds);
    views::setText(m_cdText, TimeUtil::timeFormatToMS(seconds));
}

void HallArenaLayer::update(float dt) {
    HallLayer::update(dt);
    if (m_ticketSeconds <= 0.f) return;  // the text keeps its last value until the next count
    m_ticketSeconds -= dt;
    // The cast cuts off the fraction, so 59.98 seconds show as 59. A last step that ends slightly
    // below zero, such as -0.01, still becomes 0.
    views::setText(m_cdText, TimeUtil::timeFormatToMS(static_cast<std::int64_t>(m_ticketSeconds)));
}

// ---- popups ----

// One reward popup at most: a second offer refills the open one, so the reward is taken once.
void HallArenaLayer::showReward(int gold, int fame, const std::string& icon, const std::string& icon2) {
    // A popup that is already closing counts as gone, since its touch has been used; a new offer
    // then gets a popup of its own.
    if (m_reward == nullptr || m_reward->isClosing()) {
        m_reward = views::DimPopup::open(this, "csb/za/pvpget.csb");
        if (m_reward == nullptr) return;
        auto* touch = eng::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        views::DimPopup* popup = m_reward;
        touch->onTouchBegan = [this, popup](eng::Touch*, eng::Event*) {
            // The listener remembers its own popup, so a touch on an older one still on screen
            // can't close its successor. Returning true with swallowing on claims the touch in
            // either case, and it does not reach the layers below.
            if (popup == m_reward) onTouchReward();
            return true;
        };
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, m_reward->root());
    }
    // Runs for a new popup and for a reused one alike, so an open popup takes over the latest
    // amounts and icons.
    views::setNumber(m_reward->find("gold_count"), gold);
    views::setNumber(m_reward->find("fame_count"), fame);
    views::setImage(m_reward->find("division_icon1"), pvp(icon));
    views::setImage(m_reward->find("division_icon2"), pvp(icon2));
}

void HallArenaLayer::onTouchReward() {
    // Once closing has begun, further taps end here, so request 101 goes out once per popup.
    if (m_reward == nullptr || m_reward->isClosing()) return;
    views::DimPopup* popup = m_reward;
    popup->close(false, [this, popup] {
        // By the time the callback runs, showReward may have opened another popup; the comparison
        // keeps that newer pointer.
        if (m_reward == popup) m_reward = nullptr;
        views::sendId(101);
    });
}

// An answer that arrives while the list is open replaces the popup instead of stacking a second
// one.
void HallArenaLayer::showDivision(const __L2E_SHOW_ARENA_DIVISION& msg) {
    if (m_division != nullptr) m_division->removeFromParent();
    m_division = views::DimPopup::open(this, "csb/pvp/division.csb");
    if (m_division == nullptr) return;
    views::DimPopup* popup = m_division;
    m_division->bindButton("close_button", [this, popup] {
        popup->close(true, [this, popup] {
            if (m_division == popup) m_division = nullptr;
        });
    });
    auto* list = m_division->find<eng::ui::ListView>("division_list");
    if (list == nullptr) return;
    list->removeAllItems();
    for (int d = 0; d < kArenaDivisions; ++d) {
        eng::Node* row = views::loadRow(kDivisionRowFile);
        const auto at = [row](std::string_view path) { return views::lookupNode(row, path, kDivisionRowFile); };
        views::setNumber(at("gold_text"), msg.rewardGold[d]);
        views::setNumber(at("fame_text"), msg.rewardFame[d]);
        views::setImage(at("division_icon1"), pvp(msg.icon[d]));
        views::setImage(at("division_icon2"), pvp(msg.icon2[d]));
        views::setNumber(at("min_score_text"), msg.minScore[d]);
        eng::Node* ceiling = at("max_score_text");
        // A maximum of 0 or less marks a division without an upper limit; the number set below is
        // then simply not visible.
        views::setShown(ceiling, msg.maxScore[d] > 0);  // the top division has none
        views::setNumber(ceiling, msg.maxScore[d]);
        list->pushBackCustomItem(row);
    }
}

void HallArenaLayer::clickAddTicket() {
    views::playEffect("click.mp3");
    // m_buy is cleared only in the closing callback, so taps on the add button are also ignored
    // while the popup is on its way out.
    if (m_buy != nullptr) return;  // one purchase at a time
    m_buy = views::DimPopup::open(this, "csb/abyss/buy.csb");
    if (m_buy == nullptr) return;
    views::DimPopup* popup = m_buy;
    m_buy->bindButton("close_button", [this, popup] {
        popup->close(true, [this, popup] {
            if (m_buy == popup) m_buy = nullptr;
        });
    });
    views::setText(m_buy->find("price_text"), "50");
    // The popup stays open after the request; buyTicket closes it when the answer is a success.
    m_buy->bindButton("buy_button", [] {
        views::playEffect("click.mp3");
        views::sendId(100);
    });
    // This popup does not use these two texts, so they are hidden.
    views::setShown(m_buy->find("count_text"), false);
    views::setShown(m_buy->find("Text_4_0_0"), false);
}

// Every nonzero result gives the same toast and leaves the popup open. On success only the popup
// is closed; the new ticket number is shown by the UPDATE_ARENA_TICKET listener.
void HallArenaLayer::buyTicket(int result) {
    if (result != 0) {
        toast("diamond_not_enough");
        return;
    }
    // The player may have closed the popup before the answer came, and then there is nothing left
    // to do.
    if (m_buy == nullptr) return;
    views::DimPopup* popup = m_buy;
    popup->close(false, [this, popup] {
        if (m_buy == popup) m_buy = nullptr;
    });
}
