/* A client of an echo server: typed values there and back, a read that times out with part of
   a value, a read that does not wait, and a connection refused. */
#include "peer.h"

void __MAIN(void) {
    int port = commandPort();
    _ftcptimeouts(20000, 0);
    int echo = _fopentcpstream(s("127.0.0.1"), port, 0);
    show(1, echo != 0);
    say(_fdottedip(_ftcpstreamip(echo)));
    show(2, _ftcpstreamport(echo) == port);
    show(3, _feof(echo));

    _fwritebyte(echo, 255);
    _fwriteshort(echo, -1);
    _fwriteint(echo, -123456);
    _fwritefloat(echo, 1.5f);
    _fwritestring(echo, s("abc"));
    _fwriteline(echo, s("a line"));
    _fwritestring(echo, s(""));
    show(10, _freadbyte(echo));
    show(11, _freadshort(echo));
    show(12, _freadint(echo));
    show(13, _freadfloat(echo) == 1.5f);
    show(14, is(_freadstring(echo), "abc"));
    show(15, is(_freadline(echo), "a line"));
    show(16, is(_freadstring(echo), ""));
    show(17, _freadavail(echo));
    show(18, _feof(echo));

    /* Two bytes of an int come back; the rest never does. */
    _ftcptimeouts(3000, 0);
    _fwriteshort(echo, 0x4241);
    show(20, _freadint(echo));
    show(21, _feof(echo));
    show(22, _freadbyte(echo));
    _fclosetcpstream(echo);

    /* Reads that do not wait fail at once when nothing is there. */
    _ftcptimeouts(0, 0);
    int quick = _fopentcpstream(s("localhost"), port, 0);
    show(30, quick != 0);
    show(31, _freadint(quick));
    show(32, _feof(quick));
    _fclosetcpstream(quick);

    /* A port that was listening a moment ago refuses. */
    int free_port = 20000 + _fmillisecs() % 20000, server = 0;
    while (!server) server = _fcreatetcpserver(++free_port);
    _fclosetcpserver(server);
    show(40, _fopentcpstream(s("127.0.0.1"), free_port, 0));
}
