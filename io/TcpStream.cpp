/*
 * Moves bytes over one connected socket in blocking style, by pairing calls that may find nothing
 * to do with bounded waits. Reads, writes and the end check share state_: once it is non-zero,
 * read and write return 0 without touching the socket. The destructor uses it to choose how to
 * close.
 */
#include "io/TcpStream.h"

#include <errno.h>

#include "io/SocketTimeouts.h"
#include "io/TcpServer.h"

namespace vexil {

// peer_ must be read from the member socket_, as the parameter has been moved from by then; this
// relies on socket_ being declared before peer_.
TcpStream::TcpStream(sys::Socket socket, TcpServer* server)
    : socket_(std::move(socket)), server_(server), peer_(socket_.peerEndpoint().value_or(sys::Ipv4Endpoint{})) {}

TcpStream::~TcpStream() {
    if (server_) server_->forget(handle());
    socket_.close(state_ == -1);
}

int32_t TcpStream::read(void* buffer, int32_t count) {
    if (state_ != 0 || count <= 0) return 0;
    // One deadline covers the whole read, so a peer that trickles bytes can't extend it.
    sys::Deadline deadline(socketTimeouts().tcpRead);
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t received = 0;
    while (received < count) {
        if (socket_.waitReadable(deadline.remaining()) != sys::Readiness::Ready) {
            state_ = -1;
            break;
        }
        ptrdiff_t got = socket_.receive(bytes + received, size_t(count - received));
        if (got > 0) {
            received += int32_t(got);
        } else if (got == 0) {
            // Bytes already received still count: with 10 wanted and 4 arrived before the close,
            // this read returns 4 and the next returns 0.
            state_ = 1;
            break;
        } else if (!sys::wouldBlock(errno)) {
            state_ = -1;
            break;
        }
    }
    return received;
}

int32_t TcpStream::write(const void* buffer, int32_t count) {
    if (state_ != 0 || count <= 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t sent = 0;
    while (sent < count) {
        ptrdiff_t put = socket_.send(bytes + sent, size_t(count - sent));
        if (put > 0) {
            sent += int32_t(put);
        } else if (put < 0 && sys::wouldBlock(errno)) {
            if (socket_.waitWritable(socketTimeouts().sendLimit()) != sys::Readiness::Ready) {
                state_ = -1;
                break;
            }
        } else {
            state_ = -1;
            break;
        }
    }
    return sent;
}

int32_t TcpStream::avail() {
    int pending = socket_.pendingBytes();
    if (pending >= 0) return pending;
    state_ = -1;
    return 0;
}

int32_t TcpStream::eof() {
    if (state_ != 0) return state_;
    switch (socket_.waitReadable(0)) {
        case sys::Readiness::TimedOut: break;
        case sys::Readiness::Failed: state_ = -1; break;
        case sys::Readiness::Ready: {
            // Readable with nothing pending means the peer closed. While bytes are pending the
            // state stays 0, so they can still be read.
            int pending = socket_.pendingBytes();
            if (pending < 0) state_ = -1;
            if (pending == 0) state_ = 1;
            break;
        }
    }
    return state_;
}

}  // namespace vexil
