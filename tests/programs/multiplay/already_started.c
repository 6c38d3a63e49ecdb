// A start command while a game runs is an error.
#include "net.h"

void __MAIN(void) {
    show(1, _fhostnetgame(text("first")));
    show(2, _fjoinnetgame(text("second"), text("127.0.0.1")));
}
