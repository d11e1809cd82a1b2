/*
 * Keeps a process-wide table of callable methods, keyed by class, name and signature, and calls
 * them with a check of the returned type. The typed call functions each look up one fixed
 * signature, so a method registered under another signature counts as missing.
 * installDesktopMethods fills the table with methods that read m_settings when they are called,
 * which is how a later setOnline reaches "checkConnect".
 */
#include "engine/platform/PlatformBridge.h"

#include "engine/core/Director.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

namespace eng {
namespace {
std::unique_ptr<PlatformBridge>& slot() {
    static std::unique_ptr<PlatformBridge> s;
    return s;
}

std::string methodKey(const std::string& cls, const std::string& name, const std::string& sig) {
    return cls + "." + name + sig;
}

// Same user on the same machine gives the same id (it is part of the save-file key).
std::string stableDeviceId() {
    char host[256] = {};
    // The size passed leaves out the last byte of the zeroed buffer, so the name stays terminated
    // even when it is cut short.
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    const char* user = std::getenv("USER");
    // The id depends on the exact form "user@host", with an empty part for what cannot be read.
    // Changing this form or the hash below changes the ids, and with them the key of existing
    // saves.
    std::string seed = std::string(user ? user : "") + "@" + host;
    // FNV-1a, printed as 16 hex digits.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : seed) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
} // namespace

PlatformBridge& PlatformBridge::getInstance() {
    // Created on first use, and again after destroyInstance; a new instance has an empty table
    // until methods are added.
    if (!slot()) slot().reset(new PlatformBridge());
    return *slot();
}

void PlatformBridge::destroyInstance() { slot().reset(); }

void PlatformBridge::addStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature, Method fn) {
    m_methods[methodKey(className, name, signature)] = std::move(fn);
}

void PlatformBridge::removeStaticMethod(const std::string& className, const std::string& name,
                                        const std::string& signature) {
    m_methods.erase(methodKey(className, name, signature));
}

void PlatformBridge::removeAllMethods() { m_methods.clear(); }

const PlatformBridge::Method* PlatformBridge::findStaticMethod(const std::string& className, const std::string& name,
                                                               const std::string& signature) const {
    auto it = m_methods.find(methodKey(className, name, signature));
    // An entry holding an empty std::function counts as missing, so callers may call what they
    // get. The pointer leads into the map and is good only until that entry is removed.
    return it == m_methods.end() || !it->second ? nullptr : &it->second;
}

std::optional<std::string> PlatformBridge::callStaticStringMethod(const std::string& className,
                                                                  const std::string& name) {
    const Method* m = findStaticMethod(className, name, "()Ljava/lang/String;");
    if (!m) return std::nullopt;
    // Calls a copy, because the method may remove or replace its own entry while it runs, which
    // would destroy the function being executed. The other two calls do the same.
    Method fn = *m;
    Result r = fn();
    if (auto* s = std::get_if<std::string>(&r)) return *s;
    return std::nullopt;
}

std::optional<bool> PlatformBridge::callStaticBooleanMethod(const std::string& className, const std::string& name) {
    const Method* m = findStaticMethod(className, name, "()Z");
    if (!m) return std::nullopt;
    Method fn = *m;
    Result r = fn();
    if (auto* b = std::get_if<bool>(&r)) return *b;
    return std::nullopt;
}

bool PlatformBridge::callStaticVoidMethod(const std::string& className, const std::string& name) {
    const Method* m = findStaticMethod(className, name, "()V");
    if (!m) return false;
    Method fn = *m;
    fn();
    return true;
}

void PlatformBridge::installDesktopMethods(const DesktopSettings& settings) {
    m_settings = settings;
    // Filled in before the methods are added, so getDesktopSettings also shows the derived id.
    // Installing again overwrites these four entries and leaves others alone.
    if (m_settings.deviceId.empty()) m_settings.deviceId = stableDeviceId();
    addStaticMethod(kBridgeClass, "getDeviceID", "()Ljava/lang/String;",
                    [this] { return Result(m_settings.deviceId); });
    addStaticMethod(kBridgeClass, "checkConnect", "()Z", [this] { return Result(m_settings.online); });
    addStaticMethod(kBridgeClass, "exitGame", "()V", [] {
        Director::getInstance().end();
        return Result();
    });
    addStaticMethod(kBridgeClass, "getResSdPath", "()Ljava/lang/String;",
                    [this] { return Result(m_settings.resourcePath); });
}

} // namespace eng
