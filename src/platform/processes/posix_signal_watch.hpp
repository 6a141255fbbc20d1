// The process's signals. The handlers only count and set flags and wake a
// pipe; everything else is done by handle_pending(), called by whoever waits.
#pragma once

#include "platform/processes/signal_watch.hpp"
#include "platform/terminal/terminal_owner.hpp"

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

namespace mirl::platform {

// What the program does about a signal, outside the handler.
struct SignalHooks {
    std::function<void()> resized = {};   // SIGWINCH
    std::function<void()> stopping = {};  // before the program stops on SIGTSTP
    std::function<void()> continued = {}; // after it was stopped, by SIGTSTP or otherwise
};

// The one watch over the process's signals; at most one exists at a time.
// While it does: SIGINT is counted for the caller; SIGWINCH, SIGTSTP and
// SIGCONT go to the hooks; SIGCHLD only wakes the waiter; SIGTERM and SIGHUP,
// and every other signal whose default action ends the process without a
// core (SIGUSR1, SIGALRM, SIGPROF, the real-time signals and the rest,
// unless found ignored), interrupt whatever call blocks (they do not restart
// it) and are thrown as TerminationSignal by the next wait or write; SIGPIPE
// and SIGXFSZ are ignored, so that writes fail with an error instead of
// killing the program; a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// and SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP, which end with a core as well)
// gives the terminal back with `crash` (from its owner) before the default
// action. The destructor puts every disposition back as it found it.
class PosixSignalWatch : public SignalWatch {
  public:
    // std::runtime_error when the wake pipe cannot be made.
    PosixSignalWatch(const CrashRestore& crash, SignalHooks hooks);
    ~PosixSignalWatch() override;
    PosixSignalWatch(const PosixSignalWatch&) = delete;
    PosixSignalWatch& operator=(const PosixSignalWatch&) = delete;

    int wake_fd() const override;
    void handle_pending() override;
    int take_interrupts() override;

  private:
    void install(int signal, void (*handler)(int), int flags);
    void install_unless_ignored(int signal, void (*handler)(int), int flags);

    SignalHooks hooks_;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

// Throws TerminationSignal when a termination signal has come and has not been
// thrown yet: for the calls that block outside a wait on the wake pipe.
void act_on_termination();

// From here to the exit, SIGINT and SIGQUIT stay pending instead of ending
// the program: the terminal's keys make them again once its modes are back.
void hold_keyboard_signals();

// The default action of `signal`, now: the process dies of it.
[[noreturn]] void die_of(int signal);

} // namespace mirl::platform
