// Joysticks: port 0 a gamepad, port 1 a two-axis stick with four buttons, nothing beyond.
#include "input_program.h"

void __MAIN(void) {
    show(1, _fjoytype(0));
    show(2, _fjoytype(1));
    show(3, _fjoytype(2));
    show(4, _fjoytype(-1));
    show(5, milli(_fjoyx(5)));
    show(6, _fjoydown(1, 5) + _fjoyhit(1, 5) + _fgetjoy(5) + _fwaitjoy(5) + _fjoywait(-1) + _fjoyxdir(5));
    show(7, milli(_fjoypitch(2)));

    show(10, milli(_fjoyz(1)));
    show(11, _fjoyzdir(1));
    act(1);  // stick x full right, y centred
    show(12, milli(_fjoyx(1)));
    show(13, _fjoyxdir(1));
    show(14, milli(_fjoyy(1)));
    show(15, _fjoyydir(1));

    act(2);  // stick button 1 pressed; gamepad A pressed, left stick full left
    show(20, _fjoydown(1, 1));
    show(21, _fjoyhit(1, 1));
    show(22, _fgetjoy(1));
    show(23, _fgetjoy(1));
    show(24, _fjoydown(1, 0));
    show(25, milli(_fjoyx(0)));
    show(26, _fjoyxdir(0));
    _fflushjoy();
    show(27, _fjoyhit(1, 0));
    show(28, _fjoydown(1, 0));

    act(3);  // stick button 3 pressed
    show(30, _fwaitjoy(1));
}
