#pragma once
// Fixture of the battle screen tests: a clean engine, the controller's forwarding captured (and
// swallowed) so every E2L request a screen sends is seen as its id with its record, and small
// helpers to press and release widgets by path and to dispatch battle events.
#include "app/GameWiring.h"
#include "battle/ui/GameUILayer.h"
#include "control/ClientLogic.h"
#include "control/E2LProtocol.h"
#include "services/GameUtils.h"
#include "services/Singleton.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace battletest {

// One request as the logic received it.
struct Request {
    int id = 0;
    std::vector<unsigned char> record;  // the forwarded copy (empty for {id})
    int toHall = -1;                    // E2L 25's flag
    template <typename T>
    [[nodiscard]] T as() const {
        T out{};
        if (record.size() == sizeof(T)) std::memcpy(static_cast<void*>(&out), record.data(), sizeof(T));
        return out;
    }
};

class BattleUiTest : public eng::EngineFixture {
protected:
    void SetUp() override {
        eng::EngineFixture::SetUp();
        wireGame();  // the controller reaches the game through the wiring the program uses
        GameUtils::winSize = eng::Director::getInstance().getVisibleSize();
        Singleton<ClientLogic>::instance()->setForwardHook(
            [this](const char* target, const void* arg, std::size_t size) {
                m_calls.push_back({target, std::vector<unsigned char>(static_cast<const unsigned char*>(arg),
                                                                      static_cast<const unsigned char*>(arg) + size)});
                return true;
            });
    }

    // The E2L requests sent so far, in order, told by the logic operation they reached.
    [[nodiscard]] std::vector<Request> requests() const {
        static const std::map<std::string, int> ids = {
            {"GameCore::unlockView", 3},        {"GameCore::fightTimeOver", 8}, {"GameCore::fightTimeOver2", 9},
            {"GameCore::fightStar", 10},        {"GameCore::useHpBottle", 13},  {"GameCore::pauseFight", 16},
            {"GameCore::resumeFight", 17},      {"GameCore::revive", 26},       {"GameCore::notRevive", 27},
            {"SystemLogic::triggerFightVictory", 111}, {"SystemLogic::plotComplete", 114},
            {"SystemLogic::nextDialog", 115},
        };
        std::vector<Request> out;
        for (std::size_t i = 0; i < m_calls.size(); ++i) {
            const auto& [target, bytes] = m_calls[i];
            if (target == "SystemLogic::setPopLayerId") {
                // A victory tap sets the layer and the to-hall flag; a defeat tap the layer only.
                if (i + 1 < m_calls.size() && m_calls[i + 1].first == "SystemLogic::setToHall") {
                    Request r;
                    r.id = 25;
                    r.toHall = m_calls[i + 1].second.empty() ? -1 : m_calls[i + 1].second[0];
                    out.push_back(r);
                    ++i;
                } else {
                    Request r;
                    r.id = 28;
                    out.push_back(r);
                }
                continue;
            }
            auto it = ids.find(target);
            if (it == ids.end()) continue;
            Request r;
            r.id = it->second;
            r.record = bytes;
            out.push_back(r);
        }
        return out;
    }
    [[nodiscard]] std::vector<int> requestIds() const {
        std::vector<int> out;
        for (const auto& r : requests()) out.push_back(r.id);
        return out;
    }
    [[nodiscard]] int requestCount(int id) const {
        int n = 0;
        for (const auto& r : requests()) n += r.id == id ? 1 : 0;
        return n;
    }
    void clearRequests() { m_calls.clear(); }

    static void dispatch(const std::string& name, void* data = nullptr) {
        eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(name, data);
    }
    template <typename T>
    static void dispatchRecord(const std::string& name, T record) {
        dispatch(name, &record);
    }

    // A window-size button under everything added later, counting the taps that reach it.
    int& addButtonBeneath() {
        auto* beneath = eng::ui::Button::create();
        beneath->setContentSize({960.f, 640.f});
        beneath->setPosition(480.f, 320.f);
        beneath->addClickEventListener([this](eng::Ref*) { ++m_clicksBeneath; });
        scene()->addChild(beneath);
        return m_clicksBeneath;
    }

    // The first visible node at the path in the running scene.
    eng::Node* find(const std::string& path) { return scene()->findVisibleByPath(path); }
    // Finger down (and up) at a node's centre; the frame that delivers it runs.
    void pressAt(int id, const eng::Node* node) { touchDown(id, node->getWorldCenter()); }
    void releaseAt(int id, eng::Vec2 p) { touchUp(id, p); }

private:
    std::vector<std::pair<std::string, std::vector<unsigned char>>> m_calls;
    int m_clicksBeneath = 0;
};

// With a HUD on the stage.
class HudTest : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        hud = GameUILayer::create();
        scene()->addChild(hud);
        step();
    }
    GameUILayer* hud = nullptr;
};

} // namespace battletest
