/*
 * Builds the main hall from three panels, binds its buttons to numbered requests and keeps its
 * texts, red dots and locks in step with incoming events. init loads the panels first, because
 * every widget lookup searches them, and it adds the listeners that onEnter later registers.
 * setupView then fills the hall from a snapshot and plays the entrance, whose end runs endIn to
 * start the loop and perhaps reopen a layer. autoPopLayerId and the guide are shared gates:
 * bindHallButton checks both before a click may send its request. Layers are opened by event name
 * through the table from hallOpenings.
 */
#include "views/HallScene.h"

#include "control/E2LProtocol.h"
#include "widgets/EffectNode.h"
#include "services/GameUtils.h"
#include "control/UIManager.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "views/GetTipLayer.h"
#include "views/HallOpenings.h"

#include <new>

namespace {

constexpr int kHallLayerId = 1;
constexpr int kFingerTag = 100;
constexpr int kGuideButtons = 12;
// Keeps the tip layer above the layers that openFromTable adds at 0.
constexpr int kGetTipZ = 10000;

// Hall function id -> the entry widget (the button that opens it), and its lock text if any.
struct FunctionEntry {
    const char* button;
    const char* lockText;
};
// Indexed directly by function id, so slot 0 is an empty filler and the order of the rows must not
// change. Rows without a lock text are skipped when setupView shows or hides those texts.
constexpr FunctionEntry kFunctionEntries[kHallFunctionCount + 1] = {
    {nullptr, nullptr},
    {"hero_button", nullptr},                          // 1 hero
    {"choose_bg/enter_button", "choose_bg/lock_text"},  // 2 castle
    {"abyss_bg/enter_button", "abyss_bg/lock_text"},    // 3 abyss
    {"monster_button", nullptr},                       // 4 pets
    {"arm_button", nullptr},                           // 5 arms
    {"tower_bg/enter_button", "tower_bg/lock_text"},    // 6 tower
    {"soul_button", nullptr},                          // 7 holy swords
    {"prov_bg/enter_button", "prov_bg/lock_text"},      // 8 proving ground
    {"pvp_bg/enter_button", "pvp_bg/lock_text"},        // 9 arena
    {"lucky_button", nullptr},                         // 10 lucky draw
    {"reward_button", nullptr},                        // 11 pet work offers
};
constexpr int kTowerFunction = 6;

// Guide button 2 to 12 -> the function whose entry it points at (1 is the battle entry).
constexpr int kGuideFunction[kGuideButtons + 1] = {0, 0, 1, 4, 5, 7, 11, 3, 6, 8, 9, 10, 2};

// Tip code 0 to 7 -> the button whose "tip" is its red dot.
constexpr const char* kTipButtons[8] = {"vip_button",  "hero_button", "monster_button", "soul_button",
                                        "arm_button",  "reward_button", "lucky_button", "first_button"};

// Reopened layer -> its request.
int reopenRequest(int layerId) {
    // 0 means that the layer has no request, and endIn then releases the buttons. Layer 13 gives
    // 37, the same request as the abyss button, while layer 15 falls to the default.
    switch (layerId) {
        case 2: return 30;
        case 3: return 22;
        case 4: return 24;
        case 13: return 37;
        case 14: return 38;
        case 16: return 39;
        default: return 0;
    }
}

}  // namespace

HallScene* HallScene::create() {
    auto* scene = new (std::nothrow) HallScene();
    // finishCreate is told of failure both when the allocation returned null and when init
    // returned false.
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

HallScene::~HallScene() {
    // Repeats what onExit does, which covers a scene destroyed without having left the stage.
    m_listeners.removeAll();
    // The director may already be gone at shutdown, so it is peeked at and tested before the back
    // key listener and the caches are dropped.
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getEventDispatcher().removeEventListener(m_backKey);
        director->purgeCachedData();
    }
    eng::ArmatureDataManager::getInstance().clear();
}

