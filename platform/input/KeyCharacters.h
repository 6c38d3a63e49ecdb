// The character a key gives: fixed control codes for the navigation block, otherwise the
// character of the current keyboard layout under the held modifiers.
#pragma once

namespace vexil {

struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false;
};

// 1-6 and 28-31 for Home, End, Insert, Delete, Page Up/Down and the cursor keys; 0 otherwise.
int navigationCharacter(int code);

// The one character (0-255) the key produces under the layout and modifiers; 0 for none.
int layoutCharacter(int code, KeyModifiers modifiers);

}  // namespace vexil
