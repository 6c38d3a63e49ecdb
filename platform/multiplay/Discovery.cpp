/*
 * Finds sessions by sending UDP queries and gathering the answers. findSessions() drives a
 * SessionFinder in short turns: query when due, wait briefly for one answer, merge it into the
 * list, then run the caller's pump. The finder owns its socket and closes it when destroyed.
 */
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

// Starts with loopback and the general broadcast address, which alone remain if the interfaces
// can't be listed. The interfaces' own broadcast addresses are added because a general broadcast
// usually leaves through just one interface.
std::vector<in_addr> queryTargets() {
    std::vector<in_addr> targets{{htonl(INADDR_LOOPBACK)}, {htonl(INADDR_BROADCAST)}};
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return targets;
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // The flag has to be checked because a point-to-point interface keeps its peer's address
        // in the same field.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) || !i->ifa_broadaddr)
            continue;
        in_addr address = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
        if (std::none_of(targets.begin(), targets.end(), [&](in_addr t) { return t.s_addr == address.s_addr; }))
            targets.push_back(address);
    }
    freeifaddrs(interfaces);
    return targets;
}

}  // namespace

// A host on this machine can answer both over loopback and from its network address, so a loopback
// address matches any other when name and port agree. Two different network addresses stay
// separate sessions.
bool FoundSession::sameAs(const FoundSession& other) const {
    return name == other.name && port == other.port &&
           (address == other.address || address.starts_with("127.") || other.address.starts_with("127."));
}

std::unique_ptr<SessionFinder> SessionFinder::open() {
    // Non-blocking, so recvfrom() can't hang if a datagram poll() announced is discarded before it
    // is read.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    int on = 1;
    // Without this option the system refuses to send to broadcast addresses.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return std::unique_ptr<SessionFinder>(new SessionFinder(fd));
}

SessionFinder::SessionFinder(int fd) : fd_(fd) {}

SessionFinder::~SessionFinder() { close(fd_); }

void SessionFinder::query(uint16_t port) {
    if (port == 0) return;
    std::vector<uint8_t> query = encodeQuery();
    for (in_addr target : queryTargets()) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr = target;
        sendto(fd_, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}

bool SessionFinder::receive(FoundSession& found, int waitMs) {
    for (;;) {
        pollfd poller{fd_, POLLIN, 0};
        if (poll(&poller, 1, waitMs) <= 0) return false;
        uint8_t datagram[kMaxNameBytes + 16];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        ssize_t length = recvfrom(fd_, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (length < 0) return false;
        std::optional<SessionAnswer> answer = decodeAnswer({datagram, size_t(length)});
        if (!answer) continue;  // not an answer of ours: look at the next datagram
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // Address and port are the sender's, taken from the datagram's origin and not its
        // contents.
        found = {answer->name, text, ntohs(from.sin_port), answer->players};
        return true;
    }
}

std::vector<FoundSession> findSessions(uint16_t port, int timeoutMs, const Pump& pump, const std::string& wanted) {
    std::vector<FoundSession> found;
    std::unique_ptr<SessionFinder> finder = SessionFinder::open();
    if (!finder || port == 0) return found;
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto nextQuery = Clock::now();
    while (Clock::now() < deadline) {
        if (Clock::now() >= nextQuery) {
            finder->query(port);
            // Advancing from the planned time, not from now, keeps the queries on a 250 ms grid:
            // 0, 250, 500. After a long pump the overdue ones go out one per turn.
            nextQuery += std::chrono::milliseconds(250);
        }
        FoundSession session;
        if (finder->receive(session, 20)) {
            bool known =
                std::any_of(found.begin(), found.end(), [&](const FoundSession& f) { return f.sameAs(session); });
            if (!known) found.push_back(session);
            // Checked for known sessions too; either way the list already holds an entry of that
            // name.
            if (!wanted.empty() && session.name == wanted) return found;
        }
        // A pump that returns false ends the search early, and the sessions found so far are still
        // returned.
        if (!pump()) break;
    }
    return found;
}

}  // namespace vexil::multiplay
