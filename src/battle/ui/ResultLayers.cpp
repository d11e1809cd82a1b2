/*
 * Carries a finished battle to the player's answer as a chain of animation callbacks. initPopup
 * starts the opening, whose end calls the class's own endIn; a stage victory then asks for its
 * settlement and waits for the event that brings showLayer, while arena and defeat screens open
 * the tap at once. The arena figures come separately, through setupView. Time-over and revive use
 * no tap: they send their message and remove themselves. On the stage victories openTouch has to
 * wait for the settlement, since it drops the listeners that would deliver it.
 */
#include "battle/ui/ResultLayers.h"

#include "widgets/BattleUiSupport.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Widget.h"

#include <new>
#include <utility>

namespace {
constexpr const char* kOwner = "BattlePopupLayer";
constexpr const char* kStarFile = "csb/za/winstar.csb";

// The create pattern of every popup: a new layer, its init(), the autorelease pool.
template <typename Popup>
Popup* created(Popup* layer) {
    // A failed allocation gives null from the nothrow new, and the short circuit keeps init() from
    // running on it.
    return eng::finishCreate(layer, layer && layer->init());
}

// The cast is unchecked: T has to be the struct sent under the event's name. A null event or an
// event without data gives null, which the callers here take as nothing to do.
template <typename T>
const T* record(eng::EventCustom* e) {
    return e ? static_cast<const T*>(e->getUserData()) : nullptr;
}

void sendContinue(int id, int toHall) {
    __E2L_UPDATE_ONE_VALUE msg{.id = id, .value = toHall};
    battleui::sendRequest(&msg);
}
}  // namespace

// ---- shared ----

BattlePopupLayer::~BattlePopupLayer() {
    // The registered callbacks capture this layer, so none may outlive it.
    for (auto& id : m_listeners) battleui::unlisten(id);
}

bool BattlePopupLayer::initPopup(const std::string& file) {
    if (!eng::Layer::init()) return false;
    m_file = file;
    m_listeners.push_back(battleui::swallowTouches(this));
    const eng::Size win = battleui::visibleSize();
    battleui::LoadedLayout layout = battleui::loadLayout(file);
    m_root = layout.node;
    m_timeline = layout.timeline;
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(m_root);
    // A missing opening is handled in a scheduled call rather than here, because the derived
    // init() has not looked up its widgets yet and the creator has not set the hit points or
    // seconds.
    if (!m_timeline->play("in", false, [this] { endIn(); })) {
        // Without an opening animation the popup goes straight to its next step.
        scheduleOnce([this](float) { endIn(); }, 0.f);
    }
    return true;
}

void BattlePopupLayer::playTune(const char* file) {
    const std::string path = std::string("sound/") + file;
    eng::Audio& audio = eng::Audio::getInstance();
    audio.preloadBackgroundMusic(path);
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(path, true);
}

// The first call wins: later ones return before touching the listeners, and their onTap is
// dropped.
void BattlePopupLayer::openTouch(std::function<void()> onTap) {
    if (m_tapOpen) return;
    m_tapOpen = true;
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    // The battle is over: nothing beneath listens any more, the next scene registers its own.
    dispatcher.removeAllEventListeners();
    // These ids belong to listeners just removed; keeping them would have the destructor unlisten
    // them a second time.
    m_listeners.clear();
    // The listener owns the moved callback. m_tapped lets it run once, so further touches before
    // the layer goes send no second request.
    m_listeners.push_back(battleui::swallowTouches(this, [this, fn = std::move(onTap)] {
        if (m_tapped) return;
        m_tapped = true;
        fn();
    }));
}

void BattlePopupLayer::listenFor(const std::string& eventName, std::function<void(eng::EventCustom*)> fn) {
    m_listeners.push_back(battleui::listen(eventName, std::move(fn)));
}

eng::Node* BattlePopupLayer::widget(const std::string& path) const { return battleui::need(m_root, path, kOwner, m_file); }

// Only steps of type 2 count. They are reported complete at once, while toHall is kept and read
// when the player taps.
void VictoryPopupLayer::startPlot(eng::EventCustom* event) {
    const auto* step = record<__L2E_START_PLOT>(event);
    if (!step || step->type != 2) return;
    toHall = 1;
    __E2L_COMPLETE_PLOT done{.id = 114, .missionId = step->missionId, .extra = 0};
    battleui::sendRequest(&done);
}

