// The sockets commands: IPv4 host look-up, UDP streams, TCP streams and TCP servers. IPs are ints
// in host order (127.0.0.1 is 0x7F000001). Unknown handles are the runtime errors "UDP Stream does
// not exist", "TCP Stream does not exist" and "TCP Server does not exist"; network failures are
// only ever 0 results, short reads and Eof values.
#pragma once

#include <cstdint>

#include "basic/Strings.h"

namespace vexil {

vxStr* DottedIP(int32_t ip);
// Fills the host list with the name's addresses; their count, 0 when the look-up fails.
int32_t CountHostIPs(vxStr* hostName);
// Entry 1 ... count of the host list, else the runtime error "Host index out of range".
int32_t HostIP(int32_t index);

// A stream handle, 0 when the port can't be bound.
int32_t CreateUDPStream(int32_t port);
void CloseUDPStream(int32_t stream);
void SendUDPMsg(int32_t stream, int32_t ip, int32_t port);
// The sender's IP, 0 when no datagram came within the UDP time-out.
int32_t RecvUDPMsg(int32_t stream);
int32_t UDPStreamIP(int32_t stream);
int32_t UDPStreamPort(int32_t stream);
int32_t UDPMsgIP(int32_t stream);
int32_t UDPMsgPort(int32_t stream);
void UDPTimeouts(int32_t receiveMillis);

// A stream handle, 0 when the server can't be reached.
int32_t OpenTCPStream(vxStr* server, int32_t serverPort, int32_t localPort);
void CloseTCPStream(int32_t stream);
int32_t CreateTCPServer(int32_t port);
// Also closes the streams the server accepted.
void CloseTCPServer(int32_t server);
// Runs the message pump first (ending the program quietly when it says so); a stream handle, or
// 0 when no connection came within the accept time-out.
int32_t AcceptTCPStream(int32_t server);
int32_t TCPStreamIP(int32_t stream);
int32_t TCPStreamPort(int32_t stream);
void TCPTimeouts(int32_t readMillis, int32_t acceptMillis);

// The module's start (default time-outs, no host list) and end (every stream and server closed).
void resetSockets();
void closeAllSockets();

}  // namespace vexil
