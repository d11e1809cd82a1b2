#include "rules/SystemLogic.h"
#include "rules/RulesSupport.h"

// The frame of the hall rules: the entry actions of the splash and login states, the hall tick,
// the network check and the exit. The loading is in SystemLogicLoad.cpp, the hall snapshot and
// the reward rule in SystemLogicHall.cpp; the feature handlers follow below.

#include "control/ClientLogic.h"
#include "control/TimeManager.h"
#include "data/Campaign.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <cstring>

namespace {

void sendService(int id) {
    ServiceRequest req{.id = id};
    Singleton<ClientLogic>::instance()->pass2Service(&req);
}

// The exit paths keep what the next launch needs: the pending timed events (a no-op until they
// have been read, so an exit from the login screen wipes nothing) and the free-diamond clock.
void saveBeforeExit() {
    Singleton<TimeManager>::instance()->saveData();
    Singleton<Campaign>::instance()->saveDiamond();
}

} // namespace

using rules::send;

void SystemLogic::showSplash() {
    eng::log("SystemLogic::showSplash");
    L2EMessage msg{.id = 0};
    send(&msg);
}

void SystemLogic::showLogo() {
    L2EMessage msg{.id = 1};
    send(&msg);
}

void SystemLogic::logic(float dt) {
    if (m_campaign == nullptr || !m_campaign->addDiamond(dt)) {
        return;
    }
    m_campaign->enableFreeDiamond();
    const auto core = m_campaign->getCoreData();
    __L2E_UPDATE_FREE_DIAMOND msg{.id = 152, .result = 0, .state = core.free_diamond_state,
                                  .onlineDuration = core.online_duration};
    send(&msg);
}

void SystemLogic::checkNet() { sendService(0); }

void SystemLogic::responseNetCheck(__S2C_CHECK_CONNECT msg) {
    // Only the low byte of the answer counts; read it as a byte, not as a bool.
    unsigned char lowByte = 0;
    std::memcpy(&lowByte, &msg.connected, 1);
    __L2E_UPDATE_NET_STATE answer{.id = 2, .connected = lowByte != 0 ? 1 : 0};
    send(&answer);
}

void SystemLogic::clickExit() {
    saveBeforeExit();
    sendService(1);
}

void SystemLogic::exitApp() {
    saveBeforeExit();
    eng::Director::getInstance().end();
}
