// Termination signals, a hang-up and Ctrl-C at the moments where the program
// waits on something other than the keyboard: a child that never ends, an
// output nobody reads, a FIFO, a terminal that goes away, and the break
// ending or a termination giving the terminal back.
#include "app_session.hpp"
#include "platform/terminal/terminal_sequences.hpp"
#include "worked_example.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mirl::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view review_question = "Is all of this information correct";

// An interpreter that does not end by itself: it says so, notes each
// termination signal it gets in `marks` (or ignores them), and ends a moment
// after the program. As the terminal's session leader, the program also has
// the system send it SIGHUP when the program dies.
std::string forever_script(const TempDir& dir, bool ignores_signals) {
    const std::string marks = (dir.path() / "marks").string();
    const std::string traps =
        ignores_signals
            ? "trap '' HUP TERM\n"
            : "trap 'echo HUP >> " + marks + "' HUP\ntrap 'echo TERM >> " + marks + "' TERM\n";
    return dir.write_script("forever.sh", traps +
                                              "echo interpreter-started\n"
                                              // A shell may report its sleep's death of a signal.
                                              "exec >/dev/null 2>&1\n"
                                              "while kill -0 $PPID; do sleep 0.05; done\n");
}

std::string name_of(int signal) {
    return signal == SIGTERM ? "TERM" : "HUP";
}

// Sends `signal` and waits for the program's end, which must be its death of
// that signal with the terminal's modes as found.
void expect_death_of(PtySession& app, int signal) {
    ::kill(app.pid(), signal);
    EXPECT_EQ(app.wait_exit(5s), (ExitStatus{-1, signal}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(app.status_flags_now(), app.status_flags_at_start());
    EXPECT_TRUE(app.cursor().visible);
}

TEST(SignalEndings, ATerminationWhileAnInterpreterThatNeverEndsRunsEndsBoth) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(name_of(signal));
        TempDir dir;
        PtyOptions options;
        options.env = {{"COMSPEC", forever_script(dir, false)}};
        auto app = start_in(dir, options);
        app.type(test::worked_example_answers);
        app.wait_for_text("interpreter-started");
        expect_death_of(app, signal);
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
        const std::string mark = name_of(signal) + "\n";
        std::string marks;
        for (int look = 0; look < 250 && marks.find(mark) == std::string::npos; ++look) {
            app.wait_quiet(20ms);
            marks = dir.read("marks");
        }
        EXPECT_NE(marks.find(mark), std::string::npos) << "the interpreter is sent the signal";
    }
}

// A FIFO in the file's place, with a reader: the file goes to the reader,
// TYPE finds no file to show and does not wait for one, and a termination
// at the question after it ends the program.
TEST(SignalEndings, ATerminationAfterTypeMetAFifoEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(name_of(signal));
        TempDir dir;
        const std::filesystem::path fifo = dir.path() / "MIRL_APP.TXT";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        auto app = start_in(dir);
        app.type(test::worked_example_answers);
        app.wait_for_text(review_question);
        EXPECT_GT(row_of(app, "File not found"), 0) << app.screen_text();
        expect_death_of(app, signal);
        std::array<char, 1024> got{};
        const ssize_t n = ::read(reader, got.data(), got.size());
        EXPECT_EQ(std::string_view(got.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
                  test::worked_example_file);
        ::close(reader);
    }
}

// The descriptor of `pid` that is open on `file`, or -1.
int descriptor_on(pid_t pid, const std::filesystem::path& file) {
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == file) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

// Whether `pid` is blocked in a write to `file`.
bool in_write_to(pid_t pid, const std::filesystem::path& file) {
    const int fd = descriptor_on(pid, file);
    return fd >= 0 && sleeps_in_write(pid, fd);
}

