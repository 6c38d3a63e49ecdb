// A peer-to-peer session over ENet: one host admits joiners, every node connects to every
// other, each node announces its own players, and when the host leaves the remaining nodes
// agree on the lowest node as the new host. A network thread services ENet; the program's
// thread creates players, sends and polls events. docs/multiplay-protocol.md has the wire
// format.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/multiplay/Roster.h"

namespace vexil::multiplay {

// The UDP port sessions are hosted on: VEXIL_NET_PORT when it holds 0..65535 (0 lets the
// system choose, for tests), else kDefaultPort.
constexpr uint16_t kDefaultPort = 29920;
uint16_t sessionPort();

struct SessionEvent {
    enum class Kind { PlayerCreated, PlayerDestroyed, HostChanged, SessionLost, Message };
    Kind kind;
    uint32_t player = 0;
    std::string name;
    std::vector<uint8_t> message;  // the 9-byte header and text of a player message
};

struct SessionPlayer {
    uint32_t id;
    std::string name;
    bool local;
};

// Runs the program's message pump while a call waits; false ends the wait (the program ends).
using Pump = std::function<bool()>;

class Session {
public:
    // Hosts a session named `name` on `port`; null when the port cannot be bound.
    static std::unique_ptr<Session> host(const std::string& name, uint16_t port);
    // Joins the session named `name` (exactly) at `address` (IPv4 address or host name) and
    // connects to every member; null on any failure or after `timeoutMs`.
    static std::unique_ptr<Session> join(const std::string& name, const std::string& address, uint16_t port,
                                         const Pump& pump, int timeoutMs = 8000);

    // Leaves the session: members see this node's players destroyed.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isHost() const;
    uint32_t node() const;
    // The UDP port this node listens on.
    uint16_t port() const;

    // A new player of this node; 0 when its name is too long or the node has no ids left.
    uint32_t createPlayer(const std::string& name);
    // Destroys a player of this node and tells the members; false for any other id.
    bool destroyPlayer(uint32_t id);
    std::vector<SessionPlayer> players() const;

    // Sends a message: `headerAndText` starts with the 9-byte header whose sender must be a
    // player of this node and whose receiver is 0 (every other node) or a known player.
    bool send(std::span<const uint8_t> headerAndText, bool reliable);

    // Takes the next event; false when there is none.
    bool nextEvent(SessionEvent& event);
    // Waits up to `timeoutMs` for an event to be queued; true when one is.
    bool waitForEvent(int timeoutMs);

    struct State;

private:
    explicit Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace vexil::multiplay
