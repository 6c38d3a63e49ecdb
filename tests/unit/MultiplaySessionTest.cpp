// Sessions of several nodes inside one process on loopback, and a raw ENet client that
// breaks the protocol's rules.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "platform/multiplay/Discovery.h"
#include "platform/multiplay/Session.h"
#include "platform/multiplay/Wire.h"

namespace vexil::multiplay {
namespace {

// An upper limit for slow machines; a wait ends as soon as its event or frame arrives.
constexpr auto kPatience = std::chrono::seconds(20);

// Passed to join and findSessions as their callback, with an answer that doesn't change.
bool keepWaiting() { return true; }

// Lays out a message as the sender's id at byte 0, the receiver's at 4 and the type at 8, then the
// text after the header. A receiver of 0 means everyone. Other header bytes stay zero, and the ids
// are in the machine's own byte order.
std::vector<uint8_t> playerMessage(uint32_t from, uint32_t to, uint8_t type, std::string_view text) {
    std::vector<uint8_t> bytes(kPlayerHeaderBytes);
    std::memcpy(bytes.data(), &from, 4);
    std::memcpy(bytes.data() + 4, &to, 4);
    bytes[8] = type;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Waits for the next event of `session` that `wanted` accepts, skipping others.
std::optional<SessionEvent> awaitEvent(Session& session, const std::function<bool(const SessionEvent&)>& wanted) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    SessionEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        // Empties the queue before waiting, so an event that has already arrived is returned at
        // once. Skipped events are gone: a later call can't find them, so tests must await events
        // in the order they occur.
        while (session.nextEvent(event))
            if (wanted(event)) return event;
        session.waitForEvent(50);
    }
    return std::nullopt;
}

auto kindIs(SessionEvent::Kind kind) {
    return [kind](const SessionEvent& e) { return e.kind == kind; };
}

TEST(MultiplaySession, MembersLearnEveryPlayerExchangeMessagesAndMigrateTheHost) {
    // Port 0 lets the system choose a free port, which port() then reports to those joining.
    auto host = Session::host("arena", 0);
    ASSERT_TRUE(host);
    uint16_t port = host->port();
    uint32_t hal = host->createPlayer("hal");
    ASSERT_NE(hal, 0u);

    EXPECT_FALSE(Session::join("Arena", "127.0.0.1", port, keepWaiting)) << "names match case-sensitively";
    auto first = Session::join("arena", "localhost", port, keepWaiting);
    ASSERT_TRUE(first);
    uint32_t jo = first->createPlayer("jo");
    // The host must know jo before the next node joins, or the player list checked below could
    // lack her.
    ASSERT_TRUE(awaitEvent(*host, kindIs(SessionEvent::Kind::PlayerCreated)));

    auto second = Session::join("arena", "127.0.0.1", port, keepWaiting);
    ASSERT_TRUE(second);
    std::vector<SessionPlayer> seen = second->players();
    ASSERT_EQ(seen.size(), 2u) << "the members' players are known once the join returns";
    for (const SessionPlayer& p : seen) EXPECT_FALSE(p.local);
    uint32_t max = second->createPlayer("max");
    EXPECT_NE(nodeOfPlayer(max), nodeOfPlayer(jo));

    // A broadcast reaches both other nodes unchanged; a directed message only its receiver.
    std::vector<uint8_t> hello = playerMessage(max, 0, 44, std::string(5000, 'x'));
    // 5000 characters are more than one Ethernet frame carries, so the message also has to survive
    // being split and rejoined.
    ASSERT_TRUE(second->send(hello, true));
    ASSERT_TRUE(second->send(playerMessage(max, jo, 7, "only jo"), true));
    // A node may send only as its own player, and only to a player it knows; both calls are
    // refused at once.
    EXPECT_FALSE(second->send(playerMessage(jo, 0, 7, "not mine"), true));
    EXPECT_FALSE(second->send(playerMessage(max, 0x7FFF0001, 7, "nobody"), true));
    for (Session* receiver : {host.get(), first.get()}) {
        auto message = awaitEvent(*receiver, kindIs(SessionEvent::Kind::Message));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->message, hello);
    }
    // The broadcast was sent first and has been consumed above, so the next message here is the
    // directed one.
    auto directed = awaitEvent(*first, kindIs(SessionEvent::Kind::Message));
    ASSERT_TRUE(directed);
    EXPECT_EQ(directed->message, playerMessage(max, jo, 7, "only jo"));

    // The host leaves: its player goes, and the lowest remaining node becomes the host.
    host.reset();
    for (Session* member : {first.get(), second.get()}) {
        auto gone = awaitEvent(*member, kindIs(SessionEvent::Kind::PlayerDestroyed));
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->player, hal);
    }
    // Awaited after the loss of hal, because the earlier wait would have discarded a host change
    // that came first.
    ASSERT_TRUE(awaitEvent(*first, kindIs(SessionEvent::Kind::HostChanged)));
    EXPECT_TRUE(first->isHost());
    EXPECT_FALSE(second->isHost());
    // The remaining members must still reach each other with the first host gone.
    ASSERT_TRUE(second->send(playerMessage(max, 0, 9, "still here"), false));
    EXPECT_TRUE(awaitEvent(*first, kindIs(SessionEvent::Kind::Message)));
}

