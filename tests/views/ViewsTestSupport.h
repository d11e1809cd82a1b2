#pragma once
// The hall screens under test: a clean engine (EngineFixture), the window at 960 x 640, every
// view request recorded and swallowed (or answered by a stand-in for the rules), logic records
// fed through the view router as the rules send them.
#include "app/GameWiring.h"
#include "app/AppDelegate.h"
#include "services/Cipher.h"
#include "control/ClientLogic.h"
#include "services/GameUtils.h"
#include "control/L2EProtocol.h"
#include "services/Singleton.h"
#include "control/UIManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Text.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Widget.h"
#include "rules/SystemLogic.h"
#include "views/HallScene.h"
#include "views/ViewKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace viewtest {

// The first node of type T below root (the running scene when null), depth first: a layer or
// popup; nullptr when none.
template <typename T>
T* findInScene(eng::Node* root = nullptr) {
    const std::function<T*(eng::Node*)> walk = [&walk](eng::Node* n) -> T* {
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (eng::Node* c : n->getChildren())
            if (T* t = walk(c)) return t;
        return nullptr;
    };
    if (root == nullptr) root = eng::Director::getInstance().getRunningScene();
    return root != nullptr ? walk(root) : nullptr;
}

// One request as sent: its 32-bit words (the id first).
struct Sent {
    std::vector<std::int32_t> words;
    [[nodiscard]] std::int32_t id() const { return words.empty() ? -1 : words[0]; }
    [[nodiscard]] std::int32_t word(std::size_t i) const { return i < words.size() ? words[i] : 0; }
};

class ViewsTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        eng::EngineFixture::SetUp();
        GameUtils::winSize = {960.f, 640.f};
        HallScene::autoPopLayerId = 0;
        AppDelegate::registerScenes();
        wireGame();  // the controller reaches the game through the wiring the program uses
        views::setRequestObserver([this](const void* record, std::size_t size) {
            Sent s;
            s.words.resize(size / sizeof(std::int32_t));
            std::memcpy(s.words.data(), record, s.words.size() * sizeof(std::int32_t));
            m_sent.push_back(s);
            auto it = m_rules.find(s.id());
            if (it != m_rules.end()) it->second(s);
            return !m_realRules;
        });
    }
    void TearDown() override {
        views::setRequestObserver({});
        m_rules.clear();
        eng::EngineFixture::TearDown();
        HallScene::autoPopLayerId = 0;
        UIManager::clearSceneFactories();
    }

    // A record through the view router, as the rules answer.
    template <typename Record>
    void answer(Record record) {
        Singleton<UIManager>::instance()->processLogicResponse(&record);
    }
    // The hall on the real rules and the sample content: every model loaded from a fresh save
    // (the 17 load steps), the hall state entered (its snapshot puts the hall up), and from here
    // on every request, still recorded, goes on to the controller.
    HallScene* showRealHall() {
        coAesSetKey("vrnviewstest-device-0001");
        SystemLogic* rules = Singleton<SystemLogic>::instance();
        rules->arrangeLoad();
        for (int i = 0; i < 17; ++i) rules->load();
        eng::flushPendingWrites();
        m_realRules = true;
        Singleton<ClientLogic>::instance()->ChangeState(GAME_STATE_HALL);
        step();
        return dynamic_cast<HallScene*>(eng::Director::getInstance().getRunningScene());
    }
    // A stand-in for the rules: called (inside the request) for each request of that id.
    void onRequest(int id, std::function<void(const Sent&)> fn) { m_rules[id] = std::move(fn); }

    // The first node of type T below root (default: the running scene), nullptr when none.
    template <class T>
    T* findLayer(eng::Node* root = nullptr) {
        return findInScene<T>(root);
    }

    [[nodiscard]] const std::vector<Sent>& sent() const { return m_sent; }
    [[nodiscard]] std::vector<int> sentIds() const {
        std::vector<int> ids;
        for (const Sent& s : m_sent) ids.push_back(s.id());
        return ids;
    }
    [[nodiscard]] const Sent* lastSent(int id) const {
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it)
            if (it->id() == id) return &*it;
        return nullptr;
    }
    void clearSent() { m_sent.clear(); }
    // Toasts ("tips") in the running scene, fading ones included.
    int toastCount() {
        int n = 0;
        if (eng::Scene* scene = eng::Director::getInstance().getRunningScene())
            scene->visitInDrawOrder([&n](eng::Node* node) { n += node->getName() == "tips" ? 1 : 0; }, true);
        return n;
    }
    // The requests one tap on the path sends (the tap, then one more frame).
    std::vector<int> tapSends(const std::string& path) {
        clearSent();
        EXPECT_TRUE(tapPath(path)) << path;
        step();
        return sentIds();
    }

    // The hall as the router puts it up on L2E 40, entered (its first frame run).
    HallScene* showHall(const __L2E_SHOW_HALL& snapshot) {
        answer(snapshot);
        step();
        return dynamic_cast<HallScene*>(eng::Director::getInstance().getRunningScene());
    }
    // Frames enough for an opening or closing section (they run at most 40 frames).
    void settle(int frames = 45) { step(frames); }

    // The first visible node at the path in the running scene.
    eng::Node* node(const std::string& path) {
        eng::Scene* s = eng::Director::getInstance().getRunningScene();
        return s != nullptr ? s->findVisibleByPath(path) : nullptr;
    }
    std::string textAt(const std::string& path) {
        auto* t = dynamic_cast<eng::ui::Text*>(node(path));
        return t != nullptr ? t->getString() : std::string("<no text " + path + ">");
    }
    static bool enabled(eng::Node* n) {
        auto* w = dynamic_cast<eng::ui::Widget*>(n);
        return w != nullptr && w->isEnabled();
    }
    static std::size_t countEffect(const std::string& file) {
        const auto played = eng::Audio::getInstance().effectsPlayed();
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), "sound/" + file));
    }

private:
    std::vector<Sent> m_sent;
    std::map<int, std::function<void(const Sent&)>> m_rules;
    bool m_realRules = false;
};

// A hall snapshot with every function open and no guide, pop layer or countdown running.
inline __L2E_SHOW_HALL openHallSnapshot() {
    __L2E_SHOW_HALL s;
    s.force = 1200;
    s.level = 5;
    s.headIcon = "head1.png";
    s.name = "Lorne";
    s.gold = 5000;
    s.diamond = 80;
    s.vit = 40;
    s.vitCap = 60;
    s.freeDiamondState = 2;
    return s;
}

inline __L2E_START_PLOT guideStep(int layerId, int buttonId, int missionId = 7, int tip = 1, int finger = 1) {
    __L2E_START_PLOT step;
    step.missionId = missionId;
    step.type = 3;
    step.param[0] = finger;
    step.param[2] = layerId;
    step.param[3] = buttonId;
    step.param[4] = tip;
    return step;
}

}  // namespace viewtest
