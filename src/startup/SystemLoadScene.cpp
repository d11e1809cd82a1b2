/*
 * Builds the loading picture, bar and tip, then lives from two inputs: the frame update, which
 * runs the UI manager's loop, and "UPDATE_LOAD" events, which move the bar. The listener spans the
 * whole object life, from constructor to destructor, so an event may come before init() has found
 * the bar. For that reason updateLoadBar() accepts a null bar.
 */
#include "startup/SystemLoadScene.h"

#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "startup/SceneBackground.h"
#include "services/StringData.h"
#include "services/TimeUtil.h"
#include "control/UIManager.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <new>

namespace {
constexpr int kTipCount = 20;
constexpr int kListenerPriority = -1;
}

SystemLoadScene* SystemLoadScene::create() {
    auto* scene = new (std::nothrow) SystemLoadScene();
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

SystemLoadScene::SystemLoadScene() {
    // The callback captures this and the listener is registered without a node, so the id is kept
    // for the destructor to remove it; left behind, it would call into a deleted scene.
    auto* listener = eng::EventListenerCustom::create(
        "UPDATE_LOAD", [this](eng::EventCustom* event) { updateLoadBar(event); });
    m_loadListener = eng::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        listener, kListenerPriority);
}

SystemLoadScene::~SystemLoadScene() {
    // Peeking avoids creating a director during shutdown merely to remove a listener from it.
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getEventDispatcher().removeEventListener(m_loadListener);
        director->purgeCachedData();
    }
    eng::ArmatureDataManager::getInstance().clear();
}

bool SystemLoadScene::init() {
    if (!eng::Scene::init()) {
        return false;
    }
    addSceneBackground(this, "ui/load/loadingbg.png");

    eng::Node* layout = eng::StudioLoader::createNode("csb/load/loading.csb");
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(GameUtils::winSize.width / 2.f, GameUtils::winSize.height / 2.f);
    addChild(layout);

    m_loadingBar = layout->getChildByPath<eng::ui::LoadingBar>("load_bg/bar");
    if (m_loadingBar != nullptr) {
        m_loadingBar->setPercent(0.f);
    } else {
        eng::log("SystemLoadScene: csb/load/loading.csb has no load_bg/bar");
    }

    // The tip is drawn once per loading scene.
    ::srand48(static_cast<long>(TimeUtil::get_system_tick_s()));
    // The remainder is 0 to 19: a draw of 47 gives 7 and the key "load_tip7". Equal seeds give
    // equal tips.
    m_tipNumber = static_cast<int>(std::labs(::lrand48()) % kTipCount);
    if (auto* tip = layout->getChildByName<eng::ui::Text>("tip_text")) {
        tip->setString(StringData::shared()->stringFromKey(GameUtils::format("load_tip%d", m_tipNumber)));
    } else {
        eng::log("SystemLoadScene: csb/load/loading.csb has no tip_text");
    }

    // Scheduled last, so a scene whose base init failed has not asked for frame updates.
    scheduleUpdate();
    return true;
}

void SystemLoadScene::update(float dt) { Singleton<UIManager>::instance()->loop(dt); }

void SystemLoadScene::updateLoadBar(eng::EventCustom* event) {
    const auto* msg = static_cast<const __L2E_UPDATE_LOAD*>(event->getUserData());
    // A total of 0 would divide by zero; the bar then keeps its last value.
    if (msg == nullptr || m_loadingBar == nullptr || msg->total <= 0) {
        return;
    }
    // Converted to float before dividing, so 3 of 8 steps gives 37.5 and not a truncated 0.
    m_loadingBar->setPercent(static_cast<float>(msg->done) * 100.f / static_cast<float>(msg->total));
}
