#include "io/SocketCommands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basic/StringArgument.h"
#include "host/HandleTable.h"
#include "host/VxEx.h"
#include "io/SocketTimeouts.h"
#include "io/TcpServer.h"
#include "io/TcpStream.h"
#include "io/UdpStream.h"
#include "platform/AppWindow.h"
#include "sys/Socket.h"

namespace vexil {
namespace {

// What the module hands out: streams by their stream handles, servers by handles of their own.
std::map<uint32_t, std::unique_ptr<UdpStream>> udpStreams;
std::map<uint32_t, std::unique_ptr<TcpStream>> tcpStreams;
HandleTable<TcpServer, std::unique_ptr<TcpServer>>& tcpServers() {
    static HandleTable<TcpServer, std::unique_ptr<TcpServer>> servers;
    return servers;
}
// The result of the last CountHostIPs, which HostIP reads; each look-up replaces it.
std::vector<uint32_t> hostList;

UdpStream& requireUdp(int32_t handle) {
    auto found = udpStreams.find(uint32_t(handle));
    if (found == udpStreams.end()) handleError("UDP Stream does not exist", uint32_t(handle));
    return *found->second;
}

TcpStream& requireTcp(int32_t handle) {
    auto found = tcpStreams.find(uint32_t(handle));
    if (found == tcpStreams.end()) handleError("TCP Stream does not exist", uint32_t(handle));
    return *found->second;
}

TcpServer& requireServer(int32_t handle) { return tcpServers().get(uint32_t(handle), "TCP Server"); }

// Guards the casts to uint16_t, which would silently turn 65536 into 0. Port 0 itself passes.
bool isPort(int32_t port) { return port >= 0 && port <= 65535; }

// Takes ownership of a new stream and returns its handle; null, as from an accept without a
// connection, becomes 0. The handle is read before the move empties `stream`.
int32_t adopt(std::unique_ptr<TcpStream> stream) {
    if (!stream) return 0;
    uint32_t handle = stream->handle();
    tcpStreams.emplace(handle, std::move(stream));
    return int32_t(handle);
}

}  // namespace

vxStr* DottedIP(int32_t ip) {
    uint32_t bits = uint32_t(ip);
    std::string text = std::to_string(bits >> 24) + "." + std::to_string((bits >> 16) & 255) + "." +
                       std::to_string((bits >> 8) & 255) + "." + std::to_string(bits & 255);
    return strings::create(text);
}

int32_t CountHostIPs(vxStr* hostName) {
    StringArgument name(hostName);
    // A failed look-up leaves the list empty, so HostIP then raises its error for every index.
    hostList = sys::lookUpHost(name.text());
    return int32_t(hostList.size());
}

int32_t HostIP(int32_t index) {
    if (index < 1 || size_t(index) > hostList.size()) runtimeError("Host index out of range");
    // The program counts from 1 and the vector from 0.
    return int32_t(hostList[size_t(index - 1)]);
}

int32_t CreateUDPStream(int32_t port) {
    if (!isPort(port)) return 0;
    std::unique_ptr<UdpStream> stream = UdpStream::bind(uint16_t(port));
    if (!stream) return 0;
    uint32_t handle = stream->handle();
    udpStreams.emplace(handle, std::move(stream));
    return int32_t(handle);
}

void CloseUDPStream(int32_t stream) {
    requireUdp(stream);
    udpStreams.erase(uint32_t(stream));
}

void SendUDPMsg(int32_t stream, int32_t ip, int32_t port) { requireUdp(stream).send(uint32_t(ip), port); }
int32_t RecvUDPMsg(int32_t stream) { return int32_t(requireUdp(stream).receive()); }
int32_t UDPStreamIP(int32_t stream) { return int32_t(requireUdp(stream).local().ip); }
int32_t UDPStreamPort(int32_t stream) { return requireUdp(stream).local().port; }
int32_t UDPMsgIP(int32_t stream) { return int32_t(requireUdp(stream).lastSender().ip); }
int32_t UDPMsgPort(int32_t stream) { return requireUdp(stream).lastSender().port; }
// A negative time-out counts as 0. The setting applies to all UDP streams, including those already
// open.
void UDPTimeouts(int32_t receiveMillis) { socketTimeouts().udpReceive = std::max(receiveMillis, 0); }

int32_t OpenTCPStream(vxStr* serverName, int32_t serverPort, int32_t localPort) {
    StringArgument name(serverName);
    if (!isPort(serverPort) || !isPort(localPort)) return 0;
    // An address in dotted form needs no look-up; any other name is looked up and its first
    // address is used.
    std::optional<uint32_t> ip = sys::parseDottedAddress(name.text());
    if (!ip) {
        std::vector<uint32_t> addresses = sys::lookUpHost(name.text());
        if (addresses.empty()) return 0;
        ip = addresses.front();
    }
    sys::Socket socket = sys::Socket::open(sys::Socket::Kind::Stream);
    if (!socket.valid()) return 0;
    // The local port has to be bound before the connect. With 0 the bind is skipped and the system
    // picks a port.
    if (localPort != 0 && !socket.bindAny(uint16_t(localPort))) return 0;
    // The connect may wait as long as the TCP read time-out, or 10000 ms when that is 0. The
    // look-up above does not count towards it.
    sys::Deadline deadline(socketTimeouts().sendLimit());
    if (!socket.connect({*ip, uint16_t(serverPort)}, deadline)) return 0;
    return adopt(std::make_unique<TcpStream>(std::move(socket), nullptr));
}

void CloseTCPStream(int32_t stream) {
    requireTcp(stream);
    tcpStreams.erase(uint32_t(stream));
}

int32_t CreateTCPServer(int32_t port) {
    if (!isPort(port)) return 0;
    std::unique_ptr<TcpServer> server = TcpServer::listen(uint16_t(port));
    return server ? int32_t(tcpServers().add(std::move(server))) : 0;
}

void CloseTCPServer(int32_t handle) {
    TcpServer& server = requireServer(handle);
    // Each stream leaves the server's set as it goes.
    while (!server.acceptedStreams().empty()) tcpStreams.erase(*server.acceptedStreams().begin());
    // The server goes last, since its streams still take themselves out of its set while they are
    // destroyed.
    tcpServers().remove(uint32_t(handle));
}

int32_t AcceptTCPStream(int32_t handle) {
    TcpServer& server = requireServer(handle);
    // Comes before the accept, so a program that is told to end does so without taking a
    // connection first.
    pumpOrEnd();
    return adopt(server.accept());
}

int32_t TCPStreamIP(int32_t stream) { return int32_t(requireTcp(stream).peerIp()); }
int32_t TCPStreamPort(int32_t stream) { return requireTcp(stream).peerPort(); }

void TCPTimeouts(int32_t readMillis, int32_t acceptMillis) {
    // A read time-out of -5 is stored as 0, and sendLimit then falls back to 10000 ms for connects
    // and sends.
    socketTimeouts().tcpRead = std::max(readMillis, 0);
    socketTimeouts().tcpAccept = std::max(acceptMillis, 0);
}

void closeAllSockets() {
    udpStreams.clear();
    // Must precede the servers: the streams leave the sets of servers that still exist, and
    // CloseTCPServer below finds those sets empty.
    tcpStreams.clear();
    for (uint32_t server : tcpServers().handles()) CloseTCPServer(int32_t(server));
    hostList.clear();
}

void resetSockets() {
    // A fresh object brings back the defaults: 0 for UDP receives, 10000 for TCP reads and 0 for
    // accepts.
    socketTimeouts() = SocketTimeouts{};
    hostList.clear();
}

}  // namespace vexil
