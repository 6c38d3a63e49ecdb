/*
 * Blocks SIGINT and collects it with sigwait on a detached thread, so the actions run as ordinary
 * code there, outside any signal handler.
 */
#include "cli/InterruptWatcher.h"

#include <signal.h>
#include <unistd.h>

#include <thread>

namespace vexil {

void watchInterrupts(std::vector<std::function<void()>> actions) {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
    std::thread([interrupts, actions = std::move(actions)] {
        for (size_t count = 0;; ++count) {
            int signal = 0;
            if (sigwait(&interrupts, &signal) != 0) return;
            // With two actions, the third interrupt exits here.
            if (count >= actions.size()) _exit(130);
            actions[count]();
        }
    }).detach();
}

}  // namespace vexil
