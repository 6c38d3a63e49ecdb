// IPv4 sockets over POSIX: non-blocking descriptors whose waits are bounded by deadlines, so no
// call can block longer than its caller allows. Addresses and ports are in host byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "sys/Deadline.h"

namespace vexil::sys {

struct Ipv4Endpoint {
    uint32_t ip = 0;  // 127.0.0.1 is 0x7F000001
    uint16_t port = 0;
};

enum class Readiness { Ready, TimedOut, Failed };

class Socket {
public:
    enum class Kind { Stream, Datagram };

    Socket() = default;
    // A new socket, or an invalid one when the system has none to give.
    static Socket open(Kind kind);
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    ~Socket() { close(false); }

    bool valid() const { return fd_ >= 0; }
    // Closes the socket; `abortive` resets a TCP connection at once instead of lingering.
    void close(bool abortive);

    // Binds to any local address and `port` (0: the system picks one).
    bool bindAny(uint16_t port);
    // Lets a server bind its port again while old connections to it wait out their time.
    bool reuseAddress();
    bool listen(int backlog);
    // Connects, waiting until `deadline` at most.
    bool connect(Ipv4Endpoint peer, const Deadline& deadline);

    enum class AcceptResult { Accepted, NoneWaiting, Failed };
    // Takes one pending connection; NoneWaiting when it went away before it was taken.
    AcceptResult accept(Socket& connection);

    // Waits up to `milliseconds` (0: only looks).
    Readiness waitReadable(int milliseconds) const;
    Readiness waitWritable(int milliseconds) const;

    // Like recv and send (without SIGPIPE): the byte count, 0 for a closed stream, -1 with errno.
    ptrdiff_t receive(void* buffer, size_t size) const;
    ptrdiff_t send(const void* buffer, size_t size) const;
    // One datagram into `buffer`, cut to `size`; its sender in `from`.
    ptrdiff_t receiveFrom(void* buffer, size_t size, Ipv4Endpoint& from) const;
    ptrdiff_t sendTo(const void* buffer, size_t size, Ipv4Endpoint to) const;
    // The length of the next datagram waiting, -1 with errno when none can be looked at.
    ptrdiff_t nextDatagramSize() const;
    // Bytes waiting to be read, -1 on failure.
    int pendingBytes() const;

    std::optional<Ipv4Endpoint> localEndpoint() const;
    std::optional<Ipv4Endpoint> peerEndpoint() const;

private:
    explicit Socket(int fd) : fd_(fd) {}
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    Readiness wait(short events, int milliseconds) const;

    int fd_ = -1;
};

// True for errors that only say "not now": try again later.
bool wouldBlock(int error);

// The IPv4 addresses of a host name, in the resolver's order; empty when the look-up fails.
// The empty name stands for this machine.
std::vector<uint32_t> lookUpHost(std::string_view name);
// A numeric address in any of the dotted forms ("127.0.0.1", "127.1", "0x7f.1"), else nothing.
std::optional<uint32_t> parseDottedAddress(std::string_view text);

}  // namespace vexil::sys
