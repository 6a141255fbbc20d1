/*
 * Starts a program as the leader of its own session on a new pseudo-terminal, then types to it,
 * reads it and waits for its end. The start method opens the terminal, prepares the child's
 * descriptors, arguments and environment, forks, and keeps both terminal ends in the session
 * object. Output is taken in by one method, pump: terminal bytes are kept raw and also fed to the
 * virtual screen, captured pipes go to their own strings. The waits are loops that test a
 * condition, compare the clock with a deadline and pump in short slices. The end of the child is
 * noted once in status_, which the later waits and the destructor rely on.
 */
#include "pty_session.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirl::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait for ever": a deadline passed 5
// ms ago gives 0, not -5. Part milliseconds are cut off, so 0.4 ms left also gives 0.
std::chrono::milliseconds left_until(Clock::time_point deadline) {
    return std::max(std::chrono::milliseconds{0},
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// The message is built from errno, so the failing call has to be the last one made before this.
void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

void set_nonblocking(int fd) {
    check(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0, "fcntl");
}

// A pseudo-terminal's two ends, each closed on exec from the moment it is
// open: sessions may be started from several threads at once, and a fork in
// one must not carry another's terminal into its child.
void open_terminal(int& master, int& slave, const winsize& size) {
    // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal; the
    // child claims it after the fork.
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(master >= 0, "posix_openpt");
    check(::grantpt(master) == 0 && ::unlockpt(master) == 0, "unlockpt");
    char name[128];
    check(::ptsname_r(master, name, sizeof name) == 0, "ptsname_r");
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    check(slave >= 0, "open the terminal");
    // The size is set before the program exists, so its first query already sees it and no
    // SIGWINCH is needed.
    check(::ioctl(slave, TIOCSWINSZ, &size) == 0, "TIOCSWINSZ");
}

// The order decides who wins: the defaults come first, `options.env` replaces entries of the same
// name, and `options.unset` is applied last, so a name in both ends up absent.
std::vector<std::string> environment_for(const PtyOptions& options) {
    const auto inherited = [](const char* name, const char* fallback) {
        const char* value = std::getenv(name);
        return std::string(name) + '=' + (value != nullptr ? value : fallback);
    };
    std::vector<std::string> env{"TERM=xterm-256color", "LANG=C.UTF-8", inherited("HOME", "/"),
                                 inherited("PATH", "/usr/local/bin:/usr/bin:/bin")};
    // The sanitizers' settings are the test run's, not the program's input.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        // Passed on only when set, so the program never sees an empty sanitizer variable that the
        // test run did not have.
        if (std::getenv(name) != nullptr) {
            env.push_back(inherited(name, ""));
        }
    }
    // The '=' is part of the match: dropping "TERM" removes "TERM=xterm-256color" but would leave
    // "TERMINFO=..." alone.
    const auto drop = [&env](const std::string& name) {
        std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(name + '='); });
    };
    for (const auto& [name, value] : options.env) {
        drop(name);
        env.push_back(name + '=' + value);
    }
    for (const std::string& name : options.unset) {
        drop(name);
    }
    return env;
}

