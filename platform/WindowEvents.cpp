// The window procedure: what the application window does with each SDL event.
#include <SDL.h>

#include <algorithm>

#include "platform/AppWindow.h"
#include "platform/KeyNumbering.h"
#include "sys/MessageBox.h"

namespace vexil {
namespace {

constexpr int kWheelStep = 120;

// Buttons without a number give 0, which feedInput takes as a sign to ignore the event.
int mouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return 0;
    }
}

// Tests just the three buttons that mouseButtonOf numbers, so another held button doesn't prolong
// the mouse capture.
bool anyMouseButtonHeld() {
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    return buttons & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK);
}

}  // namespace

void AppWindow::dispatch(const SDL_Event& event) {
    // openDisplay and closeDisplay set busy_ while they change the window; events arriving then
    // are dropped, not queued.
    if (busy_) return;
    switch (event.type) {
        case SDL_WINDOWEVENT: onWindowEvent(event); return;
        case SDL_KEYUP:
            if (handleSystemKey(event)) return;
            break;
        default: break;
    }
    // A modal handler takes keyboard and mouse events ahead of the input driver, even while
    // suspended. Window events were already handled above, so closing and focus changes still
    // work.
    if (modalInput_) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL: modalInput_(event); return;
            default: break;
        }
    }
    if (input_ && !suspended_) feedInput(event);
}

void AppWindow::setModalInput(ModalInput input) {
    modalInput_ = std::move(input);
    // Clears the driver on every change of handler, so a key held across the switch, whose release
    // the driver may not see, doesn't stay pressed.
    if (input_) input_->resetAll();
}

void AppWindow::toDisplay(int& x, int& y) const {
    if (display_) windowToDisplay(picture(), display_->width(), display_->height(), x, y);
}

void AppWindow::onWindowEvent(const SDL_Event& event) {
    // Events of other windows are ignored.
    if (window_ && event.window.windowID != SDL_GetWindowID(window_)) return;
    bool fullScreen = displayState_ == DisplayState::FullScreen;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: onClose(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (fullScreen) {
                // Alt+Tab may already have suspended the program through handleSystemKey; the test
                // prevents a second suspend when the focus then goes.
                if (!suspended_) suspend();
            } else if (input_) {
                // A key released while another window has the focus sends no event here, so held
                // states are cleared.
                input_->resetAll();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (fullScreen) {
                if (suspended_) resume();
            } else if (input_) {
                input_->resetAll();
            }
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (display_ && !fullScreen) display_->present();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The confining rectangle is in window coordinates and must be worked out again for
            // the new size.
            if (display_) confinePointer();
            break;
        default: break;
    }
}

// The window's close box: with a close prompt, only OK lets the close proceed.
void AppWindow::onClose() {
    if (!closePrompt_.empty() && !sys::askOkCancel(title_, closePrompt_)) return;
    // Closing only posts a request; the window and its drivers stay open here.
    postRequest(AppRequest::End);
}

// Alt+Tab suspends a full-screen program; Alt+Tab and Alt+Escape never reach the keyboard.
bool AppWindow::handleSystemKey(const SDL_Event& event) {
    if (!(event.key.keysym.mod & KMOD_ALT)) return false;
    SDL_Scancode key = event.key.keysym.scancode;
    if (key == SDL_SCANCODE_TAB) {
        if (displayState_ == DisplayState::FullScreen && !suspended_) suspend();
        return true;
    }
    return key == SDL_SCANCODE_ESCAPE;
}

bool AppWindow::exclusiveInput() const { return displayState_ == DisplayState::FullScreen && directInput_; }

void AppWindow::acquireOrFallBack() {
    // Clearing directInput_ makes exclusiveInput false, so later events take the ordinary path in
    // feedInput until enableDirectInput turns it on again.
    if (!input_->acquire()) directInput_ = false;
}

void AppWindow::feedInput(const SDL_Event& event) {
    if (exclusiveInput()) {
        // The devices are read directly; a lost acquisition hands input back to the events.
        acquireOrFallBack();
        // Asked again because acquireOrFallBack may just have cleared directInput_; directEvent is
        // meant for acquired devices.
        if (exclusiveInput()) input_->directEvent(event);
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding a key counts as one press.
            if (event.key.repeat) return;
            if (int code = keyCodeOf(event.key.keysym.scancode)) input_->keyDown(code);
            return;
        case SDL_KEYUP:
            if (int code = keyCodeOf(event.key.keysym.scancode)) input_->keyUp(code);
            return;
        case SDL_TEXTINPUT: input_->keyText(event.text.text); return;
        case SDL_MOUSEMOTION: feedMouseMotion(event); return;
        case SDL_MOUSEBUTTONDOWN:
            if (int button = mouseButtonOf(event.button.button)) {
                input_->mouseDown(button);
                // Capture keeps motion and the release coming when the pointer is dragged outside
                // the window. It ends once the last of the three buttons is up.
                SDL_CaptureMouse(SDL_TRUE);
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (int button = mouseButtonOf(event.button.button)) {
                input_->mouseUp(button);
                if (!anyMouseButtonHeld()) SDL_CaptureMouse(SDL_FALSE);
            }
            return;
        case SDL_MOUSEWHEEL: {
            // With flipped scrolling SDL reports the opposite sign, so it is turned back: a
            // flipped -1 becomes 1 notch and adds 120.
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            input_->addMouseWheel(notches * kWheelStep);
            return;
        }
        default: return;
    }
}

void AppWindow::feedMouseMotion(const SDL_Event& event) {
    // Without a display there is no picture to map the point into, so the motion is ignored.
    if (!display_) return;
    int x = event.motion.x, y = event.motion.y;
    toDisplay(x, y);
    input_->setMousePosition(x, y);
}

}  // namespace vexil
