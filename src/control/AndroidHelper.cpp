/*
 * Each question goes through callStatic, which looks the method up by name and JNI signature, runs
 * it and unwraps the typed answer.
 */
#include "control/AndroidHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/PlatformBridge.h"

namespace {
using eng::PlatformBridge;

// The method's result, or nullopt when the bridge has no method of that name and signature
// (or it answers with another type).
template <typename T>
std::optional<T> callStatic(const char* name, const char* signature) {
    const PlatformBridge::Method* method =
        PlatformBridge::getInstance().findStaticMethod(PlatformBridge::kBridgeClass, name, signature);
    // A null pointer and an entry with nothing callable both count as missing.
    if (!method || !*method) return std::nullopt;
    PlatformBridge::Result result = (*method)();
    // The method has already run here, so an answer of another type is lost but its effects are
    // not.
    if (auto* value = std::get_if<T>(&result)) return std::move(*value);
    return std::nullopt;
}
}  // namespace

std::string AndroidHelper::getDeviceID() {
    auto id = callStatic<std::string>("getDeviceID", "()Ljava/lang/String;");
    if (!id) {
        eng::log("have no getDeviceID");
        return "";
    }
    return *id;
}

bool AndroidHelper::checkConnect() {
    // The optional separates "no method" from "offline": a false from the device is returned
    // without a log line.
    auto online = callStatic<bool>("checkConnect", "()Z");
    if (!online) {
        eng::log("have no checkConnect");
        return false;
    }
    return *online;
}

void AndroidHelper::exitGame() {
    // monostate stands for Java's void, so a completed call still gives a filled optional.
    auto done = callStatic<std::monostate>("exitGame", "()V");
    if (!done) eng::log("have no exitGame");
}

std::string AndroidHelper::getWorkingDir() {
    auto dir = callStatic<std::string>("getResSdPath", "()Ljava/lang/String;");
    if (!dir) {
        eng::log("have no getWorkingDir");
        return "";
    }
    return *dir;
}
