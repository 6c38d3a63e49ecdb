// Sockets without a peer: a server and its own clients, left open for the end of the program to
// close, a host name that does not resolve, and a host index past the list.
#include "vexil.h"

static vx_str s(const char* text) { return __vxStrConst((void*)text); }
static void show(unsigned line, int value) { __vxDebugStmt(line, (unsigned)value); }
static int is(vx_str a, const char* b) { return __vxStrCompare(a, s(b)) == 0; }

void __MAIN(void) {
    show(1, is(_fdottedip(2130706433), "127.0.0.1"));
    show(2, is(_fdottedip(-2), "255.255.255.254"));

    int port = 20000 + _fmillisecs() % 20000, server = 0;
    while (!server) server = _fcreatetcpserver(++port);
    show(10, _faccepttcpstream(server));
    _ftcptimeouts(10000, 10000);
    int client = _fopentcpstream(s("127.0.0.1"), port, 0);
    int accepted = _faccepttcpstream(server);
    show(11, accepted != 0);
    _fwriteint(client, 42);
    show(12, _freadint(accepted));
    int udp = _fcreateudpstream(0);
    show(13, udp != 0);

    show(20, _fcounthostips(s("no-such-host.invalid")));
    _fhostip(1);
}
