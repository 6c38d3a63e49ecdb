// Finding sessions on the local network: a query datagram broadcast to the session port,
// answered by each session's host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/multiplay/Session.h"

namespace vexil::multiplay {

struct FoundSession {
    std::string name;
    std::string address;  // dotted IPv4 of the host
    uint16_t port;
    uint32_t players;

    // The same session answering again (over loopback or a broadcast interface).
    bool sameAs(const FoundSession& other) const;
};

// One broadcast socket that sends queries and collects answers without waiting.
class SessionFinder {
public:
    // Null when no UDP socket can be opened.
    static std::unique_ptr<SessionFinder> open();
    ~SessionFinder();
    SessionFinder(const SessionFinder&) = delete;
    SessionFinder& operator=(const SessionFinder&) = delete;

    // Sends the query to every broadcast address of this machine's interfaces and to the
    // machine itself on `port` (nothing for port 0).
    void query(uint16_t port);
    // Takes the next answer that has arrived, waiting at most `waitMs`; false when none did.
    bool receive(FoundSession& found, int waitMs = 0);

private:
    explicit SessionFinder(int fd);
    int fd_;
};

// Queries `port` every 250 ms and collects the answers for `timeoutMs`. With `wanted` not
// empty it returns as soon as a session of that name answers.
std::vector<FoundSession> findSessions(uint16_t port, int timeoutMs, const Pump& pump, const std::string& wanted = {});

}  // namespace vexil::multiplay
