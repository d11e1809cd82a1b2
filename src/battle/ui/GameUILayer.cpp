/*
 * Builds the fight's on-screen controls and keeps them in step with the fight through named
 * events. init loads the layouts and looks up their nodes, onEnter registers the event handlers,
 * and each handler casts the event's data to its record and updates nodes and flags. Taps and
 * finished plot steps go back the other way through battleui::sendRequest. coolDownFlags and
 * skillEnabled hold the state per slot, where slots 6 to 8 share the pet button. Once readyVictory
 * sets waitResult, the clock, AP and ghost updates stop taking effect.
 */
#include "battle/ui/GameUILayer.h"

#include "battle/BattleRecords.h"
#include "widgets/BattleUiSupport.h"
#include "battle/ui/SneakyJoystick.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/StringData.h"
#include "services/TimeUtil.h"
#include "widgets/TipsNode.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "engine/base/Numeric.h"

#include <algorithm>
#include <new>

// Index: create and build | listeners | scene calls | cool-downs and seals | AP, ghost, pets |
//        boss bars | combo, bottle, pause | story guide | (input in GameUILayerInput.cpp)

namespace {
constexpr const char* kOwner = "GameUILayer";
constexpr const char* kMidFile = "csb/battle/battle_mid.csb";
constexpr const char* kLeftFile = "csb/battle/battle_left.csb";
constexpr const char* kRightFile = "csb/battle/battle_right.csb";
constexpr const char* kGlowFile = "csb/battle/guangxiao.csb";
constexpr const char* kShineFile = "csb/battle/spshan.csb";
constexpr const char* kApFile = "csb/battle/nuqi.csb";
constexpr const char* kComboFile = "csb/battle/combo.csb";
constexpr const char* kPauseFile = "csb/battle/pause.csb";
constexpr const char* kTipBoxFile = "csb/story/tishikuang.csb";
constexpr eng::Color3B kPetDark{80, 80, 80};

// Slots 6 to 8 are drawn on the one pet button, so they share its icon, cool-down text and seal.
bool isPetSlot(int slot) { return slot >= 6 && slot <= 8; }
bool validSlot(int slot) { return slot >= 0 && slot < GameUILayer::kSlotCount; }
// The sweep's tag on its icon; all pet slots share one.
int sweepTag(int slot) { return isPetSlot(slot) ? 1006 : slot + 1000; }

template <typename T>
const T* record(eng::EventCustom* e) {
    // The cast is unchecked: the record type a handler asks for must be the one sent under its
    // event name. A null event gives nullptr, which the handlers test before use.
    return e ? static_cast<const T*>(e->getUserData()) : nullptr;
}

// hp x 100.0 / maxHp; a fighter without a maximum shows an empty bar.
void setHpPercent(eng::ui::LoadingBar* bar, int hp, int maxHp) {
    if (bar) bar->setPercent(maxHp > 0 ? static_cast<float>(hp * 100.0 / maxHp) : 0.f);
}

void playOnce(eng::Timeline* t, const char* section) {
    if (!t) return;
    // Stopping first makes a section that is still running give way to the new one.
    t->stop();
    t->play(section, false);
}
}  // namespace

// Boss bar colours, picked by bar number modulo 6, so a boss with more than six bars repeats them.
// The code that indexes this table has the 6 written in and must change with its size.
const std::array<eng::Color3B, 6> GameUILayer::hpColor = {{
    {122, 4, 0}, {219, 5, 3}, {244, 129, 12}, {140, 173, 9}, {1, 123, 201}, {112, 101, 155},
}};

// ---- create and build ----

GameUILayer* GameUILayer::create() {
    auto* layer = new (std::nothrow) GameUILayer();
    return eng::finishCreate(layer, layer && layer->init());
}

GameUILayer::~GameUILayer() {
    // The event handlers capture this, so they have to be gone before the layer is.
    for (auto& id : listeners) battleui::unlisten(id);
    battleui::unlisten(touchListener);
    battleui::unlisten(pauseTouchListener);
}

bool GameUILayer::init() {
    if (!eng::Layer::init()) return false;
    // The order matters: buildButtons searches the roots made by buildSides, buildCoolDowns
    // searches the button backgrounds found by buildButtons, and applyInitialLook and
    // buildSpecialGauge use the nodes found by buildCoolDowns. setStartValues comes last and
    // resets plain values, not nodes.
    buildMid();
    buildGlow();
    buildSides();
    buildButtons();
    buildCoolDowns();
    applyInitialLook();
    buildOpponentPanel();
    bindButtons();
    buildSpecialGauge();
    buildHeroPanel();
    buildTouch();
    buildJoystick();
    buildCombo();
    setStartValues();
    return true;
}

void GameUILayer::buildMid() {
    const eng::Size win = battleui::visibleSize();
    midRoot = eng::StudioLoader::createNode(kMidFile);
    midRoot->setAnchorPoint({0.5f, 0.5f});
    midRoot->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(midRoot);
    hpBg = battleui::need(midRoot, "boss_hp_bg", kOwner, kMidFile);
    if (hpBg) {
        hpBg->setVisible(false);
        // The resting place is stored before any shake has moved the panel; updateMonsterHp ends
        // its shake on exactly this position.
        hpBgPos = hpBg->getPosition();
        // The bars and texts are children of the panel, so they are looked up, and later shaken
        // and hidden, together with it. If the panel is missing they are not looked up at all.
        hpBar = battleui::need<eng::ui::LoadingBar>(hpBg, "boss_hp_bar", kOwner, kMidFile);
        nameText = battleui::need(hpBg, "name_text", kOwner, kMidFile);
        countText = battleui::need(hpBg, "count_text_0", kOwner, kMidFile);
        hp2Img = battleui::need(hpBg, "boss_hp2_bg", kOwner, kMidFile);
        whiteBar = battleui::need<eng::ui::LoadingBar>(hpBg, "white_bar", kOwner, kMidFile);
        deepBar = battleui::need<eng::ui::LoadingBar>(hpBg, "deep_bar", kOwner, kMidFile);
    }
    timeText = battleui::need(midRoot, "time_text", kOwner, kMidFile);
    typeImg = battleui::need(midRoot, "type_img", kOwner, kMidFile);
    typeBg = battleui::need(midRoot, "guanqia_1", kOwner, kMidFile);
}

void GameUILayer::buildGlow() {
    battleui::LoadedLayout glow = battleui::loadLayout(kGlowFile);
    glowNode = glow.node;
    glowTimeline = glow.timeline;
    glowNode->setVisible(false);
    addChild(glowNode);
}

