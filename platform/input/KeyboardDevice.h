// The keyboard: fed by the window's key events, or, while acquired (full screen with direct
// input), reading the key events straight from the event queue 32 at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Drivers.h"
#include "platform/input/InputDevice.h"

union SDL_Event;

namespace vexil {

class AppWindow;

class KeyboardDevice final : public InputDevice {
public:
    explicit KeyboardDevice(AppWindow& window) : window_(window) {}

    void update() override;
    bool acquire();
    void release() { acquired_ = false; }
    bool acquired() const { return acquired_; }

    // A press from the window; the text that follows it belongs to the queued press.
    void keyDown(int code);
    void keyText(std::string_view utf8);
    // Direct reading: one key or text event.
    void apply(const SDL_Event& event);

    // Takes the oldest queued key and gives its character, 0 when nothing is queued or the key
    // has no character.
    int nextCharacter() { return nextKey().character; }
    // Takes the oldest queued key with its character; code 0 when nothing is queued.
    QueuedKey nextKey();
    // The character of a key under the modifiers held now.
    int toAscii(int code);

private:
    void readQueuedEvents();

    AppWindow& window_;
    bool acquired_ = false;
    // Per queue slot: the character text input gave for that press, -1 when it gave none.
    std::array<int16_t, kQueueSize> text_{};
    std::optional<uint32_t> textSlot_;
};

// The one character 0-255 a UTF-8 text consists of; 0 for anything else.
int singleCharacter(std::string_view utf8);

}  // namespace vexil
