/* CopyStream from a 40000-byte file to a TCP stream in pieces of 16384 bytes. */
#include "peer.h"

void __MAIN(void) {
    int size = 40000;
    int bank = _fcreatebank(size);
    for (int i = 0; i < size; i += 4) _fpokeint(bank, i, i * 2654435761u);
    int file = _fwritefile(s("data.bin"));
    _fwritebytes(bank, file, 0, size);
    _fclosefile(file);

    _ftcptimeouts(20000, 0);
    file = _freadfile(s("data.bin"));
    int sink = _fopentcpstream(s("127.0.0.1"), commandPort(), 0);
    show(1, sink != 0);
    _fcopystream(file, sink, 16384);
    show(2, _ffilepos(file));
    show(3, _feof(file));
    show(4, _feof(sink));
    _fclosefile(file);
    _fclosetcpstream(sink);
}
