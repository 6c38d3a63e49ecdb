// Driver and mode queries, opening and closing displays, the front and back buffers, flips and
// the vertical blank, and the pointer.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "basic/Strings.h"
#include "graphics/DisplayHooks.h"
#include "graphics/GraphicsState.h"
#include "host/Registrar.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"

namespace vexil::graphics {
namespace {

// Bits that openGraphics and Graphics3D combine from their mode argument: mode 3 gives 1 | 2 = 3
// for 2D and 7 for 3D. kOpenScaled is looked at only together with kOpenWindowed, and without
// kOpenWindowed the display is full screen.
constexpr int kOpenWindowed = 1, kOpenScaled = 2, kOpen3D = 4;

AppWindow& window() { return *AppWindow::current(); }

// Index checks are made in debug runs; elsewhere a bad index reads as nothing.
const DriverInfo* driverAt(int32_t driver) {
    // Program indices start at 1, so driver 1 is drivers[0]. Callers must be ready for null.
    auto& drivers = graphicsState().drivers;
    if (driver >= 1 && size_t(driver) <= drivers.size()) return &drivers[size_t(driver) - 1];
    if (runtime::debugMode()) runtimeError("Illegal graphics driver index");
    return nullptr;
}

const DisplayMode* modeAt(int32_t mode) {
    // The index refers to whichever list CountGfxModes or CountGfxModes3D stored last, not to the
    // driver's own list. SetGfxDriver empties the cache, so after it no index is valid until the
    // modes are counted again.
    auto& modes = graphicsState().modeCache;
    if (mode >= 1 && size_t(mode) <= modes.size()) return &modes[size_t(mode) - 1];
    if (runtime::debugMode()) runtimeError("Illegal graphics mode index");
    return nullptr;
}

const DriverInfo& currentDriver() {
    GraphicsState& state = graphicsState();
    // The clamp keeps a stored index usable if it lies outside the list. It needs at least one
    // driver: with an empty list the upper bound would be -1, below the lower one.
    return state.drivers[size_t(std::clamp<int>(state.driverIndex, 0, int(state.drivers.size()) - 1))];
}

// Caps only the upper end, which suits byte counts: 8589934592 bytes are reported as 2147483647.
int32_t clampToInt(int64_t value) { return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max())); }

// Asks the first driver in the list, whichever one SetGfxDriver has selected.
bool windowed3D() { return !graphicsState().drivers.empty() && graphicsState().drivers.front().has3D; }

// Full screen needs one of the driver's modes; depth 0 picks 32 bits for 3D and otherwise the
// first of 16, 24, 32 (every depth offers the same blits, so the first scores best).
bool chooseFullScreen(DisplaySettings& settings, int depth) {
    const DriverInfo& driver = currentDriver();
    auto exists = [&](int d) {
        return std::any_of(driver.modes.begin(), driver.modes.end(), [&](const DisplayMode& m) {
            return m.width == settings.width && m.height == settings.height && m.depth == d &&
                   (!settings.is3D || m.is3D);
        });
    };
    const int order3D[] = {32, 24, 16}, order2D[] = {16, 24, 32};
    // An explicit depth is taken or refused as it is, with no fallback to another. Only depth 0
    // searches: if a size exists in 16 and 32 bits, both with 3D, a 2D display gets 16 and a 3D
    // display gets 32.
    if (depth != 0) {
        settings.depth = depth;
        return exists(depth);
    }
    for (int d : settings.is3D ? order3D : order2D) {
        if (exists(d)) {
            settings.depth = d;
            return true;
        }
    }
    return false;
}

std::unique_ptr<GraphicsDriver> openDisplay(int width, int height, int depth, int flags) {
    // The depth of 0 is only a placeholder that both branches below replace. A windowed request is
    // not checked against the driver's modes; a full-screen one must match one of them or nothing
    // is opened.
    DisplaySettings settings{width, height, 0, DisplayState::FullScreen, (flags & kOpen3D) != 0};
    if (flags & kOpenWindowed) {
        settings.state = (flags & kOpenScaled) ? DisplayState::WindowedScaled : DisplayState::Windowed;
        settings.depth = depth == 0 ? kDesktopDepth : depth;
    } else if (!chooseFullScreen(settings, depth)) {
        return nullptr;
    }
    return GraphicsDriver::open(window(), settings);
}

