#pragma once
// Test fixture of the player-data models: every test starts from a clean process state
// (no singletons, no cached tables), a fresh temporary writable directory, the sample
// resources of res/, a fixed save key, a virtual clock and a fixed random seed.
#include "BuildSettings.h"
#include "services/Cipher.h"
#include "services/GameReader.h"
#include "services/Singleton.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        destroyAllSingletons();
        GameReader::purgeCacheForTests();
        eng::FileUtils::destroyInstance();
        m_dir = eng::makeTempDir("varno-data");
        ASSERT_FALSE(m_dir.empty()) << "cannot create a temporary directory";
        files().setWritablePath(m_dir);
        files().setResourceRoot(eng::sampleResourceRoot());
        coAesSetKey(buildSaveKeyText("test-device-0001").c_str());
        eng::Clock::setVirtual(1'800'000'000.0);
        ::srand48(1);
    }

    void TearDown() override {
        destroyAllSingletons();
        GameReader::purgeCacheForTests();
        eng::FileUtils::destroyInstance();
        eng::Clock::useRealTime();
        eng::removeTempDir(m_dir);
    }

    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }

    // Tables of tests/fixtures/<dir>/data/ replace the sample tables for this test.
    void useFixtureTables(const std::string& dir) {
        GameReader::purgeCacheForTests();
        files().setResourceRoot(std::string(VARNO_TEST_DATA) + "/" + dir);
    }

    // The helpers that look at or replace files first write the queued save files, as the end of
    // the frame after a change would (eng::flushPendingWrites).
    [[nodiscard]] std::string savePath(const std::string& name) const { return m_dir + "/" + name; }
    [[nodiscard]] bool saveExists(const std::string& name) const {
        eng::flushPendingWrites();
        return std::filesystem::exists(savePath(name));
    }
    // The raw bytes of a save file; empty when it is missing.
    [[nodiscard]] std::string fileBytes(const std::string& name) const {
        eng::flushPendingWrites();
        std::ifstream in(savePath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The decoded JSON text of a save file; empty when it is missing.
    [[nodiscard]] std::string readSave(const std::string& name) const { return decode(fileBytes(name)); }
    void writeRaw(const std::string& name, const std::string& bytes) const {
        eng::flushPendingWrites();
        std::ofstream out(savePath(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void writeSave(const std::string& name, const std::string& json) const { writeRaw(name, encode(json)); }
    // The model state a fresh process would see after an orderly exit: files written, singletons gone.
    static void restartProcess() {
        eng::flushPendingWrites();
        destroyAllSingletons();
        GameReader::purgeCacheForTests();
    }

    std::string m_dir;
};

// Texts that stand in for a damaged save file: not Base64, and Base64 of bytes that do not
// decrypt to JSON.
inline const char* const kGarbageNotBase64 = "%%%% not a save file %%%%\n";
inline const char* const kGarbageBase64 = "QUJDREVGR0hJSktMTU5PUA==";
