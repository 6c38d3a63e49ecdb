/*
 * Converts the dialog template to pixels for a given font. Controls go through place(), which
 * scales them and shifts them past the border and caption; the caption, close box and row height
 * come straight from the character height.
 */
#include "platform/multiplay/DialogLayout.h"

namespace vexil::multiplay {
namespace {

// The template's client area and controls in dialog units.
constexpr int kClientWidth = 190, kClientHeight = 199;
constexpr DialogRect kConnectionLabel{10, 11, 170, 8};
// Reaches down over the games list, because the height counts the dropped list.
constexpr DialogRect kConnection{10, 22, 170, 60};
constexpr DialogRect kGamesLabel{10, 42, 170, 8};
constexpr DialogRect kGames{10, 53, 170, 82};
constexpr DialogRect kNameLabel{10, 144, 170, 8};
constexpr DialogRect kName{10, 155, 170, 12};
constexpr DialogRect kCreate{10, 178, 67, 14};
constexpr DialogRect kCancel{135, 178, 45, 14};

}  // namespace

DialogLayout DialogLayout::make(const DialogMetrics& metrics) {
    // Base units of zero or less become 1, so no control collapses to nothing.
    const int bx = metrics.baseX > 0 ? metrics.baseX : 1, by = metrics.baseY > 0 ? metrics.baseY : 1;
    // Adding half the divisor rounds to nearest: with a base of 6, 190 units give 1142 / 4 = 285
    // pixels.
    auto across = [bx](int units) { return (units * bx + 2) / 4; };
    auto down = [by](int units) { return (units * by + 4) / 8; };
    const int captionHeight = by + 6;
    const int left = kDialogBorder, top = kDialogBorder + captionHeight;
    auto place = [&](const DialogRect& units) {
        return DialogRect{left + across(units.x), top + down(units.y), across(units.width), down(units.height)};
    };

    DialogLayout layout;
    layout.width = across(kClientWidth) + 2 * kDialogBorder;
    // top already holds the upper border and the caption, so only the lower border is added.
    layout.height = down(kClientHeight) + top + kDialogBorder;
    layout.caption = {kDialogBorder, kDialogBorder, layout.width - 2 * kDialogBorder, captionHeight};
    const int box = captionHeight - 4;
    layout.closeBox = {layout.caption.right() - box - 2, layout.caption.y + 2, box, box};
    layout.rowHeight = by + 1;
    layout.connectionLabel = place(kConnectionLabel);
    // A drop-down list's template height includes its dropped list; the closed field is one
    // row tall.
    DialogRect dropDown = place(kConnection);
    // With a character height of 13, the 60 units become 98 pixels: 14 + 6 = 20 for the closed
    // field and 78 for the list below it.
    layout.connection = {dropDown.x, dropDown.y, dropDown.width, layout.rowHeight + 6};
    layout.connectionList = {dropDown.x, layout.connection.bottom(), dropDown.width,
                             dropDown.height - layout.connection.height};
    layout.gamesLabel = place(kGamesLabel);
    layout.games = place(kGames);
    layout.nameLabel = place(kNameLabel);
    layout.name = place(kName);
    layout.create = place(kCreate);
    layout.cancel = place(kCancel);
    return layout;
}

}  // namespace vexil::multiplay
