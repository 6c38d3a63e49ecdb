// The sockets commands against peers that misbehave: silent, closing early, resetting, never
// reading, and sending what no program would. Peers are plain POSIX sockets in this process.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "tests/support/RuntimeErrors.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "io/BankCommands.h"
#include "io/SocketCommands.h"
#include "io/StreamCommands.h"

using namespace vexil;

namespace {

constexpr int32_t kLoopback = 0x7F000001;

using vexil::test_support::errorOf;

// Copies the characters out before giving up the string, so the argument must not be used after
// the call.
std::string textOf(vxStr* string) {
    std::string text(strings::text(string));
    strings::release(string);
    return text;
}

// A descriptor of the peer's side, closed at the end of the test.
struct PeerSocket {
    // Owned by this object; -1 means already closed, which keeps the destructor from closing the
    // descriptor again after reset().
    int fd;
    explicit PeerSocket(int descriptor) : fd(descriptor) {}
    ~PeerSocket() {
        if (fd >= 0) close(fd);
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
    // Closes at once with a reset instead of a graceful close.
    void reset() {
        // Lingering switched on with a time of zero makes close() drop unsent data and send a
        // reset.
        linger noLinger{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
        close(fd);
        fd = -1;
    }
};

// A listening peer on a port of the system's choosing.
struct PeerServer {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int32_t port = 0;
    PeerServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still zero here, so bind() lets the system choose one and getsockname()
        // reads it back.
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        listen(fd, 5);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~PeerServer() { close(fd); }
    // Blocks until a client is there. The listen queue completes connections by itself, so a test
    // can connect first and accept afterwards on the same thread.
    PeerSocket accept() const { return PeerSocket(::accept(fd, nullptr, nullptr)); }
};

// A TCP port nothing listens on at the moment.
int32_t freePort() {
    PeerServer probe;
    return probe.port;
}

struct SocketsModuleRun : ::testing::Test {
    void SetUp() override { socketsModule().create(); }
    void TearDown() override {
        socketsModule().destroy();
        bankModule().destroy();
    }
    // A program stream connected to a fresh peer.
    int32_t connect(const PeerServer& peer) {
        int32_t stream = OpenTCPStream(strings::create("127.0.0.1"), peer.port, 0);
        EXPECT_NE(stream, 0);
        return stream;
    }
};

}  // namespace

TEST(SocketCommands, DottedIPWritesTheMostSignificantByteFirst) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x7F000001, "127.0.0.1"}, {0, "0.0.0.0"}, {-1, "255.255.255.255"}, {int32_t(0xC0A80A01), "192.168.10.1"}};
    for (auto [ip, text] : cases) EXPECT_EQ(textOf(DottedIP(ip)), text);
}

TEST_F(SocketsModuleRun, UnknownHandlesAndHostIndexesAreErrors) {
    const int32_t udp = CreateUDPStream(0);
    const int32_t server = CreateTCPServer(0);
    ASSERT_NE(udp, 0);
    ASSERT_NE(server, 0);
    // Opened and closed again to get handles that were once valid, while udp and server stay open
    // for the cases that use a handle of the wrong kind.
    const int32_t closedUdp = CreateUDPStream(0);
    CloseUDPStream(closedUdp);
    const int32_t closedServer = CreateTCPServer(0);
    CloseTCPServer(closedServer);
    const std::string noUdp = "UDP Stream does not exist", noTcp = "TCP Stream does not exist",
                      noServer = "TCP Server does not exist";
    struct Case {
        const char* what;
        std::function<void()> command;
        // Empty when the command is expected to raise no error.
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"closed UDP stream", [&] { RecvUDPMsg(closedUdp); }, noUdp},
        {"closed UDP stream as a stream", [&] { Eof(closedUdp); }, "Stream does not exist"},
        {"UDP stream closed twice", [&] { CloseUDPStream(closedUdp); }, noUdp},
        {"no UDP stream", [&] { SendUDPMsg(0, kLoopback, 1); }, noUdp},
        {"UDP stream as a TCP stream", [&] { TCPStreamIP(udp); }, noTcp},
        {"server as a TCP stream", [&] { CloseTCPStream(server); }, noTcp},
        {"closed server", [&] { AcceptTCPStream(closedServer); }, noServer},
        {"no server", [&] { CloseTCPServer(-1); }, noServer},
        {"UDP stream port", [&] { UDPMsgPort(udp); }, std::nullopt},
        {"no host looked up", [&] { HostIP(1); }, "Host index out of range"},
    };
    // Has to run before the lookups below, since one case expects that no host has been looked up
    // yet.
    for (const Case& each : cases) EXPECT_EQ(errorOf(each.command), each.error) << each.what;

    EXPECT_EQ(CountHostIPs(strings::create("no-such-host.invalid")), 0);
    // A failed lookup leaves no addresses, so even index 1 is out of range. Indexes start at 1,
    // which is why 0 fails after a successful lookup too.
    EXPECT_EQ(errorOf([] { HostIP(1); }), "Host index out of range");
    ASSERT_GE(CountHostIPs(strings::create("localhost")), 1);
    EXPECT_EQ(errorOf([] { HostIP(0); }), "Host index out of range");
    EXPECT_EQ(HostIP(1), kLoopback);
}

