/*
 * Creates, sizes and centres a background sprite, then hands it to the scene.
 */
#include "startup/SceneBackground.h"

#include "services/GameUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

eng::Sprite* addSceneBackground(eng::Scene* scene, const std::string& file) {
    eng::Sprite* picture = eng::Sprite::create(file);
    const float pictureWidth = picture->getContentSize().width;
    // A missing picture has no width; scaling it would divide by zero.
    const float scale = pictureWidth > 0.f ? std::max(1.f, GameUtils::winSize.width / pictureWidth) : 1.f;
    // A 960-wide picture in a 1200-wide window is scaled by 1.25; in an 800-wide window it keeps
    // 1.
    picture->setScale(scale);
    picture->setPosition(GameUtils::winSize.width / 2.f, GameUtils::winSize.height / 2.f);
    scene->addChild(picture);
    return picture;
}
