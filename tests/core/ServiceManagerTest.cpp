// The platform service and the device bridge under it, with the desktop bridge methods.
#include "control/ServiceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "control/AndroidHelper.h"
#include "control/ClientLogic.h"
#include "control/S2CProtocol.h"
#include "engine/base/Log.h"
#include "engine/platform/PlatformBridge.h"

namespace {

constexpr const char* kBridge = eng::PlatformBridge::kBridgeClass;

// Puts a service request through ClientLogic with desktop methods on the bridge below it. Answers
// come back through the forward hook, which notes the target names and copies the network answers,
// while the log sink collects the lines. Tests can so compare what was asked of the platform, what
// was answered and what was logged.
class ServiceManagerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Starts from a new bridge, so methods that an earlier test added or removed do not carry
        // over.
        eng::PlatformBridge::destroyInstance();
        bridge().installDesktopMethods({.deviceId = "device-42", .online = true, .resourcePath = "/sd/res"});
        previousSink = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
        logic = Singleton<ClientLogic>::instance();
        logic->setForwardHook([this](const char* target, const void* arg, std::size_t size) {
            targets.emplace_back(target);
            // The argument arrives as untyped memory, so both the target and the size must match
            // before the cast. The record is copied because the checks run after the call has
            // ended.
            if (std::string(target) == "SystemLogic::responseNetCheck" && size == sizeof(__S2C_CHECK_CONNECT))
                answers.push_back(*static_cast<const __S2C_CHECK_CONNECT*>(arg));
            return true;
        });
    }
    void TearDown() override {
        eng::setLogSink(previousSink);
        // Some tests install methods that capture their local variables by reference. Dropping the
        // bridge keeps those methods from being called later.
        eng::PlatformBridge::destroyInstance();
        CoreTest::TearDown();
    }
    static eng::PlatformBridge& bridge() { return eng::PlatformBridge::getInstance(); }
    // The request lives on the stack and is gone when this returns, which fits a service that
    // handles it during the call.
    void send(std::int32_t id) {
        ServiceRequest r{.id = id};
        logic->pass2Service(&r);
    }

    ClientLogic* logic = nullptr;
    eng::LogSink previousSink;
    std::vector<std::string> lines;
    std::vector<std::string> targets;
    std::vector<__S2C_CHECK_CONNECT> answers;
};

}  // namespace

TEST_F(ServiceManagerTest, NetworkCheckAnswersBeforeTheRequestReturns) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online);
        // Clearing both lists lets the checks below count the answer and the lines of this round
        // alone.
        answers.clear();
        lines.clear();
        bridge().setOnline(online);
        send(0);
        // Nothing is stepped or awaited after send(), so the answer must already be here.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, 1);
        EXPECT_EQ(answers[0].connected, online);
        EXPECT_EQ(lines, (std::vector<std::string>{"ServiceManager::checkConnect", "ClientLogic::ResCheckConnect"}));
    }
}

TEST_F(ServiceManagerTest, MissingCheckMethodMeansOffline) {
    // A bridge method is identified by class, name and signature together. "()Z" is the JNI form
    // for no arguments and a boolean result.
    bridge().removeStaticMethod(kBridge, "checkConnect", "()Z");
    send(0);
    // Offline is still an answer: one record must arrive, so that whoever asked is not left
    // waiting.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].connected);
    EXPECT_EQ(lines.front(), "have no checkConnect");
}

TEST_F(ServiceManagerTest, ExitAsksThePlatform) {
    bool exited = false;
    // Takes the place of the desktop exit method, so that the test sees the call. The empty result
    // fits the void signature "()V".
    bridge().addStaticMethod(kBridge, "exitGame", "()V", [&] {
        exited = true;
        return eng::PlatformBridge::Result{};
    });
    send(1);
    EXPECT_TRUE(exited);
    EXPECT_TRUE(targets.empty()) << "exit has no answer";

    bridge().removeStaticMethod(kBridge, "exitGame", "()V");
    // Without the method the request must return normally and leave only a log line.
    send(1);
    EXPECT_EQ(lines.back(), "have no exitGame");
}

TEST_F(ServiceManagerTest, OtherRequestsAreDropped) {
    bool asked = false;
    // Replaces the network check with one that records its use. An unknown id that wrongly ended
    // up there would set asked.
    bridge().addStaticMethod(kBridge, "checkConnect", "()Z", [&] {
        asked = true;
        return eng::PlatformBridge::Result{true};
    });
    // The tests above use ids 0 and 1. Those listed here, and the null request below, must cause
    // no platform call, no answer and no log line.
    for (std::int32_t id : {2, 3, 4, 5, 6, 7, -1}) send(id);
    Singleton<ServiceManager>::instance()->processClientQuest(nullptr);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(targets.empty());
    EXPECT_TRUE(lines.empty());
}

namespace {
// The logged name and the bridge method can differ: getWorkingDir() calls "getResSdPath", but its
// log line says "have no getWorkingDir".
struct BridgeCase {
    const char* function;  // as logged
    const char* method;
    const char* signature;
};
// The rows stand in the order in which the test below makes its calls, because the expected log is
// built from them.
const BridgeCase kBridgeCases[] = {
    {"getDeviceID", "getDeviceID", "()Ljava/lang/String;"},
    {"checkConnect", "checkConnect", "()Z"},
    {"exitGame", "exitGame", "()V"},
    {"getWorkingDir", "getResSdPath", "()Ljava/lang/String;"},
};
}  // namespace

TEST_F(ServiceManagerTest, DeviceCallsAndTheirMissingMethods) {
    EXPECT_EQ(AndroidHelper::getDeviceID(), "device-42");
    EXPECT_TRUE(AndroidHelper::checkConnect());
    EXPECT_EQ(AndroidHelper::getWorkingDir(), "/sd/res");
    // Calls that find their method log nothing, so later lines come from the failed lookups alone.
    EXPECT_TRUE(lines.empty());

    for (const auto& c : kBridgeCases) bridge().removeStaticMethod(kBridge, c.method, c.signature);
    // A method of the right name but another signature does not count.
    bridge().addStaticMethod(kBridge, "getDeviceID", "()I", [] { return eng::PlatformBridge::Result{true}; });
    EXPECT_EQ(AndroidHelper::getDeviceID(), "");
    EXPECT_FALSE(AndroidHelper::checkConnect());
    AndroidHelper::exitGame();
    EXPECT_EQ(AndroidHelper::getWorkingDir(), "");
    std::vector<std::string> expected;
    for (const auto& c : kBridgeCases) expected.push_back(std::string("have no ") + c.function);
    // Comparing the whole list requires one line per failed call, in call order, and nothing else.
    EXPECT_EQ(lines, expected);
}