TEST_F(SocketsModuleRun, PortsOutsideTheRangeFailAsCreations) {
    // Cut to 16 bits, 65536 would become 0, a request for any free port, and the creation would
    // succeed. Bad ports give 0 instead of a runtime error.
    EXPECT_EQ(CreateUDPStream(65536), 0);
    EXPECT_EQ(CreateUDPStream(-1), 0);
    EXPECT_EQ(CreateTCPServer(70000), 0);
    EXPECT_EQ(OpenTCPStream(strings::create("127.0.0.1"), -5, 0), 0);
    EXPECT_EQ(OpenTCPStream(strings::create("no-such-host.invalid"), 80, 0), 0);
}

TEST_F(SocketsModuleRun, ASilentPeerEndsAReadAtTheTimeOut) {
    PeerServer peer;
    TCPTimeouts(200, 0);
    const int32_t stream = connect(peer);
    PeerSocket side = peer.accept();
    side.send("\x01\x02");
    // Two of the four bytes arrive before the time-out; the missing ones count as zero, and with
    // the low byte first 01 02 gives 0x0201.
    EXPECT_EQ(ReadInt(stream), 0x0201);
    EXPECT_EQ(Eof(stream), -1);
    // The failure lasts: four more bytes are sent, yet the read gives 0 and Eof stays -1.
    side.send("more");
    EXPECT_EQ(ReadInt(stream), 0);
    WriteInt(stream, 1);
    EXPECT_EQ(Eof(stream), -1);
}

TEST_F(SocketsModuleRun, APeerThatClosesEarlyGivesShortReadsAndEof1) {
    PeerServer peer;
    const int32_t stream = connect(peer);
    {
        PeerSocket side = peer.accept();
        // The explicit length keeps the zero bytes of the literal. They announce a string of 16
        // bytes, but only three follow before the end of this scope closes the peer.
        side.send(std::string("\x10\x00\x00\x00", 4) + "cut");
    }
    EXPECT_EQ(textOf(ReadString(stream)), "cut");
    // 1 stands for an orderly end by the peer, in contrast to the -1 of a failed stream.
    EXPECT_EQ(Eof(stream), 1);
    EXPECT_EQ(ReadByte(stream), 0);
    EXPECT_EQ(Eof(stream), 1);
}

TEST_F(SocketsModuleRun, APeerThatResetsMakesTheStreamFail) {
    PeerServer peer;
    const int32_t stream = connect(peer);
    PeerSocket side = peer.accept();
    side.send("ab");
    side.reset();
    // Whatever arrived before the reset may or may not be delivered; the read never hangs.
    ReadInt(stream);
    EXPECT_NE(Eof(stream), 0);
    // By default, writing to a socket after a reset raises SIGPIPE, which would end the whole test
    // process. Two writes are made because the first can still be accepted.
    WriteInt(stream, 1);
    WriteInt(stream, 2);
    EXPECT_NE(Eof(stream), 0);
}

TEST_F(SocketsModuleRun, APeerThatNeverReadsEndsAWriteAtTheSendLimit) {
    PeerServer peer;
    TCPTimeouts(200, 0);
    const int32_t stream = connect(peer);
    PeerSocket side = peer.accept();
    // 64 MiB, meant to be far more than the socket buffers of both sides take, so the write stalls
    // after a part and returns the count sent so far.
    const int32_t size = 64 << 20;
    const int32_t bank = CreateBank(size);
    const int32_t sent = WriteBytes(bank, stream, 0, size);
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, size);
    EXPECT_EQ(Eof(stream), -1);
}

