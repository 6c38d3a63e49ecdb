// A TCP connection as a stream: opened by OpenTCPStream or accepted by a TcpServer.
#pragma once

#include <cstdint>

#include "io/Stream.h"
#include "sys/Socket.h"

namespace vexil {

class TcpServer;

class TcpStream final : public vxStream {
public:
    // `server` is the server that accepted the connection, or null; the stream leaves the
    // server's set when it goes, and the server closes its streams before it goes itself.
    TcpStream(sys::Socket socket, TcpServer* server);
    // Leaves the server's set; a failed connection is reset rather than closed gracefully.
    ~TcpStream() override;

    // Waits until `count` bytes arrived, the peer closed, a failure or the read time-out; a
    // time-out leaves the stream failed.
    int32_t read(void* buffer, int32_t count) override;
    // Sends everything; waits while the peer is not taking bytes, at most the send limit each
    // time. The bytes accepted; anything short leaves the stream failed.
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override;
    // 1 once the peer closed, -1 after a failure, else 0; looks at the socket without waiting.
    int32_t eof() override;

    // The peer's address and port; 0 when they could not be read.
    uint32_t peerIp() const { return peer_.ip; }
    uint16_t peerPort() const { return peer_.port; }

private:
    sys::Socket socket_;
    TcpServer* server_;
    int32_t state_ = 0;  // 0 open, 1 closed by the peer, -1 failed; sticky once non-zero
    sys::Ipv4Endpoint peer_;
};

}  // namespace vexil
