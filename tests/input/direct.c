// Full screen with direct input: keyboard and mouse read their events themselves.
#include "input_program.h"

void __MAIN(void) {
    act(1);  // a 640x480 full-screen display
    _fenabledirectinput(1);
    show(1, _fdirectinputenabled());
    act(2);  // A down, relative motion 30, 20, left button down, one wheel notch back
    show(2, _fkeydown(30));
    show(3, _fmousex());
    show(4, _fmousey());
    show(5, _fmousedown(1));
    show(6, _fmousez());
    act(3);  // the same again, then pumped: the window hands them to the devices
    _fdelay(0);
    show(7, _fkeyhit(30));
    show(8, _fmousex());
    act(4);  // motion far to the left and down
    show(9, _fmousex());
    show(10, _fmousey());
    show(11, _fgetkey());
    _fenabledirectinput(0);
    show(12, _fdirectinputenabled());
}
