/*
 * Runs a game session as a mesh of ENet connections in which each program is a numbered node and
 * player messages go straight to the receiver's node. A network thread services the sockets and
 * turns frames into queued events, which the program's thread collects with nextEvent(). Both
 * threads share one State and take its mutex to touch links, roster and events. A joiner asks the
 * host first, receives a node number, the session token and the member list, then connects to each
 * listed member, and counts as joined once all of them have sent their players.
 */
#include "platform/multiplay/Session.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

constexpr size_t kMaxPeers = 64;
constexpr enet_uint32 kTimeoutMinimumMs = 2000, kTimeoutMaximumMs = 5000;
// Upper limit on how long closing a session waits for the other nodes to confirm the disconnect.
constexpr int kLeaveFlushMs = 1000;

void initEnet() {
    static std::once_flag once;
    // Hosting and joining both come through here, but ENet is set up once per process and shut
    // down at exit only if the setup worked.
    std::call_once(once, [] {
        if (enet_initialize() == 0) std::atexit(enet_deinitialize);
    });
}

uint64_t randomToken() {
    std::random_device device;
    return uint64_t(device()) << 32 | device();
}

// ENet keeps addresses in network byte order, so on a little-endian machine the first octet, 127
// for loopback, is the lowest byte.
bool isLoopback(uint32_t networkOrderIp) { return (networkOrderIp & 0xFF) == 127; }

// What this node knows about one ENet connection.
struct Link {
    uint32_t node = 0;          // the node at the other end, once bound
    uint32_t expectedNode = 0;  // for connections this node opened to a listed member
    bool bound = false;         // the other end proved it is a member
    bool synced = false;        // its players have arrived
    bool outgoing = false;
    bool joinTarget = false;  // the host this node asked to join
};

// A hosted session is a Member from the start. A joining one goes from Requested through Meshing
// to Member, or to Failed, which it does not leave.
enum class JoinState { Member, Requested, Meshing, Failed };

}  // namespace

uint16_t sessionPort() {
    const char* text = std::getenv("VEXIL_NET_PORT");
    if (!text || !*text) return kDefaultPort;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Text after the digits, as in "80x", or a value such as 70000 gives the default. 0 is
    // accepted: hosting then gets a port chosen by the system, while join() refuses it.
    if (*end || value < 0 || value > 65535) return kDefaultPort;
    return uint16_t(value);
}

struct Session::State {
    // Guards the fields both threads use, and the ENet host as well, because ENet does no locking
    // of its own.
    std::mutex mutex;
    std::condition_variable changed;
    ENetHost* host = nullptr;
    std::string name;
    // highestNode is never lowered when a node leaves, so a newcomer does not get the number, and
    // with it the player ids, of someone who has gone.
    uint32_t self = 0, hostNode = 0, highestNode = 0;
    uint64_t token = 0;
    bool isHost = false;
    bool lost = false;
    uint32_t nextSerial = 1;
    uint32_t joinTargetIp = 0;
    JoinState join = JoinState::Member;
    std::map<ENetPeer*, Link> links;
    Roster roster;
    std::deque<SessionEvent> events;
    // Atomic because the network loop tests it without holding the mutex.
    std::atomic<bool> stopping{false};
    std::thread thread;

    ~State() {
        // The network thread must have ended by now, which Session's destructor sees to. A join
        // that fails before start() has a host but no thread.
        if (host) enet_host_destroy(host);
    }

    void start() {
        // The host is set up before the thread exists, so no lock is needed here.
        host->maximumPacketSize = kMaxFrameBytes;
        host->intercept = &State::intercept;
        thread = std::thread([this] { run(); });
    }
    void stop() {
        stopping = true;
        if (thread.joinable()) thread.join();
    }

    // ---- network thread ----
    static thread_local State* serviced;

