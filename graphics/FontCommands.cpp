// Fonts by handle, the current font and its metrics, and text on the current buffer.
#include <algorithm>
#include <cstdint>
#include <string>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "graphics/Font.h"
#include "graphics/GraphicsState.h"
#include "host/Registrar.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"
#include "sys/LoadFailure.h"
#include "sys/RasterFont.h"
#include "sys/WindowsPaths.h"

namespace vexil::graphics {
namespace {

// The dereference counts on runtimeError not returning when there is no display.
GraphicsDriver& display() {
    GraphicsState& state = graphicsState();
    if (!state.display) runtimeError("Unable to set graphics mode");
    return *state.display;
}

// The current font stays null until something needs it; the display's default font is then stored
// as the current one.
Font& currentFont() {
    GraphicsState& state = graphicsState();
    if (!state.font) state.font = &display().defaultFont();
    return *state.font;
}

// "arial.ttf" goes through resolvePath, while "Arial" reaches the driver unchanged as a face name.
// A handle of 0 from the driver means that no font was made.
int32_t LoadFont(vxStr* fontName, int32_t height, int32_t bold, int32_t italic, int32_t underline) {
    StringArgument name(fontName);
    int style = (bold ? sys::kFontBold : 0) | (italic ? sys::kFontItalic : 0) | (underline ? sys::kFontUnderline : 0);
    // A name with a "." is a font file, found as every other file of the program is.
    std::string face = name.text().find('.') != std::string_view::npos ? sys::resolvePath(name.text()) : name.str();
    LoadAttempt attempt("LoadFont", name.text());
    const uint32_t font = display().loadFont(face, height, style);
    if (!font) return attempt.failed("no font face can be opened");
    // A message can be waiting even though the load succeeded; it becomes a warning and the handle
    // is still returned.
    if (std::string substituted = sys::takeLoadFailure(); !substituted.empty())
        loadWarning("LoadFont", name.text(), substituted);
    return int32_t(font);
}

void FreeFont(int32_t font) {
    GraphicsDriver& driver = display();
    Font* freed = driver.font(uint32_t(font));
    if (!freed) {
        // Outside debug mode an unknown handle is ignored, unlike in SetFont.
        if (runtime::debugMode()) handleError("Font does not exist", uint32_t(font));
        return;
    }
    // The default font must outlive this command, because currentFont and the replacement below
    // fall back on it.
    if (uint32_t(font) == driver.defaultFontHandle()) return;
    GraphicsState& state = graphicsState();
    // The state and the current buffer hold plain pointers to the font, so both are moved to the
    // default font before the driver frees it.
    if (state.font == freed) {
        state.font = &driver.defaultFont();
        if (Canvas* canvas = driver.canvas(state.currentBuffer)) canvas->setFont(state.font);
    }
    driver.freeFont(uint32_t(font));
}

int32_t FontWidth() { return currentFont().width(); }
int32_t FontHeight() { return currentFont().height(); }

// Measures in the current font of the graphics state, whereas Text centres by the font set on the
// canvas.
int32_t StringWidth(vxStr* string) {
    StringArgument text(string);
    return currentFont().stringWidth(text.text());
}

// The height is the font's alone; the string's content has no effect on it.
int32_t StringHeight(vxStr* string) {
    StringArgument text(string);
    return currentFont().height();
}

}  // namespace

// A font is a handle: an unknown one is an error in every mode.
void SetFont(int32_t font) {
    Font* chosen = display().font(uint32_t(font));
    if (!chosen) handleError("Font does not exist", uint32_t(font));
    // Stored in two places: the state's font serves the metrics commands, the buffer's own font is
    // what Text draws with.
    graphicsState().font = chosen;
    requireBuffer(0).setFont(chosen);
}

void Text(int32_t x, int32_t y, vxStr* string, int32_t centreX, int32_t centreY) {
    StringArgument text(string);
    Canvas& canvas = requireBuffer(0);
    // Centring subtracts half the size, rounded down: x = 100 with a text 51 wide starts at 75.
    // Near INT32_MIN that would overflow 32 bits, so the sums are done in 64 and clamped at the
    // lower end before the narrowing.
    int64_t left = x, top = y;
    // Without a font there is nothing to measure, and drawText then draws nothing.
    if (Font* font = canvas.font()) {
        if (centreX) left -= font->stringWidth(text.text()) / 2;
        if (centreY) top -= font->height() / 2;
    }
    drawText(canvas, int(std::max<int64_t>(left, INT32_MIN)), int(std::max<int64_t>(top, INT32_MIN)), text.text());
}

// Each string lists the parameters in the order of the C++ function's own, with defaults such as a
// height of 12, so the two must change together. SetFont and Text are not registered here.
void linkFontCommands(Registrar& r) {
    r.function<&LoadFont>("%LoadFont$fontname%height=12%bold=0%italic=0%underline=0");
    r.function<&FreeFont>("FreeFont%font");
    r.function<&FontWidth>("%FontWidth");
    r.function<&FontHeight>("%FontHeight");
    r.function<&StringWidth>("%StringWidth$string");
    r.function<&StringHeight>("%StringHeight$string");
}

}  // namespace vexil::graphics
