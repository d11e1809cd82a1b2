#pragma once
// A hall screen on the real rules and the sample content: a save with every hall function open
// (made by a first launch), then a second launch to the hall, every request recorded on its way
// to the rules.
#include "tests/app/RoadTestSupport.h"
#include "tests/views/ViewsTestSupport.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "views/ViewKit.h"

#include <functional>

namespace viewtest {

class RealHallTest : public apptest::SaveDirTest {
protected:
    void SetUp() override {
        apptest::SaveDirTest::SetUp();
        {
            apptest::GameRun first(m_saveDir);
            ASSERT_TRUE(reachHall(first));
            for (int f = 1; f <= kHallFunctionCount; ++f) Singleton<Account>::instance()->unlock(f);
            first.step(2);  // the queued save is written at the frame's end
        }
        m_run = std::make_unique<apptest::GameRun>(m_saveDir);
        ASSERT_TRUE(reachHall(*m_run));
        // A ready sign-in opens the daily campaign panel with the hall: the tests start without it.
        if (node("everyday/bg_img/close_button") != nullptr) tap("everyday/bg_img/close_button");
        views::setRequestObserver([this](const void* record, std::size_t size) {
            const auto* words = static_cast<const std::int32_t*>(record);
            m_sent.emplace_back(words, words + size / sizeof(std::int32_t));
            return false;  // on to the rules
        });
    }
    void TearDown() override {
        views::setRequestObserver({});
        m_run.reset();
        apptest::SaveDirTest::TearDown();
    }

    static bool reachHall(apptest::GameRun& run) {
        if (!run.stepUntil(GAME_STATE_LOGIN, 130)) return false;
        run.step(90);
        run.tap();
        if (!run.stepUntil(GAME_STATE_HALL, 600)) return false;
        run.step(60);  // the hall's opening
        return true;
    }
    // Taps the first visible node at the path, then runs `frames` frames.
    bool tap(const std::string& path, int frames = 60) {
        const bool hit = m_run->sandbox().tapPath(path);
        m_run->step(frames);
        return hit;
    }
    eng::Node* node(const std::string& path) {
        eng::Scene* s = eng::Director::getInstance().getRunningScene();
        return s != nullptr ? s->findVisibleByPath(path) : nullptr;
    }
    template <typename T>
    T* find() {
        return findInScene<T>();
    }
    // Whether the request {words...} was sent (its leading words).
    [[nodiscard]] bool wasSent(const std::vector<std::int32_t>& words) const {
        for (const auto& s : m_sent)
            if (s.size() >= words.size() && std::equal(words.begin(), words.end(), s.begin())) return true;
        return false;
    }

    std::unique_ptr<apptest::GameRun> m_run;
    std::vector<std::vector<std::int32_t>> m_sent;
};

}  // namespace viewtest
