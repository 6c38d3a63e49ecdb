// A sample played to the end into the capture file (the test measures the file), then the
// errors of unknown sounds.
#include "records.h"

// A sound fixture linked beside the module by the test script.
static vx_str fixture(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    int sound = _floadsound(fixture("sounds/raylib_coin.wav"));
    show(1, sound != 0);
    int channel = _fplaysound(sound);
    show(2, channel != 0);
    show(3, _fchannelplaying(channel));
    // The capture renders as time passes, so the sample ends after its 0.82 s.
    int polls = 0;
    while (_fchannelplaying(channel) && polls < 100000000) ++polls;
    show(4, _fchannelplaying(channel));
    _fstopchannel(channel);
    show(5, _fplaycdtrack(1, 1) != 0);  // no drive here: the CD channel all the same
    _ffreesound(sound);
    _ffreesound(sound);  // freeing an unknown sound is ignored
    _fsoundvolume(sound, 0.5f);
}
