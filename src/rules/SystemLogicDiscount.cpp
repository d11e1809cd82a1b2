#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The timed discount: one recharge package offered for at most half an hour inside the daily
// windows 11:00-14:00 and 17:00-21:00. Events 23 (open) and 24 (close) in the timer's save file
// carry the chain across restarts; every step logs its name for the support line.

#include "services/TimeUtil.h"
#include "data/Shop.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace rules;

namespace {

constexpr int kDiscountOpenHour[2] = {11, 17};
constexpr int kDiscountCloseHour[2] = {14, 21};
constexpr int kDiscountLongest = 1800;  // seconds

// Timer requests of the chain.
constexpr int kRequestWaitOpen = 24;
constexpr int kRequestWaitClose = 25;
constexpr int kRequestCloseSec = 26;

// The open flag and, when open, the item and contents of the discount package (L2E 56 and 162
// share the layout); a closed discount leaves the rest empty.
template <class Record>
void fillDiscountRecord(Record& msg, const Shop* shop, const Arms* arms, const Equip* equip, const Pet* pet) {
    const __SHOP_INFO info = shop->getCoreData();
    msg.open = info.discount_state != 0;
    if (!msg.open) {
        return;
    }
    eng::log("Discount state = open");
    const __SHOP_CONFIG item = shop->getShopConfig(info.discount_package);
    msg.itemId = info.discount_package;
    msg.packageImg = item.package_img;
    msg.titleImg = item.title_img;
    msg.price = item.price;
    putContents(msg, shopItemContents(*shop, info.discount_package, kDiscountContents, arms, equip, pet));
}

long long tomorrowOpening() {
    eng::log("wait tomorrow %d", kDiscountOpenHour[0]);
    return TimeUtil::getTimeWithTomorrowHour(1, kDiscountOpenHour[0]);
}

} // namespace

void SystemLogic::openDiscount() {
    if (m_shop == nullptr) {
        return;
    }
    eng::log("openDiscount--------------");
    // Window index by the local hour: 0 until 14:00, 1 until 21:00, 2 after; inside a window the
    // discount opens with a new package.
    int index = 0;
    if (TimeUtil::isGreaterHour(21)) {
        index = 2;
    } else if (TimeUtil::isGreaterHour(17)) {
        index = 1;
        m_shop->enableDiscount();
        eng::log("open Discount>>>>>>>");
    } else if (TimeUtil::isGreaterHour(14)) {
        index = 1;
    } else if (TimeUtil::isGreaterHour(11)) {
        index = 0;
        m_shop->enableDiscount();
        eng::log("open Discount>>>>>>>");
    }
    eng::log("open index:%d", index);

    if (m_shop->getCoreData().discount_state == 0) {
        eng::log("can't open discount XXXXX");
        updateDiscountState(0);
        long long openAt = index < 2 ? TimeUtil::getTimeWithTomorrowHour(0, kDiscountOpenHour[index]) : 0;
        // Closed inside a window only when the shop save cannot be read: an opening hour already
        // gone would come due again at once, every frame, so wait for tomorrow instead.
        if (index == 2 || openAt <= TimeUtil::get_system_tick_s()) {
            openAt = tomorrowOpening();
        } else {
            eng::log("wait today %d", kDiscountOpenHour[index]);
        }
        sendTime(kRequestWaitOpen, static_cast<int>(openAt));
    } else {
        // An open discount after 21:00 cannot come from this chain; it gets no time left (and
        // closes at the next timer frame) rather than a closing hour read past the table.
        long long seconds = index < 2 ? TimeUtil::leftSec(kDiscountCloseHour[index]) : 0;
        seconds = std::clamp<long long>(seconds, 0, kDiscountLongest);
        eng::log("show close cd:%d", static_cast<int>(seconds));
        updateDiscountState(static_cast<long>(seconds));
        sendTime(kRequestWaitClose, static_cast<int>(TimeUtil::get_system_tick_s() + seconds));
    }
    eng::log("end openDiscount===========");
}

void SystemLogic::closeDiscount() {
    if (m_shop == nullptr) {
        return;
    }
    eng::log("closeDiscount--------------");
    m_shop->disableDiscount();
    updateDiscountState(0);
    sendTime(kRequestWaitOpen, static_cast<int>(tomorrowOpening()));
    eng::log("end closeDiscount===========");
}

void SystemLogic::getDiscountState() {
    if (m_shop == nullptr) {
        return;
    }
    eng::log("getDiscountState--------------");
    if (m_shop->getCoreData().discount_state != 0) {
        // The timer answers at once with the seconds left (T2L 25 into updateDiscountState).
        sendTime(kRequestCloseSec);
    } else {
        eng::log("state = close");
        updateDiscountState(0);
    }
    eng::log("end getDiscountState===========");
}

void SystemLogic::updateDiscountState(long seconds) {
    if (m_shop == nullptr) {
        return;
    }
    eng::log("updateDiscountState--------------");
    __L2E_UPDATE_DISCOUNT_STATE msg;
    msg.id = 162;
    msg.seconds = static_cast<std::int32_t>(seconds);
    eng::log("cd sec:%d", msg.seconds);
    fillDiscountRecord(msg, m_shop, m_arms, m_equip, m_pet);
    send(&msg);
    eng::log("end updateDiscountState===========");
}

void SystemLogic::showDiscount() {
    if (m_shop == nullptr) {
        return;
    }
    eng::log("showDiscount--------------");
    __L2E_SHOW_DISCOUNT msg;
    msg.id = 56;
    msg.seconds = 0;  // the panel asks for the real seconds (E2L 146) once it has opened
    fillDiscountRecord(msg, m_shop, m_arms, m_equip, m_pet);
    eng::log("Discount state :%d", msg.open ? 1 : 0);
    send(&msg);
    eng::log("end showDiscount===========");
}