    void run() {
        // ENet's intercept callback gets only the host, so this is how it finds the State being
        // serviced on its thread.
        serviced = this;
        while (!stopping) {
            {
                // The lock covers only servicing with a zero timeout. Waiting happens after it is
                // released, so the program's thread is not held up by a quiet network.
                std::lock_guard lock(mutex);
                ENetEvent event;
                while (enet_host_service(host, &event, 0) > 0) handle(event);
            }
            enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
            // Returns early when data arrives. The 5 ms limit also bounds how long a stop request
            // or ENet's own resends wait for the next pass.
            enet_socket_wait(host->socket, &condition, 5);
        }
        leave();
        serviced = nullptr;
    }

    void leave() {
        std::lock_guard lock(mutex);
        // Later: what this node sent still arrives before the members learn it left.
        for (auto& [peer, link] : links) enet_peer_disconnect_later(peer, kLeaveData);
        enet_host_flush(host);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeaveFlushMs);
        ENetEvent event;
        // Disconnects complete only while the host is serviced. The loop ends when the last link
        // is gone or after one second, so a dead peer cannot block closing for long.
        while (!links.empty() && std::chrono::steady_clock::now() < deadline) {
            if (enet_host_service(host, &event, 10) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) links.erase(event.peer);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }

    // Answers LAN discovery queries that arrive on the session's socket.
    static int ENET_CALLBACK intercept(ENetHost* host, ENetEvent*) {
        std::span<const uint8_t> datagram(host->receivedData, host->receivedDataLength);
        // Returning 0 lets ENet handle the datagram as its own traffic; returning 1 marks it as
        // consumed.
        if (!isQuery(datagram)) return 0;
        State* state = serviced;
        // Only the host answers, so a session with several nodes shows up once in a search.
        if (state && state->isHost && state->join == JoinState::Member) {
            std::vector<uint8_t> answer = encodeAnswer({state->name, uint32_t(state->roster.players().size())});
            ENetBuffer buffer{answer.data(), answer.size()};
            enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        }
        return 1;
    }

    void handle(const ENetEvent& event) {
        ENetPeer* peer = event.peer;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: onConnect(peer, event.data); break;
            case ENET_EVENT_TYPE_DISCONNECT: onDisconnect(peer, event.data); break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::optional<Frame> frame = decode({event.packet->data, event.packet->dataLength});
                // The packet is gone before the frame is dispatched, so a frame must own its data
                // and not point into the packet.
                enet_packet_destroy(event.packet);
                auto it = links.find(peer);
                if (frame && it != links.end()) dispatch(peer, it->second, *frame);
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }

    void onConnect(ENetPeer* peer, uint32_t data) {
        // The 0 keeps ENet's default limit. The other two values let a silent peer be dropped
        // after roughly 2 to 5 seconds.
        enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
        auto it = links.find(peer);
        if (it != links.end() && it->second.outgoing) {
            // The side that opened the connection speaks first: a request to the host it wants to
            // join, or a hello with the shared token to another member.
            if (it->second.joinTarget)
                sendFrame(peer, JoinRequest{name});
            else
                sendFrame(peer, PeerHello{self, token});
            return;
        }
        if (data != kConnectData || join == JoinState::Failed) {
            links.erase(peer);
            enet_peer_reset(peer);
            return;
        }
        // An incoming link starts unbound, and most frames on it are ignored until a join request
        // or a hello has been accepted.
        links[peer] = Link{};
    }

    void onDisconnect(ENetPeer* peer, uint32_t data) {
        auto it = links.find(peer);
        if (it == links.end()) return;
        // Copied because the erase ends the life of the original, and nodeLeft() must see the
        // links without this one.
        Link link = it->second;
        links.erase(it);
        if (join != JoinState::Member) {
            // A joiner needs all the connections it opened, so losing one, to the host or to a
            // listed member, fails the whole join.
            if (link.outgoing) setJoin(JoinState::Failed);
            return;
        }
        // Leaving nodes send kLeaveData with the disconnect, which tells a normal departure from a
        // broken connection.
        if (link.bound) nodeLeft(link.node, data == kLeaveData);
    }