void GameUILayer::buildSides() {
    const eng::Size win = battleui::visibleSize();
    leftRoot = eng::StudioLoader::createNode(kLeftFile);
    // The left root sits on the left screen edge and the right root on the right one, both at half
    // height, so positions in these layouts are relative to the middle of their edge.
    // buildJoystick has to allow for this.
    leftRoot->setPosition(0.f, win.height / 2.f);
    addChild(leftRoot);
    rightRoot = eng::StudioLoader::createNode(kRightFile);
    rightRoot->setPosition(win.width, win.height / 2.f);
    addChild(rightRoot);
}

void GameUILayer::buildButtons() {
    auto needR = [this](const char* path) { return battleui::need(rightRoot, path, kOwner, kRightFile); };
    waveCountText = needR("wave_count_text");
    battleui::show(waveCountText, false);
    atkBg = needR("atk_bg");
    skill1Bg = needR("skill1_bg");
    skill2Bg = needR("skill2_bg");
    skill3Bg = needR("skill3_bg");
    holySwordBg = needR("soul_skill_bg");
    spBg = needR("spskill_bg");
    jumpBg = needR("jump_bg");
    petBg = needR("guard_skill_bg");
    // Looks below one button's background, since names such as skill_icon_image are used again in
    // several of them. A missing background gives nullptr and no lookup; its name is added to the
    // file name passed along for the report.
    auto inside = [](eng::Node* bg, const char* name) {
        return bg ? battleui::need(bg, name, kOwner, std::string(kRightFile) + " " + bg->getName()) : nullptr;
    };
    atkSprite = inside(atkBg, "atk_icon_image");
    skill1Sprite = inside(skill1Bg, "skill_icon_image");
    skill2Sprite = inside(skill2Bg, "skill_icon_image");
    skill3Sprite = inside(skill3Bg, "skill_icon_image");
    spSprite = inside(spBg, "spskill_icon_image");
    jumpSprite = inside(jumpBg, "jump_icon_image");
    petSprite = inside(petBg, "guard_icon_image");
    holySwordSprite = inside(holySwordBg, "soul_icon_image");
    for (int b = 0; b < kButtonCount; ++b) {
        if (eng::Node* icon = buttonIcon(b)) {
            const eng::Vec2 p = icon->getPosition();
            const eng::Size s = icon->getContentSize();
            // Treats the icon's position as its centre and stores the rectangle in the coordinates
            // of the icon's parent. An icon at (50, 40) sized 80 x 60 gives a rectangle starting
            // at (10, 10). The rectangles are taken once, so moving an icon later does not move
            // its rectangle.
            buttonRects[static_cast<std::size_t>(b)] = {p.x - s.width / 2.f, p.y - s.height / 2.f, s.width, s.height};
        }
    }
}

void GameUILayer::buildCoolDowns() {
    auto inside = [](eng::Node* bg, const char* name) {
        return bg ? battleui::need(bg, name, kOwner, std::string(kRightFile) + " " + bg->getName()) : nullptr;
    };
    skill1CDBg = inside(skill1Bg, "skill_cd");
    skill2CDBg = inside(skill2Bg, "skill_cd");
    skill3CDBg = inside(skill3Bg, "skill_cd");
    holySwrodCDBg = inside(holySwordBg, "skill_cd");
    petCDBg = inside(petBg, "skill_cd");
    // The special button's overlay has its own name, sp_cd, and the button gets no countdown text;
    // cdTextOfSlot accordingly has no case for slot 9.
    spCDBg = inside(spBg, "sp_cd");
    skill1CDText = inside(skill1Bg, "skill_text");
    skill2CDText = inside(skill2Bg, "skill_text");
    skill3CDText = inside(skill3Bg, "skill_text");
    holySwordCDText = inside(holySwordBg, "skill_text");
    petCDText = inside(petBg, "skill_text");
    skill1Disable = inside(skill1Bg, "feng");
    skill2Disable = inside(skill2Bg, "feng");
    spDisable = inside(spBg, "feng");
    holySwordDisable = inside(holySwordBg, "feng");
    petDisable = inside(petBg, "feng");
    // Arrays of pointers to the members let one loop fill the three ghost points and the three pet
    // points.
    eng::Node** ghosts[3] = {&ghost1Sprite, &ghost2Sprite, &ghost3Sprite};
    eng::Node** pets[3] = {&petCount1Sprite, &petCount2Sprite, &petCount3Sprite};
    for (int i = 1; i <= 3; ++i) {
        if (skill3Bg) {
            // The ghost holders are found by the tags 1 to 3 and not by name, so a layout edit has
            // to keep those tags. The pet points below are found by path.
            eng::Node* holder = skill3Bg->getChildByTag(i);
            *ghosts[i - 1] = holder ? holder->getChildByName("point") : nullptr;
            if (!*ghosts[i - 1]) eng::log("%s: %s skill3_bg has no #%d/point", kOwner, kRightFile, i);
        }
        if (petBg) *pets[i - 1] = inside(petBg, GameUtils::format("point_bg_%d/point", i).c_str());
    }
}

void GameUILayer::applyInitialLook() {
    for (eng::Node* n : {skill1Disable, skill2Disable, spDisable, holySwordDisable, petDisable, skill1CDBg, skill2CDBg,
                         skill3CDBg, spCDBg, holySwrodCDBg, petCDBg, skill1CDText, skill2CDText, skill3CDText,
                         holySwordCDText, petCDText, ghost1Sprite, ghost2Sprite, ghost3Sprite}) {
        battleui::show(n, false);
    }
    // The raised z order draws the seal over the gauge and the shine, which buildSpecialGauge adds
    // to the same background afterwards with z orders of at most 10.
    if (spDisable) spDisable->setLocalZOrder(20);
    for (eng::Node* n : {skill1CDText, skill2CDText, skill3CDText, holySwordCDText, petCDText}) {
        if (n) n->setLocalZOrder(10);
    }
    // The special icon starts grey because the gauge starts empty; updateAp turns it white at the
    // maximum.
    battleui::tint(spSprite, eng::Color3B::GRAY);
}

void GameUILayer::buildOpponentPanel() {
    opponentIcon = battleui::need(rightRoot, "ricon_sprite", kOwner, kRightFile);
    // Hidden until SHOW_OPPONENT_HP arrives, as not every fight has an opponent to show.
    battleui::show(opponentIcon, false);
    if (!opponentIcon) return;
    opponentHpBar = battleui::need<eng::ui::LoadingBar>(opponentIcon, "hero_bg/hp_bar", kOwner, kRightFile);
    collectApPoints(battleui::need(opponentIcon, "hero_bg/ap_bg", kOwner, kRightFile), opponentApPoints,
                    opponentApTimelines);
}

