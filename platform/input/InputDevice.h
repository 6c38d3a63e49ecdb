// One input device as programs see it: pressed states, press counters, a small queue of
// presses and analogue axes. Keyboard, mouse and joysticks build on it.
#pragma once

#include <array>
#include <cstdint>

namespace vexil {

class InputDevice {
public:
    static constexpr int kCodes = 256;
    static constexpr int kAxes = 32;
    static constexpr uint32_t kQueueSize = 32;

    virtual ~InputDevice() = default;
    // Brings the state up to date; every query runs it first.
    virtual void update() {}

    // A press: held, counted, and queued while fewer than 32 presses wait. True when queued.
    bool downEvent(int code);
    void upEvent(int code);
    // A press only when the code was not held; a release otherwise.
    void setState(int code, bool pressed);
    void reset();
    void flush();

    bool isDown(int code);
    // The presses since the last call for this code or the last flush.
    int hit(int code);
    // The oldest queued press, or 0.
    int next();
    float axis(int index);

    void setAxis(int index, float value) { axes_[index] = value; }
    float axisValue(int index) const { return axes_[index]; }

protected:
    static bool validCode(int code) { return code >= 0 && code < kCodes; }
    bool held(int code) const { return validCode(code) && down_[code]; }
    bool queueEmpty() const { return put_ == get_; }
    uint32_t put() const { return put_; }
    uint32_t get() const { return get_; }
    // Takes the oldest queued code; the queue must not be empty.
    int take();

private:
    std::array<float, kAxes> axes_{};
    std::array<int32_t, kCodes> hits_{};
    std::array<uint8_t, kCodes> down_{};
    std::array<int32_t, kQueueSize> queue_{};
    uint32_t put_ = 0, get_ = 0;
};

}  // namespace vexil
