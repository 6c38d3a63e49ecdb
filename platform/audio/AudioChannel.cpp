/*
 * Turns float volume and pan into the audio kit's integers, dropping the fraction. Values are
 * limited before the cast because converting a float outside the int range is undefined, and NaN
 * gives 0.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexil {
namespace {

int32_t truncateToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float low = float(std::numeric_limits<int32_t>::min());
    constexpr float high = 2147483520.0f;  // the largest float below 2^31
    return int32_t(std::trunc(std::clamp(value, low, high)));
}

}  // namespace

int32_t kitVolume(float volume) { return truncateToInt(volume * 255.0f); }
int32_t kitPan(float pan) { return truncateToInt((pan + 1.0f) * 127.5f); }

}  // namespace vexil
