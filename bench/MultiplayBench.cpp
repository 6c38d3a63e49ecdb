// The session layer between processes on loopback: reliable round trips between two players,
// and one host fanning unreliable messages out to 8 joiners.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/multiplay/Session.h"
#include "platform/multiplay/Wire.h"

namespace {

using namespace vexil::multiplay;
using Clock = std::chrono::steady_clock;

bool keepWaiting() { return true; }

// Builds a message as the header followed by 'x' filler. Bytes 0 to 3 hold the sending player and
// bytes 4 to 7 the receiving one, both in the machine's own byte order. Byte 8 is set to 1 for
// ordinary messages, and the fan-out benchmark changes it to 2 for its end mark.
std::vector<uint8_t> message(uint32_t from, uint32_t to, size_t textBytes) {
    std::vector<uint8_t> bytes(kPlayerHeaderBytes + textBytes, 'x');
    std::memcpy(bytes.data(), &from, 4);
    std::memcpy(bytes.data() + 4, &to, 4);
    bytes[8] = 1;
    return bytes;
}

// Waits for the next event of `kind`; false after 10 s.
bool await(Session& session, SessionEvent::Kind kind, SessionEvent& event) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        // Empties the queue before waiting again. Events of other kinds are dropped here, so a
        // caller can't await them later, and `event` is overwritten even when the result is false.
        while (session.nextEvent(event))
            if (event.kind == kind) return true;
        session.waitForEvent(20);
    }
    return false;
}

// Children join the session hosted on the port sent through `pipe`, create a player and run
// `work`; the exit status is what `work` returns.
template <class Work>
pid_t spawnJoiner(int portPipe, Work work) {
    // Joiners are forked before the host session exists, so they inherit nothing of it. They block
    // on the pipe until the host's port is known.
    pid_t pid = fork();
    if (pid != 0) return pid;
    uint16_t port = 0;
    if (read(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    int status = 1;
    {
        // The inner block destroys the session before _exit, which runs no destructors of its own.
        auto session = Session::join("bench", "127.0.0.1", port, keepWaiting);
        if (session) status = work(*session, session->createPlayer("joiner"));
    }
    // _exit rather than exit, so that the child doesn't run the benchmark process's exit handlers
    // or flush its copy of the buffered output.
    _exit(status);
}

void BM_ReliableRoundTrip100Bytes(benchmark::State& state) {
    constexpr int kMessages = 10000;
    int pipes[2];
    if (pipe(pipes) != 0) return state.SkipWithError("pipe");
    pid_t child = spawnJoiner(pipes[0], [](Session& session, uint32_t self) {
        SessionEvent event;
        for (int i = 0; i < kMessages; ++i) {
            if (!await(session, SessionEvent::Kind::Message, event)) return 1;
            uint32_t from;
            std::memcpy(&from, event.message.data(), 4);
            // The reply goes back to the player number read from the start of the ping, and is 100
            // bytes long with its header, like the ping.
            session.send(message(self, from, 100 - kPlayerHeaderBytes), true);
        }
        SessionEvent last;
        await(session, SessionEvent::Kind::PlayerDestroyed, last);  // the host leaving
        return 0;
    });
    auto host = Session::host("bench", 0);
    uint16_t port = host->port();
    write(pipes[1], &port, sizeof port);
    uint32_t self = host->createPlayer("host");
    SessionEvent event;
    if (!await(*host, SessionEvent::Kind::PlayerCreated, event)) return state.SkipWithError("no joiner");
    std::vector<uint8_t> ping = message(self, event.player, 100 - kPlayerHeaderBytes);
    std::vector<double> microseconds;
    for (auto _ : state) {
        // Only one message is under way at a time, so each sample is a whole round trip and no
        // queueing is measured.
        for (int i = 0; i < kMessages; ++i) {
            auto start = Clock::now();
            host->send(ping, true);
            if (!await(*host, SessionEvent::Kind::Message, event)) return state.SkipWithError("lost");
            microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    // The host has to leave before the wait: the child is awaiting PlayerDestroyed, and in the
    // other order both would sit until its 10 s ran out.
    host.reset();
    waitpid(child, nullptr, 0);
    std::sort(microseconds.begin(), microseconds.end());
    // With 10,000 sorted samples the median is at index 5,000 and the 99th percentile at index
    // 9,900.
    state.counters["median_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
}
// One iteration only, because the child answers exactly kMessages pings and would leave those of a
// second iteration unanswered.
BENCHMARK(BM_ReliableRoundTrip100Bytes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FanOut64BytesTo8Joiners(benchmark::State& state) {
    constexpr int kJoiners = 8, kBroadcasts = 50000;
    int pipes[2], counts[2];
    if (pipe(pipes) != 0 || pipe(counts) != 0) return state.SkipWithError("pipe");
    std::vector<pid_t> children;
    for (int i = 0; i < kJoiners; ++i)
        children.push_back(spawnJoiner(pipes[0], [&](Session& session, uint32_t) {
            int received = 0;
            SessionEvent event;
            while (await(session, SessionEvent::Kind::Message, event)) {
                if (event.message[8] == 2) break;  // the reliable end mark
                ++received;
            }
            // All joiners share this pipe. A write as small as one int is atomic, so their counts
            // can't mix.
            write(counts[1], &received, sizeof received);
            return 0;
        }));
    auto host = Session::host("bench", 0);
    uint16_t port = host->port();
    uint32_t self = host->createPlayer("host");
    SessionEvent event;
    // The port is written once per joiner, and each must have created its player before the next
    // is let in. Which child reads which copy doesn't matter.
    for (int i = 0; i < kJoiners; ++i) {
        write(pipes[1], &port, sizeof port);
        if (!await(*host, SessionEvent::Kind::PlayerCreated, event)) return state.SkipWithError("joiner missing");
    }
    std::vector<uint8_t> tick = message(self, 0, 64 - kPlayerHeaderBytes);
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The clock covers the send calls alone, not the arrival of the messages.
        for (int i = 0; i < kBroadcasts; ++i) host->send(tick, false);
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::vector<uint8_t> end = message(self, 0, 0);
    end[8] = 2;
    // Sent reliably, since a joiner that missed the end mark would wait 10 s for another message
    // before reporting its count.
    host->send(end, true);
    long delivered = 0;
    for (int i = 0; i < kJoiners; ++i) {
        int received = 0;
        // Blocks until some joiner has reported, so all counts are collected while the host is
        // still up.
        if (read(counts[0], &received, sizeof received) == sizeof received) delivered += received;
    }
    host.reset();
    for (pid_t child : children) waitpid(child, nullptr, 0);
    state.counters["broadcasts_per_s"] = kBroadcasts / seconds;
    // Counts every broadcast as 8 deliveries, whether or not they arrived: 50,000 sends in 0.5 s
    // give 800,000 per second. The fraction below tells how much of that was received, such as
    // 380,000 of 400,000 giving 0.95.
    state.counters["deliveries_per_s"] = kBroadcasts * kJoiners / seconds;
    state.counters["delivered_fraction"] = double(delivered) / (double(kBroadcasts) * kJoiners);
}
BENCHMARK(BM_FanOut64BytesTo8Joiners)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