bool HallScene::init() {
    if (!eng::Scene::init()) {
        return false;
    }
    const float w = GameUtils::winSize.width;
    const float h = GameUtils::winSize.height;
    eng::Sprite* background = eng::Sprite::create("ui/home/zhuye.png");
    const float pictureWidth = background->getContentSize().width;
    // Fits the picture to the window's width, and its height follows in the same proportion: a
    // window of 1280 and a picture of 640 give a scale of 2. The test also avoids dividing by
    // zero.
    if (pictureWidth > 0.f) background->setScale(w / pictureWidth);  // a missing picture has no width
    background->setPosition(w / 2.f, h / 2.f);
    addChild(background);

    // The panels have to be in place before the lookups further down, since findWidget walks
    // m_panels and reads each node.
    m_panels[0] = views::loadCentred(kPanelFiles[0]);
    m_panels[1] = views::loadTree(kPanelFiles[1]);
    m_panels[1].node->setAnchorPoint({0.f, 0.5f});  // hugging the window's left edge
    m_panels[1].node->setPosition(0.f, h / 2.f);
    m_panels[2] = views::loadTree(kPanelFiles[2]);
    m_panels[2].node->setAnchorPoint({1.f, 0.5f});  // and the right one
    m_panels[2].node->setPosition(w, h / 2.f);
    for (auto& panel : m_panels) addChild(panel.node);
    views::playLoop(m_panels[1].timeline, "play");
    views::playLoop(m_panels[2].timeline, "play");

    m_battleBg = findWidget("battle_bg");
    m_battleButton = findWidget("battle_bg/enter_button");
    m_vipTip = findWidget("vip_button/tip");
    m_nameText = findWidget("name_bg/name_text");
    m_forceText = findWidget("force_bg/force_text");
    m_levelText = findWidget("level_bg/level_text");
    m_headIcon = findWidget("job_bg/head_icon_img");
    m_goldText = findWidget("gold_bg/count_text");
    m_diamondText = findWidget("diamond_bg/count_text");
    m_vitText = findWidget("VIT_bg/count_text");
    m_onlineButton = findWidget("online_button");
    m_countdownText = findWidget("countdown_img/countdown_text");
    m_discountTip = findWidget("discount_button/tip");
    m_discountCdText = findWidget("discount_button/cd_text");
    for (int code = 0; code < 8; ++code) m_tips[code] = findWidget(GameUtils::format("%s/tip", kTipButtons[code]).c_str());
    // Each countdown writes to the text bound here, so both texts must have been looked up before
    // this point.
    m_freeDiamondCd.bind(m_countdownText);
    m_discountCd.bind(m_discountCdText, "ready_close");
    bindButtons();

    views::setShown(m_discountTip, false);
    views::setShown(m_discountCdText, false);

    m_newFunction = views::loadCentred("csb/za/newfunction.csb");
    m_newFunction.node->setVisible(false);
    addChild(m_newFunction.node);
    m_getTip = GetTipLayer::create();
    if (m_getTip != nullptr) addChild(m_getTip, kGetTipZ);

    views::Guide::Setup guide;
    guide.layerId = kHallLayerId;
    guide.fingerTag = kFingerTag;
    guide.buttonCount = kGuideButtons;
    // The guide asks for its target by number each time, so it needs no widget pointers of its
    // own.
    guide.target = [this](int button) { return guideTarget(button); };
    m_guide.configure(std::move(guide));
    // This only collects the handlers; events start to arrive once onEnter calls registerAll.
    registerListeners();

    m_discountEnable = false;
    m_unlockId = 0;
    autoPopLayerId = 0;
    scheduleUpdate();
    return true;
}

eng::Node* HallScene::findWidget(const char* path) const {
    // The panels are searched in order and the first match wins, so a path present in two of them
    // resolves to the earlier panel. A path found in none is handed to lookupNode with a null
    // root, under a name that covers all three files.
    for (const auto& panel : m_panels) {
        if (eng::Node* node = panel.node->getChildByPath(path)) return node;
    }
    return views::lookupNode(nullptr, path, "csb/home/home_*.csb");
}

