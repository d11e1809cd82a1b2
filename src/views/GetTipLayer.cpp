/*
 * Plays queued reward lists one after another as a chain of timeline callbacks. addTipPack copies
 * a record into the queue and starts it if nothing is showing; from then on each finished section
 * calls endTipIn or endOneTip, which picks the next one. m_first is the oldest banner still in
 * play, and m_steps and m_shown bound the occupied places. When the last banner has left,
 * endOneTip clears the layer and starts the next waiting list.
 */
#include "views/GetTipLayer.h"

#include "services/GameUtils.h"

#include <algorithm>
#include <new>

namespace {
constexpr const char* kBannerFile = "csb/za/get.csb";
constexpr const char* kForceFile = "csb/za/tisheng.csb";
constexpr int kMaxStacked = 3;
}  // namespace

GetTipLayer* GetTipLayer::create() {
    auto* layer = new (std::nothrow) GetTipLayer();
    return eng::finishCreate(layer, layer != nullptr && layer->init());
}

GetTipLayer::~GetTipLayer() { m_listener.removeAll(); }

bool GetTipLayer::init() {
    if (!eng::Layer::init()) return false;
    m_queue.clear();
    m_index = -1;
    m_shown = m_first = m_steps = 0;
    m_listener.add("SHOW_GET_TIP", [this](const void* record) { addTipPack(static_cast<const __L2E_SHOW_GET*>(record)); });
    return true;
}

// Events are heard only between onEnter and onExit; init just prepares the listener.
void GetTipLayer::onEnter() {
    eng::Layer::onEnter();
    m_listener.registerAll();
}

void GetTipLayer::onExit() {
    m_listener.removeAll();
    eng::Layer::onExit();
}

// The data is copied, so the queued list does not depend on the record after this call. Banners
// are later taken from index 0 up to total - 1, which relies on the rewards filling the arrays
// from the front.
void GetTipLayer::addTipPack(const __L2E_SHOW_GET* msg) {
    if (msg == nullptr) return;
    __TIP_DATA data;
    for (int i = 0; i < kShowGetEntries; ++i) {
        data.icon[i] = msg->icon[i];
        data.fragment[i] = msg->fragment[i];
        data.count[i] = msg->count[i];
        data.name[i] = msg->name[i];
        if (msg->count[i] >= 1) ++data.total;
    }
    data.remaining = data.total;
    m_queue.push_back(std::move(data));
    // The flag, not the remaining count: a list of no rewards still shows its one banner.
    if (!m_showing) startWaitTipPack();
}

void GetTipLayer::startWaitTipPack() {
    if (m_queue.empty()) return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;
    m_index = 0;
    m_shown = 1;
    m_steps = 1;
    m_first = 0;
    showBanner(0);
}

void GetTipLayer::showBanner(int index) {
    if (index < 0 || index >= kShowGetEntries) return;
    views::StudioTree banner = views::loadCentred(kBannerFile);
    banner.node->setTag(index + 1);
    addChild(banner.node);
    m_banners[index] = banner.timeline;
    eng::Node* bg = views::lookupNode(banner.node, "bg_img", kBannerFile);
    views::setText(views::lookupNode(bg, "name_text", kBannerFile), m_current.name[index]);
    eng::Node* icon = views::lookupNode(bg, "icon", kBannerFile);
    views::setImage(icon, m_current.icon[index]);
    views::setShown(views::lookupNode(icon, "frag", kBannerFile), m_current.fragment[index]);
    views::setNumber(views::lookupNode(bg, "count_text", kBannerFile), m_current.count[index]);
    playBanner(index, "move0", true, &GetTipLayer::endTipIn);
    views::playEffect("get.mp3");
}

void GetTipLayer::playBanner(int index, const std::string& section, bool chain, void (GetTipLayer::*next)()) {
    eng::Timeline* timeline = (index >= 0 && index < kShowGetEntries) ? m_banners[index] : nullptr;
    if (!chain) {
        views::playOnce(timeline, section);
        return;
    }
    views::playOnce(timeline, section, [this, next] { (this->*next)(); });
}

// The oldest banner goes to place m_shown and each younger one a place lower, down to m_steps.
// With m_shown 2 and m_steps 1, banner m_first plays "move2" and the next one "move1".
void GetTipLayer::shiftStack() {
    for (int k = 0; k < kMaxStacked && m_shown - k >= m_steps; ++k) {
        playBanner(m_first + k, GameUtils::format("move%d", m_shown - k), false, nullptr);
    }
}

// Three cases: another reward comes in below the stack, a finished list that is not yet at the top
// climbs one place, or the top is reached and the exit starts. A single reward thus climbs through
// "move1" and "move2" before "out2".
void GetTipLayer::endTipIn() {
    if (m_index + 1 < m_current.total) {
        shiftStack();
        ++m_shown;
        if (m_shown > kMaxStacked) {
            m_current.remaining = std::max(0, m_current.remaining - 1);
            ++m_first;
            m_shown = kMaxStacked;
        }
        ++m_index;
        m_steps = 1;
        showBanner(m_index);
    } else if (m_shown != kMaxStacked) {
        shiftStack();
        const int place = m_shown;
        ++m_shown;
        // Raised together with m_shown, so the number of banners, m_shown - m_steps + 1, stays the
        // same while the stack climbs.
        ++m_steps;
        // shiftStack plays without a callback; the oldest banner's section is played again with
        // one, so that the chain goes on.
        playBanner(m_first, GameUtils::format("move%d", place), true, &GetTipLayer::endTipIn);
    } else {
        playBanner(m_first, "out2", true, &GetTipLayer::endOneTip);
    }
}

// Two banners leave from m_shown 3 and m_steps 2: the first call gives 2, not below 2, and plays
// "out1" for the second; the next gives 1 and ends the list.
void GetTipLayer::endOneTip() {
    const int s = m_shown;
    m_shown = s - 1;
    m_current.remaining = std::max(0, m_current.remaining - 1);
    ++m_first;
    if (s - 1 < m_steps) {
        removeAllChildren();
        // The timelines belong to the banners just removed, so the pointers are dropped with them.
        for (auto& timeline : m_banners) timeline = nullptr;
        m_showing = false;
        if (!m_queue.empty()) startWaitTipPack();
        return;
    }
    playBanner(m_first, GameUtils::format("out%d", s - 2), true, &GetTipLayer::endOneTip);
}

ForceUplevelLayer* ForceUplevelLayer::create() {
    auto* layer = new (std::nothrow) ForceUplevelLayer();
    return eng::finishCreate(layer, layer != nullptr && layer->init());
}

bool ForceUplevelLayer::init() {
    if (!eng::Layer::init()) return false;
    m_tree = views::loadCentred(kForceFile);
    addChild(m_tree.node);
    m_totalForce = views::lookupNode(m_tree.node, "bg_img/total_force", kForceFile);
    m_gain = views::lookupNode(m_tree.node, "bg_img/add_text/count_text", kForceFile);
    return true;
}

void ForceUplevelLayer::showLayer(const __L2E_UPDATE_FORCE* msg) {
    if (msg == nullptr) return;
    views::setNumber(m_totalForce, msg->force);
    views::setNumber(m_gain, msg->gained);
    views::playOnce(m_tree.timeline, "play", [this] { removeFromParent(); });
}
