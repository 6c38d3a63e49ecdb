// A UDP socket as a stream: reads come from the datagram received last, writes build the next
// datagram to send.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "io/Stream.h"
#include "sys/Socket.h"

namespace vexil {

class UdpStream final : public vxStream {
public:
    // Bound to every local address and `port` (0: the system picks one); nothing on failure.
    static std::unique_ptr<UdpStream> bind(uint16_t port);
    // A stream in error is reset rather than closed gracefully.
    ~UdpStream() override;

    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    int32_t avail() override;
    // The error state when set; else 1 when the received datagram is used up (or none came).
    int32_t eof() override;

    // Waits up to the receive time-out for a datagram and makes it the one to read; the
    // sender's address, 0 when none came.
    uint32_t receive();
    // Sends the datagram built so far to `ip` and `port` (0: the stream's own port number) and
    // starts the next one empty.
    void send(uint32_t ip, int32_t port);

    sys::Ipv4Endpoint local() const { return local_; }
    sys::Ipv4Endpoint lastSender() const { return sender_; }

private:
    UdpStream(sys::Socket socket, sys::Ipv4Endpoint local)
        : socket_(std::move(socket)), local_(local), sender_(local) {}

    sys::Socket socket_;
    std::vector<uint8_t> incoming_;
    size_t readPosition_ = 0;
    std::vector<uint8_t> outgoing_;
    sys::Ipv4Endpoint local_, sender_;
    int32_t error_ = 0;  // -1 after a failure, sticky
};

}  // namespace vexil
