// A sound emitted at an entity left of a turned listener, into the capture file (the test wants
// it louder on the left). The listener, turned after it was made, follows at RenderWorld; the
// emitter starts on the listener's right and moves left before the render, so only when both
// follow is the sound heard on the left.
#include "records.h"

static vx_str fixture(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    _fgraphics3d(64, 48, 0, 2);
    int listener = _fcreatelistener(0, 1, 1, 1);
    _frotateentity(listener, 0, 180, 0, 0);  // facing -z: its left is +x
    int emitter = _fcreatepivot(0);
    _fpositionentity(emitter, -1.5f, 0, 0, 0);
    int sound = _fload3dsound(fixture("sounds/raylib_coin.wav"));
    show(1, sound != 0);
    int channel = _femitsound(sound, emitter);
    show(2, channel != 0);
    show(3, _femitsound(sound, emitter) != channel);
    _fpositionentity(emitter, 1.5f, 0, 0, 0);
    _frenderworld(1.0f);
    int polls = 0;
    while (_fchannelplaying(channel) && polls < 100000000) {
        ++polls;
        if (polls % 1000 == 0) _frenderworld(1.0f);
    }
    show(4, _fchannelplaying(channel));
}
