// Mouse commands: positions on a display, speeds, wheel, buttons, reset on suspension.
#include "input_program.h"

void __MAIN(void) {
    act(9);  // a move on the 400x300 display the graphics module opens at start
    show(1, _fmousex());

    act(1);  // a 640x480 windowed display, the mouse at 100, 50
    show(2, _fmousex());
    show(3, _fmousey());
    show(4, _fmousexspeed());
    show(5, _fmousexspeed());
    show(6, _fmouseyspeed());
    _fmovemouse(100, 50);
    show(7, _fmousexspeed());
    show(8, _fmouseyspeed());
    _fmovemouse(300, 200);
    show(9, _fmousex());
    show(10, _fmousexspeed());

    act(2);  // the wheel one notch forward
    show(20, _fmousez());
    show(21, _fmousezspeed());
    show(22, _fmousezspeed());

    act(3);  // left down, right down, right up
    show(30, _fmousedown(1));
    show(31, _fmousedown(2));
    show(32, _fmousehit(2));
    show(33, _fgetmouse());
    show(34, _fgetmouse());
    show(35, _fgetmouse());
    show(36, _fmousehit(1));
    _fflushmouse();
    show(37, _fmousehit(1));
    show(38, _fmousedown(1));

    act(4);  // a 320x240 display scaled to 640x480: the mouse at 101, 51 of the client area
    show(40, _fmousex());
    show(41, _fmousey());
    act(5);  // beyond the client area
    show(42, _fmousex());
    show(43, _fmousey());

    act(6);  // the middle button
    show(50, _fwaitmouse());
    act(6);
    show(51, _fmousewait());

    act(7);  // a stop and a resume request: every state is reset
    show(60, _fmousex());
    show(61, _fmousedown(1));
    show(62, _fdirectinputenabled());
    _fenabledirectinput(1);
    show(63, _fdirectinputenabled());
    _fenabledirectinput(0);
}
