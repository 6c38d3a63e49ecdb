// The application window's services to commands: caption, pointer, launching, system
// properties, timers, and opening and closing the drivers it owns.
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/AppWindow.h"
#include "sys/Launcher.h"
#include "sys/SystemPaths.h"

namespace vexil {
namespace {

// An empty path stays empty; adding a slash would turn it into the root folder.
std::string withTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Keeps the slash: "/games/ship/ship.bin" gives "/games/ship/". A name without a slash gives the
// empty text.
std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

// The prompt is only stored here; onClose asks it later, and an empty one lets the window close
// unasked.
void AppWindow::setTitle(std::string title, std::string closePrompt) {
    title_ = std::move(title);
    closePrompt_ = std::move(closePrompt);
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

// SDL hides the cursor only while it is over the window, which is the rule for a hidden
// pointer; a full-screen display never shows one.
void AppWindow::applyCursor() {
    bool show = pointerVisible_ && displayState_ != DisplayState::FullScreen;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// The flag is kept in every state but reaches the cursor at once only in a windowed display.
// Otherwise it waits for the applyCursor call in openDisplay or closeDisplay.
void AppWindow::setPointerVisible(bool visible) {
    if (visible == pointerVisible_) return;
    pointerVisible_ = visible;
    if (displayState_ == DisplayState::Windowed || displayState_ == DisplayState::WindowedScaled) applyCursor();
}

void AppWindow::moveMouse(int x, int y) {
    if (!window_ || !display_) return;
    if (displayState_ == DisplayState::None || (displayState_ == DisplayState::FullScreen && directInput_)) return;
    // Replaces x and y, given in display pixels, with the matching window coordinates that the
    // warp needs.
    displayToWindow(picture(), display_->width(), display_->height(), x, y);
    SDL_WarpMouseInWindow(window_, x, y);
}

bool AppWindow::launch(std::string_view command) {
    std::optional<sys::LaunchCommand> split = sys::splitLaunchCommand(command);
    if (!split || split->file.empty()) return false;
    return sys::spawnDetached(sys::launchArguments(*split));
}

std::string AppWindow::systemProperty(std::string_view name) const {
    std::string key(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (key == "cpu") return "Intel";
    if (key == "appdir") {
        std::string program = runtime::programFile();
        return folderOf(program.empty() ? sys::executablePath() : program);
    }
    if (key == "tempdir") return withTrailingSeparator(sys::temporaryDirectory());
    // "os" names only the original platform's versions; "windowsdir" and "systemdir" have no
    // counterpart here. Those, like any unknown name, give the empty text.
    return "";
}

uint32_t AppWindow::createTimer(int hertz) {
    // The lower bound also keeps zero out of the division below, and the upper one keeps the
    // period at 1 ms or more. The division drops fractions: 60 gives 16 ms.
    if (hertz < 1 || hertz > 1000)
        runtimeError("Timer frequency " + std::to_string(hertz) + " is out of range (1 to 1000)");
    return timers_.add(std::make_unique<Timer>(std::chrono::milliseconds(1000 / hertz)));
}

Timer* AppWindow::timer(uint32_t handle) { return timers_.find(handle); }

void AppWindow::freeTimer(uint32_t handle) { timers_.remove(handle); }

void AppWindow::openDisplay(DisplayDriver& display, DisplayState state, int clientWidth, int clientHeight) {
    // While busy_ is set, dispatch drops every event, so none is handled with the window and the
    // display state half changed.
    busy_ = true;
    // The display and its state are set before the window is placed, because confinePointer works
    // out the picture from both.
    display_ = &display;
    displayState_ = state;
    if (window_) {
        placeWindow(state, clientWidth, clientHeight);
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        confinePointer();
    }
    applyCursor();
    if (state != DisplayState::FullScreen) startRefreshTimer();
    busy_ = false;
    if (input_) {
        // This must follow the state change, since exclusiveInput reads displayState_. The reset
        // then clears whatever the devices gathered before this display opened.
        if (exclusiveInput()) acquireOrFallBack();
        input_->resetAll();
    }
}

void AppWindow::closeDisplay() {
    busy_ = true;
    // Release comes first: once displayState_ is None, exclusiveInput is false and the devices
    // would stay acquired. restoreWindow likewise needs the old state to know that it must leave
    // full screen.
    if (input_ && exclusiveInput()) input_->release();
    stopRefreshTimer();
    if (window_) {
        restoreWindow();
        SDL_HideWindow(window_);
    }
    display_ = nullptr;
    displayState_ = DisplayState::None;
    applyCursor();
    busy_ = false;
}

InputDriver* AppWindow::openInput(int) {
    // One input driver at a time: a second open gives null and leaves the first untouched.
    if (input_ || !inputDriverFactory()) return nullptr;
    input_ = inputDriverFactory()(*this);
    if (!input_) return nullptr;
    if (exclusiveInput()) acquireOrFallBack();
    input_->resetAll();
    return input_.get();
}

void AppWindow::closeInput(InputDriver* driver) {
    // Only the driver now open can be closed; null or any other pointer is ignored.
    if (!driver || driver != input_.get()) return;
    if (exclusiveInput()) input_->release();
    input_->resetAll();
    input_.reset();
}

AudioOutput* AppWindow::openAudio(int) {
    if (audio_ || !audioDriverFactory()) return nullptr;
    audio_ = audioDriverFactory()(*this);
    return audio_.get();
}

void AppWindow::closeAudio(AudioOutput* driver) {
    // The window owns the driver, so resetting the pointer destroys it; a pointer that isn't the
    // current driver does nothing.
    if (driver && driver == audio_.get()) audio_.reset();
}

void AppWindow::enableDirectInput(bool enable) {
    // The choice is kept even with no input driver or full-screen display; openInput and
    // openDisplay act on it later.
    directInput_ = enable;
    if (!input_ || displayState_ != DisplayState::FullScreen) return;
    if (enable)
        acquireOrFallBack();
    else
        input_->release();
}

}  // namespace vexil
