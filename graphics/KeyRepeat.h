// Key repeat of the console's line editor: the key taken last repeats while it is held, first
// after 280 ms and then every 40 ms. Each repeat advances the last-repeat time by the delay
// just used, so repeats keep a fixed rate however late they are noticed.
#pragma once

#include <cstdint>

namespace vexil::graphics {

class KeyRepeat {
public:
    static constexpr uint32_t kFirstDelay = 280;
    static constexpr uint32_t kNextDelay = 40;

    // A new key, taken at `now` (milliseconds).
    void press(int code, int character, uint32_t now) {
        code_ = code;
        character_ = character;
        last_ = now;
        delay_ = kFirstDelay;
    }
    // The key that would repeat, 0 for none.
    int code() const { return code_; }
    // The character of a repeat due at `now`, or 0; a key no longer held is forgotten.
    int repeat(bool held, uint32_t now) {
        if (code_ == 0) return 0;
        if (!held) {
            code_ = 0;
            return 0;
        }
        if (now - last_ <= delay_) return 0;
        last_ += delay_;
        delay_ = kNextDelay;
        return character_;
    }

private:
    int code_ = 0, character_ = 0;
    uint32_t last_ = 0, delay_ = kFirstDelay;
};

}  // namespace vexil::graphics
