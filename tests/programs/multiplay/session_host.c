// Hosts "arena" (through the scripted start dialog), sees two joiners and their messages,
// answers the last one and leaves.
#include "net.h"

void __MAIN(void) {
    show(1, _fstartnetgame());
    int hal = _fcreatenetplayer(text("hal"));
    show(2, hal != 0);
    show(3, next_type());
    int jo = _fnetmsgfrom();
    show(4, name_is(jo, "jo"));
    show(5, next_type());
    int max = _fnetmsgfrom();
    show(6, name_is(max, "max"));
    show(7, next_type());  // type 300 as 44; the type 0 message before it never arrives
    show(8, _fnetmsgfrom() == max && _fnetmsgto() == 0 && data_is("reliable"));
    show(9, next_type());  // 255 as -1
    show(10, data_is("unreliable"));
    show(11, next_type());
    show(12, _fnetmsgto() == hal && data_is(big_text()));
    show(13, next_type());
    show(14, data_is("done"));
    show(15, _fsendnetmsg(8, text("ack"), hal, max, 1));
    _fstopnetgame();
}
