/*
 * Runs the life of a hall screen: init() loads the studio file and lets the subclass build on it,
 * playIn() animates it on, endIn() sends the frame's requests, and clickClose() or leave()
 * animates it off until removeOff() detaches it. The LayerFrame values choose which of these steps
 * happen. m_closing is a one-way switch shared by them: once it is set, bound clicks are dropped
 * and a further clickClose() or leave() returns at once. The guide and the VIT display are
 * optional parts that a subclass switches on from buildView().
 */
#include "views/HallLayer.h"

#include "control/E2LProtocol.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "views/HallScene.h"

bool HallLayer::init() {
    if (!eng::Layer::init()) return false;
    auto* swallow = eng::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, which is what lets the swallowing take effect for whatever
    // lies beneath the layer.
    swallow->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(swallow, this);

    // The tree must be loaded before buildView(), because find() searches below m_tree.node. "in"
    // starts last, when the widgets are already looked up and bound.
    m_tree = views::loadCentred(m_frame.file);
    addChild(m_tree.node);
    if (!buildView()) return false;
    if (m_frame.inAtCreation) playIn();
    return true;
}

HallLayer::~HallLayer() {
    m_listeners.removeAll();
    if (m_frame.releasesCaches) {
        eng::ArmatureDataManager::getInstance().clear();
        if (eng::Director* director = eng::Director::peekInstance()) director->purgeCachedData();
    }
}

void HallLayer::onEnter() {
    eng::Layer::onEnter();
    m_listeners.registerAll();
}

void HallLayer::onExit() {
    // A layer that has left the stage hears nothing more, even before it is destroyed.
    m_listeners.removeAll();
    eng::Layer::onExit();
}

void HallLayer::playIn() {
    views::playOnce(m_tree.timeline, "in", [this] { endIn(); });
    if (m_frame.openSound) views::playEffect("open.mp3");
}

// The order matters to the receiver: requestBeforeOpen goes out first, then either requestInstead
// or the open-layer message, never both. With requestInstead = 126 and the other ids at 0, 126 is
// the only request sent. onOpened() runs last, so a subclass can rely on all of this having
// happened.
void HallLayer::endIn() {
    if (m_frame.loopAfterIn[0] != '\0') views::playLoop(m_tree.timeline, m_frame.loopAfterIn);
    if (m_frame.clearsAutoPop) HallScene::autoPopLayerId = 0;
    if (m_frame.requestBeforeOpen != 0) views::sendId(m_frame.requestBeforeOpen);
    if (m_frame.requestInstead != 0) {
        views::sendId(m_frame.requestInstead);
    } else if (m_frame.layerId != 0) {
        __E2L_TRIGGER_OPEN_LAYER opened;
        opened.layerId = m_frame.layerId;
        views::send(opened);
    }
    onOpened();
}

void HallLayer::clickClose() {
    if (m_closing) return;
    // Set before onClosing(), so a hook that ends up here again cannot start a second close.
    m_closing = true;
    onClosing();
    switch (m_frame.close) {
        case LayerFrame::Close::Immediate:
            removeOff();
            return;
        case LayerFrame::Close::OutWithSound:
            views::playEffect("close.mp3");
            break;
        case LayerFrame::Close::OutSilent:
            break;
    }
    // A section looped by endIn() may still be running; it is stopped before "out" takes over the
    // timeline.
    if (m_tree.timeline != nullptr) m_tree.timeline->stop();
    views::playOnce(m_tree.timeline, "out", [this] { removeOff(); });
}

// Unlike clickClose(), this ignores the frame's close style and does not call onClosing(), so a
// request sent from that hook is not sent on this path.
void HallLayer::leave() {
    if (m_closing) return;
    m_closing = true;
    views::playOnce(m_tree.timeline, "out", [this] { removeOff(); });
}

void HallLayer::removeOff() {
    // Also set here because a subclass may call removeOff() directly, without passing through a
    // close.
    m_closing = true;
    removeFromParent();
}