// Makes `display` the open display and tells the observers; false when there is none.
bool installDisplay(std::unique_ptr<GraphicsDriver> display) {
    GraphicsState& state = graphicsState();
    // The assignment destroys a display that is still held, and a null argument leaves none.
    // Observers are told afterwards, so one that looks at the graphics state finds the new display
    // there.
    state.display = std::move(display);
    if (state.display) notifyDisplayOpened(*state.display);
    return state.display != nullptr;
}

// Needs an open display, as it takes the font and the buffer handles from it. `graphicsSet`
// records whether the program asked for this display: EndGraphics and the console both decide by
// it. The font must be set again here because closeDisplay clears it.
void resetDrawingState(bool graphicsSet, bool backBuffer) {
    GraphicsState& state = graphicsState();
    state.clearColor = 0;
    state.color = 0xFFFFFFFF;
    state.graphicsSet = graphicsSet;
    state.currentBuffer = 0;
    state.font = &state.display->defaultFont();
    selectBuffer(int32_t(backBuffer ? state.display->backHandle() : state.display->frontHandle()));
}

// Why a display did not open, for the person running the program: the debug log in debug runs,
// else standard error.
void reportUnopenedDisplay(int32_t width, int32_t height, int32_t depth, int flags) {
    std::string text = "Graphics " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                       std::to_string(depth) + ((flags & kOpen3D) ? " 3D" : "");
    if (flags & kOpenWindowed) {
        // The explicit std::string is needed because the conditional yields a plain character
        // pointer, and two of those cannot be added.
        text += ((flags & kOpenScaled) ? " windowed and scaled" : " windowed") + std::string(": no such window");
    } else {
        const DriverInfo& driver = currentDriver();
        text += " full screen: no such mode on \"" + driver.description + "\"; its modes: " + describeModes(driver);
    }
    if (runtime::debugMode()) {
        window().debugLog(text);
    } else {
        std::fprintf(stderr, "vexil: %s\n", text.c_str());
        // Flushed at once so that the explanation is out before openWithFlags goes on to raise its
        // runtime error.
        std::fflush(stderr);
    }
}

void openWithFlags(int32_t width, int32_t height, int32_t depth, int flags) {
    // The old display goes before the new one is tried, so a failed request leaves no display at
    // all; the previous one is not brought back.
    closeDisplay();
    const bool opened = installDisplay(openDisplay(width, height, depth, flags));
    if (!opened) reportUnopenedDisplay(width, height, depth, flags);
    pumpOrEnd();
    // Must stay ahead of resetDrawingState, which uses state.display without checking it. The
    // report has been written by now, so the short error text has its details in the log or on
    // standard error.
    if (!opened) runtimeError("Unable to set graphics mode");
    resetDrawingState(true, (flags & kOpen3D) != 0);
}

int32_t CountGfxDrivers() { return int32_t(graphicsState().drivers.size()); }

vxStr* GfxDriverName(int32_t driver) {
    const DriverInfo* info = driverAt(driver);
    return strings::create(info ? info->description : std::string());
}

void SetGfxDriver(int32_t driver) {
    // Cleared even when the index turns out to be bad, since cached modes may belong to another
    // driver than the one used next.
    graphicsState().modeCache.clear();
    // Stored counting from 0, so SetGfxDriver 2 stores 1. An open display is left as it is; the
    // choice counts when a full-screen mode is next looked up.
    if (driverAt(driver)) graphicsState().driverIndex = driver - 1;
}

int32_t CountGfxModes() {
    // Takes a copy, which the GfxModeWidth, GfxModeHeight, GfxModeDepth and GfxMode3D queries then
    // index from 1 to the returned count.
    graphicsState().modeCache = currentDriver().modes;
    return int32_t(graphicsState().modeCache.size());
}

// Reads the driver's list directly, so it works without a count first and leaves the cached
// indices valid. The depth must match exactly; 0 does not stand for any depth here.
int32_t GfxModeExists(int32_t width, int32_t height, int32_t depth) {
    const auto& modes = currentDriver().modes;
    return std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
        return m.width == width && m.height == height && m.depth == depth;
    });
}

