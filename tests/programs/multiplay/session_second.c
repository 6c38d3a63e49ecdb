// Joins "arena" by address after the first joiner, sends every kind of message, then waits to
// be killed.
#include "net.h"

void __MAIN(void) {
    show(1, _fjoinnetgame(text("arena"), text("127.0.0.1")));
    show(2, next_type());
    int a = _fnetmsgfrom();
    show(3, next_type());
    int b = _fnetmsgfrom();
    show(4, (name_is(a, "hal") && name_is(b, "jo")) || (name_is(a, "jo") && name_is(b, "hal")));
    int hal = name_is(a, "hal") ? a : b;
    int max = _fcreatenetplayer(text("max"));
    show(5, _fsendnetmsg(0, text("zero"), max, 0, 1));
    show(6, _fsendnetmsg(300, text("reliable"), max, 0, 1));
    show(7, _fsendnetmsg(255, text("unreliable"), max, 0, 0));
    show(8, _fsendnetmsg(5, text(big_text()), max, hal, 1));
    show(9, _fsendnetmsg(7, text("done"), max, 0, 1));
    show(10, next_type());  // the host's answer, and none of its own broadcasts before it
    show(11, _fnetmsgfrom() == hal && _fnetmsgto() == max && data_is("ack"));
    show(12, next_type());
    show(13, _fnetmsgfrom() == hal);
    for (;;) _frecvnetmsg();
}
