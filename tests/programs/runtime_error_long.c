// RuntimeError reports only the first 255 characters of its message.
#include "vexil.h"

static char message[301];

void __MAIN(void) {
    for (int i = 0; i < 300; ++i) message[i] = (char)('a' + i % 26);
    _fruntimeerror(__vxStrConst(message));
    __vxDebugStmt(99, 0);
}
