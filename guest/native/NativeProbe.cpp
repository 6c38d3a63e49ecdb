// Whether this host runs 32-bit code: a child process jumps into the 32-bit code segment, reads
// a value through the data segment and comes back to exit with it.
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "guest/GuestCpu.h"
#include "guest/native/NativeLayout.h"

namespace vexil::guest {
namespace {

constexpr int kAnswer = 42;

[[noreturn]] void probeInChild() {
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGTRAP}) std::signal(signal, SIG_DFL);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    void* page =
        mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (page == MAP_FAILED) _exit(1);
    uint32_t at = uint32_t(reinterpret_cast<uintptr_t>(page));
    auto put32 = [](uint8_t* to, uint32_t value) { std::memcpy(to, &value, 4); };
    uint8_t* code = static_cast<uint8_t*>(page);
    const uint8_t enter[] = {0xB8, VX_DS,   0, 0, 0,  // mov eax, 0x2b
                             0x8E, 0xD8,              // mov ds, eax
                             0x6A, VX_CS32,           // push 0x23
                             0x68, 0,       0, 0, 0,  // push at + 32
                             0x48, 0xCB};             // retfq
    std::memcpy(code, enter, sizeof enter);
    put32(code + 10, at + 32);
    const uint8_t compat[] = {0xA1, 0, 0, 0, 0,               // mov eax, [at + 64]
                              0xEA, 0, 0, 0, 0, VX_CS64, 0};  // jmp far 0x33:at + 48
    std::memcpy(code + 32, compat, sizeof compat);
    put32(code + 33, at + 64);
    put32(code + 38, at + 48);
    const uint8_t leave[] = {0x89, 0xC7,           // mov edi, eax
                             0xB8, 231,  0, 0, 0,  // mov eax, exit_group
                             0x0F, 0x05};          // syscall
    std::memcpy(code + 48, leave, sizeof leave);
    put32(code + 64, kAnswer);
    reinterpret_cast<void (*)()>(page)();
    _exit(1);
}

std::string probe() {
    pid_t child = fork();
    if (child < 0) return "cannot start the probe";
    if (child == 0) probeInChild();
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return "the probe was lost";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kAnswer) return {};
    if (WIFSIGNALED(status))
        return std::string("this kernel does not run 32-bit code (") + strsignal(WTERMSIG(status)) + ")";
    return "this kernel does not run 32-bit code";
}

}  // namespace

bool nativeCpuAvailable(std::string* why) {
    static const std::string refusal = probe();
    if (why) *why = refusal;
    return refusal.empty();
}

}  // namespace vexil::guest
