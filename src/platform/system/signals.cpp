#include "platform/system/signals.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace mirl::platform {

namespace {

// The state the handlers share with the watch: the process's only global
// mutable state. Everything a handler touches is lock-free or written before
// the handlers are installed.
std::atomic<int> interrupts{0};
std::atomic<bool> resize_pending{false};
std::atomic<bool> stop_pending{false};
std::atomic<bool> continue_pending{false};
std::atomic<int> pending_termination{0};
std::atomic<int> wake_write{-1};
std::atomic<bool> watch_exists{false};
int wake_read = -1;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// What a crash gives back, from the terminal's owner.
CrashRestore crash_restore;

constexpr std::array caught_signals{SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::array termination_signals{SIGTERM, SIGHUP};
// The other signals whose default action ends the process without a core;
// the real-time signals, which do too, are known only at run time.
constexpr std::array other_ending_signals{SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                          SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array ignored_signals{SIGPIPE, SIGXFSZ};
constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                   SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP};

void on_signal(int signal) {
    const int saved_errno = errno;
    switch (signal) {
    case SIGINT:
        interrupts.fetch_add(1);
        break;
    case SIGWINCH:
        resize_pending = true;
        break;
    case SIGTSTP:
        stop_pending = true;
        break;
    case SIGCONT:
        continue_pending = true;
        break;
    case SIGCHLD:
        break;
    default:
        pending_termination = signal;
    }
    const int fd = wake_write.load();
    if (fd >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved_errno;
}

void set_default(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Async-signal-safe calls only. The signal stays blocked until the handler
// returns, and then takes its default action.
void on_crash(int signal) {
    if (!crash_restore.bytes.empty()) {
        // Without waiting: an output that takes nothing gets nothing.
        const int fd = crash_restore.output_fd;
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        [[maybe_unused]] const ssize_t written =
            ::write(fd, crash_restore.bytes.data(), crash_restore.bytes.size());
        ::fcntl(fd, F_SETFL, flags);
    }
    for (const FoundModes& terminal : crash_restore.terminals) {
        if (terminal.fd >= 0) {
            tcsetattr(terminal.fd, TCSANOW, &terminal.modes);
        }
    }
    set_default(signal);
    raise(signal);
}

// Stops as the default action of SIGTSTP would, and returns once continued.
void stop_now() {
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

void call(const std::function<void()>& hook) {
    if (hook) {
        hook();
    }
}

std::array<int, 2> wake_pipe() {
    std::array<int, 2> fds{-1, -1};
    if (::pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe for the signal watch");
    }
    return fds;
}

} // namespace

void throw_pending_termination() {
    if (const int signal = pending_termination.exchange(0); signal != 0) {
        throw TerminationSignal{signal};
    }
}

void hold_keyboard_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGQUIT);
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void die_of(int signal) {
    set_default(signal);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

PosixSignalWatch::PosixSignalWatch(const CrashRestore& crash, SignalHooks hooks)
    : hooks_(std::move(hooks)) {
    if (watch_exists.exchange(true)) {
        throw std::logic_error("a second signal watch");
    }
    std::array<int, 2> fds{};
    try {
        fds = wake_pipe();
    } catch (...) {
        watch_exists = false;
        throw;
    }
    wake_read = fds[0];
    wake_write = fds[1];
    interrupts = 0;
    resize_pending = false;
    stop_pending = false;
    continue_pending = false;
    pending_termination = 0;
    crash_restore = crash;

    for (const int signal : caught_signals) {
        install(signal, on_signal, SA_RESTART);
    }
    install(SIGCHLD, on_signal, SA_RESTART | SA_NOCLDSTOP);
    // Without SA_RESTART: a write to a full pipe or a terminal that stopped
    // reading returns, so that the program can end.
    for (const int signal : termination_signals) {
        install(signal, on_signal, 0);
    }
    // One found ignored cannot end the program, and stays ignored.
    for (const int signal : other_ending_signals) {
        install_unless_ignored(signal, on_signal, 0);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        install_unless_ignored(signal, on_signal, 0);
    }
    for (const int signal : ignored_signals) {
        install(signal, SIG_IGN, 0);
    }
    for (const int signal : crash_signals) {
        install(signal, on_crash, 0);
    }
}

PosixSignalWatch::~PosixSignalWatch() {
    for (const auto& [signal, action] : previous_) {
        sigaction(signal, &action, nullptr);
    }
    const int write_end = wake_write.exchange(-1);
    ::close(write_end);
    ::close(wake_read);
    wake_read = -1;
    watch_exists = false;
}

void PosixSignalWatch::install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    sigaction(signal, &action, &old);
    previous_.emplace_back(signal, old);
}

void PosixSignalWatch::install_unless_ignored(int signal, void (*handler)(int), int flags) {
    struct sigaction found {};
    if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) {
        install(signal, handler, flags);
    }
}

int PosixSignalWatch::wake_fd() const {
    return wake_read;
}

void PosixSignalWatch::handle_pending() {
    // The pipe is emptied before the flags are read: a signal that comes in
    // after this leaves a byte behind and wakes the next wait.
    std::array<char, 64> bytes{};
    while (::read(wake_read, bytes.data(), bytes.size()) > 0) {
    }
    throw_pending_termination();
    if (stop_pending.exchange(false)) {
        call(hooks_.stopping);
        stop_now();
        continue_pending = true;
    }
    if (continue_pending.exchange(false)) {
        call(hooks_.continued);
    }
    if (resize_pending.exchange(false)) {
        call(hooks_.resized);
    }
}

int PosixSignalWatch::take_interrupts() {
    return interrupts.exchange(0);
}

} // namespace mirl::platform
