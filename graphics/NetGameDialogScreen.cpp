/*
 * Draws a dialog centred over the display's front canvas and puts the canvas back afterwards.
 * Opening chooses a font size and saves a copy of the front canvas; each show restores that copy
 * before drawing, so no trace of the dialog's earlier state remains, and the destructor restores
 * it a last time. The corner stored by show is what toDialog subtracts, so show must come before
 * positions are converted.
 */
#include "graphics/NetGameDialogScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "graphics/Font.h"
#include "graphics/GraphicsDriver.h"
#include "graphics/GraphicsState.h"
#include "graphics/NetGameDialogView.h"
#include "platform/multiplay/StartGameDialog.h"

namespace vexil::graphics {
namespace {

// An 8-point sans face at 96 dots per inch is 11 pixels to the em; smaller sizes are tried
// when the dialog would not fit the display.
constexpr const char* kFaceName = "DejaVu Sans";
// Must run from large to small, since opening stops at the first size that fits.
constexpr int kEmSizes[] = {11, 10, 9, 8};

// Both canvases need the same size and pixel format, as the row count and row length come from
// `to` alone. Copying row by row lets their pitches differ.
void copyPixels(Canvas& to, Canvas& from) {
    to.syncForCpu();
    from.syncForCpu();
    for (int row = 0; row < to.height(); ++row)
        std::memcpy(to.address(0, row), from.address(0, row), size_t(to.width()) * size_t(to.format().bytesPerPixel()));
    to.changed(to.fullRect());
}

// The window and display must outlive this object: its destructor still draws and presents. The
// front canvas must also keep its size meanwhile, or the saved picture no longer matches it.
class DisplayDialogScreen final : public multiplay::NetGameDialogScreen {
public:
    DisplayDialogScreen(AppWindow& window, GraphicsDriver& display, std::unique_ptr<Font> font,
                        std::unique_ptr<Canvas> picture)
        : window_(window), display_(display), font_(std::move(font)), picture_(std::move(picture)) {
        if (window_.sdlWindow()) SDL_RaiseWindow(window_.sdlWindow());
    }
    ~DisplayDialogScreen() override {
        copyPixels(display_.front(), *picture_);
        display_.present();
    }

    multiplay::DialogMetrics metrics() const override { return dialogMetrics(*font_); }

    void show(const multiplay::StartGameDialog& dialog) override {
        Canvas& front = display_.front();
        copyPixels(front, *picture_);
        // A dialog 300 wide on a front canvas 640 wide starts at 170. One larger than the canvas
        // would start at a negative position, so it is held at 0 to keep its top left corner in
        // view.
        x_ = std::max((front.width() - dialog.layout().width) / 2, 0);
        y_ = std::max((front.height() - dialog.layout().height) / 2, 0);
        drawNetGameDialog(front, *font_, dialog, x_, y_);
        display_.present();
    }

    void toDialog(int& x, int& y) const override {
        // The window position becomes a display position first, because the stored corner is in
        // display pixels. Points left of or above the dialog come out negative.
        window_.toDisplay(x, y);
        x -= x_;
        y -= y_;
    }

private:
    AppWindow& window_;
    GraphicsDriver& display_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Canvas> picture_;  // the front canvas as the program left it
    int x_ = 0, y_ = 0;
};

}  // namespace

std::unique_ptr<multiplay::NetGameDialogScreen> openNetGameDialogScreen(AppWindow& window, GraphicsDriver& display) {
    Canvas& front = display.front();
    std::unique_ptr<Font> font;
    for (int em : kEmSizes) {
        font = Font::load(kFaceName, -em, 0, front.format(), std::max(front.width(), 256));
        if (!font) continue;
        multiplay::DialogLayout layout = multiplay::DialogLayout::make(dialogMetrics(*font));
        // If no size fits, the loop ends with the result of the last size tried, and show places
        // the oversized dialog at the edge.
        if (layout.width <= front.width() && layout.height <= front.height()) break;
    }
    if (!font) return nullptr;
    // Made with the front canvas's size and format, as copyPixels needs, and filled before
    // anything is drawn over the front.
    std::unique_ptr<Canvas> picture = Canvas::create(front.width(), front.height(), front.format());
    if (!picture) return nullptr;
    copyPixels(*picture, front);
    return std::make_unique<DisplayDialogScreen>(window, display, std::move(font), std::move(picture));
}

std::unique_ptr<multiplay::NetGameDialogScreen> makeNetGameDialogScreen(AppWindow& window) {
    GraphicsState& state = graphicsState();
    if (!state.display) return nullptr;
    return openNetGameDialogScreen(window, *state.display);
}

}  // namespace vexil::graphics
