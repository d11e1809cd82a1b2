/*
 * Puts story steps over the screen: a dialogue, a full-window video and a tip. The dialogue and
 * the video block the touches below them and answer the logic with requests: 115 for each touch on
 * the dialogue, 114 once when the video ends or is skipped. The dialogue gets new lines and its
 * removal through named events, while the tip is driven by direct calls. Widgets found in init are
 * kept as raw pointers into the child trees and are null where a layout lacks them.
 */
#include "widgets/StoryOverlays.h"

#include "widgets/BattleUiSupport.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/fx/VideoPlayer.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <new>

namespace {
constexpr const char* kLeftFile = "csb/story/duihuazuo.csb";
constexpr const char* kRightFile = "csb/story/duihuayou.csb";
constexpr const char* kTipFile = "csb/story/tishikuang2.csb";
}  // namespace

// ---- DialogLayer ----

DialogLayer* DialogLayer::create() {
    auto* layer = new (std::nothrow) DialogLayer();
    return eng::finishCreate(layer, layer && layer->init());
}

// The two event listeners capture this and have a fixed priority, tied to no node, so without the
// removal here they would call into a destroyed layer. An id that was never set, as when onEnter
// did not run, is passed on empty.
DialogLayer::~DialogLayer() {
    battleui::unlisten(m_updateListener);
    battleui::unlisten(m_completeListener);
    battleui::unlisten(m_touchListener);
}

bool DialogLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = battleui::visibleSize();
    m_touchListener = battleui::swallowTouches(this, [this] { touchLayer(); });

    eng::Sprite* frame = eng::Sprite::create("ui/story/duihuakuang.png");
    frame->setAnchorPoint({0.5f, 0.f});
    frame->setPosition(win.width / 2.f, 0.f);
    // Only the width is stretched: a window 1200 wide gives a factor of 1.5, while the height
    // keeps the picture's own size.
    frame->setScaleX(win.width / 800.f);
    addChild(frame);

    eng::Node* left = battleui::loadLayout(kLeftFile).node;
    left->setPosition(0.f, 0.f);
    addChild(left);
    m_leftPortrait = battleui::need(left, "dialog_bg", "DialogLayer", kLeftFile);
    m_leftNameBg = battleui::need(left, "name_bg", "DialogLayer", kLeftFile);
    m_leftNameText = battleui::need(left, "name_text", "DialogLayer", kLeftFile);
    // The spoken text comes from the left file for both speakers, so the left tree must stay
    // visible while the right side talks; setupView hides its other three widgets one by one.
    m_contentText = battleui::need(left, "content_text", "DialogLayer", kLeftFile);
    // The text area follows the window: 1200 wide gives 950 by 100. A label of another kind keeps
    // its layout size.
    if (auto* text = dynamic_cast<eng::ui::Text*>(m_contentText)) text->setTextAreaSize({win.width - 250.f, 100.f});

    battleui::LoadedLayout right = battleui::loadLayout(kRightFile);
    right.node->setPosition(win.width, 0.f);
    addChild(right.node);
    // Loops from here on, also while the left side speaks and the right widgets are hidden. The
    // left file's timeline is not started.
    right.timeline->play("play", true);
    m_rightPortrait = battleui::need(right.node, "dialog_icon", "DialogLayer", kRightFile);
    m_rightNameBg = battleui::need(right.node, "name_bg", "DialogLayer", kRightFile);
    m_rightNameText = battleui::need(right.node, "name_text", "DialogLayer", kRightFile);
    return true;
}

void DialogLayer::onEnter() {
    eng::Layer::onEnter();
    // onEnter runs again if the layer is removed and added back. Without the test on the id a
    // second listener would be registered, and the first could no longer be removed.
    if (!m_updateListener) m_updateListener = battleui::listen("UPDATE_DIALOG", [this](eng::EventCustom* e) { update(e); });
    if (!m_completeListener) m_completeListener = battleui::listen("COMPLETE_DIALOG", [this](eng::EventCustom*) { removeOff(); });
}

void DialogLayer::setupView(eng::EventCustom* event) {
    // The user data is cast with no check of its type, so whoever raises the event must pass a
    // __L2E_SHOW_DIALOG. A null event or null data leaves the current line on screen.
    if (const auto* dialog = event ? static_cast<const __L2E_SHOW_DIALOG*>(event->getUserData()) : nullptr) {
        setupView(*dialog);
    }
}

void DialogLayer::setupView(const __L2E_SHOW_DIALOG& dialog) {
    // Every side other than 1 counts as left. With side 1 and icon "a.png", "ui/pvp/a.png" goes
    // into the right portrait, the three right widgets show and the three left ones hide, keeping
    // their old content.
    const bool right = dialog.side == 1;
    const std::string portrait = GameUtils::format("ui/pvp/%s", dialog.icon.c_str());
    if (right) {
        battleui::loadImage(m_rightPortrait, portrait);
        battleui::setText(m_rightNameText, dialog.name);
    } else {
        battleui::loadImage(m_leftPortrait, portrait);
        battleui::setText(m_leftNameText, dialog.name);
    }
    battleui::setText(m_contentText, dialog.text);
    for (eng::Node* n : {m_rightPortrait, m_rightNameBg, m_rightNameText}) battleui::show(n, right);
    for (eng::Node* n : {m_leftPortrait, m_leftNameBg, m_leftNameText}) battleui::show(n, !right);
}

