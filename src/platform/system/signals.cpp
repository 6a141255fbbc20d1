#include "platform/system/signals.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <system_error>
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
// The descriptor a write is under way on (-1: none), and whether a handler
// made it non-blocking to cut that write short.
std::atomic<int> writing_fd{-1};
std::atomic<bool> write_cut_short{false};
int wake_read = -1;
// The copy a crash removes (remove_at_crash).
std::atomic<const char*> crash_removes{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free);

// What a crash gives back, from the terminal's owner.
CrashRestore crash_restore;

// Makes the wake pipe readable.
void wake_waiter() {
    const int fd = wake_write.load();
    if (fd >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
}

constexpr std::array caught_signals{SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::array termination_signals{SIGTERM, SIGHUP};
// The other signals whose default action ends the process without a core;
// the real-time signals, which do too, are known only at run time.
constexpr std::array other_ending_signals{SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                          SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array ignored_signals{SIGPIPE, SIGXFSZ};
constexpr std::array crash_signals{SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                   SIGQUIT, SIGSYS, SIGXCPU, SIGTRAP};

// A write that blocks, or is about to, returns at once: its descriptor is
// made non-blocking until write_once puts the flags back.
void cut_write_short() {
    const int fd = writing_fd.load();
    if (fd < 0) {
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
        write_cut_short = true;
    }
}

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
        cut_write_short();
        break;
    case SIGCONT:
        continue_pending = true;
        break;
    case SIGCHLD:
        break;
    default:
        pending_termination = signal;
        cut_write_short();
    }
    wake_waiter();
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
    // First, in case what follows waits long enough for a SIGKILL to come.
    if (const char* name = crash_removes.load(); name != nullptr) {
        ::unlink(name);
    }
    // An output that has stopped taking bytes, the program's last write to
    // it cut short, gets a while to take them again, as for a termination.
    if (!crash_restore.bytes.empty()) {
        write_within(crash_restore.output_fd, crash_restore.bytes, last_output_limit);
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
        throw std::system_error(errno, std::generic_category(), "no pipe for the signal watch");
    }
    return fds;
}

// A stop that cannot wait for the display (a write to it blocks): the
// terminals' modes as found, the stop, and after the continue the modes and
// the picture taken again at the next wait (the continued hook).
void stop_at_once() {
    for (const FoundModes& terminal : crash_restore.terminals) {
        if (terminal.fd >= 0) {
            tcsetattr(terminal.fd, TCSANOW, &terminal.modes);
        }
    }
    stop_now();
    continue_pending = true;
    wake_waiter();
}

// A termination is thrown and a stop made, now.
void act_on_urgent_signals() {
    throw_pending_termination();
    if (stop_pending.exchange(false)) {
        stop_at_once();
    }
}

// The write on `fd` is over: its flags as before. True when a handler had
// cut it short.
bool end_write(int fd) {
    writing_fd = -1;
    if (!write_cut_short.exchange(false)) {
        return false;
    }
    const int saved_errno = errno;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    errno = saved_errno;
    return true;
}

} // namespace

void throw_pending_termination() {
    if (const int signal = pending_termination.exchange(0); signal != 0) {
        throw TerminationSignal{signal};
    }
}

void throw_hang_up() {
    // A signal that came first ends the program as itself.
    throw_pending_termination();
    throw TerminationSignal{SIGHUP};
}

ssize_t write_once(int fd, std::string_view bytes) {
    for (;;) {
        throw_pending_termination();
        // Marked before the last look: a signal from here on cuts the write
        // short, one before it is seen.
        writing_fd = fd;
        if (pending_termination.load() != 0) {
            end_write(fd);
            continue;
        }
        // A stop waits for the next wait, but never for an output that
        // takes nothing.
        if (stop_pending.load()) {
            cut_write_short();
        }
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        const int error = errno;
        if (end_write(fd)) {
            throw_pending_termination();
            const bool blocked = written < 0 && (error == EAGAIN || error == EWOULDBLOCK);
            if (blocked && stop_pending.exchange(false)) {
                stop_at_once();
            }
            if (written < 0 && (blocked || error == EINTR)) {
                continue;
            }
        }
        errno = error;
        return written;
    }
}

bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + limit;
    // Non-blocking for these writes only, so that none of them can wait past
    // the deadline; the descriptor's own flags are put back after.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return false;
    }
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
        const bool may_wait =
            written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
        if (!may_wait || left.count() <= 0) {
            break;
        }
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
    ::fcntl(fd, F_SETFL, flags);
    return bytes.empty();
}

bool wait_until_writable(int fd) {
    // A wake for something else (a resize, a child's end) is left for the
    // next wait that handles it.
    bool woken = false;
    bool ready = false;
    for (;;) {
        act_on_urgent_signals();
        std::array<pollfd, 2> fds{{{fd, POLLOUT, 0}, {wake_read, POLLIN, 0}}};
        if (::poll(fds.data(), wake_read >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[1].revents != 0) {
            std::array<char, 64> drained{};
            while (::read(wake_read, drained.data(), drained.size()) > 0) {
                woken = true;
            }
        }
        if (fds[0].revents != 0) {
            ready = true;
            break;
        }
    }
    if (woken) {
        wake_waiter();
    }
    return ready;
}

void remove_at_crash(const char* name) {
    crash_removes = name;
}

SignalsHeld::SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
}

SignalsHeld::~SignalsHeld() {
    const int saved_errno = errno;
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved_errno;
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
    } catch (const std::system_error&) {
        // No watch was made: a later one may try again.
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
    writing_fd = -1;
    write_cut_short = false;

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

void PosixSignalWatch::set_crash_restore(const CrashRestore& crash) {
    crash_restore = crash;
}

} // namespace mirl::platform