eng::Node* HallScene::functionEntry(int funcId) const {
    // Ids come from messages as well as from the tables, so anything outside 1 to
    // kHallFunctionCount gives nullptr before the array is read.
    if (funcId < 1 || funcId > kHallFunctionCount) return nullptr;
    return findWidget(kFunctionEntries[funcId].button);
}

eng::Node* HallScene::guideTarget(int buttonId) const {
    // The guide points at the whole battle panel, while the click for guide number 1 is bound to
    // the button inside it.
    if (buttonId == 1) return m_battleBg;
    if (buttonId < 2 || buttonId > kGuideButtons) return nullptr;
    return functionEntry(kGuideFunction[buttonId]);
}

void HallScene::bindHallButton(eng::Node* button, int guideNumber, std::function<void()> request) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(button);
    // A missing node or one that isn't a widget stays unbound, and the remaining buttons are still
    // bound.
    if (widget == nullptr) return;
    widget->addClickEventListener([this, guideNumber, request = std::move(request)](eng::Ref*) {
        // A layer waiting to be reopened blocks every button bound here.
        if (autoPopLayerId != 0) return;
        // A button with a guide number asks the guide, which may refuse the click. A button with
        // number 0 has no place in the guide and is blocked for as long as one is pending.
        if (guideNumber != 0 ? !m_guide.click(guideNumber) : m_guide.pending()) return;
        request();
    });
}

void HallScene::bindButtons() {
    bindHallButton(m_battleButton, 1, [] { views::sendId(30); });
    struct Guided {
        int guide;
        int request;
    };
    // Guide button -> request (the widget is the guide target's entry).
    constexpr Guided guided[] = {{2, 31}, {3, 32}, {4, 35}, {5, 34}, {6, 33}, {7, 37},
                                 {8, 38}, {9, 36}, {10, 39}, {11, 42}, {12, 40}};
    for (const Guided& g : guided) {
        // Copied into a local so that the closure holds the number itself and not a reference to a
        // table that is gone when this method returns.
        const int request = g.request;
        bindHallButton(functionEntry(kGuideFunction[g.guide]), g.guide, [request] { views::sendId(request); });
    }
    bindHallButton(findWidget("vip_button"), 0, [] { views::sendId(45); });
    bindHallButton(findWidget("gold_bg/enter_button"), 0, [] { views::sendValue(43, 5); });
    bindHallButton(findWidget("diamond_bg/enter_button"), 0, [] { views::sendValue(43, 1); });
    bindHallButton(findWidget("store_button"), 0, [] { views::sendValue(43, 1); });
    bindHallButton(findWidget("VIT_bg/enter_button"), 0, [] { views::sendId(104); });
    bindHallButton(m_onlineButton, 0, [] { views::sendId(136); });
    bindHallButton(findWidget("novice_button"), 0, [] { views::sendId(44); });
    bindHallButton(findWidget("first_button"), 0, [] { views::sendId(41); });
    bindHallButton(findWidget("discount_button"), 0, [] { views::sendId(46); });
}

