/*
 * Routes platform requests by their leading id to device calls; only the network check sends an
 * answer.
 */
#include "control/ServiceManager.h"

#include "control/AndroidHelper.h"
#include "control/ClientLogic.h"
#include "control/MessageSlots.h"
#include "control/S2CProtocol.h"
#include "engine/base/Log.h"

ServiceManager::ServiceManager() {
    // One line per request id; 2 to 6 stay empty.
    m_requests[0] = &ServiceManager::checkConnect;
    m_requests[1] = &ServiceManager::exitApp;
}

// With seven slots, id 7 fails the bound check and id 4 finds a null slot.
void ServiceManager::processClientQuest(void* request) { callSlot(*this, m_requests, request); }

void ServiceManager::checkConnect(void*) {
    const bool connected = AndroidHelper::checkConnect();
    eng::log("ServiceManager::checkConnect");
    __S2C_CHECK_CONNECT answer{.id = 1, .connected = connected};
    // The record is a local, so a receiver must copy the flag to keep it.
    Singleton<ClientLogic>::instance()->ProcessServiceResponse(&answer);
}

void ServiceManager::exitApp(void*) { AndroidHelper::exitGame(); }
