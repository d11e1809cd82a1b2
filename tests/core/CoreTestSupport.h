#pragma once
// Shared set-up of the core tests: a fresh temporary resource root per test, the engine's file
// utilities and clock reset, caches of the core services emptied.
#include "app/GameWiring.h"
#include "services/CryptXXTEA.h"
#include "services/GameReader.h"
#include "services/Singleton.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace coretest {

class TempDir : public eng::TempDir {
public:
    TempDir() : eng::TempDir("varno-core") {
        if (path().empty()) ADD_FAILURE() << "cannot create a temporary directory";
    }
};

// Each test gets an empty resource root (res()), writable path inside it, and no decryption key.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::destroyInstance();
        eng::FileUtils::getInstance().setResourceRoot(m_res.path());
        eng::FileUtils::getInstance().setWritablePath(m_res.file("writable"));
        CryptXXTEA::getInstance()->setXXTEAKeyAndSign(nullptr, 0, nullptr, 0);
        GameReader::purgeCacheForTests();
        eng::Clock::setVirtual(1'700'000'000.0);
        wireGame();  // the controller reaches the game through the wiring the program uses
    }
    void TearDown() override {
        destroyAllSingletons();
        GameReader::purgeCacheForTests();
        CryptXXTEA::getInstance()->setXXTEAKeyAndSign(nullptr, 0, nullptr, 0);
        eng::FileUtils::destroyInstance();
        eng::Clock::useRealTime();
    }
    [[nodiscard]] const TempDir& res() const { return m_res; }

private:
    TempDir m_res;
};

// The whole content of a file; empty when it cannot be read. Writes the queued save files first.
inline std::string slurp(const std::string& path) {
    eng::flushPendingWrites();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fixturePath(const std::string& name) { return std::string(VARNO_TEST_DATA) + "/core/" + name; }

} // namespace coretest