// Builds the null-terminated array that execve wants. The pointers lead into `strings`, which must
// outlive the result and stay unchanged while it is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// Reads what `fd` has without waiting; false at its end.
bool drain(int fd, std::string& into, bool& got) {
    // `fd` must be non-blocking, or the read after the last byte would hang. `got` is set but
    // never cleared, so one flag can cover several calls. True means the descriptor is merely
    // empty for now; a read of 0 bytes or another error gives false.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            got = true;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // EIO: the terminal's last user has gone.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// The text waited for, in quotes, for a failure message.
std::string quoted(std::string_view text) {
    std::string quoted_text(1, '"');
    quoted_text.append(text).push_back('"');
    return quoted_text;
}

// Resetting to -1 makes a second call harmless and marks the descriptor as gone for the checks
// elsewhere.
void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

PtySession PtySession::start(const PtyOptions& options) {
    PtySession session;
    winsize size{};
    if (options.reports_size) {
        size.ws_col = static_cast<unsigned short>(options.columns);
        size.ws_row = static_cast<unsigned short>(options.lines);
    }
    open_terminal(session.master_, session.slave_, size);
    set_nonblocking(session.master_);
    // Taken before the fork, so nothing the program does to the terminal can be in these values.
    check(::tcgetattr(session.slave_, &session.modes_at_start_) == 0, "tcgetattr");
    session.status_flags_at_start_ = ::fcntl(session.slave_, F_GETFL);
    check(session.status_flags_at_start_ >= 0, "fcntl");

    int child_input = -1;
    if (options.input_from == Input::file) {
        char name[] = "/tmp/mirl-e2e-input-XXXXXX";
        // The name is removed at once; the open descriptor keeps the file alive, and it vanishes
        // when its last user closes it.
        child_input = ::mkostemp(name, O_CLOEXEC);
        check(child_input >= 0, "mkostemp");
        ::unlink(name);
        check(::write(child_input, options.input.data(), options.input.size()) ==
                  static_cast<ssize_t>(options.input.size()),
              "write");
        // The child inherits the file offset, which the write left at the end: without the rewind
        // the program would read an empty input.
        check(::lseek(child_input, 0, SEEK_SET) == 0, "lseek");
    } else if (options.input_from == Input::pipe) {
        int ends[2];
        check(::pipe2(ends, O_CLOEXEC) == 0, "pipe");
        child_input = ends[0];
        session.input_ = ends[1];
    }
    if (options.capture_stdout && options.stdout_fd >= 0) {
        throw std::invalid_argument("standard output is either captured or a descriptor");
    }
    int child_stdout = -1;
    int child_stderr = -1;
    for (auto [wanted, parent_end, child_end] :
         {std::tuple{options.capture_stdout, &session.stdout_pipe_, &child_stdout},
          std::tuple{options.capture_stderr, &session.stderr_pipe_, &child_stderr}}) {
        if (wanted) {
            int ends[2];
            check(::pipe2(ends, O_CLOEXEC) == 0, "pipe");
            *parent_end = ends[0];
            *child_end = ends[1];
            // Only the reading end is non-blocking, as drain needs; the program keeps an ordinary
            // blocking pipe for its output.
            set_nonblocking(ends[0]);
        }
    }

    if (!options.stderr_file.empty()) {
        if (options.capture_stderr) {
            throw std::invalid_argument("standard error is either captured or a file");
        }
        child_stderr =
            ::open(options.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        check(child_stderr >= 0, "open");
    }

    // Everything the child needs is made before the fork.
    std::vector<std::string> env = environment_for(options);
    std::vector<std::string> args{options.binary};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> envp = pointers(env);
    std::vector<char*> argv = pointers(args);
    const std::string failure = "cannot start " + options.binary + "\n";

    session.pid_ = ::fork();
    check(session.pid_ >= 0, "fork");
    // In the child: setsid comes first because only a session leader without a terminal can take
    // one with TIOCSCTTY. Other threads may have held locks at the fork, so up to execve nothing
    // here allocates memory; the strings and arrays were made beforehand.
    if (session.pid_ == 0) {
        ::setsid();
        ::ioctl(session.slave_, TIOCSCTTY, 0);
        // For each standard descriptor a file or pipe made above goes first, then for output the
        // caller's descriptor, then the terminal. With only `stdout_fd` = 7 set, the three are
        // terminal, 7, terminal.
        const int fds[3] = {child_input >= 0 ? child_input : session.slave_,
                            child_stdout >= 0        ? child_stdout
                            : options.stdout_fd >= 0 ? options.stdout_fd
                                                     : session.slave_,
                            child_stderr >= 0 ? child_stderr : session.slave_};
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(fds[fd], fd);
        }
        // Whatever the test run left open stays out of the program, which
        // starts with its three standard descriptors alone.
        ::close_range(3, ~0U, 0);
        // A signal mask survives execve, so signals blocked in the test's thread would otherwise
        // stay blocked in the program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) {
            // 126 means the working directory could not be entered, 127 that the program could not
            // be executed; the test sees either as an ordinary exit code.
            _exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        [[maybe_unused]] const ssize_t ignored = ::write(2, failure.data(), failure.size());
        _exit(127);
    }
    // The parent gives up its copies of the child's ends. While it held a pipe's writing end, that
    // pipe would never report its end.
    close_fd(child_input);
    close_fd(child_stdout);
    close_fd(child_stderr);

    // Made before any input is written, because fail() reads the screen from it. The answer
    // callback below holds the descriptor's number and not the session, which may be moved.
    session.terminal_ = std::make_unique<VirtualTerminal>(options.columns, options.lines);
    // Answers to the program's queries (DSR, DA) go back as the terminal's.
    session.terminal_->on_answer([fd = session.master_](std::string_view bytes) {
        [[maybe_unused]] const ssize_t ignored = ::write(fd, bytes.data(), bytes.size());
    });
    if (options.input_from == Input::pipe && !options.input.empty()) {
        session.write_input(options.input);
    }
    return session;
}

// The source is left with -1 for its pid and descriptors, so its destructor neither kills the
// program nor closes anything.
PtySession::PtySession(PtySession&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)), input_(std::exchange(other.input_, -1)),
      stdout_pipe_(std::exchange(other.stdout_pipe_, -1)),
      stderr_pipe_(std::exchange(other.stderr_pipe_, -1)), status_(other.status_),
      terminal_(std::move(other.terminal_)), output_(std::move(other.output_)),
      stdout_(std::move(other.stdout_)), stderr_(std::move(other.stderr_)),
      modes_at_start_(other.modes_at_start_), status_flags_at_start_(other.status_flags_at_start_) {
}

