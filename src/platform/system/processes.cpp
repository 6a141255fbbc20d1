#include "platform/system/processes.hpp"

#include "platform/system/letter_case.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace mirl::platform {

namespace {

// The child process.

// While a child runs, the keyboard's signals are the child's business, as
// system() has it: Ctrl-C and Ctrl-\ do not reach the program, and Ctrl-Z
// stops it together with the child instead of being held for later.
class ChildSignals {
  public:
    ChildSignals() {
        set(SIGINT, SIG_IGN, interrupt_);
        set(SIGQUIT, SIG_IGN, quit_);
        set(SIGTSTP, SIG_DFL, stop_);
    }
    ~ChildSignals() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
        sigaction(SIGTSTP, &stop_, nullptr);
    }
    ChildSignals(const ChildSignals&) = delete;
    ChildSignals& operator=(const ChildSignals&) = delete;

  private:
    static void set(int signal, void (*handler)(int), struct sigaction& old) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &old);
    }

    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
    struct sigaction stop_ {};
};

// The child's side of a start, with async-signal-safe calls only: every
// signal in its default disposition and none blocked, whatever the program
// ignores or catches; its standard output and error the pipe. When the
// interpreter cannot be run, the reason goes back through `report_fd`, which
// a successful exec closes.
[[noreturn]] void become_interpreter(const char* path, char* const* argv, int output_fd,
                                     int report_fd) {
    if (::dup2(output_fd, STDOUT_FILENO) >= 0 && ::dup2(output_fd, STDERR_FILENO) >= 0) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int signal = 1; signal < NSIG; ++signal) {
            ::sigaction(signal, &action, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(path, argv, environ);
    }
    const int error = errno;
    while (::write(report_fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Starts `path` as a child and learns whether it runs, from the child itself
// rather than from an exit status, which the interpreter may give too: 0 with
// `child` set once the exec went through, else the system's reason (the
// child that failed is reaped).
int start_child(pid_t& child, const char* path, char* const* argv, int output_fd) {
    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        return errno;
    }
    // No handler of the program's may run in the child before its exec.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, &old);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        become_interpreter(path, argv, output_fd, report[1]);
    }
    const int fork_error = errno;
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return fork_error;
    }
    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n != static_cast<ssize_t>(sizeof error)) {
        child = pid;
        return 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
}

SpawnResult spawn_failure(int error) {
    return error == ENOMEM ? SpawnResult::out_of_memory : SpawnResult::failed;
}

// What the terminal's output processing makes of the child's newlines.
std::string with_crlf(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// Hands over one read of the child's output, at most `most` bytes: the
// number taken, 0 when nothing is there now, nullopt once no writer is left.
std::optional<std::size_t> take_output(int fd, std::size_t most, bool newline_as_crlf,
                                       const OutputSink& output) {
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer.data(), std::min(most, buffer.size()));
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return 0;
    }
    if (n <= 0) {
        return std::nullopt;
    }
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
    if (newline_as_crlf) {
        output(with_crlf(bytes));
    } else {
        output(bytes);
    }
    return bytes.size();
}

// What the pipe holds when the child has ended: everything the child wrote,
// and nothing of what a background process it left may go on writing.
void take_the_rest(int fd, bool newline_as_crlf, const OutputSink& output) {
    int there = 0;
    if (::ioctl(fd, FIONREAD, &there) != 0) {
        return;
    }
    for (auto left = static_cast<std::size_t>(std::max(there, 0)); left > 0;) {
        const std::optional<std::size_t> taken = take_output(fd, left, newline_as_crlf, output);
        if (!taken || *taken == 0) {
            return;
        }
        left -= *taken;
    }
}

