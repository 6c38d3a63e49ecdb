/*
 * Opens a listening socket and turns waiting connections into TcpStreams, recording their handles
 * for as long as the streams exist.
 */
#include "io/TcpServer.h"

#include "io/SocketTimeouts.h"

namespace vexil {

std::unique_ptr<TcpServer> TcpServer::listen(uint16_t port) {
    sys::Socket socket = sys::Socket::open(sys::Socket::Kind::Stream);
    // The first failing step ends the chain; address reuse must be set before the bind to affect
    // it.
    if (!socket.valid() || !socket.reuseAddress() || !socket.bindAny(port) || !socket.listen(5)) return nullptr;
    return std::unique_ptr<TcpServer>(new TcpServer(std::move(socket)));
}

TcpServer::~TcpServer() { socket_.close(state_ == -1); }

std::unique_ptr<TcpStream> TcpServer::accept() {
    if (state_ != 0) return nullptr;
    switch (socket_.waitReadable(socketTimeouts().tcpAccept)) {
        case sys::Readiness::TimedOut: return nullptr;
        case sys::Readiness::Failed: state_ = -1; return nullptr;
        case sys::Readiness::Ready: break;
    }
    sys::Socket connection;
    switch (socket_.accept(connection)) {
        case sys::Socket::AcceptResult::NoneWaiting: return nullptr;
        case sys::Socket::AcceptResult::Failed: state_ = -1; return nullptr;
        case sys::Socket::AcceptResult::Accepted: break;
    }
    auto stream = std::make_unique<TcpStream>(std::move(connection), this);
    // The caller owns the stream. The server keeps just its handle, which the stream's destructor
    // erases through the server pointer passed above.
    accepted_.insert(stream->handle());
    return stream;
}

}  // namespace vexil
