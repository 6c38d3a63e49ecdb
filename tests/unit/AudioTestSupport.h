// Sound fixtures written by code, and measurements of rendered stereo output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexil::test {

// A sine tone as a file of the given libsndfile format (16-bit WAV by default).
void writeTone(const std::string& path, double hertz, double seconds, int rate = 44100, int channels = 1,
               int format = 0);

struct Stereo {
    std::vector<float> left, right;  // -1..1
};

// Magnitude of one frequency in a signal (Goertzel), normalised so a full-scale sine gives 0.5.
double toneLevel(const std::vector<float>& signal, double hertz, int rate = 44100);
double rms(const std::vector<float>& signal);
Stereo split(const std::vector<int16_t>& interleaved);

}  // namespace vexil::test
