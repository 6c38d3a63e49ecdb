// The window of an open display: its size and full-screen state for each kind of display, where
// the picture lies in it, and the pointer confined to a full-screen picture.
#include <SDL.h>

#include <algorithm>

#include "platform/AppWindow.h"
#include "platform/DisplaySettings.h"

namespace vexil {

// Windowed: a fixed-size window whose client area is the display's size. Scaled: a resizable
// window that keeps its client size, the display stretched over it. Full screen: the desktop's
// resolution with the picture fitted into it, or with VEXIL_FULLSCREEN=switch a mode switch to
// the display's size. Leaving full screen puts the window back as it was (restoreWindow).
void AppWindow::placeWindow(DisplayState state, int clientWidth, int clientHeight) {
    const bool fullScreen = state == DisplayState::FullScreen;
    const bool modeSwitch = fullScreen && fullScreenKind() == FullScreenKind::ModeSwitch;
    SDL_SetWindowResizable(window_, state == DisplayState::WindowedScaled ? SDL_TRUE : SDL_FALSE);
    if (!fullScreen) {
        if (state == DisplayState::Windowed)
            SDL_SetWindowSize(window_, std::max(clientWidth, 1), std::max(clientHeight, 1));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
    SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
    SDL_Rect screen{0, 0, clientWidth, clientHeight};
    // Covering the screen by hand as well: without a window manager nothing else does.
    if (!modeSwitch) SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, std::max(screen.w, 1), std::max(screen.h, 1));
    SDL_SetWindowFullscreen(window_, modeSwitch ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// After full screen the window gets the size and place it had before.
void AppWindow::restoreWindow() {
    SDL_SetWindowMouseRect(window_, nullptr);
    if (displayState_ != DisplayState::FullScreen) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, std::max(windowedRect_.w, 1), std::max(windowedRect_.h, 1));
    SDL_SetWindowPosition(window_, windowedRect_.x, windowedRect_.y);
}

PictureRect AppWindow::picture() const {
    if (!display_) return {};
    int clientWidth = 0, clientHeight = 0;
    if (window_) SDL_GetWindowSize(window_, &clientWidth, &clientHeight);
    PictureFit fit = displayState_ == DisplayState::Windowed         ? PictureFit::OneToOne
                     : displayState_ == DisplayState::WindowedScaled ? PictureFit::Stretched
                                                                     : PictureFit::Fitted;
    return placePicture(fit, display_->width(), display_->height(), clientWidth, clientHeight);
}

// In full screen the pointer stays over the picture, never over the bars beside it.
void AppWindow::confinePointer() {
    if (displayState_ != DisplayState::FullScreen) {
        SDL_SetWindowMouseRect(window_, nullptr);
        return;
    }
    const PictureRect area = picture();
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetWindowMouseRect(window_, &rect);
}

}  // namespace vexil
