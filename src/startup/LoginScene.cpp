/*
 * Builds the animated title and drives it by callbacks instead of a frame update. init hides the
 * title parts and plays the intro; its end calls endIn, which reveals them and sends request 2.
 * The answer reaches updateNetState as a custom event, which stores the connection flag and
 * installs the tap listener, and a tap then sends the request that flag selects. The network
 * listener from onEnter has to exist before endIn runs, because the answer arrives during the
 * request itself.
 */
#include "startup/LoginScene.h"

#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "startup/SceneBackground.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

#include <new>

namespace {

constexpr int kListenerPriority = -1;

void request(int id) {
    E2LRequest msg{.id = id};
    Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
}

// Loads the armature's data before creating it by name, and adds it hidden; the scene tree holds
// it, so the returned pointer is only for access.
eng::Armature* addTitleArmature(eng::Scene* scene, const std::string& name, eng::Vec2 position) {
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(GameUtils::format("actor/%s.ExportJson", name.c_str()));
    eng::Armature* armature = eng::Armature::create(name);
    armature->setPosition(position);
    armature->setVisible(false);
    scene->addChild(armature);
    return armature;
}

} // namespace

LoginScene* LoginScene::create() {
    auto* scene = new (std::nothrow) LoginScene();
    // The null test comes first, so init is not called when the allocation failed.
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

LoginScene::~LoginScene() {
    // The director may already be gone when the scene is destroyed, so it is only peeked at. Both
    // listeners capture this and must not outlive the scene; the touch one is still unset if no
    // network answer ever came.
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getEventDispatcher().removeEventListener(m_netListener);
        director->getEventDispatcher().removeEventListener(m_touchListener);
        director->purgeCachedData();
    }
    eng::ArmatureDataManager::getInstance().clear();
}

bool LoginScene::init() {
    if (!eng::Scene::init()) {
        return false;
    }
    const eng::Size win = GameUtils::winSize;
    m_background = addSceneBackground(this, "ui/load/loginbg.png");
    m_background->setVisible(false);
    m_logo = addTitleArmature(this, "logo", {0.f, win.height / 2.f});
    m_login = addTitleArmature(this, "login", {win.width, win.height / 2.f});

    eng::Node* layout = eng::StudioLoader::createNode("csb/load/login.csb");
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(win.width / 2.f, win.height / 2.f);
    addChild(layout);
    m_timeline = eng::StudioLoader::createTimeline("csb/load/login.csb");
    layout->runAction(m_timeline);
    // Plays once, without looping, since its end is what calls endIn; the loops are started later.
    m_timeline->play("play1", false, [this] { endIn(); });
    return true;
}

void LoginScene::onEnter() {
    eng::Scene::onEnter();
    auto* listener = eng::EventListenerCustom::create(
        "UPDATE_NET_STATE", [this](eng::EventCustom* event) { updateNetState(event); });
    m_netListener = eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        listener, kListenerPriority);
}

void LoginScene::endIn() {
    m_background->setVisible(true);
    m_logo->setVisible(true);
    m_login->setVisible(true);
    m_login->getAnimation()->play("login");
    m_logo->getAnimation()->play("logo1");
    m_logo->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* armature, eng::MovementEventType type, const std::string& movement) {
            animationEvent(armature, type, movement);
        });
    // Must start before the request: an offline answer switches to "play3" while request(2) is
    // still running, and starting "play2" afterwards would replace that loop.
    m_timeline->play("play2", true);
    // The answer comes back as "UPDATE_NET_STATE" before this returns.
    request(2);
}

void LoginScene::animationEvent(eng::Armature* /*armature*/, eng::MovementEventType type,
                                const std::string& movement) {
    // The name test matters because the callback stays set while "logo2" plays; its own completion
    // must not start it again.
    if (type == eng::MovementEventType::Complete && movement == "logo1") {
        m_logo->getAnimation()->play("logo2");
    }
}

void LoginScene::updateNetState(eng::EventCustom* event) {
    // The user data carries no type of its own, so whoever dispatches this event name must pass
    // exactly this struct or null.
    const auto* msg = static_cast<const __L2E_UPDATE_NET_STATE*>(event->getUserData());
    if (msg == nullptr) {
        return;
    }
    // Updated by each answer, even after the tap listener exists, so a tap follows the latest
    // known state.
    m_online = msg->connected != 0;
    // One tap listener, however many answers arrive.
    if (!m_touchListener) {
        auto* touch = eng::EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(false);
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); };
        m_touchListener =
            eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
    }
    if (!m_online) {
        m_timeline->play("play3", true);
    }
}

bool LoginScene::onTouchesBegan(eng::Touch* /*touch*/, eng::Event* /*event*/) {
    // The flag is read at the moment of the tap, not when the listener was made.
    request(m_online ? 1 : 148);
    return true;
}
