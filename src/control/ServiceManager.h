#pragma once
// The platform service on the message side: platform requests from ClientLogic::pass2Service
// ({0} check the network, {1} exit) go to the device through AndroidHelper; the answer to {0}
// comes back as {1, connected} through ClientLogic::ProcessServiceResponse before the request
// returns.
#include <array>

#include "services/Singleton.h"

class ServiceManager : public Singleton<ServiceManager> {
public:
    static constexpr int kRequestBound = 6;

    ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // A null request, an id outside 0 to 6 or an empty slot (2 to 6) is dropped.
    void processClientQuest(void* request);

    void checkConnect(void* request);  // 0
    void exitApp(void* request);       // 1

private:
    using Request = void (ServiceManager::*)(void*);
    std::array<Request, kRequestBound + 1> m_requests{};
};