void DialogLayer::update(eng::EventCustom* event) { setupView(event); }

void DialogLayer::removeOff() { removeFromParent(); }

// The listener set in init ignores this result and claims the touch anyway. A touch only tells the
// logic; the layer stays until "COMPLETE_DIALOG" arrives.
bool DialogLayer::touchLayer() {
    battleui::sendRequest(115);
    return true;
}

// ---- PlotVideoLayer ----

PlotVideoLayer* PlotVideoLayer::create() {
    auto* layer = new (std::nothrow) PlotVideoLayer();
    return eng::finishCreate(layer, layer && layer->init());
}

PlotVideoLayer::~PlotVideoLayer() { battleui::unlisten(m_barrierListener); }

bool PlotVideoLayer::init() {
    const eng::Size win = battleui::visibleSize();
    if (!initWithColor({0, 0, 0, 255}, win.width, win.height)) return false;
    m_barrier = eng::Layer::create();
    // The listener belongs to the barrier and the skip button is the barrier's child, so in
    // scene-graph order the button comes first and still gets its taps. At z 100 the barrier also
    // stays above the player that showVideo adds later.
    m_barrierListener = battleui::swallowTouches(m_barrier);
    m_skipButton = eng::ui::Button::create("ui/common/changanniu1.png");
    m_skipButton->setName("skip_button");
    // Tappable without its picture.
    if (m_skipButton->getContentSize().width <= 0.f) m_skipButton->setContentSize({120.f, 60.f});
    m_skipButton->setAnchorPoint({1.f, 1.f});
    m_skipButton->setPosition(win.width - 50.f, win.height - 50.f);
    m_skipButton->addClickEventListener([this](eng::Ref*) { clickSkip(); });
    m_barrier->addChild(m_skipButton);
    addChild(m_barrier, 100);
    return true;
}

void PlotVideoLayer::showVideo(int videoId, int missionId) {
    const eng::Size win = battleui::visibleSize();
    m_videoPlayer = eng::VideoPlayer::create();
    m_videoPlayer->setAnchorPoint({0.5f, 0.5f});
    m_videoPlayer->setPosition(win.width / 2.f, win.height / 2.f);
    m_videoPlayer->setContentSize(win);
    addChild(m_videoPlayer);
    m_videoPlayer->setFileName(GameUtils::format("ui/video/plot_%d.mp4", videoId));
    m_videoPlayer->play();
    m_videoPlayer->addEventListener(
        [this](eng::Ref* sender, eng::VideoPlayer::EventType type) { videoEventCallback(sender, static_cast<int>(type)); });
    // Kept for finish, which puts it into the request: showVideo(3, 42) plays
    // "ui/video/plot_3.mp4" and later answers with missionId 42.
    m_plotMissionId = missionId;
}

void PlotVideoLayer::videoEventCallback(eng::Ref*, int eventType) {
    if (eventType == static_cast<int>(eng::VideoPlayer::EventType::Completed)) videoPlayOverCallback();
}

void PlotVideoLayer::videoPlayOverCallback() { finish(); }

void PlotVideoLayer::clickSkip() { finish(); }

void PlotVideoLayer::finish() {
    // The end and the skip each close the step; whichever comes first answers.
    if (m_finished) return;
    // Set before the player is paused and the request goes out, so anything in those calls that
    // leads back into finish returns at once and 114 is not sent twice.
    m_finished = true;
    if (m_videoPlayer) {
        m_videoPlayer->pause();
        m_videoPlayer->setVisible(false);
    }
    setVisible(false);
    // The layer is only hidden, not removed, so its listener has to go here for touches to reach
    // the screen below.
    battleui::unlisten(m_barrierListener);
    __E2L_COMPLETE_PLOT msg{.id = 114, .missionId = m_plotMissionId, .extra = 0};
    // Sent last, as the logic may react by removing this layer; no member is used after it.
    battleui::sendRequest(&msg);
}

// ---- PlotTip ----

PlotTip* PlotTip::create() {
    auto* tip = new (std::nothrow) PlotTip();
    return eng::finishCreate(tip, tip && tip->init());
}

bool PlotTip::init() {
    if (!eng::Node::init()) return false;
    eng::Node* root = battleui::loadLayout(kTipFile).node;
    // Anchored in its middle on this node's origin, so the position given to the node is the
    // centre of the tip.
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(0.f, 0.f);
    addChild(root);
    m_label = battleui::need(root, "bg_img/count_text", "PlotTip", kTipFile);
    return true;
}

// When init found no label this does nothing; the missing path was logged there.
void PlotTip::setupText(const std::string& text) { battleui::setText(m_label, text); }

void PlotTip::removeOff() { removeFromParent(); }