// The children tagged 1 to 4, each running its own AP timeline, hidden.
void GameUILayer::collectApPoints(eng::Node* apBg, std::array<eng::Node*, 4>& points,
                                  std::array<eng::Timeline*, 4>& timelines) {
    for (int i = 1; i <= 4 && apBg; ++i) {
        eng::Node* point = apBg->getChildByTag(i);
        if (!point) continue;
        eng::Timeline* t = eng::StudioLoader::createTimeline(kApFile);
        // Each point runs its own timeline, so one point can be started or stopped without
        // touching its neighbours. A tag with no child leaves nullptr in both arrays, which
        // showApPoints tests before using a timeline.
        point->runAction(t);
        point->setVisible(false);
        points[static_cast<std::size_t>(i - 1)] = point;
        timelines[static_cast<std::size_t>(i - 1)] = t;
    }
}

void GameUILayer::bindButtons() {
    pauseButton = battleui::need(rightRoot, "pause_button", kOwner, kRightFile);
    // The dynamic_cast covers both a missing node and a node that is not a widget: in either case
    // no click handler is attached.
    if (auto* w = dynamic_cast<eng::ui::Widget*>(pauseButton)) w->addClickEventListener([this](eng::Ref*) { clickPause(); });
    hpBottleButton = battleui::need(leftRoot, "hp_button", kOwner, kLeftFile);
    if (auto* w = dynamic_cast<eng::ui::Widget*>(hpBottleButton)) {
        w->addClickEventListener([this](eng::Ref*) { clickHpBottle(); });
    }
}

void GameUILayer::buildSpecialGauge() {
    if (!spBg) return;
    // The gauge and the shine take the place of the sp_cd overlay, falling back to the
    // background's origin when that node is missing.
    const eng::Vec2 at = spCDBg ? spCDBg->getPosition() : eng::Vec2{};
    spProgress = eng::ProgressTimer::create(eng::Sprite::create("ui/battle/spload.png"));
    spProgress->setType(eng::ProgressTimer::Type::Bar);
    spProgress->setPosition(at);
    spProgress->setPercentage(0.f);
    spProgress->setMidpoint({0.f, 0.f});
    // A zero x rate and a full y rate make the gauge grow in height while its width stays.
    spProgress->setBarChangeRate({0.f, 1.f});
    spBg->addChild(spProgress);
    battleui::LoadedLayout shine = battleui::loadLayout(kShineFile);
    spShineNode = shine.node;
    spShineTimeline = shine.timeline;
    spShineNode->setPosition(at);
    spShineNode->setVisible(false);
    spBg->addChild(spShineNode, 10);
}

void GameUILayer::buildHeroPanel() {
    heroIcon = battleui::need(leftRoot, "icon_sprite", kOwner, kLeftFile);
    if (heroIcon) {
        heroHpBar = battleui::need<eng::ui::LoadingBar>(heroIcon, "hero_bg/hp_bar", kOwner, kLeftFile);
        collectApPoints(battleui::need(heroIcon, "hero_bg/ap_bg", kOwner, kLeftFile), heroApPoints, heroApTimelines);
    }
    goalText = battleui::need(leftRoot, "goal_text", kOwner, kLeftFile);
}

void GameUILayer::buildTouch() {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one that this layer handles can still reach other listeners.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return touchBegan(t); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event*) { touchEnded(t); };
    // A cancelled touch ends like a lifted one; otherwise a button held when the system takes the
    // touch away would stay pressed.
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event*) { touchEnded(t); };
    touchListener = eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void GameUILayer::buildJoystick() {
    const eng::Size win = battleui::visibleSize();
    // Used when the layout has no joystick marker. The marker itself is just a placeholder: it is
    // hidden and its position taken.
    eng::Vec2 p{150.f, -170.f};
    if (eng::Node* marker = battleui::need(leftRoot, "joystick_sprite", kOwner, kLeftFile)) {
        marker->setVisible(false);
        p = marker->getPosition();
    }
    joyStick = SneakyJoystick::create();
    joyStick->setName("joystick");
    joyStick->initWithRect({0.f, 0.f, 427.f, win.height}, true);
    joyStick->setAutoCenter(true);
    joyStick->setHasDeadzone(true);
    joyStick->setDeadRadius(10.f);
    joystickBase = SneakyJoystickSkinnedBase::create();
    joystickBase->setBackgroundSprite(eng::Sprite::create("ui/battle/joystick_0.png"));
    joystickBase->setThumbSprite(eng::Sprite::create("ui/battle/joystick_1.png"));
    // The marker's y is relative to leftRoot at half height, but the base is added to this layer,
    // so half the height is put back. At a height of 640 the fallback -170 becomes 150.
    joystickBase->setPosition(p.x, p.y + win.height / 2.f);
    joystickBase->setJoystick(joyStick);
    addChild(joystickBase);
}

void GameUILayer::buildCombo() {
    const eng::Size win = battleui::visibleSize();
    battleui::LoadedLayout combo = battleui::loadLayout(kComboFile);
    comboNode = combo.node;
    comboTimeline = combo.timeline;
    comboNode->setPosition(95.f, win.height / 2.f + 94.f);
    comboNode->setVisible(false);
    addChild(comboNode);
    comboCountText = battleui::need(comboNode, "Image_2/AtlasLabel_5", kOwner, kComboFile);
    comboFactorText = battleui::need(comboNode, "Image_2/AtlasLabel_4", kOwner, kComboFile);
    comboBar = battleui::need<eng::ui::LoadingBar>(comboNode, "Image_2/Image_1/LoadingBar_1", kOwner, kComboFile);
}

void GameUILayer::setStartValues() {
    comboIdx = 0;
    pressJoy1 = false;
    tapHoldTime = rushTime = tapGapTime = 0.f;
    rushTapState = 0;
    rushCmd = lastRushCmd = 1;
    lastDir = 0;
    keyCmd = 0;
    currKey = 0;
    buttonTouchId = -1;
    waitResult = false;
    dirTable = {2, 3, 1, 9, 8, 12, 4, 6};
    // No slot is cooling down and every slot is enabled at the start; the events change both from
    // here.
    coolDownFlags.fill(0);
    skillEnabled.fill(1);
    stageTime = 0.f;
    plotButtonId = plotMissionId = 0;
    hidePause = hideTime = false;
    barCount = 0;
}

// ---- listeners ----