PtySession::~PtySession() {
    // Once status_ is set the child has been reaped and its pid may belong to another process. A
    // pid of -1, as in a moved-from session, must not reach kill(), where it addresses every
    // process it may signal.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    for (int* fd : {&master_, &slave_, &input_, &stdout_pipe_, &stderr_pipe_}) {
        close_fd(*fd);
    }
}

void PtySession::type(std::string_view bytes) {
    while (!bytes.empty()) {
        // The master is non-blocking and may take only part of the bytes; the rest goes round the
        // loop again.
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The program is not reading: take its output so it can go on.
            pump(10ms);
        } else if (!(n < 0 && errno == EINTR)) {
            fail("cannot type into the terminal");
        }
    }
}

// The virtual screen changes size first, then the kernel's terminal. Output from before the call
// that has not been pumped yet is therefore fed to a screen of the new size.
void PtySession::resize(int columns, int lines) {
    terminal_->resize(columns, lines);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(lines);
    if (::ioctl(master_, TIOCSWINSZ, &size) != 0) {
        fail("cannot resize the terminal");
    }
}

void PtySession::write_input(std::string_view bytes) {
    if (input_ < 0) {
        fail("standard input is not a pipe");
    }
    while (!bytes.empty()) {
        // This end is blocking: when the pipe is full, the call waits until the program reads.
        const ssize_t n = ::write(input_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            fail("cannot write to the program's standard input");
        }
    }
}

void PtySession::close_input() {
    close_fd(input_);
}

bool PtySession::pump(std::chrono::milliseconds wait) {
    // After hang_up() the master is -1, and poll() skips negative descriptors, so the pipes can
    // still be read.
    std::vector<pollfd> fds{{master_, POLLIN, 0}};
    for (const int fd : {stdout_pipe_, stderr_pipe_}) {
        if (fd >= 0) {
            fds.push_back({fd, POLLIN, 0});
        }
    }
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    // Covers a timeout and a failed or interrupted poll alike; the callers loop and try again.
    if (ready <= 0) {
        return false;
    }
    bool got = false;
    std::string screen_bytes;
    drain(master_, screen_bytes, got);
    if (!screen_bytes.empty()) {
        output_ += screen_bytes;
        terminal_->feed(screen_bytes);
    }
    for (auto [fd, text] :
         {std::pair{&stdout_pipe_, &stdout_}, std::pair{&stderr_pipe_, &stderr_}}) {
        // A pipe at its end is closed here, or poll() would report it ready every time and the
        // waits would spin.
        if (*fd >= 0 && !drain(*fd, *text, got)) {
            close_fd(*fd);
        }
    }
    return got;
}

void PtySession::wait_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Each pump that brings something starts the quiet period anew, so with 150 ms the output must
    // pause that long in one stretch.
    while (pump(quiet)) {
        if (Clock::now() > deadline) {
            fail("the output did not stop within " + std::to_string(limit.count()) + " ms");
        }
    }
}

void PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!terminal_->contains(text)) {
        if (Clock::now() > deadline) {
            fail(quoted(text) + " did not appear within " + std::to_string(limit.count()) + " ms");
        }
        pump(std::min(left_until(deadline), std::chrono::milliseconds{50}));
    }
}

void PtySession::wait_for_output(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Searches everything sent since the start, escape sequences included, so text sent before the
    // call counts even if it has left the screen.
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() > deadline) {
            fail(quoted(text) + " was not sent to the terminal within " +
                 std::to_string(limit.count()) + " ms");
        }
        pump(std::min(left_until(deadline), std::chrono::milliseconds{20}));
    }
}

void PtySession::wait_for_stderr(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Needs `capture_stderr`: otherwise nothing is ever put into stderr_ and the wait runs to its
    // limit.
    while (stderr_.find(text) == std::string::npos) {
        if (Clock::now() > deadline) {
            fail(quoted(text) + " did not appear on standard error within " +
                 std::to_string(limit.count()) + " ms");
        }
        pump(std::min(left_until(deadline), std::chrono::milliseconds{50}));
    }
}

