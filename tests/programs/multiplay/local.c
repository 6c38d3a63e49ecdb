// One program alone: players, names, its own messages and the commands' results.
#include "net.h"

void __MAIN(void) {
    show(1, _fstartnetgame());  // headless and not scripted: cancelled
    show(2, name_is(0, "<all>"));
    show(3, name_is(12345, "<unknown>"));
    show(4, _fhostnetgame(text("solo")));
    int ann = _fcreatenetplayer(text("ann"));
    int bob = _fcreatenetplayer(text("bob"));
    show(5, ann != 0 && bob != 0 && ann != bob);
    show(6, _fnetplayerlocal(ann) + _fnetplayerlocal(bob));
    show(7, name_is(bob, "bob"));
    show(8, _frecvnetmsg());  // no join notices for the program's own players
    show(9, _fsendnetmsg(1, text("hi"), ann, 0, 1));
    show(10, _fsendnetmsg(1, text("hi"), ann, bob, 0));
    show(11, _fsendnetmsg(2, text(big_text()), ann, 0, 1));
    show(12, _frecvnetmsg());  // its own players' messages never come back
    show(13, _fsendnetmsg(1, text("x"), 999, 0, 1));
    show(14, _fsendnetmsg(1, text("x"), ann, 999, 1));
    _fdeletenetplayer(bob);
    _fdeletenetplayer(4242);
    show(15, name_is(bob, "<unknown>"));
    show(16, _fnetplayerlocal(bob));
    _fstopnetgame();
    show(17, _fnetplayerlocal(ann));
    show(18, _fhostnetgame(text("again")));
    _fstopnetgame();
    _frecvnetmsg();
}