void GameUILayer::onEnter() {
    eng::Layer::onEnter();
    // onEnter can run again when the layer is re-entered. A second registration would make each
    // event run its handler twice.
    if (listeners[0]) return;  // registered once, for the layer's life
    using Handler = void (GameUILayer::*)(eng::EventCustom*);
    // Event names paired with their handlers. The loop below runs over listeners.size(), so the
    // table and that array must keep the same length when an event is added.
    static const std::pair<const char*, Handler> table[19] = {
        {"START_SKILL_CD", &GameUILayer::startSkillCD},
        {"UPDATE_SKILL_CD", &GameUILayer::updateSkillCD},
        {"UPDATE_AP", &GameUILayer::updateAp},
        {"UPDATE_HERO_HP", &GameUILayer::updateHeroHp},
        {"UPDATE_GHOST", &GameUILayer::updateGhost},
        {"SHOW_MONSTER_HP", &GameUILayer::showMonsterHp},
        {"HIDE_MONSTER_HP", &GameUILayer::hideMonsterHp},
        {"UPDATE_MONSTER_HP", &GameUILayer::updateMonsterHp},
        {"READY_VICTORY", &GameUILayer::readyVictory},
        {"STAGE_UPDATE_WAVE_COUNT", &GameUILayer::updateWaveCount},
        {"UPDATE_HP_BOTTLE_PRICE", &GameUILayer::updateHpBottlePrice},
        {"SHOW_OPPONENT_HP", &GameUILayer::showOpponentHp},
        {"UPDATE_OPPONENT_HP", &GameUILayer::updateOpponentHp},
        {"UPDATE_OPPONENT_AP", &GameUILayer::updateOpponentAp},
        {"UPDATE_COMBO", &GameUILayer::updateCombo},
        {"CLEAR_COMBO", &GameUILayer::clearCombo},
        {"SWITCH_SKILL_ENABLE", &GameUILayer::switchSkillEnable},
        {"UPDATE_PET_COUNT", &GameUILayer::updatePetCount},
        {"START_PLOT", &GameUILayer::startPlot},
    };
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        const Handler h = table[i].second;
        // The handler pointer is captured by value because h ends with the loop pass, while the
        // lambda lives as long as the registration.
        listeners[i] = battleui::listen(table[i].first, [this, h](eng::EventCustom* e) { (this->*h)(e); });
    }
}

// ---- scene calls ----

void GameUILayer::setTime(float seconds) {
    stageTime = seconds;
    // Shows the time at once, without waiting for the next countDownTime.
    battleui::setText(timeText, TimeUtil::timeFormatToMS(eng::clampedInt(seconds)));
}

void GameUILayer::countDownTime(float dt) {
    if (waitResult || hideTime) return;
    // This test also makes the request below go out once per countdown: after the clock reaches 0,
    // later calls return here. A fight that starts with no time never sends it.
    if (stageTime <= 0.f) return;
    // The floor at 0 keeps a long last frame from showing a negative time: 0.02 left with a dt of
    // 0.05 gives 0.
    stageTime = std::max(0.f, stageTime - dt);
    std::string text = TimeUtil::timeFormatToMS(eng::clampedInt(stageTime));
    if (text.size() > 2) text[2] = '/';  // the time font draws "/" as its colon
    battleui::setText(timeText, text);
    if (stageTime <= 0.f) battleui::sendRequest(8);
}

void GameUILayer::showWaveCount(int current, int count) {
    battleui::show(waveCountText, true);
    battleui::setText(waveCountText, GameUtils::format("第%d/%d波", current, count));
}

void GameUILayer::setHeroJob(int job) { battleui::loadImage(heroIcon, GameUtils::format("ui/head/Head_icon_%d.png", job)); }

void GameUILayer::setOpponentJob(int job) {
    battleui::loadImage(opponentIcon, GameUtils::format("ui/head/Head_icon_%d.png", job));
}

void GameUILayer::setGoalText(const std::string& text) { battleui::setText(goalText, text); }

void GameUILayer::setupByType(int battleType, bool showTypeImage) {
    // A type outside 1 to 6 leaves the controls as they are, apart from the two hide flags below.
    // Type 6 has neither bottle, pause button nor type image, type 5 has no clock, and types 1 to
    // 3 show the wave text.
    if (battleType >= 1 && battleType <= 6) {
        const bool arena = battleType == 6;
        battleui::show(opponentIcon, false);
        battleui::show(hpBottleButton, !arena);
        battleui::show(waveCountText, battleType <= 3);
        battleui::show(timeText, battleType != 5);
        battleui::show(pauseButton, !arena);
        const bool typeImage = showTypeImage && !arena;
        if (typeImage) battleui::loadImage(typeImg, "ui/battle/" + GameUtils::format("type%d.png", battleType));
        battleui::show(typeImg, typeImage);
        battleui::show(typeBg, typeImage);
    }
    // The hide flags set by startPlot are applied after the type's own choices, so a story step's
    // wish to hide a control wins.
    if (hidePause) battleui::show(pauseButton, false);
    if (hideTime) battleui::show(timeText, false);
}

void GameUILayer::clickUnlock() {
    if (!waitResult) battleui::sendRequest(3);
}

// ---- cool-downs and seals ----

eng::Node* GameUILayer::iconOfSlot(int slot) const {
    switch (slot) {
    case 1: return skill1Sprite;
    case 2: return skill2Sprite;
    case 3: return skill3Sprite;
    case 5: return holySwordSprite;
    case 6: case 7: case 8: return petSprite;
    case 9: return spSprite;
    default: return nullptr;
    }
}

eng::Node* GameUILayer::cdBgOfSlot(int slot) const {
    switch (slot) {
    case 1: return skill1CDBg;
    case 2: return skill2CDBg;
    case 3: return skill3CDBg;
    case 5: return holySwrodCDBg;
    case 6: case 7: case 8: return petCDBg;
    case 9: return spCDBg;
    default: return nullptr;
    }
}

eng::Node* GameUILayer::cdTextOfSlot(int slot) const {
    switch (slot) {
    case 1: return skill1CDText;
    case 2: return skill2CDText;
    case 3: return skill3CDText;
    case 5: return holySwordCDText;
    case 6: case 7: case 8: return petCDText;
    default: return nullptr;
    }
}

// Slot 3 has no seal node, so it gets nullptr here, like slots that have no button.
eng::Node* GameUILayer::sealOfSlot(int slot) const {
    switch (slot) {
    case 1: return skill1Disable;
    case 2: return skill2Disable;
    case 5: return holySwordDisable;
    case 6: case 7: case 8: return petDisable;
    case 9: return spDisable;
    default: return nullptr;
    }
}

int GameUILayer::getCoolDownFlag(int slot) const {
    // A slot outside the table reads as 0, which here means not cooling down; in getSkillEnabled
    // the same 0 means disabled.
    return validSlot(slot) ? coolDownFlags[static_cast<std::size_t>(slot)] : 0;
}

int GameUILayer::getSkillEnabled(int slot) const {
    return validSlot(slot) ? skillEnabled[static_cast<std::size_t>(slot)] : 0;
}

