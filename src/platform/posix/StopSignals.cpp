#include "platform/StopSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void noteStop(int) {
    stopAsked = 1;
}

} // namespace

void StopSignals::install() {
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // Interrupted waits go on: the frame timer wakes the loop that reads the flag.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopSignals::caught() {
    return stopAsked != 0;
}