    void nodeLeft(uint32_t node, bool graceful) {
        for (uint32_t id : roster.removeOwnedBy(node)) push({SessionEvent::Kind::PlayerDestroyed, id, {}, {}});
        if (node == hostNode) {
            // Each remaining node picks the lowest number it is connected to, itself included,
            // without any exchange. If host 1 leaves nodes 2 and 4, both pick 2, and only node 2
            // reports HostChanged.
            uint32_t lowest = self;
            for (auto& [peer, link] : links)
                if (link.bound) lowest = std::min(lowest, link.node);
            hostNode = lowest;
            if (hostNode == self && !isHost) {
                isHost = true;
                push({SessionEvent::Kind::HostChanged, 0, {}, {}});
            }
        }
        bool alone = std::none_of(links.begin(), links.end(), [](const auto& entry) { return entry.second.bound; });
        // The session is lost only when the last other node vanished without saying goodbye. It is
        // reported once.
        if (!graceful && alone && !lost) {
            lost = true;
            push({SessionEvent::Kind::SessionLost, 0, {}, {}});
        }
    }

    void dispatch(ENetPeer* peer, Link& link, const Frame& frame) {
        // The type held by the frame selects the matching on() overload below.
        std::visit([&](const auto& f) { on(peer, link, f); }, frame);
    }

    void on(ENetPeer* peer, Link& link, const JoinRequest& request) {
        if (link.bound || link.outgoing || join != JoinState::Member) return;
        std::optional<RejectReason> reason;
        if (!isHost)
            reason = RejectReason::NotHost;
        else if (request.sessionName != name)
            reason = RejectReason::WrongName;
        else if (highestNode >= kMaxNode)
            reason = RejectReason::SessionFull;
        if (reason) {
            sendFrame(peer, JoinReject{*reason});
            // The delayed disconnect lets the rejection arrive first.
            enet_peer_disconnect_later(peer, 0);
            return;
        }
        // With highestNode at 3 the joiner becomes node 4, and the answer carries 4 as the highest
        // number too.
        JoinAccept accept{++highestNode, self, 0, token, {}};
        accept.highestNode = highestNode;
        // Collected before the new link is bound, so the joiner is not told to connect to itself.
        for (auto& [other, otherLink] : links)
            if (otherLink.bound) accept.nodes.push_back({otherLink.node, other->address.host, other->address.port});
        link.node = accept.yourNode;
        link.bound = link.synced = true;
        // The acceptance must go first: the joiner ignores a player list from the host until the
        // link is bound. Reliable packets on one channel arrive in order.
        sendFrame(peer, accept);
        sendOwnPlayers(peer);
    }

    void on(ENetPeer* peer, Link& link, const JoinAccept& accept) {
        if (!link.joinTarget || join != JoinState::Requested) return;
        // All numbers are checked before any state changes, so a bad answer fails the join without
        // leaving this node half set up.
        bool valid = isValidNode(accept.yourNode) && isValidNode(accept.hostNode) &&
                     accept.yourNode != accept.hostNode && accept.highestNode >= accept.yourNode &&
                     accept.highestNode <= kMaxNode;
        for (const NodeAddress& member : accept.nodes)
            valid =
                valid && isValidNode(member.node) && member.node != accept.yourNode && member.node != accept.hostNode;
        if (!valid) return setJoin(JoinState::Failed);
        self = accept.yourNode;
        roster.setSelf(self);
        hostNode = accept.hostNode;
        highestNode = accept.highestNode;
        token = accept.token;
        link.node = hostNode;
        link.bound = true;
        sendOwnPlayers(peer);
        for (const NodeAddress& member : accept.nodes) {
            // A member the host reaches over loopback shares the host's machine.
            ENetAddress address{isLoopback(member.ipv4) ? joinTargetIp : member.ipv4, member.port};
            ENetPeer* memberPeer = enet_host_connect(host, &address, 1, kConnectData);
            if (!memberPeer) return setJoin(JoinState::Failed);
            // The expected number is kept because the member answers with a player list that does
            // not name its node. Adding to a std::map leaves the reference to the host's link
            // valid.
            links[memberPeer] = Link{.expectedNode = member.node, .outgoing = true};
        }
        setJoin(JoinState::Meshing);
        checkJoined();
    }

