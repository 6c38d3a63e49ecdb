/*
 * Counts periods on a background thread and lets a caller sleep until the next one. run sleeps
 * until each deadline, adds to ticks_ and sets signalled_; wait consumes that flag and returns the
 * ticks since seen_. The same condition variable also carries the destructor's stop request, and
 * no thread may still be in wait when the timer is destroyed.
 */
#include "platform/Timer.h"

namespace vexil {

// thread_ is declared last, so the mutex, flags and counters exist before run touches them.
Timer::Timer(std::chrono::milliseconds period) : thread_([this, period] { run(period); }) {}

Timer::~Timer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// Deadlines advance by whole periods from the start, so late wake-ups never lose ticks.
void Timer::run(std::chrono::milliseconds period) {
    auto deadline = std::chrono::steady_clock::now() + period;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (changed_.wait_until(lock, deadline, [this] { return stopping_; })) return;
        auto now = std::chrono::steady_clock::now();
        // With a 10 ms period, waking 25 ms after the deadline adds three ticks and leaves the
        // next deadline 5 ms ahead.
        while (deadline <= now) {
            ticks_.fetch_add(1);
            deadline += period;
        }
        signalled_ = true;
        changed_.notify_all();
    }
}

uint32_t Timer::wait() {
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::seconds(1), [this] { return signalled_; })) {
    }
    signalled_ = false;
    uint32_t now = ticks_.load();
    // Unsigned subtraction stays right when the counter wraps: from 4294967295 to 1 is 2 ticks.
    uint32_t passed = now - seen_;
    seen_ = now;
    return passed;
}

}  // namespace vexil
