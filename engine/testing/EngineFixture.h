/*
 * Gives each test its own EngineSandbox and forwards the sandbox's calls, so test bodies can use
 * them unqualified. The sandbox exists only between SetUp and TearDown; the forwarders dereference
 * it without a check.
 */
#pragma once
// GoogleTest fixture around EngineSandbox: every test starts with a clean engine.
//   class MyTest : public eng::EngineFixture {};
//   TEST_F(MyTest, ...) { scene()->addChild(node); tapPath("panel/ok"); step(); ... }
#include "engine/testing/EngineSandbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng {

class EngineFixture : public ::testing::Test {
protected:
    // A subclass with its own SetUp must call this one before using any helper.
    void SetUp() override { m_sandbox = std::make_unique<EngineSandbox>(); }
    // Ends the sandbox here rather than in the destructor, so the engine is reset while a
    // subclass's members still exist.
    void TearDown() override { m_sandbox.reset(); }

    [[nodiscard]] EngineSandbox& sandbox() { return *m_sandbox; }
    [[nodiscard]] const std::filesystem::path& writableDir() const { return m_sandbox->writableDir(); }
    Scene* scene() { return m_sandbox->scene(); }
    void step(int frames = 1) { m_sandbox->step(frames); }
    void stepSeconds(double s) { m_sandbox->stepSeconds(s); }
    void touchDown(int id, Vec2 p) { m_sandbox->touchDown(id, p); }
    void touchMove(int id, Vec2 p) { m_sandbox->touchMove(id, p); }
    void touchUp(int id, Vec2 p) { m_sandbox->touchUp(id, p); }
    void tapAt(Vec2 p) { m_sandbox->tapAt(p); }
    // False means that no tap was sent, so tests should assert on the result.
    bool tapNode(const Node* n) { return m_sandbox->tapNode(n); }
    bool tapPath(const std::string& path) { return m_sandbox->tapPath(path); }
    void pressBack() { m_sandbox->pressBack(); }
    // Refers to the sandbox's own list, so it goes on growing as frames run and dies with the
    // sandbox.
    [[nodiscard]] const std::vector<std::string>& logLines() const { return m_sandbox->logLines(); }
    [[nodiscard]] bool logContains(const std::string& t) const { return m_sandbox->logContains(t); }
    [[nodiscard]] std::size_t logCount(const std::string& l) const { return m_sandbox->logCount(l); }
    void clearLog() { m_sandbox->clearLog(); }
    [[nodiscard]] const std::vector<EngineSandbox::DispatchedEvent>& customEvents() const {
        return m_sandbox->customEvents();
    }
    [[nodiscard]] std::vector<std::string> customEventNames() const { return m_sandbox->customEventNames(); }
    [[nodiscard]] std::size_t customEventCount(const std::string& n) const { return m_sandbox->customEventCount(n); }
    void clearCustomEvents() { m_sandbox->clearCustomEvents(); }

private:
    std::unique_ptr<EngineSandbox> m_sandbox;
};

} // namespace eng