// Greys the icon, shows the seconds and lays a radial sweep over the icon that runs from 100 down
// to 0 in the given time. The sweep is just a picture: the cool-down ends when an UPDATE_SKILL_CD
// with 0 seconds reaches endCD.
void GameUILayer::startSkillCD(eng::EventCustom* e) {
    const auto* msg = record<__START_SKILL_CD>(e);
    if (!msg || !validSlot(msg->slot)) return;
    const int slot = msg->slot;
    const bool shown = (slot >= 1 && slot <= 3) || slot == 5 || isPetSlot(slot);
    // Without a ghost, slot 3 gets no countdown or sweep, since updateGhost keeps its icon grey
    // and its text hidden. The flag below is still set.
    if (shown && (slot != 3 || ghostCount > 0)) {
        eng::Node* icon = iconOfSlot(slot);
        battleui::tint(icon, eng::Color3B::GRAY);
        battleui::show(cdBgOfSlot(slot), false);
        eng::Node* text = cdTextOfSlot(slot);
        battleui::show(text, true);
        // The fraction is cut off, so 4.8 seconds is shown as 4, while the sweep runs the full
        // 4.8.
        battleui::setText(text, std::to_string(static_cast<int>(msg->seconds)));
        if (icon) {
            // A cool-down that restarts early would otherwise leave two sweeps with the same tag,
            // and endCD's removal by tag is written for one.
            icon->removeChildByTag(sweepTag(slot));
            auto* sweep = eng::ProgressTimer::create(eng::Sprite::create("ui/battle/skillload.png"));
            sweep->setType(eng::ProgressTimer::Type::Radial);
            sweep->setReverseDirection(true);
            sweep->setPosition(icon->getContentSize().width / 2.f, icon->getContentSize().height / 2.f);
            icon->addChild(sweep, 0, sweepTag(slot));
            sweep->setPercentage(100.f);
            sweep->runAction(eng::ProgressFromTo::create(msg->seconds, 100.f, 0.f));
        }
    }
    // Any pet slot also marks slot 6, so a reader of slot 6 sees the state of the shared button.
    // endCD clears both in the same way.
    if (isPetSlot(slot)) coolDownFlags[6] = 1;
    coolDownFlags[static_cast<std::size_t>(slot)] = 1;
}

void GameUILayer::updateSkillCD(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_SKILL_CD>(e);
    if (!msg || !validSlot(msg->slot)) return;
    // Zero is the signal to finish, not a number to show.
    if (msg->seconds == 0) {
        endCD(msg->slot);
        return;
    }
    battleui::setText(cdTextOfSlot(msg->slot), std::to_string(msg->seconds));
}

void GameUILayer::endCD(int slot) {
    if (!validSlot(slot)) return;
    const bool shown = (slot >= 1 && slot <= 3) || slot == 5 || isPetSlot(slot);
    if (shown) {
        eng::Node* icon = iconOfSlot(slot);
        battleui::tint(icon, eng::Color3B::WHITE);
        battleui::show(cdBgOfSlot(slot), false);
        eng::Node* text = cdTextOfSlot(slot);
        battleui::show(text, false);
        battleui::setText(text, "");
        if (icon) icon->removeChildByTag(sweepTag(slot));
    }
    // Cleared for any valid slot, also for slots such as 0 or 9 that have no cool-down picture
    // here.
    coolDownFlags[static_cast<std::size_t>(slot)] = 0;
    if (isPetSlot(slot)) coolDownFlags[6] = 0;
}

void GameUILayer::switchSkillEnable(eng::EventCustom* e) {
    const auto* msg = record<__SWITCH_SKILL_ENABLE>(e);
    // A slot from a buff value may be anything: only the eleven slots exist.
    if (!msg || !validSlot(msg->slot)) return;
    const int slot = msg->slot;
    // Stored for every valid slot, but drawn just for those with a seal. Slot 3, for instance, can
    // be disabled without any mark on its button.
    skillEnabled[static_cast<std::size_t>(slot)] = msg->enabled;
    const bool sealed = msg->enabled == 0;
    if (slot == 1 || slot == 2 || slot == 5 || slot == 9) {
        battleui::show(sealOfSlot(slot), sealed);
        battleui::show(cdBgOfSlot(slot), sealed);
    } else if (isPetSlot(slot)) {
        battleui::show(petDisable, sealed);
        battleui::show(petCDBg, sealed);
        // Slot 6 follows the change, because it stands for the shared pet button: sealing slot 8
        // sets both 8 and 6 to 0.
        skillEnabled[6] = msg->enabled;
    }
}

// ---- AP, ghost, pets, hit points ----

eng::Node* GameUILayer::getHeroApPoint(int i) const {
    // Callers count points from 1 while the array starts at 0; a number outside 1 to 4 gives
    // nullptr.
    return i >= 1 && i <= 4 ? heroApPoints[static_cast<std::size_t>(i - 1)] : nullptr;
}
eng::Node* GameUILayer::getOpponentApPoint(int i) const {
    return i >= 1 && i <= 4 ? opponentApPoints[static_cast<std::size_t>(i - 1)] : nullptr;
}
eng::Timeline* GameUILayer::getHeroApTimeline(int i) const {
    return i >= 1 && i <= 4 ? heroApTimelines[static_cast<std::size_t>(i - 1)] : nullptr;
}
eng::Timeline* GameUILayer::getOpponentApTimeline(int i) const {
    return i >= 1 && i <= 4 ? opponentApTimelines[static_cast<std::size_t>(i - 1)] : nullptr;
}

// Points 1 to 3: all looping at the maximum, else the ap-th (hero: ap down to 1) playing once
// and the points above ap hidden, so a spent point goes out.
void GameUILayer::showApPoints(std::array<eng::Node*, 4>& points, std::array<eng::Timeline*, 4>& timelines, int ap,
                               int maxAp, bool hero) {
    const auto hideAbove = [&](int shown) {
        for (int i = shown + 1; i <= 3; ++i) {
            battleui::show(points[static_cast<std::size_t>(i - 1)], false);
            if (timelines[static_cast<std::size_t>(i - 1)]) timelines[static_cast<std::size_t>(i - 1)]->stop();
        }
    };
    // Tested before the ordinary counts, so a maximum of 2 that is reached still lights three
    // looping points, not two.
    if (ap == maxAp && maxAp > 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            battleui::show(points[i], true);
            if (timelines[i]) timelines[i]->play("play2", true);
        }
    } else if (ap <= 0 || maxAp <= 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            battleui::show(points[i], false);
            if (timelines[i]) timelines[i]->stop();
        }
    } else if (hero) {
        // For the hero every point up to ap is played again, so a jump from 0 to 2 lights both
        // points 2 and 1. The limit of 3 keeps a larger ap within the three points drawn.
        for (int i = std::min(ap, 3); i >= 1; --i) {
            battleui::show(points[static_cast<std::size_t>(i - 1)], true);
            playOnce(timelines[static_cast<std::size_t>(i - 1)], "play");
        }
        hideAbove(ap);
    } else if (ap <= 4) {
        // The opponent's lower points are left as they are, with just the newest one played. At ap
        // = 2, point 2 plays and point 3 is hidden.
        battleui::show(points[static_cast<std::size_t>(ap - 1)], true);
        playOnce(timelines[static_cast<std::size_t>(ap - 1)], "play");
        hideAbove(ap);
    }
}