    void on(ENetPeer*, Link& link, const JoinReject&) {
        if (link.joinTarget && join == JoinState::Requested) setJoin(JoinState::Failed);
    }

    void on(ENetPeer* peer, Link& link, const PeerHello& hello) {
        // A token of 0 means that this node has not been accepted itself and has nothing to
        // compare with.
        if (link.bound || link.outgoing || token == 0 || join == JoinState::Failed) return;
        // The host gives the token to those it accepts, so a matching one shows membership. A node
        // that already has a bound link is refused a second one.
        if (hello.token != token || !isValidNode(hello.node) || hello.node == self || isBound(hello.node)) return;
        link.node = hello.node;
        link.bound = true;
        // Keeps the number current in case this node becomes host and has to give out the next
        // one.
        highestNode = std::max(highestNode, hello.node);
        // This answer is also what binds the link at the other end, even if the list is empty.
        sendOwnPlayers(peer);
    }

    void on(ENetPeer* peer, Link& link, const Players& list) {
        if (!link.bound) {
            // The member this node said hello to answers with its players.
            if (!link.outgoing || link.joinTarget || isBound(link.expectedNode)) return;
            link.node = link.expectedNode;
            link.bound = true;
            sendOwnPlayers(peer);
        }
        for (const PlayerRecord& player : list.players)
            if (nodeOfPlayer(player.id) != link.node) return;  // speaks for another node: all dropped
        for (const PlayerRecord& player : list.players) announce(link.node, player);
        // An empty list counts as well, otherwise a node without players would hold up the joiner
        // forever.
        link.synced = true;
        checkJoined();
    }

    void on(ENetPeer*, Link& link, const PlayerCreated& created) {
        if (link.bound) announce(link.node, created.player);
    }

    void on(ENetPeer*, Link& link, const PlayerDestroyed& destroyed) {
        // The roster removes a player only for its owner, so a node cannot make another node's
        // player disappear.
        if (link.bound && roster.remove(link.node, destroyed.id))
            push({SessionEvent::Kind::PlayerDestroyed, destroyed.id, {}, {}});
    }

    void on(ENetPeer*, Link& link, const PlayerMessage& message) {
        if (link.bound && roster.mayDeliver(link.node, message.from, message.to))
            push({SessionEvent::Kind::Message, message.from, {}, message.bytes});
    }

    void announce(uint32_t owner, const PlayerRecord& player) {
        // A player already known, or one with an invalid id, is not added and raises no event, so
        // repeated announcements do no harm.
        if (roster.add(owner, player.id, player.name))
            push({SessionEvent::Kind::PlayerCreated, player.id, player.name, {}});
    }

    bool isBound(uint32_t node) const {
        return std::any_of(links.begin(), links.end(),
                           [node](const auto& entry) { return entry.second.bound && entry.second.node == node; });
    }

    void checkJoined() {
        if (join != JoinState::Meshing) return;
        // The host's link is outgoing too. Joining a game of three nodes therefore waits for three
        // links, each bound and with its players received.
        for (auto& [peer, link] : links)
            if (link.outgoing && !(link.bound && link.synced)) return;
        setJoin(JoinState::Member);
    }

    void setJoin(JoinState state) {
        join = state;
        // Wakes join(), which waits on the program's thread for the outcome.
        changed.notify_all();
    }

