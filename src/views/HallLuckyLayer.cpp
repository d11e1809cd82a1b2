/*
 * Runs the lucky draw screen: buttons only send requests, and the screen changes when the matching
 * named event brings the answer. Each answer handler refreshes ticket counts, free-draw state or
 * countdowns, and a successful draw then opens a result popup over the updated screen. Both pools
 * share the same code through an index into m_pools, whose seconds update() counts down locally
 * between answers. A draw refused for lack of special tickets leads into the purchase popup, which
 * m_buyPopup tracks so that at most one is tracked and reused at a time.
 */
#include "views/HallLuckyLayer.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "services/TimeUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <climits>

namespace {

// These two values index m_pools and the local array in onCountdowns(), so they must stay 0 and 1.
constexpr int kNormal = 0;
constexpr int kSpecial = 1;
// Used only for the price shown in the purchase popup; the buy request carries the count, not the
// price.
constexpr int kTicketPrice = 100;  // diamonds a special ticket
constexpr const char* kFragmentMark = "ui/common/Enemy_icon_0.png";
constexpr eng::Size kFragmentMarkSize{30.f, 30.f};

}  // namespace

LayerFrame HallLuckyLayer::frame() {
    LayerFrame f;
    f.file = "csb/lucky/lucky.csb";
    f.openSound = false;
    // layerId stays 0 here, so the end of "in" sends this request and no open-layer message.
    f.requestInstead = 126;  // the countdowns of both free draws
    f.loopAfterIn = "play";
    return f;
}

bool HallLuckyLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_pools[kNormal].drawButton = find("bg_img/normal_draw_button");
    m_pools[kNormal].cdText = find("bg_img/normal_CD");
    m_pools[kSpecial].drawButton = find("bg_img/special_draw_button");
    m_pools[kSpecial].cdText = find("bg_img/special_CD");
    m_normalTickets = find("bg_img/normal_ticket_bg/count_text");
    m_specialTickets = find("bg_img/special_ticket_bg/ticket_count");
    m_specialTenTickets = find("bg_img/special_ten_bg/count_text");

    // The id is captured by value, since the click handler outlives this helper and buildView()
    // itself.
    const auto request = [this](eng::Node* button, int id) {
        bindClick(button, [id](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendId(id);
        });
    };
    request(m_pools[kNormal].drawButton, 123);
    request(m_pools[kSpecial].drawButton, 124);
    request(find("bg_img/special_ten_draw_button"), 125);
    bindClick(find("bg_img/normal_button"), [this](eng::Ref*) { openRewardList("csb/lucky/luckyreward1.csb"); });
    bindClick(find("bg_img/special_button"), [this](eng::Ref*) { openRewardList("csb/lucky/luckyreward2.csb"); });
    bindClick(find("bg_img/special_ticket_bg/add_ticket_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        openPurchase(1);
    });

    // Both single draws arrive as the same record type, so the event name alone tells the pools
    // apart; the index is fixed here in each handler.
    listen("SHOW_DRAW_NORMAL_ONE", [this](const void* r) { onDrawOne(kNormal, *static_cast<const __L2E_DRAW_ONE*>(r)); });
    listen("SHOW_DRAW_SPECIAL_ONE", [this](const void* r) { onDrawOne(kSpecial, *static_cast<const __L2E_DRAW_ONE*>(r)); });
    listen("SHOW_DRAW_SPECIAL_TEN", [this](const void* r) { onDrawTen(*static_cast<const __L2E_DRAW_TEN*>(r)); });
    listen("UPDATE_FREE_NORMAL", [this](const void* r) { onFreeDraw(kNormal, *static_cast<const __L2E_UPDATE_FREE_DRAW*>(r)); });
    listen("UPDATE_FREE_SPECIAL", [this](const void* r) { onFreeDraw(kSpecial, *static_cast<const __L2E_UPDATE_FREE_DRAW*>(r)); });
    listen("UPDATE_LUCKY_CD", [this](const void* r) { onCountdowns(*static_cast<const __L2E_UPDATE_LUCKY_CD*>(r)); });
    listen("UPDATE_SPECIAL_TICKET",
           [this](const void* r) { onTicketBought(*static_cast<const __L2E_UPDATE_SPECIAL_TICKET*>(r)); });
    // HallLayer schedules updates only from useVitDisplay(), which this layer does not call, so it
    // has to ask for them itself.
    scheduleUpdate();
    return true;
}

// A null record leaves the texts as the layout has them, but the layer still plays in, and the end
// of "in" still requests the countdowns.
void HallLuckyLayer::setupView(const __L2E_SHOW_HALL_LUCKY* msg) {
    if (msg != nullptr) {
        showTickets(msg->normalTicket, msg->specialTicket);
        showPool(kNormal, msg->normalState);
        showPool(kSpecial, msg->specialState);
    }
    playIn();
}