void HallScene::registerListeners() {
    for (const HallOpening& row : hallOpenings()) {
        // The closure keeps the bare pointer, so the name in the table must live at least as long
        // as the listeners.
        const char* event = row.event;
        m_listeners.add(event, [this, event](const void* record) { openFromTable(event, record); });
    }
    m_listeners.add("START_PLOT", [this](const void* record) {
        m_guide.start(static_cast<const __L2E_START_PLOT*>(record));
    });
    m_listeners.add("UNLOCK_FUNC", [this](const void* record) {
        startUnlock(static_cast<const __L2E_UNLOCK_FUNC*>(record)->funcId);
    });
    m_listeners.add("UPDATE_GOLD", [this](const void* record) {
        views::setText(m_goldText, views::moneyText(static_cast<const __L2E_UPDATE_GOLD*>(record)->gold));
    });
    m_listeners.add("UPDATE_DIAMOND", [this](const void* record) {
        views::setNumber(m_diamondText, static_cast<const __L2E_UPDATE_DIAMOND*>(record)->diamond);
    });
    m_listeners.add("UPDATE_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_VIT*>(record);
        views::setText(m_vitText, GameUtils::format("%d/%d", msg->vit, msg->vitCap));
    });
    m_listeners.add("UPDATE_EXP", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_EXP*>(record);
        views::setNumber(m_levelText, msg->level);
        views::setNumber(m_forceText, msg->force);
        // The level and force texts change either way; only the sound and the effect depend on
        // levelUp.
        if (msg->levelUp == 1) {
            views::playEffect("up.mp3");
            if (EffectNode* effect = EffectNode::create()) {
                effect->initUplevel(msg->level);
                addChild(effect);
            }
        }
    });
    m_listeners.add("UPDATE_FORCE", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_FORCE*>(record);
        views::setNumber(m_forceText, msg->force);
        if (msg->gained >= 1) {
            views::playEffect("up.mp3");
            if (ForceUplevelLayer* toast = ForceUplevelLayer::create()) {
                addChild(toast);
                toast->showLayer(msg);
            }
        }
    });
    m_listeners.add("UPDATE_NAME", [this](const void* record) {
        views::setText(m_nameText, static_cast<const __L2E_UPDATE_NAME*>(record)->name);
    });
    m_listeners.add("CHANGE_JOB", [this](const void* record) {
        views::setImage(m_headIcon,
                        GameUtils::format("ui/common/%s", static_cast<const __L2E_CHANGE_JOB*>(record)->headIcon.c_str()));
    });
    m_listeners.add("UPDATE_HALL_TIP", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_HALL_TIP*>(record);
        showTip(msg->tip, msg->flag != 0);
    });
    m_listeners.add("UPDATE_FREE_DIAMOND", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_FREE_DIAMOND*>(record);
        // A failed claim shows its toast and still goes on to showFreeDiamond, so the button and
        // the countdown follow the state in the message.
        if (msg->result != 0) views::showToastCode(this, "online_err%d", msg->result);
        showFreeDiamond(msg->state, msg->onlineDuration);
    });
    m_listeners.add("SHOW_HALL_BUY_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_SHOW_BUY_VIT*>(record);
        m_vitPopup.open(this, msg->buyCount, msg->price, {.sounds = false, .onOk = [] { views::sendId(103); }});
    });
    m_listeners.add("BUY_VIT", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_BUY_VIT*>(record);
        m_vitPopup.onBuyResult(msg->result, msg->buyCount);
    });
    m_listeners.add("UPDATE_DISCOUNT_STATE", [this](const void* record) {
        const auto* msg = static_cast<const __L2E_UPDATE_DISCOUNT_STATE*>(record);
        showDiscount(msg->open, static_cast<float>(msg->seconds));
    });
}

void HallScene::openFromTable(const char* event, const void* record) {
    for (const HallOpening& row : hallOpenings()) {
        // Wrapping one side in a string_view makes this compare the text and not the two
        // addresses.
        if (std::string_view(row.event) != event) continue;
        if (row.open == nullptr) {
            eng::log("HallScene: no layer for %s yet", event);
            return;
        }
        // row.open may return null, in which case nothing is added. The return below stops at the
        // first row with this name.
        if (eng::Node* layer = row.open(record)) addChild(layer, 0);
        return;
    }
}

