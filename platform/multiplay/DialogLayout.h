// Where the start dialog's controls sit: the template in dialog units and its conversion to
// pixels from the base units of the font the dialog is drawn in (a dialog unit is a quarter
// of the average character width across and an eighth of the character height down).
#pragma once

namespace vexil::multiplay {

struct DialogRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

struct DialogMetrics {
    int baseX = 6;   // average character width in pixels
    int baseY = 13;  // character height in pixels
};

// Pixel rectangles relative to the dialog frame's top-left corner.
struct DialogLayout {
    int width = 0, height = 0;  // the whole frame
    DialogRect caption, closeBox;
    DialogRect connectionLabel, connection, connectionList;  // the closed field, the dropped list
    DialogRect gamesLabel, games;
    DialogRect nameLabel, name;
    DialogRect create, cancel;
    int rowHeight = 0;  // of list items

    static DialogLayout make(const DialogMetrics& metrics);
};

inline constexpr int kDialogBorder = 3;

}  // namespace vexil::multiplay
