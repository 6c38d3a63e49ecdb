// Calls the library beside it: CallDLL("bankops.dll", ...) loads libbankops.so from the
// program's folder. Prints "olleh" and 532, the sum of the bytes of "hello".
#include "vexil.h"

static vx_str text(const char* chars) { return __vxStrConst((void*)chars); }

void __MAIN(void) {
    const char word[] = "hello";
    int in = _fcreatebank(5), out = _fcreatebank(5);
    for (int i = 0; i < 5; ++i) _fpokebyte(in, i, word[i]);
    _fcalldll(text("bankops.dll"), text("ReverseBytes"), in, out);
    vx_str reversed = text("");
    for (int i = 0; i < 5; ++i) reversed = __vxStrConcat(reversed, _fchr(_fpeekbyte(out, i)));
    _fdebuglog(reversed);
    _fdebuglog(__vxStrFromInt(_fcalldll(text("bankops.dll"), text("SumBytes"), in, 0)));
}
