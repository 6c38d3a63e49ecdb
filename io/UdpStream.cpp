/*
 * Offers datagrams as a stream through two buffers. receive() replaces the incoming one, which
 * read, avail and eof then work on; write appends to the outgoing one until send() passes it on as
 * a single datagram. Reading and writing never touch the socket. A failure in receive() or send()
 * sets error_, which turns later transfers into no-ops.
 */
#include "io/UdpStream.h"

#include <errno.h>

#include <algorithm>
#include <cstring>

#include "io/SocketTimeouts.h"

namespace vexil {

std::unique_ptr<UdpStream> UdpStream::bind(uint16_t port) {
    sys::Socket socket = sys::Socket::open(sys::Socket::Kind::Datagram);
    if (!socket.valid() || !socket.bindAny(port)) return nullptr;
    // Asks the socket for its port, since with port 0 the number is known only after the bind.
    std::optional<sys::Ipv4Endpoint> local = socket.localEndpoint();
    if (!local) return nullptr;
    return std::unique_ptr<UdpStream>(new UdpStream(std::move(socket), *local));
}

UdpStream::~UdpStream() { socket_.close(error_ != 0); }

int32_t UdpStream::read(void* buffer, int32_t count) {
    if (error_ != 0 || count <= 0) return 0;
    // Reads stop at the end of the datagram: with 10 bytes received, 8 already read and 5 wanted,
    // 2 are delivered.
    size_t delivered = std::min(size_t(count), incoming_.size() - readPosition_);
    std::memcpy(buffer, incoming_.data() + readPosition_, delivered);
    readPosition_ += delivered;
    return int32_t(delivered);
}

int32_t UdpStream::write(const void* buffer, int32_t count) {
    if (error_ != 0 || count <= 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    outgoing_.insert(outgoing_.end(), bytes, bytes + count);
    return count;
}

int32_t UdpStream::avail() { return error_ != 0 ? 0 : int32_t(incoming_.size() - readPosition_); }

int32_t UdpStream::eof() {
    if (error_ != 0) return error_;
    return readPosition_ == incoming_.size() ? 1 : 0;
}

uint32_t UdpStream::receive() {
    if (error_ != 0) return 0;
    sys::Deadline deadline(socketTimeouts().udpReceive);
    // A failing socket may look readable again at once: past the deadline, give up after a few.
    constexpr int kAttemptsPastDeadline = 16;
    for (int attempt = 0;; ++attempt) {
        // Attempts 0 to 15 go on to the wait even when no time is left; from attempt 16 an expired
        // deadline ends the loop.
        if (attempt >= kAttemptsPastDeadline && deadline.remaining() == 0) return 0;
        switch (socket_.waitReadable(deadline.remaining())) {
            case sys::Readiness::TimedOut: return 0;
            case sys::Readiness::Failed: error_ = -1; return 0;
            case sys::Readiness::Ready: break;
        }
        ptrdiff_t size = socket_.nextDatagramSize();
        if (size < 0) {
            // Nothing after all, or the report of an earlier send to a closed port: wait on.
            if (sys::wouldBlock(errno) || errno == ECONNREFUSED) continue;
            error_ = -1;
            return 0;
        }
        std::vector<uint8_t> datagram(static_cast<size_t>(size));
        sys::Ipv4Endpoint from;
        ptrdiff_t received = socket_.receiveFrom(datagram.data(), datagram.size(), from);
        // The previous datagram stays readable here, because incoming_ is replaced only after a
        // successful receive.
        if (received < 0) continue;
        datagram.resize(size_t(received));
        // Whatever was unread of the previous datagram is dropped. An empty datagram also counts
        // as received, and eof then returns 1 at once.
        incoming_ = std::move(datagram);
        readPosition_ = 0;
        sender_ = from;
        return from.ip;
    }
}

void UdpStream::send(uint32_t ip, int32_t port) {
    if (error_ != 0) return;
    if (port < 0 || port > 65535) {
        error_ = -1;
        return;
    }
    const sys::Ipv4Endpoint destination{ip, port == 0 ? local_.port : uint16_t(port)};
    for (;;) {
        ptrdiff_t sent = socket_.sendTo(outgoing_.data(), outgoing_.size(), destination);
        // The buffer is cleared only once the whole datagram was taken. An empty buffer passes
        // too, with 0 equal to 0.
        if (sent == ptrdiff_t(outgoing_.size())) {
            outgoing_.clear();
            return;
        }
        // A full socket is waited on and the same datagram tried again; a time-out, a short send
        // or another error falls through to the failure below.
        if (sent < 0 && sys::wouldBlock(errno) &&
            socket_.waitWritable(socketTimeouts().sendLimit()) == sys::Readiness::Ready)
            continue;
        error_ = -1;
        return;
    }
}

}  // namespace vexil