int32_t GfxModeWidth(int32_t mode) {
    const DisplayMode* m = modeAt(mode);
    return m ? m->width : 0;
}
int32_t GfxModeHeight(int32_t mode) {
    const DisplayMode* m = modeAt(mode);
    return m ? m->height : 0;
}
int32_t GfxModeDepth(int32_t mode) {
    const DisplayMode* m = modeAt(mode);
    return m ? m->depth : 0;
}

int32_t AvailVidMem() {
    GraphicsState& state = graphicsState();
    // With no display open, the total stands in for the available amount.
    return clampToInt(state.display ? state.display->availableVideoMemory() : GraphicsDriver::totalVideoMemory());
}
int32_t TotalVidMem() { return clampToInt(GraphicsDriver::totalVideoMemory()); }

int32_t GfxDriver3D(int32_t driver) {
    const DriverInfo* info = driverAt(driver);
    return info && info->has3D;
}

int32_t CountGfxModes3D() {
    auto& cache = graphicsState().modeCache;
    // Replaces the list that mode indices refer to. If the driver's modes are one without 3D
    // followed by two with it, index 1 now means the driver's second mode and the count is 2.
    cache.clear();
    for (const DisplayMode& mode : currentDriver().modes) {
        if (mode.is3D) cache.push_back(mode);
    }
    return int32_t(cache.size());
}

int32_t GfxMode3DExists(int32_t width, int32_t height, int32_t depth) {
    const auto& modes = currentDriver().modes;
    return std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
        return m.width == width && m.height == height && m.depth == depth && m.is3D;
    });
}

int32_t GfxMode3D(int32_t mode) {
    const DisplayMode* m = modeAt(mode);
    return m && m->is3D;
}

int32_t Windowed3D() { return windowed3D(); }

void Graphics(int32_t width, int32_t height, int32_t depth, int32_t mode) { openGraphics(width, height, depth, mode); }

void Graphics3D(int32_t width, int32_t height, int32_t depth, int32_t mode) {
    int flags = kOpen3D;
    switch (mode) {
        // && binds tighter than the conditional, so a window is chosen only in a debug run whose
        // first driver has 3D; otherwise mode 0 means full screen.
        case 0: flags |= runtime::debugMode() && windowed3D() ? kOpenWindowed : 0; break;
        case 1: break;
        case 2: flags |= kOpenWindowed; break;
        case 3: flags |= kOpenWindowed | kOpenScaled; break;
        default: runtimeError("Illegal Graphics3D mode");
    }
    openWithFlags(width, height, depth, flags);
    // Comes after openWithFlags because the scene is made on the display which that call has
    // opened.
    if (!graphicsState().display->createScene()) runtimeError("Unable to create 3D Scene");
}

void EndGraphics() {
    GraphicsState& state = graphicsState();
    if (!state.graphicsSet) {
        // The default display stays; a scene made on it goes.
        if (state.display) {
            state.display->destroyScene();
            // A texture's buffer that was current went with the scene.
            if (!state.display->canvas(state.currentBuffer)) selectBuffer(int32_t(state.display->frontHandle()));
        }
        // closeDisplay frees the images on the other path; this early return has to do it itself.
        freeAllImages();
        return;
    }
    closeDisplay();  // observers let go of the display before its scene goes
    if (!installDisplay(openDisplay(400, 300, 0, kOpenWindowed))) runtimeError("Unable to set graphics mode");
    // Passing false marks the display as the default one, so a second EndGraphics takes the early
    // path above and keeps it.
    resetDrawingState(false, false);
}

// The buffer, flip and size commands reach the display through here, so without one they raise the
// error instead of using a null pointer.
GraphicsDriver& display() {
    GraphicsState& state = graphicsState();
    if (!state.display) runtimeError("Unable to set graphics mode");
    return *state.display;
}

int32_t FrontBuffer() { return int32_t(display().frontHandle()); }
int32_t BackBuffer() { return int32_t(display().backHandle()); }
int32_t ScanLine() { return 0; }

void VWait(int32_t) {
    GraphicsDriver::waitVerticalBlank();
    pumpOrEnd();
}

void Flip(int32_t vwait) {
    display().flip(vwait != 0);
    pumpOrEnd();
}

