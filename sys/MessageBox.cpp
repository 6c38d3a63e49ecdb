/*
 * Shows modal boxes through SDL or, where none may appear, writes caption and text as one line to
 * standard error. Both entry points consult the environment variable and headless() before they
 * reach SDL. showMessageBox prints its line first in every case, while askOkCancel prints only
 * when no box was shown.
 */
#include "sys/MessageBox.h"

#include "sys/VideoDriver.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vexil::sys {
namespace {

void printLine(std::string_view caption, std::string_view text) {
    std::string line(caption);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

constexpr int kOk = 1, kCancel = 2;

int showBox(std::string_view caption, std::string_view text, Uint32 flags, bool withCancel = false) {
    // SDL takes NUL-terminated strings, which a string_view need not be.
    std::string captionText(caption), messageText(text);
    SDL_MessageBoxButtonData buttons[2] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kOk, "OK"},
                                           {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel, "Cancel"}};
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.title = captionText.c_str();
    data.message = messageText.c_str();
    data.numbuttons = withCancel ? 2 : 1;
    data.buttons = buttons;
    // Is -1 when the box is closed without a button; -2 is kept apart for a box SDL could not
    // show.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return -2;
    return pressed;
}

const char* presetAnswer() { return std::getenv("VEXIL_MESSAGE_BOX_ANSWER"); }

}  // namespace

void showMessageBox(std::string_view caption, std::string_view text) {
    printLine(caption, text);
    if (!headless() && !presetAnswer()) showBox(caption, text, SDL_MESSAGEBOX_ERROR);
}

bool askOkCancel(std::string_view caption, std::string_view text) {
    if (const char* answer = presetAnswer()) {
        printLine(caption, text);
        // The match is exact: "OK" or an empty value answers Cancel.
        return std::string_view(answer) == "ok";
    }
    if (headless()) {
        printLine(caption, text);
        return false;
    }
    int pressed = showBox(caption, text, SDL_MESSAGEBOX_WARNING, true);
    if (pressed == -2) printLine(caption, text);
    return pressed == kOk;
}

}  // namespace vexil::sys
