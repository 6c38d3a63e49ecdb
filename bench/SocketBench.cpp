// TCP throughput on loopback: 256 MB through WriteBytes and ReadBytes of 64 KB banks (the
// commands called from C++, writer and reader on two threads), next to two socat processes
// moving the same amount from one socket to the other in the same run. MB/s.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "basic/Strings.h"
#include "host/RuntimeModule.h"
#include "io/BankCommands.h"
#include "io/SocketCommands.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kBankBytes = 64 * 1024;
// 268,435,456 bytes, an exact 4,096 banks of 64 KB, so the writing loop ends on the total without
// a partial bank.
constexpr int64_t kTotalBytes = 256ll * 1024 * 1024;
// Megabytes of 1,000,000 bytes, so the total counts as about 268.4 and not 256.
constexpr double kMegabytes = double(kTotalBytes) / 1e6;

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Binds a socket to port 0, which makes the system choose a free port, reads the choice back with
// getsockname and closes the socket so that the port can be used.
int32_t freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

pid_t spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which is this function's own copy and
    // outlives the call. The list must end with a null pointer.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("socat");
    return pid;
}

// Also reaps the process. One ended by a signal counts as failed, as does a non-zero exit status.
bool exitedCleanly(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double runtimeStreams() {
    vexil::socketsModule().create();
    const int32_t port = freePort();
    const int32_t server = vexil::CreateTCPServer(port);
    vexil::TCPTimeouts(10000, 10000);
    // One thread can open both ends, because the system completes the connection to a listening
    // socket before it is accepted.
    const int32_t writer = vexil::OpenTCPStream(vexil::strings::create("127.0.0.1"), port, 0);
    const int32_t reader = vexil::AcceptTCPStream(server);
    if (!server || !writer || !reader) throw std::runtime_error("no connection");
    const int32_t out = vexil::CreateBank(kBankBytes), in = vexil::CreateBank(kBankBytes);

    auto start = Clock::now();
    int64_t received = 0;
    std::thread reading([&] {
        while (received < kTotalBytes) {
            // A read may bring less than a full bank, so the bytes are counted and not the calls.
            // Each read overwrites the bank from offset 0.
            int32_t got = vexil::ReadBytes(in, reader, 0, kBankBytes);
            // A failed or ended stream leaves the total short, which is reported after the
            // clean-up.
            if (got <= 0) break;
            received += got;
        }
    });
    for (int64_t sent = 0; sent < kTotalBytes; sent += kBankBytes) vexil::WriteBytes(out, writer, 0, kBankBytes);
    // Joining before the clock is read makes the time run until the last byte has arrived, and
    // makes `received` readable from this thread.
    reading.join();
    double elapsed = seconds(start);
    vexil::socketsModule().destroy();
    vexil::bankModule().destroy();
    if (received != kTotalBytes) throw std::runtime_error("bytes lost");
    return elapsed;
}

double socatPair() {
    const std::string port = std::to_string(freePort());
    // The clock starts before the processes do, so their start-up and connecting are part of the
    // time, while runtimeStreams starts its clock once connected.
    auto start = Clock::now();
    pid_t sink =
        spawn({"socat", "-u", "-b", "65536", "TCP-LISTEN:" + port + ",bind=127.0.0.1,reuseaddr", "OPEN:/dev/null"});
    // The sender retries until the sink listens.
    pid_t source = spawn({"socat", "-u", "-b", "65536", "OPEN:/dev/zero,readbytes=" + std::to_string(kTotalBytes),
                          "TCP:127.0.0.1:" + port + ",retry=500,interval=0.01"});
    // Both calls are made before either result is tested, so the sink is waited for even when the
    // source failed.
    bool sent = exitedCleanly(source), received = exitedCleanly(sink);
    double elapsed = seconds(start);
    if (!sent || !received) throw std::runtime_error("socat failed");
    return elapsed;
}

// Speeds of the last successful run of each benchmark, kept for the comparison main prints. Zero
// means there was none.
double streamsMBps = 0, socatMBps = 0;

void TcpWriteReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        try {
            streamsMBps = kMegabytes / runtimeStreams();
            state.counters["MBps"] = streamsMBps;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
}
BENCHMARK(TcpWriteReadBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

void TcpSocatPair(benchmark::State& state) {
    for (auto _ : state) {
        try {
            socatMBps = kMegabytes / socatPair();
            state.counters["MBps"] = socatMBps;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
}
BENCHMARK(TcpSocatPair)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Printed only when both benchmarks gave a speed, since a filter can leave one out. 2,000 MB/s
    // against 1,600 would show as 1.25x.
    if (streamsMBps > 0 && socatMBps > 0)
        std::printf("\nWriteBytes/ReadBytes %.0f MB/s, socat %.0f MB/s: %.2fx of socat (last runs)\n", streamsMBps,
                    socatMBps, streamsMBps / socatMBps);
    benchmark::Shutdown();
    return 0;
}