void VictoryPopupLayer::openWinTouch() {
    openTouch([this] { sendContinue(25, toHall); });
}

// ---- stage victories ----

void StageWinLayer::onEnter() {
    VictoryPopupLayer::onEnter();
    playTune("win.mp3");
    // These have to be in place before endIn sends its request, since the STAGE_STAR answer is
    // what moves the popup on.
    listenFor("STAGE_STAR", [this](eng::EventCustom* e) { showLayer(e); });
    listenFor("START_PLOT", [this](eng::EventCustom* e) { startPlot(e); });
}

void StageWinLayer::findRewardTexts() {
    goldText = widget("bound_bg/bounds_bg/gold/count_text");
    expText = widget("bound_bg/bounds_bg/exp/count_text");
    firstFrame = widget("bound_bg/first_bg");
    firstGoldText = widget("bound_bg/first_bg/gold/count_text");
    firstExpText = widget("bound_bg/first_bg/exp/count_text");
}

// ---- campaign stage victory ----

GameWinLayer* GameWinLayer::create() { return created(new (std::nothrow) GameWinLayer()); }

bool GameWinLayer::init() {
    if (!initPopup("csb/za/win.csb")) return false;
    star1Descript = widget("Text_3");
    star2Descript = widget("Text_3_0");
    star3Descript = widget("Text_3_0_0");
    star1Img = widget("Image_9");
    star2Img = widget("Image_9_0");
    star3Img = widget("Image_9_0_0");
    findRewardTexts();
    return true;
}

// Reads the hit points and seconds at this moment, so they must be set before the opening ends;
// unset ones go out as 0.
void GameWinLayer::getStar() {
    __E2L_FIGHT_STAR star{.id = 10, .heroHp = heroHp, .heroMaxHp = heroMaxHp, .secondsLeft = leftSecond};
    battleui::sendRequest(&star);
    battleui::sendRequest(111);
}

// Kind 2 with value 60 reads 生命剩余60%, the doubled percent sign printing one. Kind 3 ignores the
// value, and an unknown kind gives an empty text.
std::string GameWinLayer::getStarText(int kind, int value) {
    switch (kind) {
    case 1: return GameUtils::format("时间剩余%d秒", value);
    case 2: return GameUtils::format("生命剩余%d%%", value);
    case 3: return "未使用血瓶";
    default: return {};
    }
}

void GameWinLayer::showLayer(eng::EventCustom* event) {
    const auto* star = record<__L2E_STAGE_STAR>(event);
    if (!star) return;
    // The first star is granted whatever the record's slot 0 says; showStar depends on it to open
    // the tap.
    starEarned[0] = true;
    starEarned[1] = star->starFlags[1] != 0;
    starEarned[2] = star->starFlags[2] != 0;
    battleui::setText(star1Descript, "副本通关");
    battleui::setText(star2Descript, getStarText(star->starKinds[1], star->starValues[1]));
    battleui::setText(star3Descript, getStarText(star->starKinds[2], star->starValues[2]));
    m_timeline->play("play1", false, [this] { showStar(); });
    battleui::setText(goldText, std::to_string(star->gold));
    battleui::setText(expText, std::to_string(star->exp));
    // firstGold alone decides: with 0 the frame is hidden even if firstExp is not 0.
    if (star->firstGold >= 1) {
        battleui::show(firstFrame, true);
        battleui::setText(firstGoldText, std::to_string(star->firstGold));
        battleui::setText(firstExpText, std::to_string(star->firstExp));
    } else {
        battleui::show(firstFrame, false);
    }
}

