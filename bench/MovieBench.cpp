// Movies from program code: a 640 x 480 H.264 clip (made with the ffmpeg command at start)
// decoded and drawn by DrawMovie, at its own size and stretched to 1024 x 768, in frames per
// second, next to the ffmpeg command decoding the same clip to nothing (single-threaded, as the
// runtime decodes, and with its default threads): by ffmpeg's own timing of the decoding, and
// for the whole process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/ProgramPhases.h"
#include "bench/guest/movie.h"

namespace {

namespace fs = std::filesystem;

const fs::path& clipFolder() {
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("vexil_movie_bench_" + std::to_string(getpid()));
        fs::create_directories(made);
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=s=640x480:r=30 -frames:v " +
            std::to_string(MOVIE_BENCH_FRAMES) + " -c:v libx264 -pix_fmt yuv420p '" +
            (made / MOVIE_BENCH_CLIP).string() + "'";
        if (std::system(command.c_str()) != 0) made.clear();
        return made;
    }();
    return folder;
}

struct FfmpegTimes {
    double wall = 0;    // the whole process, start-up included
    double decode = 0;  // ffmpeg's own figure for the decoding (-benchmark rtime)
};

// The ffmpeg command decoding the clip to the null muxer.
FfmpegTimes ffmpegTimes(const char* threads) {
    const std::string command = std::string("ffmpeg -nostdin -hide_banner -nostats -benchmark -threads ") + threads +
                                " -i '" + (clipFolder() / MOVIE_BENCH_CLIP).string() + "' -f null - 2>&1";
    const auto start = std::chrono::steady_clock::now();
    FILE* output = popen(command.c_str(), "r");
    if (!output) throw std::runtime_error("ffmpeg could not be started");
    FfmpegTimes times;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        if (const char* at = std::strstr(line, "rtime=")) times.decode = std::atof(at + 6);
    }
    const int status = pclose(output);
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0 || times.decode <= 0) throw std::runtime_error("ffmpeg failed");
    return times;
}

void MovieDecodeAndDraw(benchmark::State& state) {
    if (clipFolder().empty()) {
        state.SkipWithError("the clip could not be made (is ffmpeg with libx264 installed?)");
        return;
    }
    for (auto _ : state) {
        try {
            const auto t = vexil::bench::timeProgramPhases(VEXIL_BENCH_MOVIE_MODULE, 4, "offscreen", clipFolder());
            const double ownSize = MOVIE_BENCH_FRAMES / (t[1] - t[0]);
            const double stretched = MOVIE_BENCH_FRAMES / (t[3] - t[2]);
            const FfmpegTimes one = ffmpegTimes("1"), automatic = ffmpegTimes("0");
            state.counters["DrawMovie_640x480_fps"] = ownSize;
            state.counters["DrawMovie_1024x768_fps"] = stretched;
            state.counters["ffmpeg_1thread_fps"] = MOVIE_BENCH_FRAMES / one.decode;
            state.counters["ffmpeg_1thread_process_fps"] = MOVIE_BENCH_FRAMES / one.wall;
            state.counters["ffmpeg_auto_fps"] = MOVIE_BENCH_FRAMES / automatic.decode;
            state.counters["DrawMovie/ffmpeg_1thread"] = ownSize / (MOVIE_BENCH_FRAMES / one.decode);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
}
BENCHMARK(MovieDecodeAndDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!clipFolder().empty()) fs::remove_all(clipFolder());
}