bool PtySession::ended() {
    if (status_) {
        return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    // Exit code 3 becomes {3, 0}; an end by SIGKILL becomes {-1, 9}.
    status_ = WIFEXITED(status) ? ExitStatus{WEXITSTATUS(status), 0}
                                : ExitStatus{-1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    // What the program wrote just before it ended is still in the kernel, so it is collected
    // before the end is reported.
    while (pump(0ms)) {
    }
    return true;
}

ExitStatus PtySession::wait_exit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!ended()) {
        if (Clock::now() > deadline) {
            fail("the program did not end within " + std::to_string(limit.count()) + " ms");
        }
        // No wake-up comes for the end of a child: look again every 20 ms.
        pump(std::min(left_until(deadline), std::chrono::milliseconds{20}));
    }
    return *status_;
}

ExitStatus PtySession::type_until_exit(std::string_view key, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!ended()) {
        if (Clock::now() > deadline) {
            fail("the program did not end within " + std::to_string(limit.count()) +
                 " ms of typing \"" + std::string(key) + "\"");
        }
        // One key, then up to five looks of at most 20 ms: about 100 ms pass between keys when the
        // program stays silent.
        type(key);
        for (int look = 0; look < 5 && !ended(); ++look) {
            pump(20ms);
        }
    }
    return *status_;
}

std::optional<ExitStatus> PtySession::exit_within(std::chrono::milliseconds limit, Reading read) {
    const auto deadline = Clock::now() + limit;
    // With Reading::none the terminal stays unread only while the program lives: ended() collects
    // the remaining output once it has gone. When time runs out, status_ is still empty and the
    // caller gets nullopt.
    while (!ended() && Clock::now() < deadline) {
        if (read == Reading::terminal && master_ >= 0) {
            pump(1ms);
        } else {
            ::usleep(1000);
        }
    }
    return status_;
}

void PtySession::wait_for_raw_mode(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Raw mode is recognised by ICANON, line-by-line input, being off. Pumping meanwhile keeps the
    // program from blocking on its output before it gets there.
    while ((modes_now().c_lflag & ICANON) != 0) {
        if (Clock::now() > deadline) {
            fail("the terminal was not put into raw mode within " + std::to_string(limit.count()) +
                 " ms");
        }
        pump(10ms);
    }
}

bool sleeps_in_write(pid_t pid, int fd) {
    std::string call;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/syscall"), call);
    // The kernel's line starts with the call's number and then its arguments in hexadecimal. On
    // x86-64, where write is 1, descriptor 1 gives the prefix "1 0x1 "; the closing space keeps it
    // from matching 0x10.
    std::ostringstream prefix;
    prefix << SYS_write << ' ';
    if (fd >= 0) {
        prefix << "0x" << std::hex << fd << ' ';
    }
    return call.starts_with(prefix.str());
}

bool PtySession::in_write_to_output() const {
    return sleeps_in_write(pid_, STDOUT_FILENO);
}

void PtySession::wait_for_blocked_output(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // Reads before it looks, so a terminal that was merely full has been given room first.
        pump(10ms);
        if (in_write_to_output()) {
            return;
        }
        if (Clock::now() > deadline) {
            fail("the program was not blocked writing its output within " +
                 std::to_string(limit.count()) + " ms");
        }
    }
}

bool PtySession::resize_until_blocked(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // The width alternates 81, 80, 81 (161 - 81 = 80), because the kernel sends SIGWINCH only when
    // the size really changes.
    for (int columns = 81; !in_write_to_output() && Clock::now() < deadline;
         columns = 161 - columns) {
        resize(columns, 25);
        ::usleep(2000);
    }
    return in_write_to_output();
}

void PtySession::suspend_output() {
    if (::tcflow(slave_, TCOOFF) != 0) {
        fail("tcflow TCOOFF on the terminal failed");
    }
}

void PtySession::resume_output() {
    if (::tcflow(slave_, TCOON) != 0) {
        fail("tcflow TCOON on the terminal failed");
    }
}

void PtySession::hang_up() {
    // The slave end stays open here, so modes and flags can still be queried, while type() and
    // resize() fail from now on.
    close_fd(master_);
}

termios PtySession::modes_now() const {
    termios modes{};
    if (::tcgetattr(slave_, &modes) != 0) {
        fail("tcgetattr on the terminal failed");
    }
    return modes;
}

int PtySession::status_flags_now() const {
    // The child's descriptors are duplicates of slave_ and share its open file, which is why a
    // flag set by the program shows here. Opening the terminal again by name would give separate
    // flags.
    const int flags = ::fcntl(slave_, F_GETFL);
    if (flags < 0) {
        fail("fcntl on the terminal failed");
    }
    return flags;
}

// Shows the screen as of the last pump; nothing more is read here. terminal_ must exist.
void PtySession::fail(const std::string& what) const {
    std::string message = what + "\nThe screen:\n" + terminal_->screen_text();
    if (!stderr_.empty()) {
        message += "Standard error:\n" + stderr_;
    }
    throw std::runtime_error(message);
}

} // namespace mirl::e2e
