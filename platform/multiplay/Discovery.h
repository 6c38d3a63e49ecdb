// Finding sessions on the local network: a query datagram broadcast to the session port,
// answered by each session's host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/multiplay/Session.h"

namespace vexil::multiplay {

struct FoundSession {
    std::string name;
    std::string address;  // dotted IPv4 of the host
    uint16_t port;
    uint32_t players;
};

// Queries every broadcast address of this machine's interfaces and the machine itself on
// `port`, repeating every 250 ms, and collects the answers for `timeoutMs`. With
// `wanted` not empty it returns as soon as a session of that name answers.
std::vector<FoundSession> findSessions(uint16_t port, int timeoutMs, const Pump& pump, const std::string& wanted = {});

}  // namespace vexil::multiplay