TEST_F(SocketsModuleRun, ClosingAServerClosesTheStreamsItAccepted) {
    const int32_t port = freePort();
    const int32_t server = CreateTCPServer(port);
    ASSERT_NE(server, 0);
    // No client has connected yet, which gives 0 and no error. This comes before the time-outs are
    // raised, so the longer limits cannot stretch the wait.
    EXPECT_EQ(AcceptTCPStream(server), 0);
    TCPTimeouts(10000, 10000);

    // A client that goes away before it is taken leaves the server usable.
    {
        PeerSocket gone(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        ASSERT_EQ(::connect(gone.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        gone.reset();
        // Whether a connection that was reset while queued is still handed out depends on the
        // system, so both outcomes are accepted and a stream, if there is one, is closed.
        const int32_t early = AcceptTCPStream(server);
        if (early) CloseTCPStream(early);
    }

    const int32_t first = OpenTCPStream(strings::create("localhost"), port, 0);
    const int32_t second = OpenTCPStream(strings::create("127.0.0.1"), port, 0);
    // Connections are taken in the order they were made, so acceptedSecond is the other end of
    // second; the line exchanged below relies on that pairing.
    const int32_t acceptedFirst = AcceptTCPStream(server);
    const int32_t acceptedSecond = AcceptTCPStream(server);
    ASSERT_NE(acceptedFirst, 0);
    ASSERT_NE(acceptedSecond, 0);
    EXPECT_EQ(TCPStreamIP(acceptedFirst), kLoopback);
    // On the client's side this is the port of the remote end, here the server's.
    EXPECT_EQ(TCPStreamPort(first), port);

    WriteLine(acceptedSecond, strings::create("hi"));
    EXPECT_EQ(textOf(ReadLine(second)), "hi");
    CloseTCPServer(server);
    // Closing the server also invalidated these handles, for the TCP commands and for the general
    // stream commands alike.
    for (int32_t gone : {acceptedFirst, acceptedSecond}) {
        EXPECT_EQ(errorOf([&] { TCPStreamIP(gone); }), "TCP Stream does not exist");
        EXPECT_EQ(errorOf([&] { ReadInt(gone); }), "Stream does not exist");
    }
    EXPECT_EQ(errorOf([&] { AcceptTCPStream(server); }), "TCP Server does not exist");
    // The clients' own handles remain valid; they just see an orderly end, with reads of 0 and Eof
    // 1.
    for (int32_t client : {first, second}) {
        EXPECT_EQ(ReadByte(client), 0);
        EXPECT_EQ(Eof(client), 1);
    }
}

TEST_F(SocketsModuleRun, DatagramsThatAreEmptyOrTooLarge) {
    const int32_t receiver = CreateUDPStream(0);
    const int32_t sender = CreateUDPStream(0);
    UDPTimeouts(10000);
    // Nothing was written before, so this sends an empty datagram. The receiver still reports the
    // sender's address, which tells it from the 0 of a time-out.
    SendUDPMsg(sender, kLoopback, UDPStreamPort(receiver));
    EXPECT_EQ(RecvUDPMsg(receiver), kLoopback);
    EXPECT_EQ(UDPMsgPort(receiver), UDPStreamPort(sender));
    EXPECT_EQ(ReadAvail(receiver), 0);
    EXPECT_EQ(Eof(receiver), 1);

    // An IPv4 datagram carries at most 65507 bytes (65535 less 20 for the IP header and 8 for the
    // UDP header), so sending 70000 fails and the sender refuses further writes and receives.
    const int32_t bank = CreateBank(70000);
    WriteBytes(bank, sender, 0, 70000);
    SendUDPMsg(sender, kLoopback, UDPStreamPort(receiver));
    EXPECT_EQ(Eof(sender), -1);
    EXPECT_EQ(WriteBytes(bank, sender, 0, 4), 0);
    EXPECT_EQ(RecvUDPMsg(sender), 0);

    // The oversized message never left, so the receiver waits in vain; the short limit keeps that
    // brief. Running out of time is no failure here: Eof stays 1 and does not become -1.
    UDPTimeouts(100);
    EXPECT_EQ(RecvUDPMsg(receiver), 0);
    EXPECT_EQ(Eof(receiver), 1);
}