    void push(SessionEvent event) {
        events.push_back(std::move(event));
        changed.notify_all();
    }

    // ---- both threads, with the mutex held ----
    void sendOwnPlayers(ENetPeer* peer) {
        Players list;
        for (const RosterPlayer& player : roster.ownedBy(self)) list.players.push_back({player.id, player.name});
        sendFrame(peer, list);
    }

    static bool sendFrame(ENetPeer* peer, const Frame& frame) { return sendBytes(peer, encode(frame), true); }

    static bool sendBytes(ENetPeer* peer, const std::vector<uint8_t>& bytes, bool reliable) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return false;
        if (enet_peer_send(peer, 0, packet) == 0) return true;
        // ENet owns the packet only once the send has succeeded; after a failure it must be freed
        // here.
        enet_packet_destroy(packet);
        return false;
    }

    bool broadcast(const std::vector<uint8_t>& bytes, bool reliable) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return false;
        bool ok = true;
        for (auto& [peer, link] : links)
            if (link.bound) ok = enet_peer_send(peer, 0, packet) == 0 && ok;
        // All nodes share one packet, which ENet counts and frees after the last send. A count of
        // zero means that nobody took it, as with no bound links, where the result is still true.
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
        // Sends at once instead of waiting for the network thread's next pass.
        enet_host_flush(host);
        return ok;
    }

    ENetPeer* peerOf(uint32_t node) {
        for (auto& [peer, link] : links)
            if (link.bound && link.node == node) return peer;
        return nullptr;
    }
};

thread_local Session::State* Session::State::serviced = nullptr;

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Waits for the network thread, which says goodbye to the other nodes first, so this can take
// about a second.
Session::~Session() { state_->stop(); }

std::unique_ptr<Session> Session::host(const std::string& name, uint16_t port) {
    initEnet();
    auto state = std::make_unique<State>();
    ENetAddress address{ENET_HOST_ANY, port};
    state->host = enet_host_create(&address, kMaxPeers, 1, 0, 0);
    // Null when the socket cannot be created, for example because the port is in use.
    if (!state->host) return nullptr;
    state->name = name;
    // The creator is always node 1, so its first player gets the id 65537, which is 1 << 16 | 1.
    state->self = state->hostNode = state->highestNode = 1;
    state->roster.setSelf(1);
    state->isHost = true;
    state->token = randomToken();
    state->start();
    return std::unique_ptr<Session>(new Session(std::move(state)));
}

std::unique_ptr<Session> Session::join(const std::string& name, const std::string& address, uint16_t port,
                                       const Pump& pump, int timeoutMs) {
    initEnet();
    ENetAddress target{};
    if (name.size() > kMaxNameBytes || enet_address_set_host(&target, address.c_str()) != 0 || port == 0)
        return nullptr;
    target.port = port;
    auto state = std::make_unique<State>();
    // Port 0 lets the system choose, so a joiner can run on the same machine as the host.
    ENetAddress any{ENET_HOST_ANY, 0};
    state->host = enet_host_create(&any, kMaxPeers, 1, 0, 0);
    if (!state->host) return nullptr;
    state->name = name;
    state->joinTargetIp = target.host;
    state->join = JoinState::Requested;
    ENetPeer* peer = enet_host_connect(state->host, &target, 1, kConnectData);
    if (!peer) return nullptr;
    state->links[peer] = Link{.outgoing = true, .joinTarget = true};
    // The State is moved into the session below, but only its owner changes: the object stays
    // where it is and the reference remains valid.
    State& shared = *state;
    state->start();
    // Created before the wait so that each failing return destroys it, which stops the thread and
    // disconnects.
    std::unique_ptr<Session> session(new Session(std::move(state)));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        {
            std::unique_lock lock(shared.mutex);
            // May wake early or for no reason, which does no harm since the state is tested again.
            // The short limit keeps the pump running.
            shared.changed.wait_for(lock, std::chrono::milliseconds(5));
            if (shared.join == JoinState::Member) return session;
            // The lock ends with the inner block, before the session is destroyed. Otherwise the
            // network thread could not take the mutex to leave, and stopping it would hang.
            if (shared.join == JoinState::Failed) return nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline || !pump()) return nullptr;
    }
}

