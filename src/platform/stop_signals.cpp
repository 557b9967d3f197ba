/*
 * A handler sets a shared flag on SIGHUP or SIGTERM, and stop_requested polls it.
 */
#include "platform/stop_signals.h"

#include <signal.h>

namespace vm {

namespace {

volatile sig_atomic_t stop = 0;

extern "C" void on_stop_signal(int) { stop = 1; }

}  // namespace

void catch_stop_signals() {
    struct sigaction action{};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of making them fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stop_requested() { return stop != 0; }

}  // namespace vm
