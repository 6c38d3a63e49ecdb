#include "platform/multiplay/Discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

std::vector<in_addr> queryTargets() {
    std::vector<in_addr> targets{{htonl(INADDR_LOOPBACK)}, {htonl(INADDR_BROADCAST)}};
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return targets;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
            continue;
        in_addr address = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
        if (std::none_of(targets.begin(), targets.end(), [&](in_addr t) { return t.s_addr == address.s_addr; }))
            targets.push_back(address);
    }
    freeifaddrs(interfaces);
    return targets;
}

class UdpSocket {
public:
    UdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        int on = 1;
        if (fd_ >= 0) setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    ~UdpSocket() {
        if (fd_ >= 0) close(fd_);
    }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::vector<FoundSession> findSessions(uint16_t port, int timeoutMs, const Pump& pump, const std::string& wanted) {
    std::vector<FoundSession> found;
    UdpSocket socket;
    if (socket.fd() < 0 || port == 0) return found;
    std::vector<uint8_t> query = encodeQuery();
    std::vector<in_addr> targets = queryTargets();
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto nextQuery = Clock::now();
    while (Clock::now() < deadline) {
        if (Clock::now() >= nextQuery) {
            for (in_addr target : targets) {
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(port);
                to.sin_addr = target;
                sendto(socket.fd(), query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
            nextQuery += std::chrono::milliseconds(250);
        }
        pollfd poller{socket.fd(), POLLIN, 0};
        if (poll(&poller, 1, 20) > 0) {
            uint8_t datagram[kMaxNameBytes + 16];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            ssize_t length =
                recvfrom(socket.fd(), datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            std::optional<SessionAnswer> answer = length > 0 ? decodeAnswer({datagram, size_t(length)}) : std::nullopt;
            if (answer) {
                char text[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
                FoundSession session{answer->name, text, ntohs(from.sin_port), answer->players};
                bool known = std::any_of(found.begin(), found.end(), [&](const FoundSession& f) {
                    return f.name == session.name && f.port == session.port &&
                           (f.address == session.address || session.address.starts_with("127."));
                });
                if (!known) found.push_back(session);
                if (!wanted.empty() && session.name == wanted) return found;
            }
        }
        if (!pump()) break;
    }
    return found;
}

}  // namespace vexil::multiplay