// A FIFO in the file's place that a reader holds open but never reads, and
// that is full already: the program's write of the application waits for
// room there, and a termination must not wait with it. The terminal gets
// its modes back.
TEST(SignalEndings, ATerminationWhileTheFileWaitsOnAFullFifoEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(name_of(signal));
        TempDir dir;
        const std::filesystem::path fifo = dir.path() / "MIRL_APP.TXT";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ASSERT_GE(filler, 0);
        const std::string block(4096, '-');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(errno, EAGAIN);
        auto app = start_in(dir);
        app.type(test::worked_example_answers);
        const auto deadline = Clock::now() + 10s;
        while (!in_write_to(app.pid(), fifo) && Clock::now() < deadline) {
            app.wait_quiet(20ms);
        }
        ASSERT_TRUE(in_write_to(app.pid(), fifo)) << app.screen_text();
        ::kill(app.pid(), signal);
        EXPECT_EQ(app.exit_within(5s), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        ::close(filler);
        ::close(reader);
    }
}

struct NamedSignal {
    const char* name;
    int number;
};

// Every signal whose default action ends the program, but SIGKILL, which
// cannot be caught, SIGINT, which is Ctrl-Break, and SIGPIPE and SIGXFSZ,
// which the program ignores so that writes fail with an error instead.
const NamedSignal ending_signals[] = {
    {"TERM", SIGTERM}, {"HUP", SIGHUP},       {"USR1", SIGUSR1},   {"USR2", SIGUSR2},
    {"ALRM", SIGALRM}, {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF},   {"IO", SIGIO},
    {"PWR", SIGPWR},   {"STKFLT", SIGSTKFLT}, {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
    {"TRAP", SIGTRAP}, {"XCPU", SIGXCPU},     {"QUIT", SIGQUIT},   {"SYS", SIGSYS},
    {"ABRT", SIGABRT}, {"SEGV", SIGSEGV},     {"BUS", SIGBUS},     {"FPE", SIGFPE},
    {"ILL", SIGILL},
};

void PrintTo(const NamedSignal& signal, std::ostream* out) {
    *out << "SIG" << signal.name;
}

class EndingSignal : public ::testing::TestWithParam<NamedSignal> {};

// Sent at an answer, with the keys typed at the terminal or coming from a
// pipe: the program dies of the signal, and leaves the terminal's modes as
// found, the scrolling region, colours and cursor reset, the last screen in
// place.
TEST_P(EndingSignal, GivesTheTerminalBackAndEndsTheProgramByThatSignal) {
    const int signal = GetParam().number;
    for (const Input input : {Input::pty, Input::pipe}) {
        SCOPED_TRACE(input == Input::pty ? "keys at the terminal" : "keys from a pipe");
        TempDir dir;
        auto app = start_in(dir, {.input_from = input});
        app.wait_for_text("Name of BBS      :");
        app.wait_quiet();
        ASSERT_FALSE(same_modes(app.modes_now(), app.modes_at_start()));
        ASSERT_EQ(app.cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
        ::kill(app.pid(), signal);
        EXPECT_EQ(app.wait_exit(5s), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_TRUE(app.output().ends_with(
            platform::sequence::shapes_of(platform::CursorShapes::decscusr).release));
        EXPECT_TRUE(app.cursor().visible);
        EXPECT_EQ(app.cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
        EXPECT_EQ(app.row_text(1).substr(0, title.size()), title) << app.screen_text();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOne, EndingSignal, ::testing::ValuesIn(ending_signals),
                         [](const ::testing::TestParamInfo<NamedSignal>& info) {
                             return std::string(info.param.name);
                         });

// A termination while MIRL_APP.TXT is open, on a medium where its close
// fails: the program still dies of the signal, and says below the last
// screen that the file's last bytes may be lost.
TEST(SignalEndings, ATerminationSaysWhenTheFileCannotBeClosed) {
    TempDir dir;
    auto app = start_in(dir, {.env = {{"LD_PRELOAD", CLOSE_FAILURE}}, .capture_stderr = true});
    app.wait_for_text("Name of BBS      :");
    app.wait_quiet();
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.wait_exit(5s), (ExitStatus{-1, SIGTERM}));
    const std::string cause = " could not be closed: Input/output error\n";
    EXPECT_EQ(app.captured_stderr().rfind("mirlapp: MIRL_APP.TXT in ", 0), 0u)
        << app.captured_stderr();
    EXPECT_TRUE(app.captured_stderr().ends_with(cause)) << app.captured_stderr();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// mirlapp started in `dir` without waiting for anything it shows: its
// screen may go where nobody reads it.
PtySession start_unwatched(const TempDir& dir, PtyOptions options = {}) {
    options.binary = MIRLAPP_BINARY;
    options.cwd = dir.str();
    return PtySession::start(options);
}

// Ctrl-C in the first moments, while the program still reads the terminal
// description (held here by a FIFO in its place that gives nothing until
// the test closes it) and its terminal is not yet raw: the signal must not
// kill the program but be the Ctrl-Break that the first answer takes.
TEST(SignalEndings, ACtrlCWhileTheTerminalDescriptionIsReadIsACtrlBreak) {
    TempDir dir;
    const std::filesystem::path descriptions = dir.path() / "terminfo";
    std::filesystem::create_directories(descriptions / "x");
    const std::filesystem::path description = descriptions / "x" / "xterm-256color";
    ASSERT_EQ(::mkfifo(description.c_str(), 0600), 0);
    auto app = start_unwatched(dir, {.env = {{"TERMINFO", descriptions.string()}}});
    // Open once the program opens it to read; it reads until this closes.
    int writer = -1;
    const auto deadline = Clock::now() + 10s;
    while (writer < 0 && Clock::now() < deadline) {
        writer = ::open(description.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ::usleep(1000);
    }
    ASSERT_GE(writer, 0) << "the program did not read the description";
    app.type("\x03");
    ::usleep(50000);
    ::close(writer);
    app.wait_for_text(hit_any_key);
    EXPECT_GT(row_of(app, "Name of BBS      :  *Break*"), 0) << app.screen_text();
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// Standard output a pipe that is full and never read: the program waits for
// room in it at its first screen, and a termination must not wait with it.
// The application file has not been written yet.
TEST(SignalEndings, ATerminationWhileNobodyReadsStandardOutputEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(name_of(signal));
        TempDir dir;
        std::array<int, 2> output{};
        ASSERT_EQ(::pipe2(output.data(), O_CLOEXEC), 0);
        const int room = ::fcntl(output[1], F_SETPIPE_SZ, 4096);
        ASSERT_GT(room, 0);
        // Full before the program starts: a program that wrote first would
        // leave no room for the filler, and the test would block on it.
        const std::string filler(static_cast<std::size_t>(room), '-');
        ASSERT_EQ(::write(output[1], filler.data(), filler.size()), room);
        auto app = start_unwatched(dir, {.stdout_fd = output[1]});
        app.wait_for_raw_mode();
        app.type(test::worked_example_answers);
        app.wait_for_blocked_output();
        ::kill(app.pid(), signal);
        EXPECT_EQ(app.exit_within(5s), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
        ::close(output[0]);
        ::close(output[1]);
    }
}

// A terminal that has stopped reading (its master is not read): the program
// soon waits for room to write the repaints that its changes of size ask
// for, and a termination must not wait with it, nor for the terminal's last
// bytes. The write it cut short leaves the terminal blocking, as found: the
// shell and the next program share its open file.
TEST(SignalEndings, ATerminationWhileTheTerminalTakesNothingEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(name_of(signal));
        TempDir dir;
        auto app = start_unwatched(dir);
        app.wait_for_output("Name of BBS");
        ASSERT_TRUE(app.resize_until_blocked());
        ::kill(app.pid(), signal);
        EXPECT_EQ(app.exit_within(5s, PtySession::Reading::none), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_EQ(app.status_flags_now(), app.status_flags_at_start());
    }
}

// The bytes as a C string would spell them, for a message.
std::string spelled(std::string_view bytes) {
    std::ostringstream out;
    for (const unsigned char byte : bytes) {
        if (byte >= ' ' && byte <= '~' && byte != '\\') {
            out << byte;
        } else {
            out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{byte};
        }
    }
    return out.str();
}

// The same terminal, with keys waiting in it as well, its output then
// suspended, so that not even a few bytes go out, and resumed a moment after
// the signal: the write the signal cut short may have left a sequence open,
// which CAN ends, and the whole reset follows once the output takes it, so
// that the cursor is shown in its own shape again. A termination and a crash
// alike.
TEST(SignalEndings, ASignalWhileTheTerminalTakesNothingSendsTheWholeResetAfterACancel) {
    const std::string reset =
        "\x18" +
        std::string(platform::sequence::shapes_of(platform::CursorShapes::decscusr).release);
    for (const NamedSignal signal : {NamedSignal{"TERM", SIGTERM}, NamedSignal{"USR1", SIGUSR1},
                                     NamedSignal{"QUIT", SIGQUIT}, NamedSignal{"SEGV", SIGSEGV},
                                     NamedSignal{"ABRT", SIGABRT}, NamedSignal{"XCPU", SIGXCPU}}) {
        SCOPED_TRACE(signal.name);
        TempDir dir;
        auto app = start_unwatched(dir);
        app.wait_for_output("Name of BBS");
        app.wait_quiet();
        ASSERT_EQ(app.cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
        app.type("Harbor");
        ASSERT_TRUE(app.resize_until_blocked());
        app.suspend_output();
        ::kill(app.pid(), signal.number);
        app.exit_within(30ms, PtySession::Reading::none);
        app.resume_output();
        EXPECT_EQ(app.exit_within(5s), (ExitStatus{-1, signal.number}));
        EXPECT_TRUE(app.output().ends_with(reset))
            << "the output ends " << spelled(app.output().substr(app.output().size() - 40));
        EXPECT_TRUE(app.cursor().visible);
        EXPECT_EQ(app.cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    }
}

// The terminal hung up (its master closed) while the program waits for an
// answer, and while an interpreter that ignores the hang-up runs.
TEST(SignalEndings, AHangUpEndsTheProgramAtAnAnswerAndDuringACommand) {
    for (const bool during_command : {false, true}) {
        SCOPED_TRACE(during_command ? "during a command" : "at an answer");
        TempDir dir;
        auto app = start_unwatched(dir, {.env = {{"COMSPEC", forever_script(dir, true)}}});
        app.wait_for_output("Name of BBS");
        if (during_command) {
            app.type(test::worked_example_answers);
            app.wait_for_output("interpreter-started");
        }
        app.hang_up();
        EXPECT_TRUE(app.exit_within(5s).has_value());
    }
}

// The terminal hung up while mirlapp runs under a session leader that
// ignores SIGHUP, so that none reaches the program: the terminal that is
// gone is the hang-up all the same, wherever the program waits. It dies of
// SIGHUP (the leader notes its status), and where the interview had not yet
// started, an earlier MIRL_APP.TXT stays as it was.
TEST(SignalEndings, AHangUpWithoutASighupEndsTheProgramWhereverItWaits) {
    constexpr std::string_view earlier = "an earlier application\r\n";
    struct Case {
        const char* name;
        Input keys;
        int columns;
        bool during_command;
        bool file_kept; // the interview had not started
    };
    const Case cases[] = {
        {"at an answer", Input::pty, 80, false, false},
        {"at an answer, keys from a pipe", Input::pipe, 80, false, false},
        {"while an interpreter runs", Input::pty, 80, true, false},
        {"while the window is too small", Input::pty, 70, false, true},
        {"while the window is too small, keys from a pipe", Input::pipe, 70, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path() / "MIRL_APP.TXT", std::ios::binary) << earlier;
        const std::string leader = "trap '' HUP; \"$0\"; echo $? > status";
        auto app = PtySession::start({.binary = "/bin/sh",
                                      .arguments = {"-c", leader, MIRLAPP_BINARY},
                                      .columns = c.columns,
                                      .env = {{"COMSPEC", forever_script(dir, true)}},
                                      .cwd = dir.str(),
                                      .input_from = c.keys});
        if (c.columns < 80) {
            app.wait_for_text("Make the window larger");
        } else {
            app.wait_for_text("Name of BBS");
        }
        if (c.during_command) {
            app.type(test::worked_example_answers);
            app.wait_for_text("interpreter-started");
        }
        app.wait_quiet();
        app.hang_up();
        EXPECT_TRUE(app.exit_within(10s).has_value()) << "the session leader still waits";
        EXPECT_EQ(dir.read("status"), std::to_string(128 + SIGHUP) + "\n");
        if (c.file_kept) {
            EXPECT_EQ(dir.read("MIRL_APP.TXT"), earlier);
        }
    }
}

// Ctrl-C pressed again and again from the break on: the program reads one
// of them as the key under "Hit any key to return to system", and those that
// come once the terminal's modes are back, as SIGINT, must not end it. Each
// run waits mostly on the program's own moment before that key, so the
// batches of runs go side by side, each on a thread of its own.
TEST(RepeatedCtrlC, TheBreakEndingExitsWithStatusZeroEveryTime) {
    constexpr int batches = 8;
    constexpr int runs = 25;
    const auto run_batch = [](int batch) {
        for (int run = 0; run < runs; ++run) {
            const std::string which =
                "batch " + std::to_string(batch) + " run " + std::to_string(run);
            TempDir dir;
            auto app = start_unwatched(dir);
            app.wait_for_output("Name of BBS");
            app.type("\x03");
            app.wait_for_output(hit_any_key);
            std::optional<ExitStatus> status;
            const auto deadline = Clock::now() + 10s;
            while (!status && Clock::now() < deadline) {
                app.type("\x03");
                status = app.exit_within(1ms);
            }
            ASSERT_TRUE(status.has_value()) << which;
            EXPECT_EQ(*status, (ExitStatus{0, 0})) << which;
            EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start())) << which;
        }
    };
    std::vector<std::thread> threads;
    for (int batch = 0; batch < batches; ++batch) {
        threads.emplace_back([&run_batch, batch] {
            // A wait that runs out throws, which must fail the test, not end
            // the test program from a thread.
            try {
                run_batch(batch);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "batch " << batch << ": " << error.what();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The state of process `pid` as /proc has it: 'T' while it is stopped, 'Z'
// once it has ended; 0 when it is gone.
char process_state(pid_t pid) {
    std::string line;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), line);
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= line.size() ? '\0' : line[name_end + 2];
}

// Whether `signal` waits to be taken by process `pid`.
bool signal_waits(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    bool waits = false;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
            waits = waits || ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
        }
    }
    return waits;
}

// Ctrl-\ pressed while a termination gives the terminal back: once the
// terminal's modes are back, the key makes SIGQUIT again, and that must not
// end the program, with a core dump, in place of the termination. The moment
// is held open here: the terminal is full and nobody reads it, so that the
// program, with the modes given back, waits its while to write the cause it
// kept for below the last screen; it is stopped there, Ctrl-\ is typed, and
// it is continued.
TEST(SignalEndings, ACtrlBackslashWhileATerminationGivesTheTerminalBackCannotQuitTheProgram) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "MIRL_APP.TXT");
    auto app = start_unwatched(dir);
    app.wait_for_text(hit_any_key);
    app.wait_quiet();
    const std::string terminal = "/proc/" + std::to_string(app.pid()) + "/fd/1";
    const int filler = ::open(terminal.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(filler, 0);
    // Full once the terminal has moved along what it could and still takes
    // nothing.
    const std::string block(4096, '-');
    for (bool took = true; took;) {
        took = false;
        while (::write(filler, block.data(), block.size()) > 0) {
            took = true;
        }
        ASSERT_EQ(errno, EAGAIN);
        ::usleep(20000);
    }
    ::close(filler);

    ASSERT_EQ(app.modes_now().c_lflag & ISIG, 0U) << "the key wait is raw";
    ::kill(app.pid(), SIGTERM);
    const auto deadline = Clock::now() + 10s;
    while ((app.modes_now().c_lflag & ISIG) == 0 && Clock::now() < deadline) {
        ::usleep(200);
    }
    ASSERT_NE(app.modes_now().c_lflag & ISIG, 0U) << "the modes were not given back";
    ::kill(app.pid(), SIGSTOP);
    while (process_state(app.pid()) != 'T' && process_state(app.pid()) != 'Z' &&
           Clock::now() < deadline) {
        ::usleep(200);
    }
    ASSERT_EQ(process_state(app.pid()), 'T') << "the program ended before it could be stopped";
    app.type("\x1c");
    while (!signal_waits(app.pid(), SIGQUIT) && Clock::now() < deadline) {
        ::usleep(200);
    }
    ASSERT_TRUE(signal_waits(app.pid(), SIGQUIT)) << "Ctrl-\\ made no SIGQUIT";
    ::kill(app.pid(), SIGCONT);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{-1, SIGTERM}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

} // namespace
} // namespace mirl::e2e