void GameUILayer::updateAp(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_AP>(e);
    if (!msg || waitResult) return;
    // A fighter row without a maximum sends {0, 0}: an empty gauge, nothing ready.
    const int percent = msg->maxAp > 0 ? msg->ap * 100 / msg->maxAp : 0;
    if (spProgress) {
        // Stops a fill still under way; two running at once would both be setting the percentage.
        spProgress->stopAllActions();
        spProgress->runAction(eng::ProgressTo::create(0.5f, static_cast<float>(percent)));
    }
    // Grey first, then white again if the gauge is full, so both outcomes start from the same
    // look.
    battleui::tint(spSprite, eng::Color3B::GRAY);
    if (msg->maxAp > 0 && msg->ap == msg->maxAp) {
        battleui::tint(spSprite, eng::Color3B::WHITE);
        battleui::show(spShineNode, true);
        if (spShineTimeline) {
            // The shine opens with play1 once and then loops play2 until the gauge drops below its
            // maximum.
            spShineTimeline->play("play1", false, [this] {
                if (spShineTimeline) spShineTimeline->play("play2", true);
            });
        }
        coolDownFlags[9] = 1;
        showApPoints(heroApPoints, heroApTimelines, msg->ap, msg->maxAp, true);
        return;
    }
    battleui::show(spShineNode, false);
    if (spShineTimeline) spShineTimeline->stop();
    // Flag 9 is set at a full gauge and cleared at an empty one. In between it keeps its value: 2
    // of 4 on the way down from full still leaves it at 1.
    if (msg->ap <= 0 || msg->maxAp <= 0) coolDownFlags[9] = 0;
    showApPoints(heroApPoints, heroApTimelines, msg->ap, msg->maxAp, true);
}

void GameUILayer::updateOpponentAp(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_OPPONENT_AP>(e);
    if (!msg || waitResult) return;
    showApPoints(opponentApPoints, opponentApTimelines, msg->ap, msg->maxAp, false);
}

void GameUILayer::updateHeroHp(eng::EventCustom* e) {
    if (const auto* msg = record<__UPDATE_HERO_HP>(e)) setHpPercent(heroHpBar, msg->hp, msg->maxHp);
}

void GameUILayer::updateOpponentHp(eng::EventCustom* e) {
    if (const auto* msg = record<__UPDATE_OPPONENT_HP>(e)) setHpPercent(opponentHpBar, msg->hp, msg->maxHp);
}

void GameUILayer::showOpponentHp(eng::EventCustom* e) {
    const auto* msg = record<__SHOW_OPPONENT_HP>(e);
    if (!msg) return;
    battleui::show(opponentIcon, true);
    setOpponentJob(msg->job);
    setHpPercent(opponentHpBar, msg->hp, msg->maxHp);
    // A full gauge (4) lights all three points.
    showApPoints(opponentApPoints, opponentApTimelines, msg->ap, 4, false);
}

void GameUILayer::updateGhost(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_GHOST>(e);
    if (!msg || waitResult) return;
    // Kept because startSkillCD reads it to decide whether slot 3 may show a countdown.
    ghostCount = msg->ghost;
    battleui::show(ghost1Sprite, ghostCount >= 1);
    battleui::show(ghost2Sprite, ghostCount >= 2);
    battleui::show(ghost3Sprite, ghostCount >= 3);
    if (ghostCount > 0) {
        battleui::tint(skill3Sprite, eng::Color3B::WHITE);
    } else {
        battleui::tint(skill3Sprite, eng::Color3B::GRAY);
        battleui::show(skill3CDBg, false);
        battleui::show(skill3CDText, false);
    }
}

void GameUILayer::updatePetCount(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_PET_COUNT>(e);
    if (!msg) return;
    const int count = msg->count;
    if (count < 1) {
        // With no pet left, all three pet slots are disabled and the remains of a running
        // cool-down, meaning overlay, text and sweep, are taken off the shared button.
        for (std::size_t s = 6; s <= 8; ++s) skillEnabled[s] = 0;
        battleui::tint(petSprite, kPetDark);
        battleui::show(petCDBg, false);
        battleui::show(petCDText, false);
        battleui::setText(petCDText, "");
        if (petSprite) petSprite->removeChildByTag(1006);
    }
    battleui::show(petCount1Sprite, count >= 1);
    battleui::show(petCount2Sprite, count > 1);
    battleui::show(petCount3Sprite, count > 2);
}

// ---- boss bars ----

float GameUILayer::calHpPercent(int hp) {
    // Both divisors are at least 1, so a call before showMonsterHp has set them cannot divide by
    // zero.
    const int perBar = std::max(1, barHp);
    const int first = std::max(1, firstBarHp);
    float percent = 0.f;
    int bars = 1;
    if (hp > first) {
        const int rest = hp - first;
        const int r = rest % perBar;
        // An exact multiple is a full bar, not an empty one on top of it: 303 with the same sizes
        // leaves 200, read as 100 percent and 3 bars.
        if (r == 0) {
            percent = 100.f;
            bars = rest / perBar + 1;
        } else {
            percent = static_cast<float>(r * 100) / static_cast<float>(perBar);
            bars = rest / perBar + 2;
        }
    } else {
        percent = static_cast<float>(hp * 100) / static_cast<float>(first);
    }
    setBarCount(bars);
    return percent;
}

void GameUILayer::setBarCount(int n) {
    // Skips the work while the count stands still. calHpPercent passes at least 1 and barCount
    // starts at 0, so the first boss update gets past this.
    if (n == barCount) return;
    // Adding 6 before the second modulo keeps the index in range for negative numbers: -1 becomes
    // 5.
    const auto colour = [](int k) { return hpColor[static_cast<std::size_t>(((k % 6) + 6) % 6)]; };
    if (n > 1) {
        battleui::show(hp2Img, true);
        // The image behind shows the colour of the next bar down, which the front bar takes on
        // when the count drops by one.
        battleui::tint(hp2Img, colour(n - 2));
    } else {
        battleui::show(hp2Img, false);
    }
    barCount = n;
    battleui::tint(hpBar, colour(n - 1));
    battleui::setText(countText, std::to_string(n));
}

void GameUILayer::setDeepCount(int n) {
    deepBarCount = n;
    // Same colour rule as the front bar, but for the count the deep bar still stands at, which may
    // be higher until endHp runs.
    battleui::tint(deepBar, hpColor[static_cast<std::size_t>((((n - 1) % 6) + 6) % 6)]);
}

