#include "platform/input/KeyCharacters.h"

#include <SDL.h>

#include <string_view>

#include "platform/KeyNumbering.h"

namespace vexil {
namespace {

// Shifted ASCII punctuation of the standard layout; layouts that differ produce their
// characters through text input.
int shifted(int character) {
    constexpr std::string_view plain = "1234567890-=[];'`\\,./";
    constexpr std::string_view shift = "!@#$%^&*()_+{}:\"~|<>?";
    if (character >= 'a' && character <= 'z') return character - 32;
    // Latin-1 lower-case letters (but the division sign) have their capital 32 below.
    if (character >= 0xE0 && character <= 0xFE && character != 0xF7) return character - 32;
    size_t at = plain.find(char(character));
    return at == std::string_view::npos ? character : shift[at];
}

int controlled(int character) {
    if (character >= 'a' && character <= 'z') return character - 'a' + 1;
    switch (character) {
        case '[': return 27;
        case '\\': return 28;
        case ']': return 29;
        default: return 0;
    }
}

int keypadCharacter(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_MULTIPLY: return '*';
        case SDLK_KP_MINUS: return '-';
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_DIVIDE: return '/';
        case SDLK_KP_ENTER: return '\r';
        default: return 0;
    }
}

}  // namespace

int navigationCharacter(int code) {
    switch (code) {
        case 199: return 1;
        case 207: return 2;
        case 210: return 3;
        case 211: return 4;
        case 201: return 5;
        case 209: return 6;
        case 200: return 28;
        case 208: return 29;
        case 205: return 30;
        case 203: return 31;
        default: return 0;
    }
}

int layoutCharacter(int code, KeyModifiers modifiers) {
    SDL_Scancode scancode = scancodeOf(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
    if (key & SDLK_SCANCODE_MASK) return keypadCharacter(key);
    if (key <= 0 || key > 0xFF || key == SDLK_DELETE) return 0;
    int character = int(key);
    // Ctrl with Alt is the layout's third level, which only text input knows.
    if (modifiers.ctrl && modifiers.alt) return 0;
    if (modifiers.ctrl) return character < 0x20 ? character : controlled(character);
    return modifiers.shift ? shifted(character) : character;
}

}  // namespace vexil
