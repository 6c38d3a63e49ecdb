/* Waits for a connection that never comes; only a request from outside ends it, through the
   message pump AcceptTCPStream runs. */
#include "peer.h"

void __MAIN(void) {
    int port = 20000 + _fmillisecs() % 20000, server = 0;
    while (!server) server = _fcreatetcpserver(++port);
    _ftcptimeouts(10000, 20);
    say(s("looping"));
    for (;;) _faccepttcpstream(server);
}
