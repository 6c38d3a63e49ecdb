// The time-outs of the sockets module, shared by every TCP and UDP stream and TCP server.
#pragma once

#include <cstdint>

namespace vexil {

struct SocketTimeouts {
    int32_t udpReceive = 0;  // RecvUDPMsg
    int32_t tcpRead = 10000;
    int32_t tcpAccept = 0;

    // How long a connect, or a send that makes no progress, may wait: the TCP read time-out,
    // or 10 s when reads do not wait.
    int32_t sendLimit() const { return tcpRead > 0 ? tcpRead : 10000; }
};

// The module's time-outs; the module resets them when a program starts.
SocketTimeouts& socketTimeouts();

}  // namespace vexil