void GameWinLayer::showStar() {
    m_timeline->play("play2", true);
    eng::Node* images[3] = {star1Img, star2Img, star3Img};
    for (int i = 0; i < 3; ++i) {
        if (!starEarned[i]) continue;
        battleui::LoadedLayout star = battleui::loadLayout(kStarFile);
        if (eng::Node* image = images[i]) {
            star.node->setPosition(image->getContentSize().width / 2.f, image->getContentSize().height / 2.f);
            image->addChild(star.node);
        } else {
            addChild(star.node);
        }
        std::function<void()> atEnd;
        // Only the first star carries the tap, so it opens when that star's animation ends. The
        // other two keep an empty function, which the test below must not call; if the first
        // star's animation cannot play, the tap opens straight away.
        if (i == 0) atEnd = [this] { openWinTouch(); };
        if (!star.timeline->play("paly", false, atEnd) && atEnd) atEnd();
    }
}

// ---- abyss and tower victories ----

AbyssWinLayer* AbyssWinLayer::create() { return created(new (std::nothrow) AbyssWinLayer()); }
TowerWinLayer* TowerWinLayer::create() { return created(new (std::nothrow) TowerWinLayer()); }

bool AbyssWinLayer::init() { return initWithFile("csb/za/win2.csb"); }
bool TowerWinLayer::init() { return initWithFile("csb/za/win3.csb"); }

bool AbyssWinLayer::initWithFile(const std::string& file) {
    if (!initPopup(file)) return false;
    findRewardTexts();
    rewardImg = widget("bound_bg/bounds_bg/gold_0");
    rewardCountText = widget("bound_bg/bounds_bg/gold_0/count_text");
    battleui::show(firstFrame, false);
    return true;
}

// Sends zeros for hit points and seconds and, unlike the campaign screen, no request 111.
void AbyssWinLayer::getStar() {
    __E2L_FIGHT_STAR star{.id = 10, .heroHp = 0, .heroMaxHp = 0, .secondsLeft = 0};
    battleui::sendRequest(&star);
}

void AbyssWinLayer::showLayer(eng::EventCustom* event) {
    const auto* star = record<__L2E_STAGE_STAR>(event);
    if (!star) return;
    // There is no star step as on the campaign screen, so the tap follows play1, or opens at once
    // when play1 cannot start.
    if (!m_timeline->play("play1", false, [this] { openWinTouch(); })) openWinTouch();
    battleui::setText(goldText, std::to_string(star->gold));
    battleui::setText(expText, std::to_string(star->exp));
    battleui::loadImage(rewardImg, GameUtils::format("ui/common/%s", star->rewardIcon.c_str()));
    battleui::setText(rewardCountText, std::to_string(star->rewardCount));
    battleui::show(firstFrame, false);
}

// ---- arena ----

void ArenaResultWidgets::find(const eng::Node* root, const char* owner, const std::string& file) {
    // Both icons lie inside the division frame, so fill() can hide all three by hiding the frame
    // alone.
    goldText = battleui::need(root, "bg_img/gold_text", owner, file);
    scoreText = battleui::need(root, "bg_img/score_text", owner, file);
    deltaScoreText = battleui::need(root, "bg_img/delta_score_text", owner, file);
    divisionFrame = battleui::need(root, "bg_img/division_text", owner, file);
    divisionIcon1 = battleui::need(root, "bg_img/division_text/division_icon1", owner, file);
    divisionIcon2 = battleui::need(root, "bg_img/division_text/division_icon2", owner, file);
}

void ArenaResultWidgets::fill(const __L2E_ARENA_RESULT& result) const {
    battleui::setText(goldText, std::to_string(result.gold));
    battleui::setText(scoreText, std::to_string(result.score));
    // No plus sign is added for a gain: 15 prints as 15, -8 as -8.
    battleui::setText(deltaScoreText, std::to_string(result.scoreChange));
    if (result.divisionChanged == 1) {
        battleui::show(divisionFrame, true);
        battleui::loadImage(divisionIcon1, GameUtils::format("ui/pvp/%s", result.icon.c_str()));
        battleui::loadImage(divisionIcon2, GameUtils::format("ui/pvp/%s", result.icon2.c_str()));
    } else {
        battleui::show(divisionFrame, false);
    }
}

// Call after init() has found the widgets. An event without a record changes nothing on screen.
void ArenaResultView::setupView(eng::EventCustom* event) {
    if (const auto* result = record<__L2E_ARENA_RESULT>(event)) setupView(*result);
}

void ArenaResultView::setupView(const __L2E_ARENA_RESULT& result) { widgets.fill(result); }

