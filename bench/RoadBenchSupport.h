#pragma once
// The road for the benchmarks that play the game: the launch to the hall on the sandbox's fresh
// save (the login tapped), then a campaign stage entered by the hall's own requests.
#include "app/AppDelegate.h"
#include "battle/ActorLayer.h"
#include "battle/FightActor.h"
#include "battle/GameCore.h"
#include "control/ClientLogic.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineSandbox.h"
#include "views/ViewKit.h"


namespace benchroad {

inline E_GAME_STATE state() { return Singleton<ClientLogic>::instance()->getCurrState(); }

// Frames until the hall runs; -1 when it was not reached within the limit.
inline int playToHall(eng::EngineSandbox& sandbox, AppDelegate& app) {
    app.setupContextAttrs();
    app.onLaunched();
    int frames = 0;
    while (state() != GAME_STATE_LOGIN && frames < 300) {
        sandbox.step();
        ++frames;
    }
    sandbox.step(90);  // the intro and the network answer
    frames += 90;
    sandbox.tapAt({480.f, 320.f});
    ++frames;
    while (state() != GAME_STATE_HALL && frames < 600) {
        sandbox.step();
        ++frames;
    }
    sandbox.step();  // the hall scene swaps in
    ++frames;
    return state() == GAME_STATE_HALL ? frames : -1;
}

// The battle scene's actor layer, when one runs.
inline ActorLayer* actorLayer() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<ActorLayer*>(child)) return layer;
    }
    return nullptr;
}

// Starts the campaign stage from the hall as its card does and steps until the fight runs with
// the hero on the map; the actor layer, or null when that does not happen within ten seconds.
inline ActorLayer* enterStage(eng::EngineSandbox& sandbox, int stageId) {
    views::sendValue(19, stageId / 1000);
    views::sendValue(20, stageId);
    views::sendId(21);
    for (int f = 0; f < 600; ++f) {
        ActorLayer* layer = actorLayer();
        if (layer && layer->getHero() && Singleton<GameCore>::instance()->getCurrState() == 2) return layer;
        sandbox.step();
    }
    return nullptr;
}

} // namespace benchroad
