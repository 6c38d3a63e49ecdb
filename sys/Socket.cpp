/*
 * Wraps one IPv4 descriptor in a move-only owner and turns system results into small enums,
 * optionals or byte counts. Descriptors are made non-blocking, so transfers return at once and
 * callers pair them with waitReadable or waitWritable; connect does that pairing itself against a
 * deadline. errno is left as the system set it, for wouldBlock to sort. The two sockaddr
 * converters swap byte order for the socket calls.
 */
#include "sys/Socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vexil::sys {
namespace {

sockaddr_in toSockaddr(Ipv4Endpoint endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.ip);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint fromSockaddr(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Errors of accept that belong to the connection being taken, not to the listening socket.
bool connectionWentAway(int error) {
    // Linux hands over network errors already pending on the new connection through accept. Taking
    // them for a failure of the listener would end a server because one peer was lost.
    switch (error) {
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ENETUNREACH: return true;
        // An empty queue or an interrupted call also means that there is no connection to take
        // yet.
        default: return wouldBlock(error);
    }
}

}  // namespace

// POSIX lets EAGAIN and EWOULDBLOCK differ, so both are tested.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

Socket Socket::open(Kind kind) {
    // Setting close-on-exec at creation leaves no gap in which another thread's fork and exec
    // could inherit the descriptor.
    int type = (kind == Kind::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
    return Socket(::socket(AF_INET, type, 0));
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Without this test a self-move would close the socket it is meant to keep.
    if (this != &other) {
        close(false);
        fd_ = other.release();
    }
    return *this;
}

void Socket::close(bool abortive) {
    // release() sets fd_ to -1 before the descriptor is closed, so a second close, or the
    // destructor after it, does nothing.
    if (fd_ < 0) return;
    if (abortive) {
        // Lingering for zero seconds makes close discard unsent data and send a reset.
        linger noLinger{1, 0};
        setsockopt(fd_, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
    }
    ::close(release());
}

bool Socket::bindAny(uint16_t port) {
    sockaddr_in address = toSockaddr({INADDR_ANY, port});
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Has to be called before bindAny, because bind is the call that checks for the conflict.
bool Socket::reuseAddress() {
    int on = 1;
    return setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool Socket::listen(int backlog) { return ::listen(fd_, backlog) == 0; }

bool Socket::connect(Ipv4Endpoint peer, const Deadline& deadline) {
    sockaddr_in address = toSockaddr(peer);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    // Both errors leave the connection attempt running in the background, so it is waited for
    // rather than started again.
    if (errno != EINPROGRESS && errno != EINTR) return false;
    // The socket turns writable when the attempt ends, well or badly; SO_ERROR then tells which.
    // On false the descriptor stays open and still belongs to this object.
    if (waitWritable(deadline.remaining()) != Readiness::Ready) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

Socket::AcceptResult Socket::accept(Socket& connection) {
    // On Linux an accepted socket doesn't inherit the listener's non-blocking mode, so the flags
    // are given again.
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
        // The move assignment closes whatever socket the caller's object held before.
        connection = Socket(fd);
        return AcceptResult::Accepted;
    }
    return connectionWentAway(errno) ? AcceptResult::NoneWaiting : AcceptResult::Failed;
}

Readiness Socket::wait(short events, int milliseconds) const {
    // Fixed once, so that signals can't stretch the wait: if one arrives 30 ms into a wait of 100,
    // the next poll gets about 70.
    Deadline deadline(milliseconds);
    // poll skips a negative descriptor, so waiting on an invalid Socket ends in TimedOut.
    pollfd entry{fd_, events, 0};
    for (;;) {
        int result = ::poll(&entry, 1, deadline.remaining());
        if (result > 0) return (entry.revents & POLLNVAL) ? Readiness::Failed : Readiness::Ready;
        if (result == 0) return Readiness::TimedOut;
        if (errno != EINTR) return Readiness::Failed;
    }
}

// A socket with an error or a hang-up pending is ready too: the next call reports it.
Readiness Socket::waitReadable(int milliseconds) const { return wait(POLLIN, milliseconds); }
Readiness Socket::waitWritable(int milliseconds) const { return wait(POLLOUT, milliseconds); }

ptrdiff_t Socket::receive(void* buffer, size_t size) const { return ::recv(fd_, buffer, size, 0); }

ptrdiff_t Socket::send(const void* buffer, size_t size) const { return ::send(fd_, buffer, size, MSG_NOSIGNAL); }

ptrdiff_t Socket::receiveFrom(void* buffer, size_t size, Ipv4Endpoint& from) const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ptrdiff_t received = ::recvfrom(fd_, buffer, size, 0, reinterpret_cast<sockaddr*>(&address), &length);
    // A failed call leaves the caller's endpoint as it was.
    if (received >= 0) from = fromSockaddr(address);
    return received;
}

ptrdiff_t Socket::sendTo(const void* buffer, size_t size, Ipv4Endpoint to) const {
    sockaddr_in address = toSockaddr(to);
    return ::sendto(fd_, buffer, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

ptrdiff_t Socket::nextDatagramSize() const {
    char byte;
    // MSG_TRUNC returns the full length although one byte is copied, and MSG_PEEK leaves the
    // datagram queued: a waiting datagram of 512 bytes gives 512.
    return ::recv(fd_, &byte, 1, MSG_PEEK | MSG_TRUNC);
}

int Socket::pendingBytes() const {
    int count = 0;
    // For a UDP socket Linux counts the next datagram here, not the sum of those queued.
    return ::ioctl(fd_, FIONREAD, &count) == 0 ? count : -1;
}

std::optional<Ipv4Endpoint> Socket::localEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
    return fromSockaddr(address);
}

std::optional<Ipv4Endpoint> Socket::peerEndpoint() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
    return fromSockaddr(address);
}

std::vector<uint32_t> lookUpHost(std::string_view name) {
    std::string host(name);
    if (host.empty()) {
        char own[256] = {};
        // The last byte stays zero, since a name cut to fit may come back without a terminator.
        if (gethostname(own, sizeof own - 1) != 0) return {};
        host = own;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
    std::vector<uint32_t> addresses;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET) continue;
        addresses.push_back(fromSockaddr(*reinterpret_cast<const sockaddr_in*>(entry->ai_addr)).ip);
    }
    freeaddrinfo(found);
    return addresses;
}

std::optional<uint32_t> parseDottedAddress(std::string_view text) {
    std::string address(text);
    in_addr parsed{};
    if (address.empty() || inet_aton(address.c_str(), &parsed) == 0) return std::nullopt;
    return ntohl(parsed.s_addr);
}

}  // namespace vexil::sys
