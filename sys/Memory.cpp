#include "sys/Memory.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace vexil::sys {
namespace {

constexpr size_t kCheckedFrom = size_t(64) << 20;

// The first number in a file, or nothing.
std::optional<unsigned long long> numberIn(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file) return std::nullopt;
    unsigned long long value = 0;
    bool read = std::fscanf(file, "%llu", &value) == 1;
    std::fclose(file);
    return read ? std::optional(value) : std::nullopt;
}

// What the process's memory control group still allows (version 2, else version 1, as
// mounted in a container), or no limit.
size_t groupAllowance() {
    for (auto [limit, usage] :
         {std::pair{"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current"},
          std::pair{"/sys/fs/cgroup/memory/memory.limit_in_bytes", "/sys/fs/cgroup/memory/memory.usage_in_bytes"}}) {
        auto most = numberIn(limit), used = numberIn(usage);  // "max" reads as no number
        if (most && used) return *most > *used ? size_t(*most - *used) : 0;
    }
    return size_t(-1);
}

// MemAvailable plus SwapFree from /proc/meminfo in bytes, or nothing readable: no limit.
size_t systemAvailable() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file) return size_t(-1);
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, file)) {
        unsigned long long value = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &value) == 1 ||
            std::sscanf(line, "SwapFree: %llu kB", &value) == 1) {
            kib += value;
            found = true;
        }
    }
    std::fclose(file);
    return found ? size_t(kib) * 1024 : size_t(-1);
}

}  // namespace

void requireMemory(size_t bytes) {
    if (bytes >= kCheckedFrom && (bytes > systemAvailable() || bytes > groupAllowance())) throw std::bad_alloc();
}

}  // namespace vexil::sys
