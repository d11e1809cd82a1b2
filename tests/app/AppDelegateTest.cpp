// The launch sequence of the application object: view, design resolution, the save-file key
// from the device id, the window size, the splash state and the script's request hook.
#include "app/AppDelegate.h"

#include "BuildSettings.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/testing/EngineFixture.h"
#include "views/ViewKit.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class AppDelegateTest : public eng::EngineFixture {
protected:
    // Launches with the platform reporting this device id.
    void launchWithDevice(const std::string& deviceId) {
        // Installed before the launch, since the save key is made from the device id while
        // onLaunched runs.
        eng::PlatformBridge::getInstance().installDesktopMethods({.deviceId = deviceId, .online = true, .resourcePath = {}});
        m_app.setupContextAttrs();
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(m_app.onLaunched());
    }

    // The save text the launch's key gives, compared with the one a key text gives.
    static std::string encodedUnder(const std::string& keyText) {
        // Replaces the key that encode uses everywhere, so a test must take its text under the
        // launch's key before the first call here.
        coAesSetKey(keyText.c_str());
        return encode("{\"probe\":1}");
    }

    AppDelegate m_app;
};

} // namespace

TEST_F(AppDelegateTest, LaunchSetsUpTheViewAndStartsTheSplash) {
    launchWithDevice("device-1");
    const eng::GLContextAttrs attrs = eng::GLView::getContextAttrs();
    // Only the sum is checked: 8 bits for each of the four channels gives 32.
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
    // Set before the launch, which must then adopt this view, changing its resolution but not its
    // name.
    eng::Director::getInstance().setGLView(view);
    launchWithDevice("device-1");
    EXPECT_EQ(eng::Director::getInstance().getGLView(), view);
    EXPECT_EQ(view->getViewName(), "host view");
    // Fixed height: the width follows the frame's aspect ratio.
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 640.f);
    // 640 * 1280 / 720 is about 1137.8; the half-unit tolerance accepts a width rounded to 1138
    // but not one cut to 1137.
    EXPECT_NEAR(view->getDesignResolutionSize().width, 640.f * 1280.f / 720.f, 0.5f);
}

TEST_F(AppDelegateTest, SaveKeyIsThePrefixAndTheDeviceIdCutTo32) {
    const std::string prefix = build_settings::kSaveKeyPrefix;
    // The cases below rest on this length: 7 prefix characters leave 25 of the 32 for the device
    // id. Another prefix length stops the test here instead of failing the cases.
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
    // One application object is launched again for each case, so a key left over from the previous
    // device id would show up as a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        launchWithDevice(c.deviceId);
        // Encoded before encodedUnder runs, which overwrites the launch's key; taken later, the
        // comparison would only test the helper against itself.
        const std::string launched = encode("{\"probe\":1}");
        EXPECT_EQ(launched, encodedUnder(c.keyText));
        // Guards the check above: if encode ignored its key, every text would match and the
        // equality would prove nothing.
        EXPECT_NE(launched, encodedUnder(prefix + "other"));
    }
}

TEST_F(AppDelegateTest, WithoutADeviceIdTheKeyIsThePrefixAlone) {
    // With the method gone the launch must still succeed and log the gap; the id then adds nothing
    // to the key.
    eng::PlatformBridge::getInstance().removeStaticMethod(eng::PlatformBridge::kBridgeClass, "getDeviceID",
                                                          "()Ljava/lang/String;");
    m_app.setupContextAttrs();
    ASSERT_TRUE(m_app.onLaunched());
    EXPECT_TRUE(logContains("have no getDeviceID"));
    const std::string launched = encode("{\"probe\":1}");
    EXPECT_EQ(launched, encodedUnder(build_settings::kSaveKeyPrefix));
}

TEST_F(AppDelegateTest, ScriptRequestsGoOutAsAHallScreenSendsThemPaddedWithZeros) {
    launchWithDevice("device-1");
    struct Seen {
        std::size_t size = 0;
        std::array<std::int32_t, 8> words{};  // past the given numbers too: the padding
    };
    std::vector<Seen> seen;
    // The observer holds a reference to the local vector, so it is taken off again before the test
    // ends.
    views::setRequestObserver([&seen](const void* record, std::size_t size) {
        Seen s;
        s.size = size;
        // Copies all 32 bytes whatever size says, so the buffer behind record must hold at least
        // eight numbers.
        std::memcpy(s.words.data(), record, sizeof s.words);
        seen.push_back(s);
        return true;  // looked at only
    });
    std::string tooLong = "request 5";
    // The id 5 counts as a number too: with 32 ones the line has 33, just one over the limit.
    for (int i = 0; i < 32; ++i) tooLong += " 1";
    eng::ScriptRunner runner;
    runner.setScript(eng::parseInputScript("request 20 1001\nrequest 120\n" + tooLong + "\n").commands);
    // Steps at 0, 1 and 2 frame times are enough to get through all three lines, as the log checks
    // below confirm for the refused ones.
    for (int i = 0; i < 3; ++i) runner.step(i * eng::ScriptRunner::kFrameTime);
    views::setRequestObserver({});

    // Only request 20 reaches the observer; the other two are refused before anything is sent.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size, 2 * sizeof(std::int32_t));
    // The id is the first word and its value the second, which makes the 8 bytes reported; the
    // zeros after them are not counted in the size.
    EXPECT_EQ(seen[0].words, (std::array<std::int32_t, 8>{20, 1001, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(logContains("script request 120: its record holds a text, not numbers: not sent"));
    EXPECT_TRUE(logContains("script request 5: 33 numbers, more than a record holds (32): not sent"));
}
