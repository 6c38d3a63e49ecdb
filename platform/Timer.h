// A periodic timer: a thread of its own counts ticks and wakes whoever waits on it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vexil {

class Timer {
public:
    // Ticks every `period` from now on.
    explicit Timer(std::chrono::milliseconds period);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Blocks until the timer has ticked since the previous wait; returns the ticks since then
    // (at least 1).
    uint32_t wait();
    uint32_t ticks() const { return ticks_.load(); }

private:
    void run(std::chrono::milliseconds period);

    std::atomic<uint32_t> ticks_{0};
    uint32_t seen_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vexil
