// A reference that neither the program nor the runtime defines stops the link.
#include "vexil.h"

void _fnosuchcommand(void);

void __MAIN(void) {
    _fnosuchcommand();
}
