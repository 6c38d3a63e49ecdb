// Key codes as programs see them: the scan-code numbering of the original platform's keyboard
// (the low 7 bits of the scan code, plus 128 for extended keys).
#pragma once

#include <SDL_scancode.h>

namespace vexil {

// The key code of a physical key; 0 for keys without one.
int keyCodeOf(SDL_Scancode scancode);
// A physical key with that key code; SDL_SCANCODE_UNKNOWN for codes no key has.
SDL_Scancode scancodeOf(int code);

}  // namespace vexil
