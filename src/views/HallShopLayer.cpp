/*
 * Fills the shop window from a shop record and turns taps into numbered requests. The opening
 * record and each later SHOW_SHOP record both go through updateShop, which sets the chosen tab and
 * rebuilds the list row by row with addItem. m_tab is the state they share: addItem picks the row
 * layout and its fields from it, so it must be set before rows are built. A tab tap only sends a
 * request; the tabs and the list change when a record arrives.
 */
#include "views/HallShopLayer.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "views/PackageLayers.h"

#include <algorithm>

namespace {

constexpr int kTabs = 3;
constexpr int kWanLimit = 100000;  // above it the gold tab writes amounts in ten thousands

std::string itemFile(int tab) { return GameUtils::format("csb/shop/shop_package%d.csb", tab); }

}  // namespace

LayerFrame HallShopLayer::frame() {
    LayerFrame f;
    f.file = "csb/shop/shop.csb";
    return f;
}

bool HallShopLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    m_tabs = find("bg_img/button_bg");
    m_list = find<eng::ui::ListView>("bg_img/item_list");
    // Tabs are found by tags 1 to 3, and the handler copies its number, so it does not depend on
    // the loop variable.
    for (int tab = 1; tab <= kTabs; ++tab) {
        bindClick(m_tabs != nullptr ? m_tabs->getChildByTag(tab) : nullptr, [this, tab](eng::Ref*) { clickTab(tab); });
    }
    listen("SHOW_SHOP", [this](const void* r) { updateShop(*static_cast<const __L2E_SHOW_HALL_SHOP*>(r)); });
    listen("SHOW_PACKAGE_RESULT", [this](const void* r) {
        // A detail popup over the shop shows its own refusal.
        if (static_cast<const __L2E_SHOW_PACKAGE_RESULT*>(r)->result == 2 && !PackageDetailLayer::showsPurchaseResult())
            toast("diamond_not_enough");
    });
    return true;
}

// A null record skips the filling, but the opening animation still plays.
void HallShopLayer::setupView(const __L2E_SHOW_HALL_SHOP* msg) {
    if (msg != nullptr) updateShop(*msg);
    playIn();
}

void HallShopLayer::updateShop(const __L2E_SHOW_HALL_SHOP& msg) {
    // Type 5 becomes tab 3. A type with no tab, such as 4, leaves all three buttons enabled and
    // addItem then adds no rows.
    m_tab = tabOfType(msg.type);
    for (int tab = 1; tab <= kTabs; ++tab) {
        eng::Node* button = m_tabs != nullptr ? m_tabs->getChildByTag(tab) : nullptr;
        views::setBright(button, tab != m_tab);
        views::setEnabled(button, tab != m_tab);
    }
    if (m_list == nullptr) return;
    m_list->removeAllItems();
    // The record holds kShopTabItems whatever its count says.
    const int items = std::clamp(msg.count, 0, kShopTabItems);
    // The clamp turns a negative count into an empty list and stops a large one at the end of the
    // record's arrays.
    for (int i = 0; i < items; ++i) addItem(msg, i);
}

void HallShopLayer::addItem(const __L2E_SHOW_HALL_SHOP& msg, int i) {
    if (m_tab < 1 || m_tab > kTabs) return;
    const std::string file = itemFile(m_tab);
    eng::Node* item = views::loadRow(file);
    // The tag carries the item id to the click handlers below, so nothing else may use it.
    item->setTag(msg.itemId[i]);
    auto part = [&](const char* name) { return views::lookupNode(item, name, file); };
    views::setText(part("name_text"), msg.name[i]);
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(part("icon"))) icon->setUnifySizeEnabled(true);
    views::setImage(part("icon"), GameUtils::format("ui/common/%s", msg.icon[i].c_str()));
    const std::string price = Convert2String(msg.price[i]);
    const int amount = msg.amount[i];
    // The recharge row splits the amount over two texts: 600 writes 300 in each.
    if (m_tab == 1) {
        views::setNumber(part("count_text1"), amount / 2);
        views::setNumber(part("count_text2"), amount / 2);
        views::setText(views::lookupNode(item, "price_bg/price_text", file), price);
    } else if (m_tab == 2) {
        views::setText(views::lookupNode(item, "price_bg/price_text", file), price);
    } else {
        // 100000 is written in full; 129999 becomes 12 in the price_wan text, as the division
        // drops the rest.
        views::setText(part("count_text"), amount <= kWanLimit
                                               ? std::to_string(amount)
                                               : GameUtils::format(views::text("price_wan").c_str(), amount / 10000));
        views::setText(part("price_text"), price);
    }

    const auto bindItemButton = [this, item](eng::Node* button, int requestId) {
        if (auto* widget = dynamic_cast<eng::ui::Widget*>(button)) widget->setSwallowTouches(false);  // the list scrolls
        bindClick(button, [item, requestId](eng::Ref*) {
            views::playEffect("click.mp3");
            views::sendValue(requestId, item->getTag());
        });
    };
    bindItemButton(part("ok_button"), 140);
    if (m_tab == 2) bindItemButton(part("detail_button"), 141);

    // The timeline must run as an action of the row before its loop is started.
    eng::Timeline* timeline = eng::StudioLoader::createTimeline(file);
    if (timeline != nullptr) {
        item->runAction(timeline);
        views::playLoop(timeline, "play");
    }
    m_list->pushBackCustomItem(item);
}

// m_tab stays as it is here, so the old tab remains shown until an answer comes. Tab 3 is sent as
// type 5.
void HallShopLayer::clickTab(int tab) {
    if (tab == m_tab) return;
    views::playEffect("click.mp3");
    views::sendValue(139, typeOfTab(tab));
}
