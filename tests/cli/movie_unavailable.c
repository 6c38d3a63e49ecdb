// Opens a movie where FFmpeg can't be loaded: OpenMovie gives 0 (stmt 1 0) and the program goes on.
#include "vexil.h"

void __MAIN(void) {
    __vxDebugStmt(1, (unsigned)_fopenmovie(__vxStrConst((void*)"clip.avi")));
    __vxDebugStmt(2, 0);
}
