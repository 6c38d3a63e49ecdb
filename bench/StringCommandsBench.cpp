// Mid, Instr and Replace on a 100 KB text, next to the std::string operation that does the same.
// Only the call is timed (with the release of its result): the argument strings a program would
// pass are copied from the text before each call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "basic/StringCommands.h"
#include "bench/Figures.h"
#include "host/RuntimeModule.h"

namespace vexil::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCalls = 10'000;
constexpr size_t kTextSize = 100 * 1024;

// Sentences of plain words, "fox" once in about every 1 KB, and "needle" only near the end.
const std::string& text() {
    static const std::string text = [] {
        const std::string sentence = "the quick brown fox jumps over the lazy dog; ";
        std::string built;
        for (int i = 0; built.size() < kTextSize - 200; ++i)
            built += i % 22 == 0 ? sentence : "pack my box with five dozen liquor jugs now. ";
        built += "a needle in the hay";
        built.resize(kTextSize, '.');
        return built;
    }();
    return text;
}

constexpr int32_t kMidStart = 50'001;
constexpr int32_t kMidCount = 100;
const std::string kNeedle = "needle";
const std::string kFind = "fox";
const std::string kReplacement = "wolves";

// Runs `call` kCalls times, timing each call alone, and reports the timed total.
template <class Prepare, class Call>
void timedCalls(benchmark::State& state, Prepare prepare, Call call) {
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < kCalls; ++i) {
            auto arguments = prepare();
            auto start = Clock::now();
            call(arguments);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
    }
    state.counters[kPerItem] = secondsPerItem(kCalls);
}

struct Strings {
    vxStr* text;
    vxStr* find;
    vxStr* replacement;
};

Strings copies() { return {strings::create(text()), strings::create(kFind), strings::create(kReplacement)}; }

void midCommand(benchmark::State& state) {
    basicModule().create();
    timedCalls(
        state, [] { return strings::create(text()); },
        [](vxStr* argument) {
            vxStr* part = Mid(argument, kMidStart, kMidCount);
            benchmark::DoNotOptimize(part->text.data());
            strings::release(part);
        });
    basicModule().destroy();
}

void midStd(benchmark::State& state) {
    timedCalls(
        state, [] { return 0; },
        [](int) {
            std::string part = text().substr(kMidStart - 1, kMidCount);
            benchmark::DoNotOptimize(part.data());
        });
}

void instrCommand(benchmark::State& state) {
    basicModule().create();
    timedCalls(
        state,
        [] {
            return std::pair{strings::create(text()), strings::create(kNeedle)};
        },
        [](std::pair<vxStr*, vxStr*> arguments) {
            benchmark::DoNotOptimize(Instr(arguments.first, arguments.second, 1));
        });
    basicModule().destroy();
}

void instrStd(benchmark::State& state) {
    timedCalls(
        state, [] { return 0; }, [](int) { benchmark::DoNotOptimize(text().find(kNeedle, 0)); });
}

void replaceCommand(benchmark::State& state) {
    basicModule().create();
    timedCalls(state, copies, [](Strings arguments) {
        vxStr* result = Replace(arguments.text, arguments.find, arguments.replacement);
        benchmark::DoNotOptimize(result->text.data());
        strings::release(result);
    });
    basicModule().destroy();
}

// The usual find-and-replace loop on a copy of the text.
void replaceStd(benchmark::State& state) {
    timedCalls(
        state, [] { return text(); },
        [](std::string& argument) {
            std::string copy = std::move(argument);  // freed inside the timed call, like the command's
            for (size_t at = copy.find(kFind); at != std::string::npos; at = copy.find(kFind, at + kReplacement.size()))
                copy.replace(at, kFind.size(), kReplacement);
            benchmark::DoNotOptimize(copy.data());
        });
}

const bool registered = [] {
    for (auto* benchmark : {benchmark::RegisterBenchmark("StringMid/Command", midCommand),
                            benchmark::RegisterBenchmark("StringMid/StdString", midStd),
                            benchmark::RegisterBenchmark("StringInstr/Command", instrCommand),
                            benchmark::RegisterBenchmark("StringInstr/StdString", instrStd),
                            benchmark::RegisterBenchmark("StringReplace/Command", replaceCommand),
                            benchmark::RegisterBenchmark("StringReplace/StdString", replaceStd)})
        benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    return true;
}();

}  // namespace
}  // namespace vexil::bench
