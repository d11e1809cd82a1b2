#pragma once
// Shared set-up of the core tests: a fresh temporary resource root per test, the engine's file
// utilities and clock reset, caches of the core services emptied.
#include "core/CryptXXTEA.h"
#include "core/GameReader.h"
#include "core/Singleton.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace coretest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varno-core-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes under the directory, creating sub-folders.
    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path p = file(name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string m_path;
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

inline std::string fixturePath(const std::string& name) { return std::string(VARNO_TEST_DATA) + "/core/" + name; }

} // namespace coretest
