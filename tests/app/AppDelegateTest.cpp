// The launch sequence of the application object: view, design resolution, the save-file key
// from the device id, the window size and the splash state.
#include "app/AppDelegate.h"

#include "BuildSettings.h"
#include "core/Cipher.h"
#include "core/ClientLogic.h"
#include "core/GameUtils.h"
#include "core/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/testing/EngineFixture.h"

#include <cstring>
#include <string>

namespace {

class AppDelegateTest : public eng::EngineFixture {
protected:
    // Launches with the platform reporting this device id.
    void launchWithDevice(const std::string& deviceId) {
        eng::PlatformBridge::getInstance().installDesktopMethods({.deviceId = deviceId, .online = true, .resourcePath = {}});
        m_app.setupContextAttrs();
        ASSERT_TRUE(m_app.onLaunched());
    }

    // The save text the launch's key gives, compared with the one a key text gives.
    static std::string encodedUnder(const std::string& keyText) {
        coAesSetKey(keyText.c_str());
        return encode("{\"probe\":1}");
    }

    AppDelegate m_app;
};

} // namespace

TEST_F(AppDelegateTest, LaunchSetsUpTheViewAndStartsTheSplash) {
    launchWithDevice("device-1");
    const eng::GLContextAttrs attrs = eng::GLView::getContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);

    eng::Director& director = eng::Director::getInstance();
    ASSERT_NE(director.getGLView(), nullptr);
    EXPECT_EQ(director.getGLView()->getViewName(), "Varno");
    EXPECT_EQ(director.getGLView()->getResolutionPolicy(), eng::ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(director.getGLView()->getDesignResolutionSize().height, 640.f);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(GameUtils::winSize.width, director.getWinSize().width);
    EXPECT_FLOAT_EQ(GameUtils::winSize.height, 640.f);
    EXPECT_EQ(Singleton<ClientLogic>::instance()->getCurrState(), GAME_STATE_SPLASH);
    EXPECT_TRUE(logContains("SystemLogic::showSplash"));
}

TEST_F(AppDelegateTest, AViewTheHostMadeIsKeptWithItsName) {
    eng::GLView* view = eng::GLView::createWithFrameSize("host view", {1280.f, 720.f});
    eng::Director::getInstance().setGLView(view);
    launchWithDevice("device-1");
    EXPECT_EQ(eng::Director::getInstance().getGLView(), view);
    EXPECT_EQ(view->getViewName(), "host view");
    // Fixed height: the width follows the frame's aspect ratio.
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 640.f);
    EXPECT_NEAR(view->getDesignResolutionSize().width, 640.f * 1280.f / 720.f, 0.5f);
}

TEST_F(AppDelegateTest, SaveKeyIsThePrefixAndTheDeviceIdCutTo32) {
    const std::string prefix = build_settings::kSaveKeyPrefix;
    ASSERT_EQ(prefix.size(), 7u);
    struct Case {
        const char* why;
        std::string deviceId;
        std::string keyText;
    } const cases[] = {
        {"a short id is used whole", "abc123", prefix + "abc123"},
        {"25 characters fill the key exactly", std::string(25, 'x'), prefix + std::string(25, 'x')},
        {"a longer id is cut after 25 characters", std::string(25, 'y') + "TAIL", prefix + std::string(25, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        launchWithDevice(c.deviceId);
        const std::string launched = encode("{\"probe\":1}");
        EXPECT_EQ(launched, encodedUnder(c.keyText));
        EXPECT_NE(launched, encodedUnder(prefix + "other"));
    }
}

TEST_F(AppDelegateTest, WithoutADeviceIdTheKeyIsThePrefixAlone) {
    eng::PlatformBridge::getInstance().removeStaticMethod(eng::PlatformBridge::kBridgeClass, "getDeviceID",
                                                          "()Ljava/lang/String;");
    m_app.setupContextAttrs();
    ASSERT_TRUE(m_app.onLaunched());
    EXPECT_TRUE(logContains("have no getDeviceID"));
    const std::string launched = encode("{\"probe\":1}");
    EXPECT_EQ(launched, encodedUnder(build_settings::kSaveKeyPrefix));
}