int32_t GraphicsWidth() { return display().front().width(); }
int32_t GraphicsHeight() { return display().front().height(); }
// The depth comes from the front buffer's pixel format, so a display opened with depth 0 reports
// an actual depth.
int32_t GraphicsDepth() { return display().front().format().depth(); }

// Acts on the window alone and so needs no open display.
void ShowPointer() { window().setPointerVisible(true); }
void HidePointer() { window().setPointerVisible(false); }

}  // namespace

// Mode 0 opens a window in debug runs and full screen otherwise, while 1 is full screen in both.
// The console calls this with mode 2 when the program has set no graphics.
void openGraphics(int32_t width, int32_t height, int32_t depth, int32_t mode) {
    int flags = 0;
    switch (mode) {
        case 0: flags = runtime::debugMode() ? kOpenWindowed : 0; break;
        case 1: break;
        case 2: flags = kOpenWindowed; break;
        case 3: flags = kOpenWindowed | kOpenScaled; break;
        default: runtimeError("Illegal Graphics mode");
    }
    openWithFlags(width, height, depth, flags);
}

// Reports failure through its result and raises no error, unlike openGraphics. The display it
// opens counts as not set by the program.
bool openDefaultDisplay() {
    if (!installDisplay(openDisplay(400, 300, 0, kOpenWindowed))) return false;
    resetDrawingState(false, false);
    return true;
}

void closeDisplay() {
    GraphicsState& state = graphicsState();
    // Observers are told first, while the display, its scene and the images still exist. The
    // borrowed font pointer is dropped next, then the scene and images go, and the display itself
    // goes last. With no display open the remaining steps still run, so calling this twice is
    // harmless.
    if (state.display) notifyDisplayClosing(*state.display);
    state.currentBuffer = 0;
    state.font = nullptr;
    // The console's line buffer was made for this front buffer's width and format; Input creates
    // another when it next needs one.
    state.lineBuffer.reset();
    if (state.display) state.display->destroyScene();
    freeAllImages();
    state.display.reset();
}

// A leading % or $ in a signature gives an integer or string result, and no prefix means none. The
// parameters follow in the function's own order, each with its type sign, and = supplies a
// default: Graphics 640, 480 arrives with depth 0 and mode 0.
void linkDisplayCommands(Registrar& r) {
    r.function<&CountGfxDrivers>("%CountGfxDrivers");
    r.function<&GfxDriverName>("$GfxDriverName%driver");
    r.function<&SetGfxDriver>("SetGfxDriver%driver");
    r.function<&CountGfxModes>("%CountGfxModes");
    r.function<&GfxModeExists>("%GfxModeExists%width%height%depth");
    r.function<&GfxModeWidth>("%GfxModeWidth%mode");
    r.function<&GfxModeHeight>("%GfxModeHeight%mode");
    r.function<&GfxModeDepth>("%GfxModeDepth%mode");
    r.function<&AvailVidMem>("%AvailVidMem");
    r.function<&TotalVidMem>("%TotalVidMem");
    r.function<&GfxDriver3D>("%GfxDriver3D%driver");
    r.function<&CountGfxModes3D>("%CountGfxModes3D");
    r.function<&GfxMode3DExists>("%GfxMode3DExists%width%height%depth");
    r.function<&GfxMode3D>("%GfxMode3D%mode");
    r.function<&Windowed3D>("%Windowed3D");
    r.function<&Graphics>("Graphics%width%height%depth=0%mode=0");
    r.function<&Graphics3D>("Graphics3D%width%height%depth=0%mode=0");
    r.function<&EndGraphics>("EndGraphics");
    r.function<&FrontBuffer>("%FrontBuffer");
    r.function<&BackBuffer>("%BackBuffer");
    r.function<&ScanLine>("%ScanLine");
    r.function<&VWait>("VWait%frames=1");
    r.function<&Flip>("Flip%vwait=1");
    r.function<&GraphicsWidth>("%GraphicsWidth");
    r.function<&GraphicsHeight>("%GraphicsHeight");
    r.function<&GraphicsDepth>("%GraphicsDepth");
}

void linkPointerCommands(Registrar& r) {
    r.function<&ShowPointer>("ShowPointer");
    r.function<&HidePointer>("HidePointer");
}

}  // namespace vexil::graphics