bool has_ended(pid_t child) {
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(child, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    return reaped != 0;
}

// Takes the child's output until the child has ended: what it wrote before
// it ended is all taken, and a background process that it left holding the
// pipe is not waited for. Signals are handled meanwhile; SIGCHLD wakes the
// wait when the child ends, and so does a hang-up of `terminal_fd` (-1:
// none), which is thrown as one. True once the child is reaped.
bool wait_for(pid_t child, int pipe_fd, int terminal_fd, bool newline_as_crlf,
              const OutputSink& output, SignalWatch& signals) {
    bool pipe_open = true;
    for (;;) {
        if (has_ended(child)) {
            if (pipe_open) {
                take_the_rest(pipe_fd, newline_as_crlf, output);
            }
            return true;
        }
        // Only a hang-up is asked of the terminal: its keys are the child's.
        std::array<pollfd, 3> fds{{{signals.wake_fd(), POLLIN, 0},
                                   {terminal_fd, 0, 0},
                                   {pipe_open ? pipe_fd : -1, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            return false;
        }
        if (fds[0].revents != 0) {
            signals.handle_pending();
        }
        if ((fds[1].revents & (POLLHUP | POLLERR)) != 0) {
            throw_hang_up();
        }
        if (pipe_open && fds[2].revents != 0) {
            pipe_open = take_output(pipe_fd, std::numeric_limits<std::size_t>::max(),
                                    newline_as_crlf, output)
                            .has_value();
        }
    }
}

// The terminal in the modes found at start while the child has it, taken
// again afterwards.
class TerminalLoan {
  public:
    explicit TerminalLoan(ChildTerminal& terminal) : terminal_(terminal) {
        terminal_.lend_to_child();
    }
    ~TerminalLoan() { terminal_.take_back_from_child(); }
    TerminalLoan(const TerminalLoan&) = delete;
    TerminalLoan& operator=(const TerminalLoan&) = delete;

  private:
    ChildTerminal& terminal_;
};

// Closes the reading end of the pipe and waits for the child if it has not
// been reaped, also when the output could not be taken: a child that still
// writes then ends of SIGPIPE.
class Reaper {
  public:
    Reaper(int pipe_fd, pid_t child) : pipe_fd_(pipe_fd), child_(child) {}
    ~Reaper() {
        ::close(pipe_fd_);
        int status = 0;
        while (child_ > 0 && ::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;

    // The child was reaped, or is left to end by itself.
    void let_go() { child_ = -1; }

  private:
    int pipe_fd_;
    pid_t child_;
};

std::vector<char*> argument_vector(const std::string& path,
                                   const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

class PosixProcessRunner : public ProcessRunner {
  public:
    PosixProcessRunner(ChildTerminal& terminal, SignalWatch& signals,
                       std::optional<std::string> interpreter)
        : terminal_(terminal), signals_(signals), interpreter_(std::move(interpreter)),
          newline_as_crlf_(terminal.shows_child_newline_as_crlf()) {}

    std::optional<std::string> named_interpreter() const override { return interpreter_; }

    SpawnResult run(const std::string& path, const std::vector<std::string>& arguments,
                    const OutputSink& output) override {
        std::array<int, 2> pipe_fds{};
        start_error_ = 0;
        if (::pipe2(pipe_fds.data(), O_CLOEXEC) != 0) {
            start_error_ = errno;
            return spawn_failure(start_error_);
        }
        // Only the program's end of the pipe: the child's stays blocking.
        ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
        const std::vector<char*> argv = argument_vector(path, arguments);
        const TerminalLoan loan(terminal_);
        const ChildSignals signals;
        pid_t child = -1;
        const int error = start_child(child, path.c_str(), argv.data(), pipe_fds[1]);
        ::close(pipe_fds[1]);
        Reaper reaper(pipe_fds[0], error == 0 ? child : -1);
        if (error != 0) {
            start_error_ = error;
            return spawn_failure(error);
        }
        try {
            if (wait_for(child, pipe_fds[0], terminal_.hang_up_fd(), newline_as_crlf_, output,
                         signals_)) {
                reaper.let_go();
            }
        } catch (const TerminationSignal& termination) {
            // The interpreter goes the same way as the program, which does
            // not wait to see it go.
            ::kill(child, termination.signal);
            reaper.let_go();
            throw;
        }
        return SpawnResult::started;
    }

    SpawnResult run_default(const std::vector<std::string>& arguments,
                            const OutputSink& output) override {
        run_builtin_interpreter(arguments, output);
        return SpawnResult::started;
    }

    int start_error() const override { return start_error_; }

  private:
    ChildTerminal& terminal_;
    SignalWatch& signals_;
    std::optional<std::string> interpreter_;
    bool newline_as_crlf_;
    int start_error_ = 0;
};

// The built-in interpreter.

constexpr std::string_view bad_command = "Bad command or file name\r\n";
constexpr std::string_view file_not_found = "File not found\r\n";
constexpr std::string_view access_denied = "Access denied\r\n";

// The words of a command line, blanks and tabs between them; ">" is a word
// of its own also when written against its neighbours.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '>') {
            words.push_back(line.substr(i, 1));
            ++i;
        } else {
            const std::size_t end = line.find_first_of(" \t>", i);
            words.push_back(line.substr(i, end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return words;
}

struct Command {
    std::string_view name;
    std::string_view file;
    bool to_nul = false;
};

// "NAME file" with an optional "> NUL" at the end; nullopt for anything else.
std::optional<Command> parse(std::string_view line) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.size() == 2 && words[1] != ">") {
        return Command{words[0], words[1], false};
    }
    if (words.size() == 4 && words[1] != ">" && words[2] == ">" && same_letters(words[3], "NUL")) {
        return Command{words[0], words[1], true};
    }
    return std::nullopt;
}

std::string_view open_failure(int error) {
    return error == EACCES || error == EPERM || error == EISDIR ? access_denied : file_not_found;
}

// Only a regular file is shown, so that TYPE never waits: a FIFO, a device or
// a socket is not found, as on a disk that holds files alone. The open does
// not wait for a FIFO's writer either. The file is shown as it stood when it
// was opened, never more than that size: when it is also where the output
// goes (the program's standard output sent to it, or through a tee), what is
// shown of it lands in it again, and a read to its end would never end.
void type_file(const std::string& name, const OutputSink& output) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        output(open_failure(errno));
        return;
    }
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !(S_ISREG(file.st_mode) || S_ISDIR(file.st_mode))) {
        ::close(fd);
        output(file_not_found);
        return;
    }
    if (S_ISDIR(file.st_mode)) {
        ::close(fd);
        output(access_denied);
        return;
    }
    std::array<char, 4096> buffer{};
    for (auto left = static_cast<std::size_t>(file.st_size); left > 0;) {
        const ssize_t n = ::read(fd, buffer.data(), std::min(left, buffer.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        left -= static_cast<std::size_t>(n);
        output(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
}

void delete_file(const std::string& name, const OutputSink& output) {
    if (::unlink(name.c_str()) != 0) {
        output(open_failure(errno));
    }
}

struct CommandEntry {
    std::string_view name;
    void (*run)(const std::string&, const OutputSink&);
};

constexpr std::array<CommandEntry, 2> commands{{
    {"TYPE", type_file},
    {"DEL", delete_file},
}};

void run_line(std::string_view line, const OutputSink& output) {
    const std::optional<Command> command = parse(line);
    const OutputSink discard = [](std::string_view) {};
    const OutputSink& target = command && command->to_nul ? discard : output;
    if (command) {
        for (const CommandEntry& entry : commands) {
            if (same_letters(command->name, entry.name)) {
                entry.run(std::string(command->file), target);
                return;
            }
        }
    }
    target(bad_command);
}

} // namespace

std::unique_ptr<ProcessRunner> make_process_runner(ChildTerminal& terminal, SignalWatch& signals,
                                                   const Environment& environment) {
    return std::make_unique<PosixProcessRunner>(terminal, signals, environment.comspec);
}

void run_builtin_interpreter(const std::vector<std::string>& arguments, const OutputSink& output) {
    // Without "/C" and one command line there is nothing to carry out: this
    // interpreter has no prompt to wait at, and ends at once.
    if (arguments.size() != 2 || !same_letters(arguments[0], "/C")) {
        return;
    }
    run_line(arguments[1], output);
}

} // namespace mirl::platform
