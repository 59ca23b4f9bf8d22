// stop_signals.cpp: Ctrl-C, SIGTERM and SIGHUP end a headless run after its current step, as
// Escape does, so that every file is completed before the process ends.
#include "run/run.h"

#include <csignal> // sigaction, sig_atomic_t
#include <cstring> // memset

namespace {

volatile sig_atomic_t sStopSignal = 0; // the signal that asked the run to stop, or 0; per program

// Notes the signal and asks the run to stop: it does so at the end of its step, where the files
// are consistent.
void OnStopSignal(int sig) {
    sStopSignal = sig;
    RequestStop();
}

} // namespace

// From now on SIGINT, SIGTERM and SIGHUP ask the headless run to stop after its current step;
// a second signal of the same kind ends the process at once.
void CatchStopSignals() {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnStopSignal;
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    for (int sig : stopSignals) sigaction(sig, &sa, nullptr);
    // NOTE: closing the terminal of "vizuraz-batch ... 2>&1 | tee log" ends tee as well; a
    // message to the dead pipe must then fail as a write, not end the process before its files
    // are completed.
    signal(SIGPIPE, SIG_IGN);
}

// SIGINT, SIGTERM and SIGHUP end the program at once again, as they do before a run; SIGPIPE
// stays ignored.
void ReleaseStopSignals() {
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    for (int sig : stopSignals) signal(sig, SIG_DFL);
}

// The signal that asked the run to stop (SIGINT, SIGTERM or SIGHUP), or 0.
int StopSignal() { return sStopSignal; }

// The name of a stop signal as the shell knows it ("SIGTERM").
const char* StopSignalName(int sig) {
    switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}
