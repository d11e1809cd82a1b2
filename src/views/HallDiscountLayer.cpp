/*
 * Draws the discount panel from a record and then counts its seconds down locally, frame by frame.
 * The opening record and each later UPDATE_DISCOUNT_STATE go through the same fill, which picks
 * the package look or the closed look. update takes the frame time off m_seconds and closes the
 * panel when it is used up; a later open record brings the package back.
 */
#include "views/HallDiscountLayer.h"

#include "services/Convert2String.h"
#include "services/GameUtils.h"
#include "services/TimeUtil.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "views/PackageLayers.h"

LayerFrame HallDiscountLayer::frame() {
    LayerFrame f;
    f.file = "csb/home/zhekoulibao.csb";
    f.openSound = false;
    f.requestInstead = 146;  // the rules answer with the real seconds left
    f.loopAfterIn = "play";
    return f;
}

bool HallDiscountLayer::buildView() {
    bindClick(find("bg_img/close_button"), [this](eng::Ref*) { clickClose(); });
    bindClick(find("bg_img/title_img/ok_button"), [this](eng::Ref*) {
        views::playEffect("click.mp3");
        views::sendValue(140, m_itemId);
    });
    listen("UPDATE_DISCOUNT_STATE", [this](const void* r) { fill(*static_cast<const __L2E_UPDATE_DISCOUNT_STATE*>(r)); });
    scheduleUpdate();  // the countdown runs from creation
    return true;
}

void HallDiscountLayer::setupView(const __L2E_SHOW_DISCOUNT* msg) {
    if (msg != nullptr) fill(*msg);
    playIn();
}

// Serves both record types, so the fields read here must have the same names in each.
template <class Record>
void HallDiscountLayer::fill(const Record& msg) {
    if (!msg.open) {
        showClosed();
        return;
    }
    m_itemId = msg.itemId;
    m_seconds = static_cast<float>(msg.seconds);
    showSeconds(m_seconds);
    eng::Node* title = find("bg_img/title_img");
    views::setShown(title, true);
    views::setText(findIn(title, "price_text"), Convert2String(msg.price));
    views::setText(findIn(title, "double_price_text"), Convert2String(msg.price + msg.price));
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(title)) image->setUnifySizeEnabled(true);
    views::setImage(title, GameUtils::format("ui/home/%s", msg.titleImg.c_str()));
    fillPackageContents(find<eng::ui::ListView>("bg_img/item_list"), msg.contentCount, kDiscountContents,
                        msg.contentIcon, msg.contentAmount);
}

void HallDiscountLayer::showClosed() {
    // Zero also stops the countdown, because update returns early at or below 0.
    m_seconds = 0.f;
    views::setText(find("bg_img/cd_bg/cd_text"), views::text("discount_close"));
    if (auto* list = find<eng::ui::ListView>("bg_img/item_list")) list->removeAllItems();
    views::setShown(find("bg_img/title_img"), false);
}

// The cast drops the fraction, so 59.9 seconds left is formatted as 59.
void HallDiscountLayer::showSeconds(float seconds) {
    views::setText(find("bg_img/cd_bg/cd_text"),
                   GameUtils::format(views::text("discount_open").c_str(),
                                     TimeUtil::timeFormatToMS(static_cast<std::int64_t>(seconds)).c_str()));
}

void HallDiscountLayer::update(float dt) {
    HallLayer::update(dt);
    if (m_seconds <= 0.f) return;
    m_seconds -= dt;
    // With 0.01 left and a dt of 0.016 the rest turns negative; the closed look is drawn on that
    // frame and later frames return above.
    if (m_seconds <= 0.f) {
        showClosed();
    } else {
        showSeconds(m_seconds);
    }
}
