// Keyboard commands fed by the window's key events.
#include "input_program.h"

void __MAIN(void) {
    show(1, _fkeyhit(30));
    act(1);  // A pressed and released three times, with an auto-repeat
    show(2, _fkeyhit(30));
    show(3, _fkeydown(30));
    show(4, _fkeyhit(30));

    act(2);  // A pressed and held with auto-repeats
    show(5, _fkeydown(30));
    show(6, _fkeyhit(30));
    act(3);  // A released
    show(7, _fkeydown(30));
    _fflushkeys();
    show(8, _fgetkey());

    act(4);  // cursor left; Shift+A (Shift still held); F1
    show(10, _fgetkey());
    show(11, _fgetkey());
    show(12, _fgetkey());
    show(13, _fgetkey());
    show(14, _fgetkey());

    act(5);  // A with text "a", A with text "é", Ctrl+A without text, Return
    show(20, _fgetkey());
    show(21, _fgetkey());
    show(22, _fgetkey());
    show(23, _fgetkey());
    show(24, _fgetkey());
    show(25, _fgetkey());
    show(26, _fgetkey());

    _fflushkeys();
    act(6);  // Q pressed 32 times, then W
    show(30, _fkeyhit(17));
    int characters = 0, ws = 0, key;
    while ((key = _fgetkey()) != 0) {
        ++characters;
        ws += key == 'w';
    }
    show(31, characters);
    show(32, ws);

    act(7);  // F1, then B
    show(40, _fwaitkey());
    show(41, _fgetkey());

    act(8);  // an end request a little later, while WaitKey waits
    show(49, 0);
    show(50, _fwaitkey());
    show(51, 0);  // never reached
}
