/*
 * Connects the engine's application callbacks to the game. The launch runs in a fixed order: the
 * wiring first, then the view and its design resolution, the resource and save keys, the window
 * size and the scene factories, and last the change to the splash state, which relies on the table
 * and factories set before it. Scripts enter through a hook that sends their numbers on as a view
 * request. Going to the background stops the frames and writes pending data out; coming back only
 * restarts frames and music.
 */
#include "app/AppDelegate.h"
#include "app/GameWiring.h"

#include "BuildSettings.h"
#include "battle/GameScene.h"
#include "control/AndroidHelper.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "services/CryptXXTEA.h"
#include "services/GameConstants.h"
#include "services/GameUtils.h"
#include "startup/LoginScene.h"
#include "startup/SplashScene.h"
#include "startup/SystemLoadScene.h"
#include "control/E2LProtocol.h"
#include "control/UIManager.h"
#include "data/Campaign.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/ScriptRunner.h"
#include "views/HallScene.h"
#include "views/ViewKit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Longer than any record of whole numbers the controller takes.
constexpr std::size_t kScriptRecordWords = 32;

// A script's request, sent as a hall screen sends it. The record is padded with zeros, so a line
// shorter than its record never makes the handler read past it.
void sendScriptRequest(const std::vector<std::int32_t>& words) {
    // The checks below read words[0] as the request's id, so a line without numbers has to leave
    // here.
    if (words.empty()) return;
    // Exactly 32 numbers still pass; 33 are logged and dropped, because the copy below writes into
    // an array of fixed size.
    if (words.size() > kScriptRecordWords) {
        eng::log("script request %d: %zu numbers, more than a record holds (%zu): not sent", words[0], words.size(),
                 kScriptRecordWords);
        return;
    }
    if (words[0] == __E2L_CHANGE_NAME{}.id) {
        eng::log("script request %d: its record holds a text, not numbers: not sent", words[0]);
        return;
    }
    // For a line of two numbers the copy fills two words and the other 30 stay zero. The size sent
    // is then 8 bytes, the part the script wrote, not the 128 of the whole array.
    std::array<std::int32_t, kScriptRecordWords> record{};
    std::copy(words.begin(), words.end(), record.begin());
    views::sendRequest(record.data(), words.size() * sizeof(std::int32_t));
}

}  // namespace

void AppDelegate::setupContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    eng::GLView::setContextAttrs(attrs);
}

bool AppDelegate::onLaunched() {
    wireGame();
    eng::Director& director = eng::Director::getInstance();
    // A view that is already set is kept; one is created only when the director has none.
    if (director.getGLView() == nullptr) {
        director.setGLView(eng::GLView::create("Varno"));
    }
    director.setDisplayStats(false);
    director.getGLView()->setDesignResolutionSize(designSize.width, designSize.height,
                                                  eng::ResolutionPolicy::FixedHeight);

    CryptXXTEA::getInstance()->setXXTEAKeyAndSign(
        build_settings::kResKey, static_cast<int>(std::strlen(build_settings::kResKey)), build_settings::kResSign,
        static_cast<int>(std::strlen(build_settings::kResSign)));

    // Built here and handed on; the cipher keeps only the expanded key.
    coAesSetKey(buildSaveKeyText(AndroidHelper::getDeviceID()).c_str());

    // Read after the design resolution is set, so it holds the size that results from it. This
    // launch step takes it once.
    GameUtils::winSize = director.getWinSize();

    registerScenes();
    eng::ScriptRunner::setRequestHook(sendScriptRequest);
    Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_SPLASH);
    return true;
}

void AppDelegate::onEnterBackground() {
    eng::Director::getInstance().stopAnimation();
    eng::Audio::getInstance().pauseBackgroundMusic();
    // Saved before the flush below, so that this write is among those pushed out.
    Singleton<Campaign>::instance()->saveDiamond();
    eng::flushPendingWrites();  // the system may end a background process without a word
}

void AppDelegate::onEnterForeground() {
    eng::Director::getInstance().startAnimation();
    eng::Audio::getInstance().resumeBackgroundMusic();
}

// Stores one create and one setup function per scene kind. The lambdas capture nothing, so they
// can be called at any later time and as often as needed. A null setup marks a scene with nothing
// to do after its creation.
void AppDelegate::registerScenes() {
    using Kind = UIManager::SceneKind;
    UIManager::setSceneFactory(Kind::Splash, {.create = [] { return static_cast<eng::Scene*>(SplashScene::create()); },
                                              .setup = nullptr});
    UIManager::setSceneFactory(Kind::Login, {.create = [] { return static_cast<eng::Scene*>(LoginScene::create()); },
                                             .setup = nullptr});
    UIManager::setSceneFactory(Kind::SystemLoad,
                               {.create = [] { return static_cast<eng::Scene*>(SystemLoadScene::create()); },
                                .setup = nullptr});
    // The setup casts back to GameScene without a check, which holds because the create function
    // of the same entry built the scene. The message is ignored.
    UIManager::setSceneFactory(Kind::LoadStage,
                               {.create = [] { return static_cast<eng::Scene*>(GameScene::create()); },
                                .setup = [](eng::Scene* scene, void*) { static_cast<GameScene*>(scene)->showLoad(); }});
    UIManager::setSceneFactory(
        Kind::Hall, {.create = [] { return static_cast<eng::Scene*>(HallScene::create()); },
                     .setup = [](eng::Scene* scene, void* msg) {
                         // The message arrives untyped: whoever asks for the hall has to pass a
                         // __L2E_SHOW_HALL here.
                         static_cast<HallScene*>(scene)->setupView(static_cast<const __L2E_SHOW_HALL*>(msg));
                     }});
}