void HallScene::onEnter() {
    eng::Scene::onEnter();
    eng::log("HallScene::onEnter()");
    // Done before the requests further down, so that their answers find the handlers in place.
    m_listeners.registerAll();

    auto& audio = eng::Audio::getInstance();
    for (const char* effect : {"close.mp3", "open.mp3", "click.mp3", "get.mp3", "stone.mp3", "up.mp3"}) {
        audio.preloadEffect(GameUtils::format("sound/%s", effect));
    }
    audio.preloadBackgroundMusic("sound/bg.mp3");
    // Stopping first makes the hall's music begin again from the start each time the scene is
    // entered.
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("sound/bg.mp3", true);

    // A scene entered again with the discount on asks for its state, and the UPDATE_DISCOUNT_STATE
    // handler restarts the countdown from the answer.
    if (m_discountEnable) views::sendId(146);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::Back) views::sendId(148);
    };
    auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
    // onEnter can run more than once for the same scene, and removing the old listener first keeps
    // one press of Back from sending 148 twice.
    dispatcher.removeEventListener(m_backKey);
    m_backKey = dispatcher.addEventListenerWithSceneGraphPriority(keys, this);

    __E2L_TRIGGER_OPEN_LAYER opened;
    opened.layerId = kHallLayerId;
    views::send(opened);
}

void HallScene::onExit() {
    // Taken off before the base class leaves the stage, so that no event reaches widgets of a
    // scene on its way out.
    m_listeners.removeAll();
    eng::Scene::onExit();
}

void HallScene::setupView(const __L2E_SHOW_HALL* msg) {
    if (msg == nullptr) {
        return;
    }
    // The snapshot is a copy, so nothing later depends on the message staying alive.
    m_snapshot = *msg;
    // A nonzero id blocks the hall's buttons from here on, through the whole entrance animation,
    // until endIn decides.
    autoPopLayerId = m_snapshot.popLayerId;

    views::setShown(m_vipTip, m_snapshot.tips[0] != 0);
    views::setText(m_nameText, m_snapshot.name);
    views::setNumber(m_forceText, m_snapshot.force);
    views::setNumber(m_levelText, m_snapshot.level);
    views::setImage(m_headIcon, GameUtils::format("ui/common/%s", m_snapshot.headIcon.c_str()));

    views::setEnabled(m_battleButton, true);
    for (int f = 1; f <= kHallFunctionCount; ++f) {
        // Function ids count from 1 and the message arrays from 0, so the tower, function 6, reads
        // unlockState[5].
        const int state = m_snapshot.unlockState[f - 1];
        eng::Node* entry = functionEntry(f);
        const bool tower = f == kTowerFunction;
        // The tower is closed in state 1 alone, the other functions in any state but 0. In state 2
        // the tower can be entered and shows no lock text, while the castle is disabled and shows
        // one; both still get the lock effect below.
        views::setEnabled(entry, tower ? state != 1 : state == 0);
        if (kFunctionEntries[f].lockText != nullptr) {
            views::setShown(findWidget(kFunctionEntries[f].lockText), tower ? state == 1 : state != 0);
        }
        auto& lock = m_lockEffects[static_cast<std::size_t>(f)];
        // setupView can run again on the same scene, so the old effect is removed first; otherwise
        // two would lie on top of each other.
        if (lock.node != nullptr) {
            lock.node->removeFromParent();
            lock = {};
        }
        if (state != 0 && entry != nullptr) {
            lock = views::loadTree(GameUtils::format("csb/za/unlock%d.csb", m_snapshot.unlockEffect[f - 1]));
            lock.node->setAnchorPoint({0.5f, 0.5f});
            const eng::Size size = entry->getContentSize();
            // The position is relative to the entry that becomes the parent: an entry of 120 by 80
            // puts the effect at (60, 40).
            lock.node->setPosition(size.width / 2.f, size.height / 2.f);
            entry->addChild(lock.node);
            views::playLoop(lock.timeline, "play1");
        }
    }

    views::setText(m_goldText, views::moneyText(m_snapshot.gold));
    views::setNumber(m_diamondText, m_snapshot.diamond);
    views::setText(m_vitText, GameUtils::format("%d/%d", m_snapshot.vit, m_snapshot.vitCap));

    if (m_snapshot.freeDiamondState == 0) {
        m_freeDiamondCd.set(m_snapshot.freeDiamondSec);
    } else if (m_snapshot.freeDiamondState == 1) {
        m_freeDiamondCd.stop();
        views::setText(m_countdownText, views::text("can_take_reward"));
    } else {
        views::setShown(m_onlineButton, false);
    }

    // Code 0 is the VIP dot, already set through m_vipTip above.
    for (int code = 1; code < 8; ++code) showTip(code, m_snapshot.tips[code] != 0);

    m_discountEnable = m_snapshot.discountOpen;
    views::setShown(m_discountTip, m_discountEnable);
    // The snapshot carries the open flag without any seconds, so the countdown text stays hidden
    // until UPDATE_DISCOUNT_STATE brings them.
    views::setShown(m_discountCdText, false);

    views::playOnce(m_panels[0].timeline, "in", [this] { endIn(); });
}

