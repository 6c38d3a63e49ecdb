/*
 * Paints the whole start dialog from a StartGameDialog, reading its layout, focus and pressed
 * state and changing none of it. drawNetGameDialog creates a Painter, which moves the canvas
 * origin to the frame's corner, and passes it to one helper per part, so the helpers use layout
 * coordinates unchanged. Parts are painted back to front and later ones cover earlier ones, so the
 * order of calls matters. When the Painter goes out of scope, its destructor gives the canvas back
 * its origin, viewport and colour.
 */
#include "graphics/NetGameDialogView.h"

#include <algorithm>
#include <string>

#include "platform/multiplay/StartGameDialog.h"

namespace vexil::graphics {

using multiplay::DialogControl;
using multiplay::DialogRect;
using multiplay::StartGameDialog;
using namespace dialog_colors;

namespace {

// Draws in dialog coordinates: the canvas's origin is the frame's corner while it lives, and
// its state comes back afterwards.
class Painter {
public:
    // The initializers read the caller's origin, viewport and colour before the body changes the
    // first two; reading them later would save the dialog's own state.
    Painter(Canvas& canvas, Font& font, int x, int y)
        : canvas_(canvas),
          font_(font),
          x_(x),
          y_(y),
          origin_(canvas.origin()),
          viewport_(canvas.viewport()),
          color_(canvas.colorArgb()) {
        canvas_.setOrigin(x, y);
        canvas_.resetViewport();
    }
    ~Painter() {
        canvas_.setOrigin(origin_.x, origin_.y);
        canvas_.setViewport(viewport_.left, viewport_.top, viewport_.width(), viewport_.height());
        canvas_.setColor(color_);
    }
    // A copy's destructor would restore the canvas while the first Painter was still drawing.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void fill(const DialogRect& r, uint32_t argb) {
        canvas_.setColor(argb);
        canvas_.rect(r.x, r.y, r.width, r.height, true);
    }
    void line(int x1, int y1, int x2, int y2, uint32_t argb) {
        canvas_.setColor(argb);
        canvas_.line(x1, y1, x2, y2);
    }
    // Two-pixel bevel: raised (light top-left) or sunken (dark top-left).
    void bevel(const DialogRect& r, bool raised) {
        // right() and bottom() are exclusive, so the last column and row inside r are one less.
        int l = r.x, t = r.y, rr = r.right() - 1, b = r.bottom() - 1;
        // Sunken is not raised with its colours swapped: each of the four edges has its own pair,
        // such as shadow outside and black inside at the top left.
        uint32_t outerLight = raised ? kHighlight : kShadow, outerDark = raised ? kDark : kHighlight;
        uint32_t innerLight = raised ? kFace : kDark, innerDark = raised ? kShadow : kFace;
        line(l, t, rr, t, outerLight);
        line(l, t, l, b, outerLight);
        line(l, b, rr, b, outerDark);
        line(rr, t, rr, b, outerDark);
        line(l + 1, t + 1, rr - 1, t + 1, innerLight);
        line(l + 1, t + 1, l + 1, b - 1, innerLight);
        line(l + 1, b - 1, rr - 1, b - 1, innerDark);
        line(rr - 1, t + 1, rr - 1, b - 1, innerDark);
    }
    void dotted(const DialogRect& r) {
        canvas_.setColor(kText);
        // Every second pixel is set, counted from the top-left corner: a width of 5 gives x
        // offsets 0, 2 and 4 on both horizontal edges.
        for (int x = r.x; x < r.right(); x += 2) {
            canvas_.plot(x, r.y);
            canvas_.plot(x, r.bottom() - 1);
        }
        for (int y = r.y; y < r.bottom(); y += 2) {
            canvas_.plot(r.x, y);
            canvas_.plot(r.right() - 1, y);
        }
    }
    // Text clipped to `clip`, top-left at x, y.
    void text(const std::string& text, int x, int y, uint32_t argb, const DialogRect& clip) {
        // The viewport takes canvas coordinates, so the frame's corner is added here, while the
        // font draws relative to the origin and gets x and y as they are. The viewport is reset
        // afterwards so that the clip does not cut off the next part.
        canvas_.setViewport(x_ + clip.x, y_ + clip.y, clip.width, clip.height);
        font_.draw(canvas_, argb, x, y, text);
        canvas_.resetViewport();
    }
    int textWidth(const std::string& text) const { return font_.stringWidth(text); }
    int textHeight() const { return font_.height(); }
    // Gives the top y for one line of text centred in r: a height of 20 with a 13-pixel font
    // starts 3 pixels down.
    int middle(const DialogRect& r) const { return r.y + (r.height - font_.height()) / 2; }

private:
    Canvas& canvas_;
    Font& font_;
    int x_, y_;
    Point origin_;
    Rect viewport_;
    uint32_t color_;
};

DialogRect inset(const DialogRect& r, int by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

void drawArrowDown(Painter& p, const DialogRect& box, uint32_t argb) {
    // Four rows, each one pixel shorter at both ends, form the triangle: the first runs from cx -
    // 3 to cx + 3, the last from cx to cx. Starting 2 above the middle centres them vertically.
    int cx = box.x + box.width / 2, top = box.y + box.height / 2 - 2;
    for (int row = 0; row < 4; ++row) p.line(cx - 3 + row, top + row, cx + 3 - row, top + row, argb);
}

void drawCaption(Painter& p, const StartGameDialog& dialog) {
    const auto& layout = dialog.layout();
    p.fill(layout.caption, kCaption);
    // The clip ends 2 pixels before the close box, so a long caption cannot run into it.
    p.text(std::string(multiplay::kDialogCaption), layout.caption.x + 4, p.middle(layout.caption), kCaptionText,
           {layout.caption.x, layout.caption.y, layout.closeBox.x - layout.caption.x - 2, layout.caption.height});
    const DialogRect& box = layout.closeBox;
    p.fill(box, kFace);
    p.bevel(box, !dialog.closePressed());
    // A pressed box moves its cross one pixel right and down to follow the sunken bevel. The
    // padding is a quarter of the box but at least 3, which keeps the cross off the two-pixel
    // bevel.
    int shift = dialog.closePressed() ? 1 : 0, pad = std::max(box.width / 4, 3);
    int l = box.x + pad + shift, t = box.y + pad + shift, r = box.right() - 1 - pad + shift,
        b = box.bottom() - 1 - pad + shift;
    p.line(l, t, r, b, kText);
    p.line(l, b, r, t, kText);
}

void drawLabel(Painter& p, const DialogRect& r, const char* text) { p.text(text, r.x, r.y, kText, r); }

void drawConnection(Painter& p, const StartGameDialog& dialog) {
    const auto& layout = dialog.layout();
    const DialogRect& field = layout.connection;
    p.fill(field, kWindow);
    p.bevel(field, false);
    // The arrow button is a square that fits inside the field's two-pixel bevel: a field 20 high
    // gets a 16 x 16 button starting 18 pixels before the right edge.
    DialogRect arrow{field.right() - 2 - (field.height - 4), field.y + 2, field.height - 4, field.height - 4};
    p.fill(arrow, kFace);
    p.bevel(arrow, !dialog.connectionDropped());
    drawArrowDown(p, arrow, kText);
    DialogRect textArea{field.x + 3, field.y + 3, arrow.x - field.x - 4, field.height - 6};
    // While the list is down, the field loses its selection colours, as the highlight is then
    // shown in the list.
    bool focused = dialog.focus() == DialogControl::Connection && !dialog.connectionDropped();
    if (focused) p.fill(textArea, kSelection);
    const std::string& chosen = dialog.connections().at(size_t(dialog.connection()));
    p.text(chosen, textArea.x + 1, p.middle(textArea), focused ? kSelectionText : kText, textArea);
    if (focused) p.dotted(textArea);
}

void drawDroppedList(Painter& p, const StartGameDialog& dialog) {
    const auto& layout = dialog.layout();
    const auto& items = dialog.connections();
    const DialogRect list = dialog.droppedList();
    p.fill(list, kWindow);
    p.line(list.x, list.y, list.right() - 1, list.y, kDark);
    p.line(list.x, list.y, list.x, list.bottom() - 1, kDark);
    p.line(list.right() - 1, list.y, list.right() - 1, list.bottom() - 1, kDark);
    p.line(list.x, list.bottom() - 1, list.right() - 1, list.bottom() - 1, kDark);
    // Rows start inside the one-pixel border, and their text is clipped to this area, so a long
    // name leaves the border intact.
    DialogRect inside = inset(list, 1);
    for (size_t i = 0; i < items.size(); ++i) {
        DialogRect row{inside.x, inside.y + int(i) * layout.rowHeight, inside.width, layout.rowHeight};
        if (row.y >= inside.bottom()) break;
        // The lit row follows the highlight, which is separate from the chosen connection that the
        // closed field shows.
        bool lit = int(i) == dialog.highlightedConnection();
        if (lit) p.fill(row, kSelection);
        p.text(items[i], row.x + 2, row.y, lit ? kSelectionText : kText, inside);
    }
}

void drawGames(Painter& p, const StartGameDialog& dialog) {
    const auto& layout = dialog.layout();
    const DialogRect& box = layout.games;
    p.fill(box, kWindow);
    p.bevel(box, false);
    DialogRect inside = inset(box, 2);
    std::vector<std::string> rows = dialog.gameRows();
    const int visible = dialog.visibleGameRows();
    if (DialogRect bar = dialog.gamesScrollBar(); bar.width > 0) {
        // The thumb stands for the visible part of the list.
        inside.width -= bar.width;
        p.fill(bar, kFace);
        // With a bar 100 high, 5 visible rows and 20 in all, the thumb is 25 high. At first row 15
        // its top is 75 * 15 / 15 = 75 below the bar's top, so it ends exactly at the bottom. The
        // minimum of 8 keeps it visible for long lists, and the divisor is held at 1 or more to
        // avoid dividing by zero.
        int thumbHeight = std::max(bar.height * visible / int(rows.size()), 8);
        int thumbTop =
            bar.y + (bar.height - thumbHeight) * dialog.firstVisibleGame() / std::max(int(rows.size()) - visible, 1);
        DialogRect thumb{bar.x, thumbTop, bar.width, thumbHeight};
        p.fill(thumb, kFace);
        p.bevel(thumb, true);
    }
    // With no games, any rows that gameRows() still returns are drawn gray and cannot appear
    // selected.
    const bool enabled = dialog.gamesEnabled() && !dialog.games().empty();
    for (int i = dialog.firstVisibleGame(); i < int(rows.size()) && i < dialog.firstVisibleGame() + visible; ++i) {
        DialogRect row{inside.x, inside.y + (i - dialog.firstVisibleGame()) * layout.rowHeight, inside.width,
                       layout.rowHeight};
        bool selected = enabled && i == dialog.selectedGame();
        if (selected) p.fill(row, kSelection);
        p.text(rows[size_t(i)], row.x + 2, row.y, selected ? kSelectionText : enabled ? kText : kGrayText, inside);
        if (selected && dialog.focus() == DialogControl::Games) p.dotted(row);
    }
}

void drawName(Painter& p, const StartGameDialog& dialog) {
    const DialogRect& field = dialog.layout().name;
    p.fill(field, dialog.nameEnabled() ? kWindow : kFace);
    p.bevel(field, false);
    DialogRect inside = inset(field, 2);
    const std::string& name = dialog.name();
    // Scrolls horizontally so the caret stays in view.
    int caretX = p.textWidth(name.substr(0, dialog.caret()));
    // Nothing scrolls until the caret passes the inner width less 4. With an inner width of 100
    // and caretX 120, scroll is 24, the text starts at inside.x - 23 and the caret lands at
    // inside.x + 97.
    int scroll = std::max(caretX - (inside.width - 4), 0);
    int x = inside.x + 1 - scroll;
    p.text(name, x, p.middle(inside), dialog.nameEnabled() ? kText : kGrayText, inside);
    if (dialog.focus() == DialogControl::Name && dialog.nameEnabled()) {
        int top = p.middle(inside);
        p.line(x + caretX, top, x + caretX, top + p.textHeight() - 1, kText);
    }
}

void drawButton(Painter& p, const StartGameDialog& dialog, DialogControl control, const DialogRect& r,
                const char* label, bool enabled) {
    bool pressed = dialog.pressed() == control, focused = dialog.focus() == control;
    DialogRect face = r;
    p.fill(face, kFace);
    // Focus puts a black outline on the button's outer pixels, and the face shrinks by one so the
    // bevel is not drawn over it.
    if (focused) {
        p.line(r.x, r.y, r.right() - 1, r.y, kDark);
        p.line(r.x, r.bottom() - 1, r.right() - 1, r.bottom() - 1, kDark);
        p.line(r.x, r.y, r.x, r.bottom() - 1, kDark);
        p.line(r.right() - 1, r.y, r.right() - 1, r.bottom() - 1, kDark);
        face = inset(r, 1);
    }
    // A pressed button gets just a shadow along its top and left, in place of the full bevel, and
    // its label moves one pixel right and down.
    if (pressed) {
        p.line(face.x, face.y, face.right() - 1, face.y, kShadow);
        p.line(face.x, face.y, face.x, face.bottom() - 1, kShadow);
    } else {
        p.bevel(face, true);
    }
    std::string text(label);
    int shift = pressed ? 1 : 0;
    int tx = face.x + (face.width - p.textWidth(text)) / 2 + shift, ty = p.middle(face) + shift;
    // A disabled label is drawn twice, white and offset by one pixel first, then gray on top,
    // which makes it look engraved. The reverse order would put the white over the gray.
    if (!enabled) p.text(text, tx + 1, ty + 1, kHighlight, face);
    p.text(text, tx, ty, enabled ? kText : kGrayText, face);
    if (focused) p.dotted(inset(face, 3));
}

}  // namespace

multiplay::DialogMetrics dialogMetrics(const Font& font) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The string holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it to the nearest pixel: a total of 338 gives 13, then 14 / 2 = 7.
    return {(font.stringWidth(kLetters) / 26 + 1) / 2, font.height()};
}

void drawNetGameDialog(Canvas& canvas, Font& font, const StartGameDialog& dialog, int x, int y) {
    const auto& layout = dialog.layout();
    Painter p(canvas, font, x, y);
    // The frame starts at 0, 0 because the Painter has already moved the origin to x, y.
    DialogRect frame{0, 0, layout.width, layout.height};
    p.fill(frame, kFace);
    p.bevel(frame, true);
    drawCaption(p, dialog);
    drawLabel(p, layout.connectionLabel, "Connection");
    drawLabel(p, layout.gamesLabel, "Games in progress");
    drawLabel(p, layout.nameLabel, "Name for new game");
    drawGames(p, dialog);
    drawName(p, dialog);
    drawButton(p, dialog, DialogControl::Create, layout.create, "Create new game", dialog.createEnabled());
    drawButton(p, dialog, DialogControl::Cancel, layout.cancel, "Cancel", true);
    drawConnection(p, dialog);
    // The open list comes last because it can lie over controls painted earlier.
    if (dialog.connectionDropped()) drawDroppedList(p, dialog);
}

}  // namespace vexil::graphics
