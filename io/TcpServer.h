// A listening TCP socket and the set of the streams it accepted that are still open.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "io/TcpStream.h"
#include "sys/Socket.h"

namespace vexil {

class TcpServer {
public:
    // Listens on `port` of every local address with a backlog of 5; nothing when a step fails.
    static std::unique_ptr<TcpServer> listen(uint16_t port);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // A connection that is waiting or comes within the accept time-out, or nothing. A failed
    // wait or accept leaves the server failed; a connection that went away before it was taken
    // does not.
    std::unique_ptr<TcpStream> accept();

    // The handles of the accepted streams still open.
    const std::set<uint32_t>& acceptedStreams() const { return accepted_; }
    void forget(uint32_t streamHandle) { accepted_.erase(streamHandle); }

private:
    explicit TcpServer(sys::Socket socket) : socket_(std::move(socket)) {}

    sys::Socket socket_;
    int32_t state_ = 0;  // -1 after a failure, sticky
    std::set<uint32_t> accepted_;
};

}  // namespace vexil
