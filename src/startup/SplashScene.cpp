/*
 * Shows a splash picture for two seconds, then sends request 0 to ClientLogic. init only builds
 * the picture; onEnter starts the delay, so the wait counts from entering the scene, not from its
 * creation.
 */
#include "startup/SplashScene.h"

#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "startup/SceneBackground.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"

#include <new>

namespace {
constexpr float kSplashSeconds = 2.f;
}

SplashScene* SplashScene::create() {
    auto* scene = new (std::nothrow) SplashScene();
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

bool SplashScene::init() {
    if (!eng::Scene::init()) {
        return false;
    }
    eng::log("SplashScene::init");
    addSceneBackground(this, "sdk_logo/splash.jpg");
    return true;
}

void SplashScene::onEnter() {
    eng::Scene::onEnter();
    // The scene runs the sequence itself, and the callback captures this; jump2Login fires only
    // after the delay has finished.
    runAction(eng::Sequence::create(eng::Delay::create(kSplashSeconds), eng::Call::create([this] { jump2Login(); })));
    eng::log("SplashScene::onEnter");
}

void SplashScene::jump2Login() {
    eng::log("SplashScene::onEnter");
    E2LRequest msg{.id = 0};
    Singleton<ClientLogic>::instance()->ProcessUIRequest(&msg);
}
