/* A server that takes one client, answers its lines until the client closes, and is closed
   with the client's stream still open. */
#include "peer.h"

static vx_str text;

void __MAIN(void) {
    int port = 20000 + _fmillisecs() % 20000, server = 0;
    while (!server) server = _fcreatetcpserver(++port);
    show(1, _faccepttcpstream(server));
    sayNumber("port ", port);

    _ftcptimeouts(20000, 20000);
    int client = _faccepttcpstream(server);
    show(2, client != 0);
    say(_fdottedip(_ftcpstreamip(client)));
    show(3, _ftcpstreamport(client) != port);
    /* The client sends non-empty lines; the empty result comes once it has closed. */
    int lines = 0;
    __vxStrStore(&text, s("-"));
    while (!is(__vxStrLoad(&text), "")) {
        if (lines++) _fwriteline(client, __vxStrConcat(s("got "), __vxStrLoad(&text)));
        __vxStrStore(&text, _freadline(client));
    }
    show(10, lines - 1);
    show(11, _feof(client));

    _ftcptimeouts(20000, 0);
    show(21, _faccepttcpstream(server));
    _fclosetcpserver(server);
    _ftcpstreamip(client);
}