// A pool with its free draw available says so on its button and hides its countdown.
void HallLuckyLayer::showPool(int pool, int freeState) {
    // Only state 1 counts as free; any other value shows the paid title and the countdown.
    const bool free = freeState == 1;
    Pool& p = m_pools[pool];
    if (auto* button = dynamic_cast<eng::ui::Button*>(p.drawButton))
        button->setTitleText(views::text(free ? "free_draw_one" : "draw_one"));
    views::setShown(p.cdText, !free);
    views::setShown(p.drawButton != nullptr ? p.drawButton->getChildByName("tip") : nullptr, free);
}

// Writes the text only; neither the pool's running seconds nor the visibility changes here.
void HallLuckyLayer::showSeconds(int pool, int seconds) {
    views::setText(m_pools[pool].cdText, TimeUtil::timeFormatToHMS(seconds));
}

void HallLuckyLayer::showTickets(int normal, int special) {
    views::setText(m_normalTickets, GameUtils::format("%d/1", normal));
    showSpecialTickets(special);
}

// One count feeds two labels with different needs: 7 tickets read "7/1" beside the single draw and
// "7/10" beside the ten-fold one.
void HallLuckyLayer::showSpecialTickets(int special) {
    views::setText(m_specialTickets, GameUtils::format("%d/1", special));
    views::setText(m_specialTenTickets, GameUtils::format("%d/10", special));
}

void HallLuckyLayer::onCountdowns(const __L2E_UPDATE_LUCKY_CD& msg) {
    // The order follows kNormal and kSpecial, so the loop can use the pool index for both arrays.
    const int seconds[2] = {msg.normalSeconds, msg.specialSeconds};
    for (int pool : {kNormal, kSpecial}) {
        m_pools[pool].seconds = static_cast<float>(seconds[pool]);
        if (seconds[pool] > 0) showSeconds(pool, seconds[pool]);
        // A pool with no time left has its countdown hidden, and update() then skips it because
        // its seconds are not above 0.
        views::setShown(m_pools[pool].cdText, seconds[pool] > 0);
    }
    m_counting = true;
}

void HallLuckyLayer::update(float dt) {
    HallLayer::update(dt);
    if (!m_counting) return;
    for (Pool& p : m_pools) {
        // A finished pool is skipped, so "ready_refresh" is written once, in the frame that
        // crosses zero. With 0.5 s left and dt = 0.6 the value becomes -0.1, the text changes, and
        // later frames pass over the pool. While time remains, the cast drops the fraction: 59.9
        // shows as 59 seconds.
        if (p.seconds <= 0.f) continue;
        p.seconds -= dt;
        views::setText(p.cdText, p.seconds <= 0.f ? views::text("ready_refresh")
                                                  : TimeUtil::timeFormatToHMS(static_cast<std::int64_t>(p.seconds)));
        views::setShown(p.cdText, true);
    }
}

void HallLuckyLayer::onFreeDraw(int pool, const __L2E_UPDATE_FREE_DRAW& msg) {
    // The record has fields for both pools; only those of the pool named by the event are read.
    showSeconds(pool, pool == kNormal ? msg.normalCountdown : msg.specialCountdown);
    showPool(pool, pool == kNormal ? msg.normalState : msg.specialState);
}

void HallLuckyLayer::onTicketBought(const __L2E_UPDATE_SPECIAL_TICKET& msg) {
    // A refusal leaves the counts alone. Neither outcome closes the purchase popup, so the player
    // can go on buying.
    if (msg.result != 0) {
        toast("diamond_not_enough");
        return;
    }
    showSpecialTickets(msg.specialTicket);
}

void HallLuckyLayer::onDrawOne(int pool, const __L2E_DRAW_ONE& msg) {
    if (msg.result != 0) {
        // Code 3 is special only for the special pool; in the normal pool it becomes a toast like
        // any other error.
        if (pool == kSpecial && msg.result == 3) {
            openPurchase(1);  // no special ticket: offer one
        } else {
            toastCode(pool == kNormal ? "normal_draw_err%d" : "special_draw_err%d", msg.result);
        }
        return;
    }
    const int countdown = pool == kNormal ? msg.normalCountdown : msg.specialCountdown;
    // A countdown of 0 leaves the running timer and its text untouched. A positive one restarts
    // the timer that update() counts down.
    if (countdown != 0) {
        m_pools[pool].seconds = static_cast<float>(countdown);
        showSeconds(pool, countdown);
    }
    if (pool == kNormal) {
        views::setText(m_normalTickets, GameUtils::format("%d/1", msg.normalTicket));
    } else {
        showSpecialTickets(msg.specialTicket);
    }
    showPool(pool, pool == kNormal ? msg.normalState : msg.specialState);

    views::DimPopup* popup = openResult("csb/lucky/luckyget1.csb");
    if (popup != nullptr) fillResult(popup->find("icon"), msg.icon, msg.name, msg.count, msg.fragment);
}