TEST(MultiplaySession, ASecondHostCannotTakeABoundPort) {
    auto host = Session::host("arena", 0);
    ASSERT_TRUE(host);
    EXPECT_FALSE(Session::host("other", host->port()));
}

TEST(MultiplaySession, DiscoveryFindsTheHostedSession) {
    auto host = Session::host("lan party", 0);
    ASSERT_TRUE(host);
    host->createPlayer("hal");
    std::vector<FoundSession> found = findSessions(host->port(), 5000, keepWaiting, "lan party");
    ASSERT_FALSE(found.empty());
    // Only the last entry is checked, so other sessions listed before it do no harm.
    EXPECT_EQ(found.back().name, "lan party");
    EXPECT_EQ(found.back().port, host->port());
    EXPECT_EQ(found.back().players, 1u);
}

// A client speaking raw ENet to a host: joins properly, then lies.
class RawClient {
public:
    // Opens a host for one peer and one channel without bandwidth limits. Connecting only begins
    // here; it completes while receive() services the host, so that call must come before any
    // frame of the test's own.
    explicit RawClient(uint16_t port) {
        ENetAddress any{ENET_HOST_ANY, 0};
        host_ = enet_host_create(&any, 1, 1, 0, 0);
        ENetAddress target{};
        enet_address_set_host(&target, "127.0.0.1");
        target.port = port;
        peer_ = enet_host_connect(host_, &target, 1, kConnectData);
    }
    // Drops the connection without sending a disconnect.
    ~RawClient() { enet_host_destroy(host_); }

    void send(const std::vector<uint8_t>& bytes) {
        // Once queued, the packet belongs to ENet, which frees it; the flush sends it without
        // waiting for the next service call.
        enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
    }
    // Services the connection until a frame arrives.
    std::optional<Frame> receive() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        ENetEvent event;
        while (std::chrono::steady_clock::now() < deadline) {
            // Zero means nothing happened within 20 ms and a negative value is a failure; both
            // lead to another try until the deadline.
            if (enet_host_service(host_, &event, 20) <= 0) continue;
            // The join request goes out as soon as the connection stands, so the first frame
            // received is the host's answer.
            if (event.type == ENET_EVENT_TYPE_CONNECT) send(encode(JoinRequest{"arena"}));
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            // Decoded before the packet is destroyed, since its bytes lie in the packet. A frame
            // that can't be decoded returns nothing, just as a timeout does.
            std::optional<Frame> frame = decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            return frame;
        }
        return std::nullopt;
    }
    // Keeps the connection serviced, which ENet needs to send and to acknowledge, and discards
    // whatever arrives.
    void pump(int ms) {
        ENetEvent event;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
    }

private:
    ENetHost* host_;
    ENetPeer* peer_;
};

TEST(MultiplaySession, FramesThatBreakTheRulesAreDropped) {
    auto host = Session::host("arena", 0);
    ASSERT_TRUE(host);
    uint32_t hal = host->createPlayer("hal");
    RawClient client(host->port());
    std::optional<Frame> accept = client.receive();
    ASSERT_TRUE(accept && std::holds_alternative<JoinAccept>(*accept));
    uint32_t node = std::get<JoinAccept>(*accept).yourNode;
    // Both ids are well formed, but the second belongs to the next node, for which this client may
    // not speak.
    uint32_t mine = makePlayerId(node, 1), othersId = makePlayerId(node + 1, 1);

    client.send({'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    client.send(encode(PlayerCreated{{othersId, "forged"}}));  // an id of another node
    // One acceptable player doesn't save the list: if it were taken in part, mine would exist
    // already and the message sent before announcing would get through.
    client.send(encode(Players{{{mine, "ok"}, {othersId, "forged"}}}));
    client.send(encodePlayerMessage(playerMessage(hal, 0, 5, "as the host's player")));
    client.send(encodePlayerMessage(playerMessage(mine, 0, 5, "before announcing")));
    // With no text this is all header, so losing one byte leaves the header incomplete.
    std::vector<uint8_t> truncated = encodePlayerMessage(playerMessage(mine, 0, 5, ""));
    truncated.pop_back();
    client.send(truncated);
    client.send(encode(PlayerCreated{{mine, "me"}}));
    client.send(encodePlayerMessage(playerMessage(mine, othersId, 5, "to a stranger")));
    // Type 6 sets this message apart from the refused ones, which use 5. It also shows that the
    // connection outlives the bad frames.
    client.send(encodePlayerMessage(playerMessage(mine, 0, 6, "fine")));
    client.pump(200);

    std::vector<SessionEvent> events;
    // Records each event it is shown, including the one that ends the wait.
    auto last = awaitEvent(*host, [&](const SessionEvent& e) {
        events.push_back(e);
        return e.kind == SessionEvent::Kind::Message;
    });
    ASSERT_TRUE(last);
    // Exactly the announcement and the valid message: a forged player or refused message let
    // through would add an event or end the wait early.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, SessionEvent::Kind::PlayerCreated);
    EXPECT_EQ(events[0].player, mine);
    EXPECT_EQ(last->message, playerMessage(mine, 0, 6, "fine"));
    // hal and the client's announced player; the forged id was not added.
    EXPECT_EQ(host->players().size(), 2u);
}

}  // namespace
}  // namespace vexil::multiplay
