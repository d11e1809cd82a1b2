/*
 * Fills the content list of a package and runs the two popups that buy one. Both keep the item id
 * from their record, send it with request 140 and listen for "SHOW_PACKAGE_RESULT". The detail
 * popup closes as it sends and afterwards reports just a refusal; the novice offer stays open and
 * switches its button off once the answer says it is bought. Both hear the same event, so a count
 * of living detail popups decides which of them toasts the refusal.
 */
#include "views/PackageLayers.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {

// Loads the picture while keeping the widget's own size.
void setImageKeepingSize(eng::Node* widget, const std::string& path) {
    // Set before the load, so that the new picture already falls under it. A widget that is not an
    // ImageView just gets the plain load.
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(widget)) image->setUnifySizeEnabled(true);
    views::setImage(widget, path);
}

}  // namespace

void fillPackageContents(eng::ui::ListView* list, int count, int capacity, const std::string* icons,
                         const std::int32_t* amounts) {
    if (list == nullptr) return;
    list->removeAllItems();
    // With a capacity of 8, a count of 12 gives 8 rows and a count of -1 none. The capacity passed
    // in must not exceed the length of either array.
    const int rows = std::clamp(count, 0, capacity);
    for (int i = 0; i < rows; ++i) {
        eng::Node* row = views::loadRow("csb/shop/package_item.csb");
        setImageKeepingSize(views::lookupNode(row, "icon", "csb/shop/package_item.csb"), icons[i]);
        views::setNumber(views::lookupNode(row, "count_text", "csb/shop/package_item.csb"), amounts[i]);
        list->pushBackCustomItem(row);
    }
}

// ---- package detail ----------------------------------------------------------------------------

PackageDetailLayer::PackageDetailLayer() : HallLayer(frame()) { ++s_alive; }

// Pairs with the constructor, so a popup that is still playing "out" counts as alive and keeps the
// refusal for itself.
PackageDetailLayer::~PackageDetailLayer() { --s_alive; }

LayerFrame PackageDetailLayer::frame() {
    LayerFrame f;
    f.file = "csb/shop/package_detail.csb";
    f.openSound = false;
    f.releasesCaches = false;
    return f;
}

bool PackageDetailLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    bindClick(find("bg_img/ok_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendValue(140, m_itemId);
        clickClose();  // its buttons are dead from here: one purchase per popup
    });
    // The answer arrives inside the tap, while the popup plays "out": a refusal is toasted on
    // what lies under it, so it outlives the popup.
    listen("SHOW_PACKAGE_RESULT", [this](const void* r) {
        // Result 2 is the one refusal shown here; other results pass without a message.
        if (static_cast<const __L2E_SHOW_PACKAGE_RESULT*>(r)->result != 2) return;
        // Without a parent the toast falls back to the popup itself.
        views::showToast(getParent() != nullptr ? getParent() : this, "diamond_not_enough");
    });
    return true;
}

void PackageDetailLayer::setupView(const __L2E_SHOW_PACKAGE_DETAIL* msg) {
    if (msg != nullptr) {
        m_itemId = msg->itemId;
        views::setText(find("bg_img/price_bg/price_text"), Convert2String(msg->price));
        setImageKeepingSize(find("bg_img/title_bg/title_img"), GameUtils::format("ui/shop/%s", msg->titleImg.c_str()));
        setImageKeepingSize(find("bg_img/package_img"), GameUtils::format("ui/common/%s", msg->packageImg.c_str()));
        fillPackageContents(find<eng::ui::ListView>("bg_img/item_list"), msg->contentCount, kPackageContents,
                            msg->contentIcon, msg->contentAmount);
    }
    playIn();
}

// ---- novice offer ------------------------------------------------------------------------------

LayerFrame HallNoviceLayer::frame() {
    LayerFrame f;
    f.file = "csb/novice/novice.csb";
    f.openSound = false;
    return f;
}

bool HallNoviceLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    bindClick(find("bg_img/ok_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        // Unlike the detail popup this one does not close, because updateBuyResult changes its
        // widgets when the answer comes.
        views::sendValue(140, m_itemId);
    });
    listen("SHOW_PACKAGE_RESULT",
           [this](const void* r) { updateBuyResult(*static_cast<const __L2E_SHOW_PACKAGE_RESULT*>(r)); });
    return true;
}

void HallNoviceLayer::setupView(const __L2E_SHOW_PACKAGE_DETAIL* msg) {
    if (msg != nullptr) {
        m_itemId = msg->itemId;
        // An offer already bought opens in its finished state, and the price is not written since
        // showBought hides it.
        if (msg->noviceBought == 1) {
            showBought();
        } else {
            views::setText(find("bg_img/price_text"), Convert2String(msg->price));
        }
    }
    playIn();
}

// Reached from setupView for an offer bought earlier and from updateBuyResult right after the
// purchase, so both ways end in the same look.
void HallNoviceLayer::showBought() {
    eng::Node* ok = find("bg_img/ok_button");
    if (auto* button = dynamic_cast<eng::ui::Button*>(ok)) button->setTitleText(views::text("novice_complete"));
    views::setBright(ok, false);
    views::setEnabled(ok, false);
    views::setShown(find("bg_img/price_text"), false);
    views::setShown(find("bg_img/price_img"), false);
}

void HallNoviceLayer::updateBuyResult(const __L2E_SHOW_PACKAGE_RESULT& msg) {
    if (msg.result == 2) {
        // With a detail popup alive, its own listener shows this toast; a second one here would
        // repeat it.
        if (!PackageDetailLayer::showsPurchaseResult()) toast("diamond_not_enough");
    } else if (msg.result == 0 && msg.noviceBought == 1) {
        // Result 0 alone is not enough: the detail popup's purchases raise the same event, so
        // noviceBought must be 1 as well.
        showBought();
    }
}
