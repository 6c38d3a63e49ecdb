/*
 * Queues key presses with the text they produced and hands them out as characters. Window calls
 * and queued SDL events both end in keyDown() and keyText(); text_ runs parallel to the key queue,
 * and textSlot_ marks the press still open for text. Text therefore has to arrive after its own
 * press and before the next one.
 */
#include "platform/input/KeyboardDevice.h"

#include <SDL.h>

#include "platform/AppWindow.h"
#include "platform/KeyNumbering.h"
#include "platform/input/KeyCharacters.h"

namespace vexil {

int singleCharacter(std::string_view utf8) {
    if (utf8.size() == 1) return uint8_t(utf8[0]) < 0x80 ? uint8_t(utf8[0]) : 0;
    // Two bytes 110xxxxx 10xxxxxx hold U+0080 to U+07FF; only U+0080 to U+00FF fit.
    if (utf8.size() == 2 && (uint8_t(utf8[0]) & 0xE0) == 0xC0 && (uint8_t(utf8[1]) & 0xC0) == 0x80) {
        // For é, the bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
        int character = (uint8_t(utf8[0]) & 0x1F) << 6 | (uint8_t(utf8[1]) & 0x3F);
        return character >= 0x80 && character <= 0xFF ? character : 0;
    }
    return 0;
}

void KeyboardDevice::update() {
    if (acquired_)
        readQueuedEvents();
    else
        window_.idle();
}

bool KeyboardDevice::acquire() {
    acquired_ = true;
    return true;
}

// Direct reading: the key events still waiting in the event queue, up to 32 per update.
void KeyboardDevice::readQueuedEvents() {
    SDL_PumpEvents();
    SDL_Event events[kQueueSize];
    // The type range also takes key releases and text-editing events off the queue; apply()
    // ignores the latter.
    int count = SDL_PeepEvents(events, int(kQueueSize), SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT);
    for (int i = 0; i < count; ++i) apply(events[i]);
}

void KeyboardDevice::apply(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        keyText(event.text.text);
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        int code = keyCodeOf(event.key.keysym.scancode);
        if (code == 0) return;
        if (event.type == SDL_KEYUP)
            upEvent(code);
        else if (!event.key.repeat)
            keyDown(code);
    }
}

void KeyboardDevice::keyDown(int code) {
    // Cleared before the press is tried, so text after a refused press can't attach to an older
    // one.
    textSlot_.reset();
    if (!downEvent(code)) return;
    uint32_t slot = put() - 1;
    text_[slot % kQueueSize] = -1;
    textSlot_ = slot;
}

void KeyboardDevice::keyText(std::string_view utf8) {
    // Only the press just queued, and only while it waits.
    if (!textSlot_ || *textSlot_ + 1 != put() || *textSlot_ < get()) return;
    text_[*textSlot_ % kQueueSize] = int16_t(singleCharacter(utf8));
    textSlot_.reset();
}

QueuedKey KeyboardDevice::nextKey() {
    update();
    if (queueEmpty()) return {};
    // Read before take(), while get() still names this key's slot.
    int16_t text = text_[get() % kQueueSize];
    int code = take();
    if (int control = navigationCharacter(code)) return {code, control};
    // A stored 0 means text came but didn't fit one character, and stays 0; only -1 falls back to
    // the layout.
    return {code, text >= 0 ? text : toAscii(code)};
}

int KeyboardDevice::toAscii(int code) {
    if (int control = navigationCharacter(code)) return control;
    KeyModifiers modifiers{held(42) || held(54), held(29) || held(157), held(56) || held(184)};
    return layoutCharacter(code, modifiers);
}

}  // namespace vexil
