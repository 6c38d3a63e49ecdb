// Joins "arena" found on the network, sees the second joiner's broadcasts (not its message to
// the host), becomes the host when the host leaves and is the last one left.
#include "net.h"

void __MAIN(void) {
    show(1, _fstartnetgame());
    show(2, next_type());
    int hal = _fnetmsgfrom();
    show(3, name_is(hal, "hal"));
    int jo = _fcreatenetplayer(text("jo"));
    show(4, jo != 0);
    show(5, next_type());
    int max = _fnetmsgfrom();
    show(6, next_type());
    show(7, next_type());
    show(8, next_type());
    show(9, data_is("done"));
    show(10, next_type());  // the host left
    show(11, _fnetmsgfrom() == hal);
    show(12, next_type());  // and this program is the host now
    show(13, _fnetmsgfrom());
    show(14, next_type());  // the second joiner was killed
    show(15, _fnetmsgfrom() == max);
    show(16, next_type());  // nobody is left
}
