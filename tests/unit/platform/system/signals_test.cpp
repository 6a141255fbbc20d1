#include "platform/system/signals.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_sequences.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "pty_session.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirl::platform {
namespace {

struct HookCounts {
    int resized = 0;
    int stopping = 0;
    int continued = 0;
};

SignalHooks counting(HookCounts& counts) {
    return {
        .resized = [&counts] { ++counts.resized; },
        .stopping = [&counts] { ++counts.stopping; },
        .continued = [&counts] { ++counts.continued; },
    };
}

bool wakes(const SignalWatch& watch) {
    pollfd fd{watch.wake_fd(), POLLIN, 0};
    return ::poll(&fd, 1, 5000) == 1;
}

void (*disposition(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

TEST(SignalWatch, CountsInterruptsAndHandsResizeAndContinueToTheHooks) {
    HookCounts counts;
    PosixSignalWatch watch(CrashRestore{}, counting(counts));

    raise(SIGINT);
    raise(SIGINT);
    raise(SIGWINCH);
    ASSERT_TRUE(wakes(watch));
    watch.handle_pending();
    EXPECT_EQ(counts.resized, 1);
    EXPECT_EQ(watch.take_interrupts(), 2);
    watch.handle_pending();
    EXPECT_EQ(counts.resized, 1);
    EXPECT_EQ(watch.take_interrupts(), 0);

    raise(SIGCONT);
    raise(SIGCHLD);
    ASSERT_TRUE(wakes(watch));
    watch.handle_pending();
    EXPECT_EQ(watch.take_interrupts(), 0);
    EXPECT_EQ(counts.continued, 1);
    EXPECT_EQ(counts.stopping, 0);
}

TEST(SignalWatch, IgnoresBrokenPipesAndPutsEveryDispositionBack) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old_interrupt {};
    sigaction(SIGINT, &ignore, &old_interrupt);
    {
        const PosixSignalWatch watch(CrashRestore{}, {});
        EXPECT_EQ(disposition(SIGPIPE), SIG_IGN);
        EXPECT_NE(disposition(SIGINT), SIG_IGN);
        raise(SIGPIPE);
        EXPECT_THROW(PosixSignalWatch(CrashRestore{}, {}), std::logic_error);
    }
    EXPECT_EQ(disposition(SIGINT), SIG_IGN);
    EXPECT_EQ(disposition(SIGPIPE), SIG_DFL);
    EXPECT_EQ(disposition(SIGTERM), SIG_DFL);
    sigaction(SIGINT, &old_interrupt, nullptr);
}

// A signal whose default action would end the program is thrown as a
// termination, as SIGTERM is, unless the program was started with it
// ignored: then it cannot end the program and stays ignored.
TEST(SignalWatch, EverySignalThatWouldEndTheProgramIsThrownUnlessFoundIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old_usr2 {};
    sigaction(SIGUSR2, &ignore, &old_usr2);
    {
        PosixSignalWatch watch(CrashRestore{}, {});
        EXPECT_EQ(disposition(SIGUSR2), SIG_IGN);
        for (const int signal : {SIGUSR1, SIGALRM, SIGPROF, SIGRTMIN, SIGRTMAX}) {
            raise(signal);
            ASSERT_TRUE(wakes(watch));
            try {
                watch.handle_pending();
                ADD_FAILURE() << "signal " << signal << " was not thrown";
            } catch (const TerminationSignal& termination) {
                EXPECT_EQ(termination.signal, signal);
            }
        }
    }
    EXPECT_EQ(disposition(SIGUSR1), SIG_DFL);
    EXPECT_EQ(disposition(SIGRTMAX), SIG_DFL);
    EXPECT_EQ(disposition(SIGUSR2), SIG_IGN);
    sigaction(SIGUSR2, &old_usr2, nullptr);
}

// Runs `child` in a process of its own group (so that a stop is not
// discarded) and gives back its pid and the reading end of a pipe it can
// report through.
struct Child {
    pid_t pid;
    int report;
};

template <typename Body>
Child fork_child(Body child) {
    std::array<int, 2> fds{};
    EXPECT_EQ(::pipe(fds.data()), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setpgid(0, 0);
        child(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

std::string read_all(int fd) {
    std::string text;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        text += c;
    }
    ::close(fd);
    return text;
}

void say(int fd, char c) {
    [[maybe_unused]] const ssize_t n = ::write(fd, &c, 1);
}

// A termination is thrown once, by the wait that notices it; the program
// then dies of it.
TEST(SignalWatch, TerminationIsThrownOnceThenTheProgramDiesOfIt) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        const Child child = fork_child([signal](int report) {
            PosixSignalWatch watch(CrashRestore{}, {});
            raise(signal);
            try {
                watch.handle_pending();
            } catch (const TerminationSignal& termination) {
                say(report, termination.signal == signal ? 't' : '?');
            }
            watch.handle_pending();
            throw_pending_termination();
            say(report, 'x');
            die_of(signal);
        });
        int status = 0;
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(read_all(child.report), "tx");
    }
}

// A pipe that is full, its reading end left open: a write to it blocks
// before it has written anything.
struct FullPipe {
    std::array<int, 2> ends{};
    FullPipe() {
        EXPECT_EQ(::pipe(ends.data()), 0);
        ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
        const std::string page(4096, '-');
        while (::write(ends[1], page.data(), page.size()) > 0) {
        }
        ::fcntl(ends[1], F_SETFL, 0);
    }
    ~FullPipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
};

#if defined(__x86_64__)
// A termination that lands after the last look at the signals and before a
// write that then blocks (a full pipe nobody reads): the write must return,
// and the termination be thrown. The child is traced, and stopped at its
// write's entry into the system; the write is turned back to the instruction
// that makes it and the signal sent, so that the handler runs just before
// the write does, as it would by chance at that moment.
TEST(SignalWatch, ATerminationJustBeforeAWriteThatBlocksIsThrown) {
    const FullPipe pipe;
    const std::array<int, 2>& full = pipe.ends;
    const Child child = fork_child([&full](int report) {
        PosixSignalWatch watch(CrashRestore{}, {});
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            say(report, 'n');
            return;
        }
        ::raise(SIGSTOP);
        try {
            write_once(full[1], "x");
            say(report, 'w');
        } catch (const TerminationSignal& termination) {
            say(report, termination.signal == SIGTERM ? 't' : '?');
        }
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    if (WIFEXITED(status) && read_all(child.report) == "n") {
        GTEST_SKIP() << "no tracing here";
    }
    ASSERT_TRUE(WIFSTOPPED(status));
    ::ptrace(PTRACE_SETOPTIONS, child.pid, nullptr, PTRACE_O_TRACESYSGOOD);
    bool turned_back = false;
    while (!turned_back) {
        ASSERT_EQ(::ptrace(PTRACE_SYSCALL, child.pid, nullptr, nullptr), 0);
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended before its write";
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            continue;
        }
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, child.pid, nullptr, &regs);
        const bool entry = static_cast<long>(regs.rax) == -ENOSYS;
        if (!entry || regs.orig_rax != SYS_write || static_cast<int>(regs.rdi) != full[1]) {
            continue;
        }
        // The write skipped, then made again from its instruction on.
        const user_regs_struct write = regs;
        regs.orig_rax = static_cast<unsigned long long>(-1);
        ::ptrace(PTRACE_SETREGS, child.pid, nullptr, &regs);
        ASSERT_EQ(::ptrace(PTRACE_SYSCALL, child.pid, nullptr, nullptr), 0);
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
        ::ptrace(PTRACE_GETREGS, child.pid, nullptr, &regs);
        regs.rax = SYS_write;
        regs.rdi = write.rdi;
        regs.rsi = write.rsi;
        regs.rdx = write.rdx;
        regs.rip -= 2;
        ::ptrace(PTRACE_SETREGS, child.pid, nullptr, &regs);
        turned_back = true;
    }
    ASSERT_EQ(::ptrace(PTRACE_DETACH, child.pid, nullptr, SIGTERM), 0);
    bool ended = false;
    for (int look = 0; look < 500 && !ended; ++look) {
        ended = ::waitpid(child.pid, &status, WNOHANG) == child.pid;
        ::usleep(10000);
    }
    if (!ended) {
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the write still blocks";
    EXPECT_EQ(read_all(child.report), "t");
}
#endif

TEST(SignalWatch, HeldKeyboardSignalsDoNotEndTheProcess) {
    const Child child = fork_child([](int report) {
        {
            const PosixSignalWatch watch(CrashRestore{}, {});
            hold_keyboard_signals();
        }
        raise(SIGINT);
        raise(SIGQUIT);
        say(report, 'x');
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_all(child.report), "x");
}

TEST(SignalWatch, StopGivesBackFirstAndTakesOverAfterContinuing) {
    const Child child = fork_child([](int report) {
        PosixSignalWatch watch(CrashRestore{}, {.stopping = [report] { say(report, 's'); },
                                                .continued = [report] { say(report, 'c'); }});
        raise(SIGTSTP);
        watch.handle_pending();
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, WUNTRACED), child.pid);
    EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP);
    ::kill(child.pid, SIGCONT);
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_all(child.report), "sc");
}

// A stop while a write blocks on an output that takes nothing stops the
// process at once, without waiting for the write; after the continue the
// write goes on, and is whole once the reader takes bytes.
TEST(SignalWatch, AStopWhileAWriteBlocksStopsAtOnce) {
    FullPipe full;
    const Child child = fork_child([&full](int report) {
        PosixSignalWatch watch(CrashRestore{}, {});
        say(report, write_once(full.ends[1], "x") == 1 ? 'w' : '?');
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    while (!e2e::sleeps_in_write(child.pid) && std::chrono::steady_clock::now() < deadline) {
        ::usleep(1000);
    }
    ASSERT_TRUE(e2e::sleeps_in_write(child.pid));
    ::kill(child.pid, SIGTSTP);
    int status = 0;
    pid_t seen = 0;
    for (int look = 0; look < 500 && seen == 0; ++look) {
        seen = ::waitpid(child.pid, &status, WUNTRACED | WNOHANG);
        ::usleep(10000);
    }
    EXPECT_EQ(seen, child.pid) << "no stop within 5 s";
    EXPECT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP);
    ::kill(child.pid, SIGCONT);
    std::array<char, 4096> room{};
    EXPECT_GT(::read(full.ends[0], room.data(), room.size()), 0);
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_all(child.report), "w");
}

// Before any watch exists (the help, the version), a write that blocks only
// waits for room: no stop has been asked for. (Run alone, as ctest runs each
// test, the process has had no watch before this one.)
TEST(SignalWatch, AWriteThatBlocksBeforeAnyWatchWaitsForRoom) {
    FullPipe full;
    const Child child = fork_child(
        [&full](int report) { say(report, write_once(full.ends[1], "x") == 1 ? 'w' : '?'); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    int status = 0;
    pid_t seen = 0;
    while (seen == 0 && !e2e::sleeps_in_write(child.pid) &&
           std::chrono::steady_clock::now() < deadline) {
        seen = ::waitpid(child.pid, &status, WUNTRACED | WNOHANG);
        ::usleep(1000);
    }
    EXPECT_EQ(seen, 0) << "the write stopped the process";
    if (seen != 0 && WIFSTOPPED(status)) {
        ::kill(child.pid, SIGCONT);
    }
    std::array<char, 4096> room{};
    EXPECT_GT(::read(full.ends[0], room.data(), room.size()), 0);
    if (seen == 0 || WIFSTOPPED(status)) {
        ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_all(child.report), "w");
}

// A crash on a terminal: the cursor and the drawing state are reset and the
// modes found at start are back when the process has died of the signal.
TEST(SignalWatch, ACrashGivesTheTerminalBackBeforeItsDefaultAction) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios found{};
    ASSERT_EQ(::tcgetattr(terminal, &found), 0);

    const Child child = fork_child([terminal](int) {
        TerminalOwner owner(terminal, terminal,
                            std::make_unique<TerminalDisplay>(terminal, TerminalProfile{}));
        PosixSignalWatch watch(owner.crash_restore(), {});
        owner.take();
        std::abort();
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    ::close(child.report);

    termios after{};
    ASSERT_EQ(::tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag, found.c_lflag);
    EXPECT_EQ(after.c_iflag, found.c_iflag);
    EXPECT_EQ(after.c_oflag, found.c_oflag);
    std::array<char, 256> shown{};
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const ssize_t n = ::read(master, shown.data(), shown.size());
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string_view(shown.data(), static_cast<std::size_t>(n)),
              "\x18" + std::string(sequence::shapes_of(CursorShapes::decscusr).release));
    ::close(terminal);
    ::close(master);
}

} // namespace
} // namespace mirl::platform