void GameUILayer::showMonsterHp(eng::EventCustom* e) {
    const auto* msg = record<__SHOW_MONSTER_HP>(e);
    if (!msg) return;
    battleui::show(hpBg, true);
    battleui::setText(nameText, msg->name);
    // A boss with fewer hit points than bars, or no bar count, still gets bars of at least 1.
    barHp = std::max(1, msg->maxHp / std::max(1, msg->barCount));
    // The division's remainder goes into the last bar so that the bars add up to maxHp: 1003 over
    // 10 bars gives 100 each and 103 for the last. This must be set before calHpPercent is called.
    firstBarHp = barHp + msg->maxHp % barHp;
    hpPercent = calHpPercent(msg->hp);
    setDeepCount(msg->barCount);
    // A newly shown boss has no past damage to animate, so the deep and white bars start level
    // with the front bar.
    deepPercent = hpPercent;
    if (deepBar) deepBar->setPercent(deepPercent);
    if (whiteBar) whiteBar->setPercent(deepPercent);
    if (hpBar) hpBar->setPercent(hpPercent);
}

void GameUILayer::hideMonsterHp(eng::EventCustom*) { battleui::show(hpBg, false); }

void GameUILayer::updateMonsterHp(eng::EventCustom* e) {
    const auto* msg = record<__UPDATE_MONSTER_HP>(e);
    if (!msg) return;
    // Moves the front bar and barCount at once, while deepBarCount and the deep bar keep the old
    // state until endHp. startHp relies on that difference.
    hpPercent = calHpPercent(msg->hp);
    if (hpBar) hpBar->setPercent(hpPercent);
    if (!hpBg) return;
    // A hit during a shake replaces it, so two never move the panel together. The cut-off shake
    // may leave the panel displaced, which the next one mends by ending on an absolute position.
    hpBg->stopActionByTag(kBossBarActionTag);
    eng::Action* shake = eng::Sequence::create(
        eng::Call::create([this] { startHp(); }), eng::MoveBy::create(0.01f, {2.f, -10.f}),
        eng::MoveBy::create(0.01f, {-10.f, 10.f}), eng::MoveBy::create(0.01f, {10.f, 20.f}),
        eng::MoveTo::create(0.01f, hpBgPos), eng::Call::create([this] { endHp(); }));
    shake->setTag(kBossBarActionTag);
    hpBg->runAction(shake);
}

void GameUILayer::startHp() {
    if (!whiteBar) return;
    // If the hit stayed within one bar, the white bar goes to the new fill. If a bar was used up,
    // the new fill belongs to another bar, so white drops to 0.
    whiteBar->setPercent(deepBarCount == barCount ? hpPercent : 0.f);
    whiteBar->setVisible(true);
}

void GameUILayer::endHp() {
    // The deep bar catches up in count, colour and fill, making the panel ready for the comparison
    // at the next hit.
    setDeepCount(barCount);
    deepPercent = hpPercent;
    if (deepBar) deepBar->setPercent(deepPercent);
    if (whiteBar) {
        whiteBar->setPercent(deepPercent);
        whiteBar->setVisible(false);
    }
}

// ---- fight end, waves, combo, bottle ----

void GameUILayer::readyVictory(eng::EventCustom*) {
    // Set once the fight is decided. The input values go back to the neutral ones of
    // setStartValues, so a direction or key held at that moment is not carried on.
    waitResult = true;
    keyCmd = 0;
    rushCmd = lastRushCmd = 1;
    lastDir = 0;
    currKey = 0;
}

void GameUILayer::updateWaveCount(eng::EventCustom* e) {
    if (const auto* msg = record<__L2E_STAGE_UPDATE_WAVE_COUNT>(e)) showWaveCount(msg->currentWave, msg->waveCount);
}

void GameUILayer::updateCombo(eng::EventCustom* e) {
    const auto* msg = record<__L2E_UPDATE_COMBO>(e);
    if (!msg) return;
    battleui::show(comboNode, true);
    // The four animations take turns: comboIdx runs 0 to 3 and picks play1 to play4, then starts
    // over. clearCombo resets it, so a new combo begins with play1.
    if (comboTimeline) comboTimeline->play(GameUtils::format("play%d", comboIdx + 1), false);
    comboIdx = (comboIdx + 1) % 4;
    eng::log("comboIdx=%d", comboIdx);
    battleui::setText(comboCountText, std::to_string(msg->count));
    battleui::setText(comboFactorText, std::to_string(msg->bonus));
    // The share of span as a percentage: a progress of 30 in a span of 120 gives 25. A span of 0
    // shows an empty bar instead of dividing by it.
    if (comboBar) comboBar->setPercent(msg->span != 0 ? static_cast<float>(msg->progress * 100.0 / msg->span) : 0.f);
}

void GameUILayer::clearCombo(eng::EventCustom*) {
    battleui::show(comboNode, false);
    comboIdx = 0;
}

void GameUILayer::clickHpBottle() {
    const float percent = heroHpBar ? heroHpBar->getPercent() : 0.f;
    // Judged by the bar on screen: at full or at zero hit points no request is sent. A missing bar
    // counts as 0 and blocks the bottle too.
    if (percent >= 100.f || percent <= 0.f) return;
    battleui::playEffect("click.mp3");
    battleui::sendRequest(13);
}

void GameUILayer::updateHpBottlePrice(eng::EventCustom* e) {
    const auto* msg = record<__L2E_UPDATE_HP_BOTTLE_PRICE>(e);
    if (!msg) return;
    // Result 0 carries a price for the button; any other result leaves the price alone and shows
    // the notice about too few diamonds.
    if (msg->result == 0) {
        if (hpBottleButton) {
            battleui::setText(battleui::need(hpBottleButton, "Text_2", kOwner, kLeftFile), std::to_string(msg->price));
        }
        return;
    }
    if (TipsNode* tip = TipsNode::create()) {
        tip->setupText(StringData::shared()->stringFromKey("diamond_not_enough"));
        const eng::Size win = battleui::visibleSize();
        tip->setPosition(win.width / 2.f, win.height / 2.f);
        addChild(tip, 100);
    }
}

// ---- pause menu ----

void GameUILayer::pauseSweeps(bool paused) {
    const std::pair<eng::Node*, int> sweeps[] = {
        {skill1Sprite, 1001}, {skill2Sprite, 1002}, {skill3Sprite, 1003}, {holySwordSprite, 1005}, {petSprite, 1006}};
    for (const auto& [icon, tag] : sweeps) {
        eng::Node* sweep = icon ? icon->getChildByTag(tag) : nullptr;
        if (!sweep) continue;
        paused ? sweep->pause() : sweep->resume();
    }
}

