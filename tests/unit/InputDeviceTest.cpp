// Device semantics: pressed states, hit counters, the 32-press queue, flush and reset; joystick
// scaling, polling and re-acquisition over a fake source and clock; key characters.
#include <gtest/gtest.h>

#include "platform/KeyNumbering.h"
#include "platform/input/InputDevice.h"
#include "platform/input/JoystickDevice.h"
#include "platform/input/KeyCharacters.h"
#include "platform/input/KeyboardDevice.h"

using namespace vexil;

TEST(InputDevice, PressesAreHeldCountedAndQueued) {
    InputDevice device;
    // Three full presses leave code 30 released, with a count of 3 and three queue entries.
    // Reading the count leaves the queue alone, so next still returns all three, ahead of the
    // later 31.
    for (int i = 0; i < 3; ++i) {
        device.downEvent(30);
        device.upEvent(30);
    }
    device.downEvent(31);
    EXPECT_EQ(device.hit(30), 3);
    EXPECT_EQ(device.hit(30), 0) << "a hit query clears the count";
    EXPECT_FALSE(device.isDown(30));
    EXPECT_TRUE(device.isDown(31));
    EXPECT_EQ(device.next(), 30);
    EXPECT_EQ(device.next(), 30);
    EXPECT_EQ(device.next(), 30);
    EXPECT_EQ(device.next(), 31);
    EXPECT_EQ(device.next(), 0);
    EXPECT_EQ(device.hit(-1) + device.hit(256) + device.isDown(1000), 0) << "codes outside 0-255 read 0";
}

