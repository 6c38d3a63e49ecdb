// The sockets module: its commands in registration order; its start resets the time-outs and its
// end closes every stream and server.
#include "host/Registrar.h"
#include "host/RuntimeModule.h"
#include "io/SocketCommands.h"

namespace vexil {
namespace {

// Carries no state of its own: the handles, host list and time-outs belong to the socket commands,
// and this class resets them at the start and clears them at the end.
class SocketsModule final : public RuntimeModule {
public:
    const char* name() const override { return "sockets"; }
    bool create() override {
        // Keeps time-outs and a host list set earlier in the process from carrying over. Nothing
        // here can fail, so the result is true.
        resetSockets();
        return true;
    }
    // Marks follow the C++ types, % for int32_t and $ for vxStr*, and a command without a leading
    // mark returns void. IP addresses therefore travel as plain integers.
    void link(Registrar& r) override {
        r.function<&DottedIP>("$DottedIP%IP");
        r.function<&CountHostIPs>("%CountHostIPs$host_name");
        r.function<&HostIP>("%HostIP%host_index");
        r.function<&CreateUDPStream>("%CreateUDPStream%port=0");
        r.function<&CloseUDPStream>("CloseUDPStream%udp_stream");
        r.function<&SendUDPMsg>("SendUDPMsg%udp_stream%dest_ip%dest_port=0");
        r.function<&RecvUDPMsg>("%RecvUDPMsg%udp_stream");
        r.function<&UDPStreamIP>("%UDPStreamIP%udp_stream");
        r.function<&UDPStreamPort>("%UDPStreamPort%udp_stream");
        r.function<&UDPMsgIP>("%UDPMsgIP%udp_stream");
        r.function<&UDPMsgPort>("%UDPMsgPort%udp_stream");
        r.function<&UDPTimeouts>("UDPTimeouts%recv_timeout");
        // The =0 of local_port is the value with which OpenTCPStream skips the bind.
        r.function<&OpenTCPStream>("%OpenTCPStream$server%server_port%local_port=0");
        r.function<&CloseTCPStream>("CloseTCPStream%tcp_stream");
        r.function<&CreateTCPServer>("%CreateTCPServer%port");
        r.function<&CloseTCPServer>("CloseTCPServer%tcp_server");
        r.function<&AcceptTCPStream>("%AcceptTCPStream%tcp_server");
        r.function<&TCPStreamIP>("%TCPStreamIP%tcp_stream");
        r.function<&TCPStreamPort>("%TCPStreamPort%tcp_stream");
        r.function<&TCPTimeouts>("TCPTimeouts%read_millis%accept_millis");
    }
    void destroy() override { closeAllSockets(); }
};

}  // namespace

RuntimeModule& socketsModule() {
    // Built at the first call; later calls return the same module.
    static SocketsModule module;
    return module;
}
}  // namespace vexil
