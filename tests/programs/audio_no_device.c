// Without a sound device: loads give 0, commands on 0 do nothing, a made-up channel is an error.
#include "records.h"

// A sound fixture linked beside the module by the test script.
static vx_str fixture(const char* name) { return __vxStrConcat(_fsystemproperty(text("appdir")), text(name)); }

void __MAIN(void) {
    int sound = _floadsound(fixture("sounds/raylib_coin.wav"));
    show(1, sound);
    show(2, _fplaysound(sound));
    _fsoundvolume(sound, 0.5f);
    _floopsound(sound);
    _ffreesound(sound);
    _fstopchannel(0);
    _fchannelvolume(0, 0.5f);
    show(3, _fchannelplaying(0));
    show(4, _fplaymusic(fixture("sounds/openmpt_test.mod")));
    show(5, _fplaycdtrack(1, 1));
    _fstopchannel(77);
    show(6, 0);
}