void GameUILayer::clickPause() {
    // An open menu blocks a second one, which would overwrite pauseLayer and the listener id
    // needed to take the first one down.
    if (pauseLayer) return;
    pauseSweeps(true);
    const eng::Size win = battleui::visibleSize();
    pauseLayer = eng::LayerColor::create({10, 10, 10, 127});
    // The dark layer keeps touches from the controls beneath it. Its listener has an id of its own
    // and is removed explicitly on both ways out of the menu.
    pauseTouchListener = battleui::swallowTouches(pauseLayer);
    addChild(pauseLayer);
    battleui::LoadedLayout menu = battleui::loadLayout(kPauseFile);
    pauseTimeline = menu.timeline;
    menu.node->setAnchorPoint({0.5f, 0.5f});
    menu.node->setPosition(win.width / 2.f, win.height / 2.f);
    pauseLayer->addChild(menu.node);
    for (const char* path : {"bg_img/continue", "bg_img/close_button"}) {
        if (auto* w = battleui::need<eng::ui::Widget>(menu.node, path, kOwner, kPauseFile)) {
            w->addClickEventListener([this](eng::Ref*) { closePause(); });
        }
    }
    if (auto* w = battleui::need<eng::ui::Widget>(menu.node, "bg_img/exit", kOwner, kPauseFile)) {
        w->addClickEventListener([this](eng::Ref*) { exitPause(); });
    }
    pauseTimeline->play("in", false);
    battleui::playEffect("click.mp3");
    battleui::sendRequest(16);
}

void GameUILayer::closePause() {
    // A second tap while the menu is sliding out is ignored, so the closing steps and request 17
    // are not run twice.
    if (!pauseLayer || !pauseTimeline || pauseTimeline->getCurrentSection() == "out") return;
    battleui::playEffect("close.mp3");
    // Runs after the out animation, so the sweeps move again and the fight is told to go on when
    // the menu has gone.
    auto done = [this] {
        pauseSweeps(false);
        battleui::unlisten(pauseTouchListener);
        if (pauseLayer) pauseLayer->removeFromParent();
        pauseLayer = nullptr;
        pauseTimeline = nullptr;
        battleui::sendRequest(17);
    };
    // If play reports that the section did not start, its callback cannot be counted on, so the
    // menu is closed right away.
    if (!pauseTimeline->play("out", false, done)) done();
}

// Leaves the fight without the out animation: the menu goes at once, the sweeps are not resumed,
// and request 28 is sent in place of 17.
void GameUILayer::exitPause() {
    if (!pauseLayer) return;
    battleui::playEffect("click.mp3");
    battleui::unlisten(pauseTouchListener);
    pauseLayer->removeFromParent();
    pauseLayer = nullptr;
    pauseTimeline = nullptr;
    battleui::sendRequest(28);
}

// ---- story guide ----

void GameUILayer::removeGuideFingers() {
    // The finger may hang on any of the five controls, and which one is not recorded, so each is
    // searched by tag.
    for (eng::Node* n : {static_cast<eng::Node*>(joyStick), atkBg, skill1Bg, skill2Bg, spBg}) {
        if (n) n->removeChildByTag(kGuideFingerTag);
    }
}

void GameUILayer::placeGuideFinger(int fingerNo, int control, int tipNo) {
    // Done before any test, so a control outside 1 to 5 or a missing finger file still clears the
    // old finger.
    removeGuideFingers();
    eng::Node* holder = nullptr;
    switch (control) {
    case 1: holder = joyStick; break;
    case 2: holder = atkBg; break;
    case 3: holder = skill1Bg; break;
    case 4: holder = skill2Bg; break;
    case 5: holder = spBg; break;
    default: return;
    }
    if (!holder) return;
    const std::string file = GameUtils::format("csb/story/shouzhi%d.csb", fingerNo);
    if (!eng::FileUtils::getInstance().isFileExist(file)) {
        eng::log("%s: no guide finger %s", kOwner, file.c_str());
        return;
    }
    battleui::LoadedLayout finger = battleui::loadLayout(file);
    finger.timeline->play("play", true);
    // The joystick takes the finger at its origin, the buttons at the middle of their background.
    if (control == 1) {
        finger.node->setPosition(0.f, 0.f);
    } else {
        const eng::Size s = holder->getContentSize();
        finger.node->setPosition(s.width / 2.f, s.height / 2.f);
    }
    holder->addChild(finger.node, 0, kGuideFingerTag);
    if (tipNo == 0) return;
    eng::Node* box = eng::StudioLoader::createNode(kTipBoxFile);
    battleui::setText(battleui::need(box, "bg_img/count_text", kOwner, kTipBoxFile),
                      StringData::shared()->stringFromKey(GameUtils::format("guide_tip%d", tipNo)));
    if (control == 1) {
        box->setAnchorPoint({0.5f, 0.f});
        box->setPosition(30.f, 50.f);
    } else {
        box->setAnchorPoint({1.f, 0.f});
        box->setPosition(-150.f, 50.f);
    }
    // Hung on the finger and not on the control, so removing the finger takes the tip with it.
    finger.node->addChild(box);
}

void GameUILayer::startPlot(eng::EventCustom* e) {
    const auto* msg = record<__L2E_START_PLOT>(e);
    if (!msg) return;
    switch (msg->type) {
    case 3:
        // Remembers the control and the mission this guide step belongs to; the finger goes on the
        // same control, param[3].
        plotButtonId = msg->param[3];
        plotMissionId = msg->missionId;
        placeGuideFinger(msg->param[0], msg->param[3], msg->param[4]);
        break;
    case 9: {
        const int slot = msg->param[0];
        // The slot comes from the story table: only the eleven slots exist.
        if (!validSlot(slot)) break;
        const int sealed = msg->param[1] != 0;
        if (slot == 1 || slot == 2 || slot == 5 || slot == 9) {
            // The flag is the reverse of the seal: param[1] = 1 stores 0 for the slot and shows
            // its seal.
            skillEnabled[static_cast<std::size_t>(slot)] = !sealed;
            battleui::show(sealOfSlot(slot), sealed);
            battleui::show(cdBgOfSlot(slot), sealed);
        } else if (isPetSlot(slot)) {
            // A story seal covers all three pet slots at once, whichever of them was named.
            for (std::size_t s = 6; s <= 8; ++s) skillEnabled[s] = !sealed;
            battleui::show(petDisable, sealed);
            battleui::show(petCDBg, sealed);
        }
        break;
    }
    // Just the flag is set here: countDownTime stops at once, but the clock is hidden by the next
    // setupByType, and the pause button of the following case likewise.
    case 14: hideTime = true; break;
    case 17: hidePause = true; break;
    // Other step types are not handled here and must not be reported as finished, so this returns
    // instead of breaking to the reply.
    default: return;
    }
    // Reached after each case that breaks, including a case 9 with a slot out of range, so such a
    // row does not leave the story waiting for its reply.
    __E2L_COMPLETE_PLOT done{.id = 114, .missionId = msg->missionId, .extra = 0};
    battleui::sendRequest(&done);
}
