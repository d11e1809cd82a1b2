/*
 * Calls platform methods by class, name and signature through a registry that answers them on the
 * desktop, and checks the answers, the lookups and the effect on the Director. A call that finds
 * no method is reported in the return value: an empty optional for strings, false for void
 * methods.
 */
#include "engine/core/Director.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/testing/EngineFixture.h"

namespace {
using namespace eng;

class PlatformBridgeTest : public EngineFixture {
protected:
    // Fetches the instance anew at each use, so no reference is held across destroyInstance().
    PlatformBridge& bridge() { return PlatformBridge::getInstance(); }
    static constexpr const char* kCls = PlatformBridge::kBridgeClass;
};

TEST_F(PlatformBridgeTest, DesktopMethodsAnswerFromTheSettings) {
    bridge().installDesktopMethods({.deviceId = "dev-42", .online = false, .resourcePath = "/res"});
    EXPECT_EQ(bridge().callStaticStringMethod(kCls, "getDeviceID"), "dev-42");
    EXPECT_EQ(bridge().callStaticBooleanMethod(kCls, "checkConnect"), false);
    bridge().setOnline(true);
    // The method reads the setting when called, so the change shows without installing again.
    EXPECT_EQ(bridge().callStaticBooleanMethod(kCls, "checkConnect"), true);
    EXPECT_EQ(bridge().callStaticStringMethod(kCls, "getResSdPath"), "/res");
    EXPECT_FALSE(Director::getInstance().hasEnded());
    EXPECT_TRUE(bridge().callStaticVoidMethod(kCls, "exitGame"));
    EXPECT_TRUE(Director::getInstance().hasEnded());
}

TEST_F(PlatformBridgeTest, LookupNeedsTheExactSignatureAndRemovalMakesItMissing) {
    EXPECT_NE(bridge().findStaticMethod(kCls, "getDeviceID", "()Ljava/lang/String;"), nullptr);
    // The signatures are in JNI form, where Z is a boolean result, so the right name with another
    // return type finds nothing.
    EXPECT_EQ(bridge().findStaticMethod(kCls, "getDeviceID", "()Z"), nullptr);
    EXPECT_EQ(bridge().findStaticMethod("other/Class", "getDeviceID", "()Ljava/lang/String;"), nullptr);
    bridge().removeStaticMethod(kCls, "getDeviceID", "()Ljava/lang/String;");
    EXPECT_EQ(bridge().callStaticStringMethod(kCls, "getDeviceID"), std::nullopt);
    bridge().removeAllMethods();
    EXPECT_FALSE(bridge().callStaticVoidMethod(kCls, "exitGame"));
    EXPECT_FALSE(Director::getInstance().hasEnded());
}

TEST_F(PlatformBridgeTest, AnEmptyDeviceIdIsReplacedByAStableOne) {
    bridge().installDesktopMethods({});
    auto first = bridge().callStaticStringMethod(kCls, "getDeviceID");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 16u);
    PlatformBridge::destroyInstance();
    PlatformBridge::getInstance().installDesktopMethods({});
    // The new instance gives the same id, so it does not depend on state held in the old one.
    EXPECT_EQ(PlatformBridge::getInstance().callStaticStringMethod(kCls, "getDeviceID"), first);
}

} // namespace
