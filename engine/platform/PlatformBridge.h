#pragma once
// The phone's native side, as static methods looked up by name and signature (Java-style
// signatures: "()Ljava/lang/String;" returns text, "()Z" a bool, "()V" nothing). On the desktop
// the methods come from installDesktopMethods, fed by the program's options. Tests remove a
// method to reach the caller's "method missing" path.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace eng {

class PlatformBridge {
public:
    // What a static method returns: nothing, a bool or a text.
    using Result = std::variant<std::monostate, bool, std::string>;
    using Method = std::function<Result()>;

    // The bridge class of the game's native side.
    static constexpr const char* kBridgeClass = "org/varno/game/Bridge";

    static PlatformBridge& getInstance();
    static void destroyInstance();

    // Adds or replaces a method.
    void addStaticMethod(const std::string& className, const std::string& name, const std::string& signature,
                         Method fn);
    void removeStaticMethod(const std::string& className, const std::string& name, const std::string& signature);
    void removeAllMethods();
    // Lookup by class, name and exact signature: the method or nullptr when there is none.
    [[nodiscard]] const Method* findStaticMethod(const std::string& className, const std::string& name,
                                                 const std::string& signature) const;

    // Calls; nullopt when the method is missing or returns another type.
    std::optional<std::string> callStaticStringMethod(const std::string& className, const std::string& name);
    std::optional<bool> callStaticBooleanMethod(const std::string& className, const std::string& name);
    bool callStaticVoidMethod(const std::string& className, const std::string& name);  // false when missing

    struct DesktopSettings {
        std::string deviceId;    // empty: a stable id made from the user and host names
        bool online = true;
        std::string resourcePath;
    };
    // "getDeviceID" ()Ljava/lang/String;, "checkConnect" ()Z, "exitGame" ()V (ends the director),
    // "getResSdPath" ()Ljava/lang/String; on kBridgeClass.
    void installDesktopMethods(const DesktopSettings& settings);
    [[nodiscard]] const DesktopSettings& getDesktopSettings() const { return m_settings; }
    void setOnline(bool online) { m_settings.online = online; }

private:
    PlatformBridge() = default;
    std::map<std::string, Method> m_methods;  // key: class + "." + name + signature
    DesktopSettings m_settings;
};

} // namespace eng