void HallLayer::bindClick(eng::Node* widget, std::function<void(eng::Ref*)> fn) {
    // The cast yields null both for a missing node and for a node that is not a Widget, so neither
    // gets a listener. m_closing is read at the time of the click, not at binding.
    auto* w = dynamic_cast<eng::ui::Widget*>(widget);
    if (w == nullptr) return;
    w->addClickEventListener([this, fn = std::move(fn)](eng::Ref* sender) {
        if (!m_closing && fn) fn(sender);
    });
}

void HallLayer::listen(std::string eventName, views::ListenerSet::Handler handler) {
    m_listeners.add(std::move(eventName), std::move(handler));
}

void HallLayer::useGuide(int buttonCount, std::function<eng::Node*(int)> target,
                         std::function<void(eng::Node*, int)> placeTip) {
    views::Guide::Setup setup;
    setup.layerId = m_frame.layerId;
    setup.fingerTag = m_frame.fingerTag;
    setup.buttonCount = buttonCount;
    setup.target = std::move(target);
    setup.placeTip = std::move(placeTip);
    m_guide.configure(std::move(setup));
    listen("START_PLOT", [this](const void* record) { m_guide.start(static_cast<const __L2E_START_PLOT*>(record)); });
}

// Stores the widgets for the later handlers and binds the countdown to its text. An empty
// buttonAllowed means the button is always allowed; the click sound plays even when the check
// refuses the request.
void HallLayer::useVitDisplay(VitWidgets widgets, std::function<bool()> buttonAllowed) {
    m_vit = true;
    m_vitWidgets = widgets;
    m_vitCd.bind(widgets.cdText);
    bindClick(widgets.button, [allowed = std::move(buttonAllowed)](eng::Ref*) {
        views::playEffect("click.mp3");
        if (allowed && !allowed()) return;
        views::sendId(102);
    });
    listen("UPDATE_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_VIT*>(record);
        showVit(msg->vit, msg->vitCap);
    });
    listen("UPDATE_VIT_CD", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_VIT_CD*>(record);
        if (msg->running == 0) {
            hideVitCountdown();
            return;
        }
        views::setShown(m_vitWidgets.cdText, true);
        views::setShown(m_vitWidgets.cdTip, true);
        m_vitCd.set(static_cast<float>(msg->seconds));
    });
    listen("SHOW_BUY_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_SHOW_BUY_VIT*>(record);
        m_vitPopup.open(this, msg->buyCount, msg->price, {.sounds = true, .onOk = [] { views::sendId(103); }});
    });
    listen("BUY_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_BUY_VIT*>(record);
        m_vitPopup.onBuyResult(msg->result, msg->buyCount);
    });
    listen("UPDATE_VIT_BUY_COUNT", [this](const void* record) {
        m_vitPopup.setCount(static_cast<const __L2E_UPDATE_VIT_BUY_COUNT*>(record)->buyCount);
    });
    // Without this the engine would not call update(), and the countdown would stand still.
    scheduleUpdate();
}

void HallLayer::useVitDisplay(std::function<bool()> buttonAllowed) {
    VitWidgets vit;
    vit.current = find("bg_img/VIT_img/curr_VIT_text");
    vit.maximum = find("bg_img/VIT_img/max_VIT_text");
    vit.button = find("bg_img/VIT_img/VIT_button");
    vit.cdText = find("bg_img/VIT_cd_text");
    vit.cdTip = find("bg_img/VIT_cd_tip_text");
    useVitDisplay(vit, std::move(buttonAllowed));
}

void HallLayer::showVit(int vit, int vitCap) {
    views::setNumber(m_vitWidgets.current, vit);
    views::setNumber(m_vitWidgets.maximum, vitCap);
}

void HallLayer::hideVitCountdown() {
    m_vitCd.stop();
    views::setShown(m_vitWidgets.cdText, false);
    views::setShown(m_vitWidgets.cdTip, false);
}

void HallLayer::update(float dt) {
    // Subclasses may schedule updates for their own timers, as HallLuckyLayer does, so the VIT
    // countdown ticks only after useVitDisplay().
    if (m_vit) m_vitCd.tick(dt);
}
