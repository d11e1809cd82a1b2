#pragma once
// Platform records: the requests the logic sends with ClientLogic::pass2Service and the
// service answers (S2C) that come back through ClientLogic::ProcessServiceResponse.
#include <cstdint>

// A platform request: {0} check the network, {1} exit the application.
struct ServiceRequest {
    std::int32_t id = 0;
};

// Answer 1, to request 0. Receivers read only the low byte after the id.
struct __S2C_CHECK_CONNECT {
    std::int32_t id = 1;
    bool connected = false;  // the network is available
};