ArenaWinLayer* ArenaWinLayer::create() { return created(new (std::nothrow) ArenaWinLayer()); }

bool ArenaWinLayer::init() {
    if (!initPopup("csb/za/pvpwin.csb")) return false;
    widgets.find(m_root, "ArenaWinLayer", m_file);
    return true;
}

void ArenaWinLayer::onEnter() {
    VictoryPopupLayer::onEnter();
    playTune("win.mp3");
    listenFor("START_PLOT", [this](eng::EventCustom* e) { startPlot(e); });
}

// The tap does not wait for setupView, so a player may leave before a late result is shown.
void ArenaWinLayer::endIn() {
    openWinTouch();
    m_timeline->play("play2", true);
}

ArenaFailLayer* ArenaFailLayer::create() { return created(new (std::nothrow) ArenaFailLayer()); }

bool ArenaFailLayer::init() {
    if (!initPopup("csb/za/pvplose.csb")) return false;
    widgets.find(m_root, "ArenaFailLayer", m_file);
    return true;
}

void ArenaFailLayer::onEnter() {
    BattlePopupLayer::onEnter();
    playTune("lose.mp3");
}

void ArenaFailLayer::endIn() {
    // Leaving after a defeat uses request 28, without the to-hall flag of the victories.
    openTouch([] { battleui::sendRequest(28); });
    m_timeline->play("play2", true);
}

// ---- stage defeat, time over, revive ----

GameFailLayer* GameFailLayer::create() { return created(new (std::nothrow) GameFailLayer()); }

bool GameFailLayer::init() { return initPopup("csb/za/lose.csb"); }

void GameFailLayer::onEnter() {
    BattlePopupLayer::onEnter();
    playTune("lose.mp3");
}

void GameFailLayer::showLayer() {
    m_timeline->play("play", true);
    openTouch([] { battleui::sendRequest(28); });
}

GameTimeOverLayer* GameTimeOverLayer::create() { return created(new (std::nothrow) GameTimeOverLayer()); }

bool GameTimeOverLayer::init() { return initPopup("csb/za/timeover.csb"); }

void GameTimeOverLayer::showLayer() {
    __E2L_FIGHT_TIME_OVER2 msg{.id = 9, .heroHp = heroHp, .heroMaxHp = maxHeroHp, .opponentHp = opponentHp,
                               .opponentMaxHp = maxOpponentHp};
    battleui::sendRequest(&msg);
    // Has to stay last: leaving the parent may destroy the layer, so no member may be used after
    // it.
    removeFromParent();
}

ReviveLayer* ReviveLayer::create() { return created(new (std::nothrow) ReviveLayer()); }

bool ReviveLayer::init() {
    if (!initPopup("csb/za/revive.csb")) return false;
    // A node that is no widget casts to null and gets no handler; init() still succeeds.
    if (auto* ok = dynamic_cast<eng::ui::Widget*>(widget("bg_img/ok_button"))) {
        ok->addClickEventListener([this](eng::Ref*) { clickOk(); });
    }
    if (auto* close = dynamic_cast<eng::ui::Widget*>(widget("bg_img/close_button"))) {
        close->addClickEventListener([this](eng::Ref*) { clickClose(); });
    }
    return true;
}

void ReviveLayer::endIn() { m_timeline->play("play", true); }

void ReviveLayer::clickOk() { answer("click.mp3", 26); }

void ReviveLayer::clickClose() { answer("close.mp3", 27); }

void ReviveLayer::answer(const char* sound, int request) {
    // Both buttons stay on screen while "out" plays: only the first press counts.
    if (m_answered) return;
    m_answered = true;
    for (const char* path : {"bg_img/ok_button", "bg_img/close_button"}) {
        if (auto* w = dynamic_cast<eng::ui::Widget*>(m_root->getChildByPath(path))) w->setEnabled(false);
    }
    battleui::playEffect(sound);
    battleui::sendRequest(request);
    // The request has been sent by now, so removal can wait for the animation or, if it cannot
    // play, happen immediately.
    if (!m_timeline->play("out", false, [this] { removeFromParent(); })) removeFromParent();
}
