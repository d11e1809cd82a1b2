/*
 * Routes a request record to its handler by the 32-bit id at its start, using a table of member
 * pointers in which an empty slot means the request is dropped. The connection check answers
 * within the same call, passing a stack record to ClientLogic.
 */
#include "core/ServiceManager.h"

#include <cstring>

#include "core/AndroidHelper.h"
#include "core/ClientLogic.h"
#include "core/S2CProtocol.h"
#include "engine/base/Log.h"

ServiceManager::ServiceManager() {
    // One line per request id; 2 to 6 stay empty.
    m_requests[0] = &ServiceManager::checkConnect;
    m_requests[1] = &ServiceManager::exitApp;
}

void ServiceManager::processClientQuest(void* request) {
    if (!request) return;
    std::int32_t id = 0;
    // The record's type is still unknown here, so only its leading id is copied out.
    std::memcpy(&id, request, sizeof id);
    if (id < 0 || id > kRequestBound) return;
    const Request op = m_requests[static_cast<std::size_t>(id)];
    if (op) (this->*op)(request);
}

void ServiceManager::checkConnect(void*) {
    const bool connected = AndroidHelper::checkConnect();
    eng::log("ServiceManager::checkConnect");
    __S2C_CHECK_CONNECT answer{.id = 1, .connected = connected};
    Singleton<ClientLogic>::instance()->ProcessServiceResponse(&answer);
}

void ServiceManager::exitApp(void*) { AndroidHelper::exitGame(); }
