#include "views/HallScene.h"

#include "core/UIManager.h"

#include <new>

HallScene* HallScene::create() {
    auto* scene = new (std::nothrow) HallScene();
    return eng::finishCreate(scene, scene != nullptr && scene->init());
}

bool HallScene::init() {
    if (!eng::Scene::init()) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void HallScene::setupView(const __L2E_SHOW_HALL* msg) {
    if (msg == nullptr) {
        return;
    }
    m_snapshot = *msg;
    autoPopLayerId = m_snapshot.popLayerId;
}

void HallScene::update(float dt) { Singleton<UIManager>::instance()->loop(dt); }
