#pragma once
// The few questions the game asks the device, as static calls of the Java bridge class through
// the engine's platform bridge. A missing method is logged ("have no <function>") and gives
// the empty result.
#include <string>

class AndroidHelper {
public:
    AndroidHelper() = delete;

    static std::string getDeviceID();    // "getDeviceID" ()Ljava/lang/String;  "" when missing
    static bool checkConnect();          // "checkConnect" ()Z  false when missing
    static void exitGame();              // "exitGame" ()V
    static std::string getWorkingDir();  // "getResSdPath" ()Ljava/lang/String;  "" when missing
};
