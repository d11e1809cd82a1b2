#pragma once
// Two overlays of the hall scene. GetTipLayer shows each items-got list ("SHOW_GET_TIP",
// L2E 124) as a column of banners from "csb/za/get.csb", one per reward, at most three stacked;
// a list that arrives while another is showing waits in a queue. ForceUplevelLayer is the short
// toast of the new fighting force and its gain ("csb/za/tisheng.csb").
//
// The banner chain (sections "move0" to "move3" and "out0" to "out2"): a new banner comes in
// with "move0"; each arrival pushes the stacked ones one place up ("move%d" with their new
// place); a banner pushed past the third place has left; when the list is done, the stack
// moves up together and leaves from the oldest ("out%d"), and the next list starts.
#include "control/L2EProtocol.h"
#include "engine/scene/Layer.h"
#include "views/ViewKit.h"

#include <deque>
#include <string>

struct __TIP_DATA {
    std::string icon[kShowGetEntries];
    bool fragment[kShowGetEntries] = {};
    std::int32_t count[kShowGetEntries] = {};
    std::string name[kShowGetEntries];
    std::int32_t total = 0;      // entries whose count is 1 or more
    std::int32_t remaining = 0;  // the same, counted down as banners go
};

class GetTipLayer : public eng::Layer {
public:
    static GetTipLayer* create();
    ~GetTipLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addTipPack(const __L2E_SHOW_GET* msg);
    void startWaitTipPack();
    void endTipIn();
    void endOneTip();

    [[nodiscard]] std::size_t queued() const { return m_queue.size(); }
    [[nodiscard]] bool isShowing() const { return m_showing; }
    [[nodiscard]] int shown() const { return m_shown; }
    [[nodiscard]] int remaining() const { return m_current.remaining; }
    // Banner i's timeline while the list is on screen, else nullptr.
    [[nodiscard]] eng::Timeline* bannerTimeline(int index) const {
        return index >= 0 && index < kShowGetEntries ? m_banners[index] : nullptr;
    }

protected:
    GetTipLayer() = default;

private:
    void showBanner(int index);
    void playBanner(int index, const std::string& section, bool chain, void (GetTipLayer::*next)());
    void shiftStack();

    std::deque<__TIP_DATA> m_queue;
    __TIP_DATA m_current;
    bool m_showing = false;  // a list is on screen (its banners until the last has gone)
    int m_shown = 0;
    int m_first = 0;
    int m_steps = 0;
    int m_index = -1;
    eng::Timeline* m_banners[kShowGetEntries] = {};  // each runs on its banner, a child of ours
    views::ListenerSet m_listener;
};

class ForceUplevelLayer : public eng::Layer {
public:
    static ForceUplevelLayer* create();
    bool init() override;
    // {117, force, gain}: shows both, plays "play" once, then removes itself.
    void showLayer(const __L2E_UPDATE_FORCE* msg);

protected:
    ForceUplevelLayer() = default;

private:
    views::StudioTree m_tree;
    eng::Node* m_totalForce = nullptr;
    eng::Node* m_gain = nullptr;
};
