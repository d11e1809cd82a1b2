/*
 * Lets the player choose how many items to buy and keeps the count and the total price coloured by
 * whether they suffice. setupView takes the need, the price and the diamonds from the record;
 * changeCount alters the count and redraws both texts; the buy button sends the count with the
 * slot, and updateItemCount books the answer. While a guide step is pending, the close button is
 * the one that can complete it and the others do nothing but click.
 */
#include "views/ItemWayLayer.h"

#include "control/E2LProtocol.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

constexpr int kItemWayLayer = 7;
constexpr int kShopPackageDiamonds = 8;  // the package offered when diamonds run short

// Red means too little, green enough. A null node, or one that is not a Text, is left alone.
void colour(eng::Node* text, bool shortOf) {
    if (auto* t = dynamic_cast<eng::ui::Text*>(text)) t->setTextColor(shortOf ? eng::Color4B::RED : eng::Color4B::GREEN);
}

}  // namespace

LayerFrame ItemWayLayer::frame() {
    LayerFrame f;
    f.file = "csb/hero/way.csb";
    f.layerId = kItemWayLayer;
    f.openSound = false;
    f.close = LayerFrame::Close::Immediate;
    f.clearsAutoPop = false;
    f.releasesCaches = false;  // the hero screen below still shows its pictures
    return f;
}

bool ItemWayLayer::buildView() {
    m_close = find("bg_img/close_button");
    m_count = find("bg_img/buy_bg/count_text");
    m_priceText = find("bg_img/buy_bg/price_text");
    // Closing is silent and at once; a guide on it completes first.
    bindClick(m_close, [this](eng::Ref*) {
        // click() returns true when no step is pending or when the step waits for this button, so
        // closing fails only while the guide wants another one.
        if (!guide().click(1)) return;
        clickClose();
    });
    bindClick(find("bg_img/sweep_bg/sweep_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        if (guide().pending()) return;
        views::sendValue(52, m_slot);
        removeOff();
    });
    bindClick(find("bg_img/buy_bg/buy_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        if (guide().pending()) return;
        __E2L_BUY_EQUIP_ITEM buy;
        buy.count = m_buyCount;
        buy.slot = m_slot;
        views::send(buy);
    });
    bindClick(find("bg_img/buy_bg/reduce_button"), [this](eng::Ref*) { changeCount(-1); });
    bindClick(find("bg_img/buy_bg/plus_button"), [this](eng::Ref*) { changeCount(+1); });
    listen("UPDATE_ITEM_COUNT",
           [this](const void* r) { updateItemCount(*static_cast<const __L2E_UPDATE_ITEM_COUNT*>(r)); });
    useGuide(1, [this](int button) { return button == 1 ? m_close : nullptr; });
    return true;
}

void ItemWayLayer::setupView(const __L2E_SHOW_ITEM_WAY* msg) {
    if (msg != nullptr) {
        // A record count of 0 becomes 1, so the popup opens with at least one item to buy.
        m_stillNeeded = std::max(1, msg->count);
        m_buyCount = m_stillNeeded;
        m_price = msg->price;
        m_diamonds = msg->diamond;
        m_slot = msg->slot;
        views::setNumber(m_count, m_buyCount);
        showPrice();
    }
    playIn();
}

void ItemWayLayer::showCount() {
    views::setNumber(m_count, m_buyCount);
    colour(m_count, m_buyCount < m_stillNeeded);
}

void ItemWayLayer::showPrice() {
    // Widened before the multiplication, since the count has no upper limit and the product could
    // pass the int range. A price of 60 and a count of 3 give 180, shown red with 150 diamonds.
    const long long total = static_cast<long long>(m_price) * m_buyCount;
    views::setNumber(m_priceText, total);
    colour(m_priceText, m_diamonds < total);
}

void ItemWayLayer::changeCount(int delta) {
    views::playEffect("click.mp3");
    if (guide().pending()) return;
    // The count stops at 1 going down.
    m_buyCount = std::max(1, m_buyCount + delta);
    showCount();
    showPrice();
}

void ItemWayLayer::updateItemCount(const __L2E_UPDATE_ITEM_COUNT& msg) {
    switch (msg.result) {
        case 0:
            // The need falls by the count on show when the answer arrives: needing 5 and buying 3
            // leaves 2, and the 3 turns green. The count itself stays for another purchase, so
            // just the colours are redone.
            m_stillNeeded = std::max(0, m_stillNeeded - m_buyCount);
            m_diamonds = msg.diamond;
            colour(m_count, m_buyCount < m_stillNeeded);
            colour(m_priceText, m_diamonds < static_cast<long long>(m_price) * m_buyCount);
            break;
        case 1:
            views::sendValue(141, kShopPackageDiamonds);
            break;
        case 2:
            toast("buy_item_err");
            break;
        default:
            toast("");
            break;
    }
}