void HallScene::endIn() {
    views::playLoop(m_panels[0].timeline, "play");
    views::sendId(116);
    // A pending guide suppresses the reopening. The id is then cleared below, since the guide
    // needs buttons that react.
    const int request = m_guide.pending() ? 0 : reopenRequest(autoPopLayerId);
    if (request != 0) {
        views::sendId(request);
    } else {
        // Nothing reopens: nothing else would clear it, and the hall's buttons would stay dead.
        autoPopLayerId = 0;
    }
}

void HallScene::update(float dt) {
    // The hall's frame update drives the UI manager's loop, so that loop advances from here while
    // the scene is running.
    Singleton<UIManager>::instance()->loop(dt);
    m_freeDiamondCd.tick(dt);
    m_discountCd.tick(dt);
}

void HallScene::showFreeDiamond(int state, float seconds) {
    if (state == 0) {
        m_freeDiamondCd.set(seconds);
        return;
    }
    // Stopped before the text is written, so that a later tick doesn't overwrite it. States 1 and
    // 2 share this path, and 2 also takes the button away.
    m_freeDiamondCd.stop();
    views::setText(m_countdownText, views::text("can_take_reward"));
    if (state == 2) views::setShown(m_onlineButton, false);
}

void HallScene::showDiscount(bool open, float seconds) {
    // Remembered because onEnter reads it to decide whether to ask for the discount again.
    m_discountEnable = open;
    views::setShown(m_discountTip, open);
    views::setShown(m_discountCdText, open);
    if (open) {
        m_discountCd.set(seconds);
    } else {
        m_discountCd.stop();
    }
}

void HallScene::showTip(int code, bool shown) {
    // The code comes straight from a message and is used as an index.
    if (code < 0 || code >= 8) return;
    views::setShown(m_tips[static_cast<std::size_t>(code)], shown);
}

void HallScene::startUnlock(int funcId) {
    if (funcId < 1 || funcId > kHallFunctionCount) {
        // An id without an entry is still reported with 113, the same request that ends a normal
        // unlock; just the animations are skipped.
        views::sendValue(113, funcId);
        return;
    }
    m_unlockId = funcId;
    m_newFunction.node->setVisible(true);
    views::setImage(views::lookupNode(m_newFunction.node, "func_bg/icon", "csb/za/newfunction.csb"),
                    GameUtils::format("ui/za/%s", GameUtils::format("function%d.png", funcId).c_str()));
    views::playOnce(m_newFunction.timeline, "play", [this, funcId] {
        m_newFunction.node->setVisible(false);
        // The second step plays on the lock effect that setupView hung on the entry. The button is
        // enabled when that animation ends, and 113 goes out after it, so the report follows the
        // visible change.
        views::playOnce(m_lockEffects[static_cast<std::size_t>(funcId)].timeline, "play2", [this, funcId] {
            views::setEnabled(functionEntry(funcId), true);
            views::sendValue(113, funcId);
            m_unlockId = 0;
        });
    });
}
