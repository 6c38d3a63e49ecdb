// The audio driver over a loopback device: the cost of starting and stopping a playback, and
// of mixing 32 looping channels.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/audio/AudioDriver.h"

namespace {

using vexil::AudioDriver;
using vexil::AudioKit;

// Writes half a second of mono sound, 22,050 samples at 44,100 Hz. At 440 Hz that is exactly 220
// cycles, so the tone loops without a jump at the seam.
std::string writeTone() {
    std::string path = (std::filesystem::temp_directory_path() / "vexil_bench_tone.wav").string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * 440 * double(i) / 44100));
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    // Closing completes the WAV file, so this has to come before the path is handed to loadSound.
    sf_close(file);
    return path;
}

// Counts processor time over all threads of the process, so time spent waiting does not enter the
// result.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_PlayAndStopChannel(benchmark::State& state) {
    AudioDriver driver(AudioKit::openLoopback());
    vexil::Sound* sound = driver.loadSound(writeTone(), false);
    for (auto _ : state) {
        vexil::AudioChannel* channel = sound->play();
        channel->stop();
        benchmark::DoNotOptimize(channel);
    }
}
BENCHMARK(BM_PlayAndStopChannel)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_Mix32LoopingChannels(benchmark::State& state) {
    AudioDriver driver(AudioKit::openLoopback());
    vexil::Sound* sound = driver.loadSound(writeTone(), false);
    sound->setLoop(true);
    for (int i = 0; i < AudioKit::kChannelCount; ++i) sound->play();
    constexpr size_t kSeconds = 10;
    // Room for one second at two samples per frame; each render call below overwrites it.
    std::vector<int16_t> out(AudioKit::kMixRate * 2);
    for (auto _ : state) {
        double start = cpuSeconds();
        for (size_t second = 0; second < kSeconds; ++second) driver.kit().render(out.data(), AudioKit::kMixRate);
        // Processor seconds per second of sound: 0.5 s spent on the 10 rendered seconds would give
        // 0.05.
        state.counters["cpu_per_realtime"] = (cpuSeconds() - start) / double(kSeconds);
    }
}
BENCHMARK(BM_Mix32LoopingChannels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