bool Session::isHost() const {
    std::lock_guard lock(state_->mutex);
    return state_->isHost;
}

uint32_t Session::node() const {
    std::lock_guard lock(state_->mutex);
    return state_->self;
}

uint16_t Session::port() const {
    ENetAddress address{};
    enet_socket_get_address(state_->host->socket, &address);
    // Asks the socket, so the real port is given even when port 0 was requested.
    return address.port;
}

uint32_t Session::createPlayer(const std::string& name) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // Serials are not reused after a player is destroyed, so a node can create at most 65535
    // players in one session.
    if (name.size() > kMaxNameBytes || s.nextSerial > kMaxSerial) return 0;
    // Node 2 with serial 3 gives 131075. Since the node is part of the id, nodes can create
    // players without asking each other.
    uint32_t id = makePlayerId(s.self, s.nextSerial++);
    s.roster.add(s.self, id, name);
    // The other nodes get an event from this. The creating program gets none and learns the id
    // from the return value.
    s.broadcast(encode(PlayerCreated{{id, name}}), true);
    return id;
}

bool Session::destroyPlayer(uint32_t id) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // Only this node's own players can be destroyed here; for others nothing is sent.
    if (!s.roster.isLocal(id)) return false;
    s.roster.remove(s.self, id);
    s.broadcast(encode(PlayerDestroyed{id}), true);
    return true;
}

std::vector<SessionPlayer> Session::players() const {
    std::lock_guard lock(state_->mutex);
    std::vector<SessionPlayer> list;
    for (const RosterPlayer& p : state_->roster.players())
        list.push_back({p.id, p.name, nodeOfPlayer(p.id) == state_->self});
    return list;
}

bool Session::send(std::span<const uint8_t> headerAndText, bool reliable) {
    if (headerAndText.size() < kPlayerHeaderBytes || headerAndText.size() > kMaxMessageBytes) return false;
    auto field = [&](size_t at) {
        // Builds the value from the lowest byte up, so the bytes 1, 0, 1, 0 give 65537 whatever
        // the machine's byte order.
        return uint32_t(headerAndText[at]) | uint32_t(headerAndText[at + 1]) << 8 |
               uint32_t(headerAndText[at + 2]) << 16 | uint32_t(headerAndText[at + 3]) << 24;
    };
    uint32_t from = field(0), to = field(4);
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    // The other end drops messages from a sender the node does not own, so they are refused here
    // already.
    if (!s.roster.isLocal(from)) return false;
    if (to == 0) return s.broadcast(encodePlayerMessage(headerAndText), reliable);
    if (s.roster.isLocal(to)) return true;  // a program never receives its own players' messages
    // The mesh gives a direct link to the receiver's node, so no other node passes the message on.
    ENetPeer* peer = s.roster.isKnown(to) ? s.peerOf(nodeOfPlayer(to)) : nullptr;
    if (!peer || !State::sendBytes(peer, encodePlayerMessage(headerAndText), reliable)) return false;
    enet_host_flush(s.host);
    return true;
}

bool Session::nextEvent(SessionEvent& event) {
    std::lock_guard lock(state_->mutex);
    // Never waits: false only means that nothing is queued at the moment.
    if (state_->events.empty()) return false;
    event = std::move(state_->events.front());
    state_->events.pop_front();
    return true;
}

bool Session::waitForEvent(int timeoutMs) {
    std::unique_lock lock(state_->mutex);
    // The condition is needed because a change of the join state signals too. Events already
    // queued make this return true at once.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return !state_->events.empty(); });
}

}  // namespace vexil::multiplay
