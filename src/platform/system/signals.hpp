// The process's signals. Their handlers only count, set flags and wake a
// pipe; the work is done outside them, by handle_pending(), which whoever
// waits calls when the pipe is readable. Here too are the writes that
// signals shape: one that a termination does not hold back, and the last
// bytes of an ending, given up after a limit, which a crash handler sends. A termination travels on
// as the one exception TerminationSignal.
#pragma once

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

namespace mirl::platform {

// A termination signal (SIGTERM, SIGHUP, SIGUSR1 and the like) on its way
// out, and the one way it reaches the program. Its handler records it in the
// one termination flag, wakes the pipe and, being installed without
// SA_RESTART, cuts short a call that blocks. throw_pending_termination() then
// throws it, once: every wait calls it (through handle_pending), and so does
// every write to a descriptor before it may block (write_once); a terminal
// that has gone is thrown as SIGHUP (throw_hang_up). Nothing on the way takes
// it for an ending: a command's child is sent the same signal as it passes,
// and main() catches it, closes the application file, gives the terminal back
// and dies of the signal (die_of). One that comes while the terminal is being
// given back for good ends the program there (TerminalOwner::give_back).
struct TerminationSignal {
    int signal;
};

// Throws TerminationSignal when a termination signal has come and has not
// been thrown yet.
void throw_pending_termination();

// The terminal is gone (a read or write of it fails with EIO, it reports a
// hang-up, its size cannot be read): the program ends as on SIGHUP.
[[noreturn]] void throw_hang_up();

// One write(2) of `bytes` to `fd`, with its result and errno. A termination
// that comes before it, or while it blocks, is thrown. A stop (SIGTSTP) is
// left to the next wait unless the output takes nothing: then it stops the
// program there, with the terminals' modes as found meanwhile, and the write
// is made after the continue. The descriptor's flags are as they were when
// it returns.
ssize_t write_once(int fd, std::string_view bytes);

// Waits until `fd`, non-blocking, takes bytes again, acting meanwhile on a
// termination and a stop as write_once does. False when it cannot be
// waited for.
bool wait_until_writable(int fd);

// Writes what `fd` takes within `limit` and gives up the rest: the last
// output of a program that is ending, which a stalled reader must not hold
// back. False when not every byte went out. Async-signal-safe: a crash
// handler sends its bytes with it.
bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit);

// Signals as the waiting parts of the program see them.
class SignalWatch {
  public:
    virtual ~SignalWatch() = default;
    // Readable while a signal waits to be handled; poll it beside the input.
    virtual int wake_fd() const = 0;
    // Handles every signal that has arrived but SIGINT: resize, stop and
    // continue, a child's end; throws TerminationSignal for a termination.
    virtual void handle_pending() = 0;
    // How many SIGINTs came in since the last call, each of which the caller
    // queues as a Ctrl-Break key.
    virtual int take_interrupts() = 0;
};

// What the program does about a signal, outside the handler.
struct SignalHooks {
    std::function<void()> resized = {};   // SIGWINCH
    std::function<void()> stopping = {};  // before the program stops on SIGTSTP
    std::function<void()> continued = {}; // after it was stopped, by SIGTSTP or otherwise
};

// A terminal's modes as found, for a crash handler to set again.
struct FoundModes {
    int fd = -1; // -1: no terminal
    termios modes{};
};

// How long the terminal's last bytes may wait for an output that has stopped
// taking them, when a signal ends the program: a termination and a crash
// alike.
inline constexpr std::chrono::milliseconds last_output_limit{200};

// What a crash handler sends and sets, with async-signal-safe calls only: the
// terminal's owner tells it (TerminalOwner::crash_restore).
struct CrashRestore {
    // What a signal's ending sends, within last_output_limit; empty: nothing.
    std::string_view bytes;
    int output_fd = -1;
    // The keys' terminal, and the output's when it is another one.
    std::array<FoundModes, 2> terminals{};
};

// The one watch over the process's signals; at most one exists at a time.
// While it does: SIGINT is counted for the caller; SIGWINCH, SIGTSTP and
// SIGCONT go to the hooks; SIGCHLD only wakes the waiter; SIGTERM and SIGHUP,
// and every other signal whose default action ends the process without a
// core (SIGUSR1, SIGALRM, SIGPROF, the real-time signals and the rest,
// unless found ignored), are terminations; SIGPIPE and SIGXFSZ are ignored,
// so that writes fail with an error instead of killing the program; a crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, and SIGQUIT, SIGSYS, SIGXCPU,
// SIGTRAP, which end with a core as well) removes the file named by
// remove_at_crash and gives the terminal back with `crash` before the default
// action. The destructor puts every disposition back as it found it.
class PosixSignalWatch : public SignalWatch {
  public:
    // std::system_error when the wake pipe cannot be made. Made before
    // anything slow of the start, so that a Ctrl-C pressed at once is a
    // Ctrl-Break; the terminal's owner may tell what a crash gives back
    // later, once it has saved the modes (set_crash_restore).
    PosixSignalWatch(const CrashRestore& crash, SignalHooks hooks);
    ~PosixSignalWatch() override;
    PosixSignalWatch(const PosixSignalWatch&) = delete;
    PosixSignalWatch& operator=(const PosixSignalWatch&) = delete;

    int wake_fd() const override;
    void handle_pending() override;
    int take_interrupts() override;

    // What a crash sends and sets from now on; also the modes a stop during
    // a write that blocks gives back.
    void set_crash_restore(const CrashRestore& crash);

  private:
    void install(int signal, void (*handler)(int), int flags);
    void install_unless_ignored(int signal, void (*handler)(int), int flags);

    SignalHooks hooks_;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

// From now on a crash removes the file `name` (in the current directory), a
// copy not yet whole; null: none. The name lives until it is taken back.
void remove_at_crash(const char* name);

// While one lives, every signal but those that cannot be held waits: around
// the few calls that no crash may come between, such as making a file and
// telling remove_at_crash its name. errno stays as those calls left it.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

// From here to the exit, SIGINT and SIGQUIT stay pending instead of ending
// the program: the terminal's keys make them again once its modes are back.
void hold_keyboard_signals();

// The default action of `signal`, now: the process dies of it.
[[noreturn]] void die_of(int signal);

} // namespace mirl::platform
