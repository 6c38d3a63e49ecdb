/*
 * Writes pure tones to disk through libsndfile and measures what a render gives back. Interleaved
 * 16-bit output goes through split first; then rms tells the loudness of a side, or toneLevel the
 * strength of one pitch in it. The functions share no state.
 */
#include "tests/unit/AudioTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vexil::test {

void writeTone(const std::string& path, double hertz, double seconds, int rate, int channels, int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    // Format 0 selects WAV; other values combine a libsndfile container and encoding.
    info.format = format ? format : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("can't write " + path);
    const auto frames = size_t(seconds * rate);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[f * size_t(channels) + size_t(c)] =
                float(0.8 * std::sin(2 * std::numbers::pi * hertz * double(f) / rate));
    sf_writef_float(file, samples.data(), sf_count_t(frames));
    sf_close(file);
}

double toneLevel(const std::vector<float>& signal, double hertz, int rate) {
    const double w = 2 * std::numbers::pi * hertz / rate, coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : signal) {
        double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The last two states give the squared magnitude without complex numbers; rounding can push it
    // just below zero, hence the clamp before the root.
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return signal.empty() ? 0 : std::sqrt(std::max(power, 0.0)) / double(signal.size());
}

double rms(const std::vector<float>& signal) {
    double sum = 0;
    for (float x : signal) sum += double(x) * x;
    return signal.empty() ? 0 : std::sqrt(sum / double(signal.size()));
}

Stereo split(const std::vector<int16_t>& interleaved) {
    Stereo out;
    // A trailing sample without a partner is dropped.
    for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        out.left.push_back(float(interleaved[i]) / 32768.0f);
        out.right.push_back(float(interleaved[i + 1]) / 32768.0f);
    }
    return out;
}

}  // namespace vexil::test
