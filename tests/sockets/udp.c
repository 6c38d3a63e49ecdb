/* Datagrams to the stream's own port, then from a peer that gets an answer at the address
   UDPMsgIP and UDPMsgPort give. */
#include "peer.h"

void __MAIN(void) {
    int udp = _fcreateudpstream(0);
    int port = _fudpstreamport(udp);
    show(1, udp != 0);
    show(2, _fudpstreamip(udp));
    show(3, _fudpmsgport(udp) == port);
    show(4, _frecvudpmsg(udp));
    show(5, _feof(udp));

    _fwriteint(udp, 7);
    _fwriteint(udp, 8);
    _fsendudpmsg(udp, 0x7F000001, 0);
    _fudptimeouts(20000);
    say(_fdottedip(_frecvudpmsg(udp)));
    show(10, _fudpmsgport(udp) == port);
    show(11, _freadavail(udp));
    show(12, _freadint(udp));
    show(13, _feof(udp));
    show(14, _freadint(udp));
    show(15, _feof(udp));
    show(16, _freadavail(udp));

    sayNumber("port ", port);
    say(_fdottedip(_frecvudpmsg(udp)));
    show(20, _freadavail(udp));
    show(21, is(_freadline(udp), "ping"));
    show(22, _feof(udp));
    show(23, _fudpmsgport(udp) != port);
    _fwriteline(udp, s("pong"));
    _fsendudpmsg(udp, _fudpmsgip(udp), _fudpmsgport(udp));
    show(24, _feof(udp));
    _fcloseudpstream(udp);
}