void HallLuckyLayer::onDrawTen(const __L2E_DRAW_TEN& msg) {
    // The offer covers the shortfall, kept between 1 and kDrawTen: 7 tickets offer 3, a count of
    // 12 gives -2 and is raised to 1, and a count of -5 gives 15 and is lowered to 10. The
    // subtraction is done in long long so that an extreme negative count cannot overflow int.
    if (msg.result == 2) {
        // The tickets missing for ten (a record's count is never trusted to be in range).
        openPurchase(static_cast<int>(std::clamp(static_cast<long long>(kDrawTen) - msg.specialTicket, 1LL,
                                                 static_cast<long long>(kDrawTen))));
        return;
    }
    if (msg.result != 0) {
        toastCode("special_draw_err%d", msg.result);
        return;
    }
    showSpecialTickets(msg.specialTicket);
    showPool(kSpecial, msg.specialState);
    views::DimPopup* popup = openResult("csb/lucky/luckyget2.csb");
    if (popup == nullptr || popup->panel() == nullptr) return;
    for (int i = 0; i < kDrawTen; ++i) {
        // The layout tags its icons from 1 while the record's arrays start at 0, so entry 0 fills
        // the icon with tag 1. A tag that is absent gives null, which fillResult() skips.
        fillResult(popup->panel()->getChildByTag(i + 1), msg.icon[i], msg.name[i], msg.count[i], msg.fragment[i]);
    }
}

views::DimPopup* HallLuckyLayer::openResult(const char* file) {
    views::DimPopup* popup = views::DimPopup::open(this, file, "", views::DimPopup::Backdrop::Plain);
    if (popup == nullptr) return nullptr;
    // Touches do nothing until "play" has ended; then the first one closes the popup.
    views::playOnce(popup->timeline(), "play", [popup] { popup->onTouch([popup] { popup->close(false); }); });
    return popup;
}

void HallLuckyLayer::fillResult(eng::Node* icon, const std::string& path, const std::string& name, int count,
                                bool fragment) {
    if (icon == nullptr) return;
    views::setImage(icon, path);
    views::setText(icon->getChildByName("name"), name);
    views::setNumber(icon->getChildByName("count"), count);
    // Both callers pass icons of a popup they have just opened; filling the same icon twice would
    // add a second mark, as nothing here removes an earlier one.
    if (!fragment) return;
    eng::ui::ImageView* mark = eng::ui::ImageView::create(kFragmentMark);
    if (mark == nullptr) return;
    // Without its picture the mark keeps a size of its own, so that it still shows.
    if (mark->getContentSize().width <= 0.f || mark->getContentSize().height <= 0.f)
        mark->setContentSize(kFragmentMarkSize);
    const eng::Size size = icon->getContentSize();
    // Child positions count from the icon's own corner, so half its size centres the mark: an 80
    // by 60 icon puts it at (40, 30).
    mark->setPosition({size.width / 2.f, size.height / 2.f});
    icon->addChild(mark);
}

void HallLuckyLayer::openRewardList(const char* file) {
    views::playEffect("click.mp3");
    views::DimPopup* popup = views::DimPopup::open(this, file, "in", views::DimPopup::Backdrop::Plain);
    if (popup != nullptr) popup->bindButton("close_button", [popup] { popup->close(true); });
}

void HallLuckyLayer::openPurchase(int count) {
    // If a popup is already tracked, it is reused and only its count is replaced, so the buttons
    // are bound once per popup.
    if (m_buyPopup == nullptr) {
        m_buyPopup = views::DimPopup::open(this, "csb/lucky/luckybuy.csb", "in", views::DimPopup::Backdrop::Plain);
        if (m_buyPopup == nullptr) return;
        m_buyPopup->bindButton("buy_bg/plus_button", [this] {
            // Adding 1 to INT_MAX would be signed overflow, which is undefined in C++, so the
            // button stops there.
            if (m_buyCount < INT_MAX) setPurchaseCount(m_buyCount + 1);  // the count has no cap of its own
        });
        // No lower check is needed here: at 1 this passes 0, and setPurchaseCount() raises it back
        // to 1.
        m_buyPopup->bindButton("buy_bg/reduce_button", [this] { setPurchaseCount(m_buyCount - 1); });
        m_buyPopup->bindButton("buy_button", [this] {
            views::playEffect("click.mp3");
            // Sends the count as it stands now, not as it was at binding, because the handler
            // reads the member. The answer comes back through onTicketBought().
            views::sendValue(127, m_buyCount);
        });
        m_buyPopup->bindButton("close_button", [this] {
            m_buyPopup->close(true, [this] {
                // Forgetting the popup once it has closed lets the next openPurchase() build a new
                // one and keeps setPurchaseCount() from using the old pointer.
                m_buyPopup = nullptr;
                m_buyCount = 0;
            });
        });
    }
    setPurchaseCount(count);
}

void HallLuckyLayer::setPurchaseCount(int count) {
    // The count is at least 1 whenever it is set here, so a purchase of zero tickets cannot be
    // chosen. The 0 written on closing only marks that no purchase is open.
    m_buyCount = std::max(1, count);
    if (m_buyPopup == nullptr) return;
    views::setNumber(m_buyPopup->find("buy_bg/count_text"), m_buyCount);
    // Widened before multiplying: 3 tickets cost 300, but 30,000,000 would cost 3,000,000,000,
    // more than a 32-bit int can hold.
    views::setText(m_buyPopup->find("buy_bg/price_text"),
                   Convert2String(static_cast<long long>(m_buyCount) * kTicketPrice));
}