TEST(InputDevice, TheQueueHoldsThirtyTwoPressesAndCountsTheRest) {
    InputDevice device;
    // downEvent does not look at the held state: 32 downs without a release are 32 presses. Its
    // result tells whether the press found room in the queue.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(device.downEvent(16));
    EXPECT_FALSE(device.downEvent(17)) << "the 33rd press is not queued";
    // A press that does not fit in the queue is still counted.
    EXPECT_EQ(device.hit(17), 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(device.next(), 16);
    EXPECT_EQ(device.next(), 0);
    EXPECT_TRUE(device.downEvent(18)) << "room again once read";
    EXPECT_EQ(device.next(), 18);
}

TEST(InputDevice, SetStateRaisesAPressOnlyOnAChange) {
    InputDevice device;
    device.setState(1, true);
    // Repeating the same state is no change, so it adds neither a count nor a queue entry. The
    // release below adds none either, which leaves a single 1 in the queue.
    device.setState(1, true);
    EXPECT_EQ(device.hit(1), 1);
    device.setState(1, false);
    EXPECT_FALSE(device.isDown(1));
    EXPECT_EQ(device.next(), 1);
    EXPECT_EQ(device.next(), 0);
}

TEST(InputDevice, FlushKeepsHeldKeysAndAxesResetClearsEverything) {
    InputDevice device;
    device.downEvent(5);
    device.setAxis(0, 12.0f);
    device.flush();
    EXPECT_TRUE(device.isDown(5));
    EXPECT_EQ(device.hit(5), 0);
    EXPECT_EQ(device.next(), 0);
    EXPECT_EQ(device.axis(0), 12.0f);
    // A press after the flush gives reset a count and a queue entry to clear.
    device.downEvent(6);
    device.reset();
    EXPECT_FALSE(device.isDown(5));
    EXPECT_EQ(device.hit(6), 0);
    EXPECT_EQ(device.next(), 0);
    EXPECT_EQ(device.axis(0), 0.0f);
}

namespace {

// Stands in for a real device: the test sets readings and attached, and the counters show how
// often the device polled and acquired. Both poll and acquire succeed exactly while attached is
// true.
struct FakeJoystick final : JoystickSource {
    JoystickState readings;
    // The lowest value and the span, not the highest value: -32768 + 65535 = 32767.
    AxisRange axisRange{-32768, 65535};
    bool attached = true;
    int polls = 0, acquisitions = 0;
    int type() const override { return 2; }
    AxisRange range(int) const override { return axisRange; }
    bool poll() override {
        ++polls;
        return attached;
    }
    bool acquire() override {
        ++acquisitions;
        return attached;
    }
    bool read(JoystickState& state) override {
        state = readings;
        return true;
    }
};

std::unique_ptr<FakeJoystick> fakeWithRange(AxisRange range) {
    auto fake = std::make_unique<FakeJoystick>();
    fake->axisRange = range;
    return fake;
}

// A joystick over a fake source, with a clock the test moves and a count of pumps.
struct Joystick {
    uint32_t now = 1000;
    int pumps = 0;
    // Points into the fake that device owns, so it is valid only as long as device is.
    FakeJoystick* source;
    // Declared last, so the clock and pump count its callbacks use are initialised before it is
    // built. The callbacks capture this, so a copied or moved Joystick would leave them pointing
    // at the old one.
    JoystickDevice device;
    explicit Joystick(AxisRange range = {-32768, 65535}) : Joystick(fakeWithRange(range)) {}
    // Members are initialised in declaration order, so source takes the raw pointer before the
    // fake is moved into device.
    explicit Joystick(std::unique_ptr<FakeJoystick> fake)
        : source(fake.get()),
          device(
              std::move(fake), [this] { ++pumps; }, [this] { return now; }) {}
};

}  // namespace

TEST(Joystick, AxesScaleFromTheirRangeAndMissingAxesReadMinusOne) {
    Joystick joystick;
    // Set before the first axis call: the clock stands still in this test, so later calls would
    // not poll for new readings.
    joystick.source->readings.axes = {-32768, 32767, 0, 0, 0, 0, 0, 0};
    EXPECT_FLOAT_EQ(joystick.device.axis(0), -1.0f);
    EXPECT_FLOAT_EQ(joystick.device.axis(1), 1.0f);
    // Zero is not quite the middle of the range: 2 * 32768 / 65535 - 1 is about 0.000015, hence
    // the tolerance.
    EXPECT_NEAR(joystick.device.axis(2), 0.0f, 1e-4f) << "the centre of -32768..32767";

    Joystick unsignedAxes({0, 65535});
    EXPECT_FLOAT_EQ(unsignedAxes.device.axis(2), -1.0f) << "an axis the device lacks reads 0, the bottom of its range";
    // A span of 0 could not be used as a divisor when scaling.
    Joystick emptyRange({0, 0});
    emptyRange.source->readings.axes[0] = 65535;
    EXPECT_FLOAT_EQ(emptyRange.device.axis(0), 1.0f) << "an empty range counts as 0..65535";
}

TEST(Joystick, DirectionThresholdsAreAThirdExclusive) {
    // 0.33333334f is the float nearest to one third and must still give 0, while 0.3334f is past
    // the threshold.
    const std::pair<float, int> cases[] = {{0.0f, 0},         {0.4f, 1},    {-0.4f, -1}, {0.33333334f, 0},
                                           {-0.33333334f, 0}, {0.3334f, 1}, {-1.0f, -1}, {1.0f, 1}};
    for (auto [value, direction] : cases) EXPECT_EQ(axisDirection(value), direction) << value;
}

TEST(Joystick, PollsAtMostEveryThreeMillisecondsAndRaisesButtonPresses) {
    Joystick joystick;
    joystick.source->readings.buttons[0] = true;
    // Button index 0 is code 1. Querying the device is what triggers an update; no separate poll
    // call is needed.
    EXPECT_TRUE(joystick.device.isDown(1));
    EXPECT_EQ(joystick.source->acquisitions, 1) << "the first update acquires the device";
    joystick.source->readings.buttons[0] = false;
    joystick.now += 2;
    EXPECT_TRUE(joystick.device.isDown(1)) << "2 ms after the last poll the state stays";
    EXPECT_EQ(joystick.source->polls, 1);
    // Now 3 ms have passed since the poll at 1000, so this query polls again and sees the release.
    joystick.now += 1;
    EXPECT_FALSE(joystick.device.isDown(1));
    EXPECT_EQ(joystick.source->polls, 2);
    // Two polls saw the button, once down and once up, and only the change to down counts as a
    // press.
    EXPECT_EQ(joystick.device.hit(1), 1);
    EXPECT_EQ(joystick.device.next(), 1);
}

TEST(Joystick, ALostDeviceKeepsItsStateAndIsAcquiredAgain) {
    Joystick joystick;
    joystick.source->readings.axes[0] = 32767;
    EXPECT_FLOAT_EQ(joystick.device.axis(0), 1.0f);
    joystick.source->attached = false;
    joystick.source->readings.axes[0] = -32768;
    // Moves past the 3 ms limit, so the next query really reaches the source and finds it gone.
    // The new reading of -32768 must not show while acquisition fails.
    joystick.now += 10;
    EXPECT_FLOAT_EQ(joystick.device.axis(0), 1.0f);
    EXPECT_EQ(joystick.pumps, 2) << "the pump runs before each acquisition";
    joystick.source->attached = true;
    joystick.now += 10;
    EXPECT_FLOAT_EQ(joystick.device.axis(0), -1.0f);
    // One acquisition at the start, one that failed and one that succeeded. The last happens
    // although the fake's poll would succeed again, so a lost device has to be acquired before it
    // is read.
    EXPECT_EQ(joystick.source->acquisitions, 3);
}

TEST(KeyCharacters, NavigationKeysGiveControlCodes) {
    // The last two codes, 202 and 30, have no navigation character and give 0.
    const std::pair<int, int> cases[] = {{199, 1},  {207, 2},  {210, 3},  {211, 4},  {201, 5}, {209, 6},
                                         {200, 28}, {208, 29}, {205, 30}, {203, 31}, {202, 0}, {30, 0}};
    for (auto [code, character] : cases) EXPECT_EQ(navigationCharacter(code), character) << code;
}

TEST(KeyCharacters, TextInputGivesOneCharacterOfLatin1) {
    // The text is UTF-8: C3 A9 decodes to 3 * 64 + 41 = 233. The euro sign lies above 255, and C1
    // BF is an overlong form of 127, so both give 0, as do empty text and two characters.
    const std::pair<const char*, int> cases[] = {{"a", 97}, {"A", 65}, {"\xC3\xA9", 233}, {"\xE2\x82\xAC", 0},
                                                 {"ab", 0}, {"", 0},   {"\xC2\x80", 128}, {"\xC1\xBF", 0}};
    for (auto [text, character] : cases) EXPECT_EQ(singleCharacter(text), character) << text;
}

TEST(KeyNumbering, EveryCodeTurnsBackIntoAKeyWithThatCode) {
    int keys = 0;
    for (int code = 1; code < 256; ++code) {
        SDL_Scancode scancode = scancodeOf(code);
        // Codes without a key are skipped, so the count below is needed to keep an almost empty
        // mapping from passing.
        if (scancode == SDL_SCANCODE_UNKNOWN) continue;
        ++keys;
        EXPECT_EQ(keyCodeOf(scancode), code);
    }
    EXPECT_GE(keys, 104) << "a full PC keyboard";
    // The round trip would also hold if two codes were swapped in both directions, so these two
    // are pinned to fixed numbers.
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_KP_ENTER), 156);
    EXPECT_EQ(keyCodeOf(SDL_SCANCODE_RALT), 184);
}
