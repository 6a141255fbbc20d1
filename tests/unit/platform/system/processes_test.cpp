#include "platform/system/processes.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "temp_dir.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mirl::platform {
namespace {

namespace fs = std::filesystem;

// Small interpreters written as shell scripts into a fresh directory.
class ScriptDirectory {
  public:
    std::string script(const std::string& name, const std::string& body,
                       fs::perms perms = fs::perms::owner_all) const {
        const fs::path file = dir_.path() / name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, perms);
        return file.string();
    }

  private:
    e2e::TempDir dir_;
};

struct RunOutcome {
    SpawnResult result;
    std::string output;
};

// Standard input here is no terminal: the modes are left alone, and newlines
// become CR LF as a terminal in its usual modes would show them.
RunOutcome run(const std::string& path, const std::vector<std::string>& arguments) {
    TerminalOwner terminal(-1, -1, nullptr);
    PosixSignalWatch watch(CrashRestore{}, {});
    const auto runner = make_process_runner(terminal, watch, Environment{});
    RunOutcome outcome{};
    outcome.result =
        runner->run(path, arguments, [&](std::string_view bytes) { outcome.output += bytes; });
    return outcome;
}

TEST(ProcessRunner, PassesArgumentsVerbatimAndCapturesBothOutputs) {
    const ScriptDirectory scripts;
    const std::string path = scripts.script("interpreter.sh", "printf '[%s]' \"$@\"\n"
                                                              "echo\n"
                                                              "echo oops >&2\n"
                                                              "exit 3\n");
    const RunOutcome outcome = run(path, {"/C", "TYPE  MIRL_APP.TXT > NUL"});
    EXPECT_EQ(outcome.result, SpawnResult::started);
    EXPECT_EQ(outcome.output, "[/C][TYPE  MIRL_APP.TXT > NUL]\r\noops\r\n");
}

TEST(ProcessRunner, AnInterpreterThatCannotStartFails) {
    const ScriptDirectory scripts;
    const std::string not_executable =
        scripts.script("plain.txt", "echo no\n", fs::perms::owner_read);
    EXPECT_EQ(run("/nonexistent/interpreter", {"/C", "TYPE X"}).result, SpawnResult::failed);
    EXPECT_EQ(run(not_executable, {"/C", "TYPE X"}).result, SpawnResult::failed);
    EXPECT_EQ(run("", {}).result, SpawnResult::failed);
}

// No descriptor is left for the pipe of the interpreter's output: the run
// fails with the reason, and no interpreter starts. Not under the
// sanitizers, whose checks need descriptors of their own.
#ifndef MIRL_SANITIZED
TEST(ProcessRunner, AnInterpreterWithoutAPipeForItsOutputFails) {
    const ScriptDirectory scripts;
    const std::string path = scripts.script("interpreter.sh", "touch \"$0.ran\"\n");
    const fs::path mark = path + ".ran";
    TerminalOwner terminal(-1, -1, nullptr);
    PosixSignalWatch watch(CrashRestore{}, {});
    const auto runner = make_process_runner(terminal, watch, Environment{});
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    few.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> taken;
    for (int fd = ::dup(STDERR_FILENO); fd >= 0; fd = ::dup(STDERR_FILENO)) {
        taken.push_back(fd);
    }
    const SpawnResult result = runner->run(path, {}, [](std::string_view) {});
    const int error = runner->start_error();
    for (const int fd : taken) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, SpawnResult::failed);
    EXPECT_EQ(error, EMFILE);
    EXPECT_FALSE(fs::exists(mark));
}
#endif

// The program ignores SIGPIPE and SIGINT meanwhile and may block signals; the
// child must start with none of that.
TEST(ProcessRunner, TheChildStartsWithDefaultSignalsAndCtrlCIsNotTheProgramsMeanwhile) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old_pipe {};
    sigaction(SIGPIPE, &ignore, &old_pipe);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t old_mask;
    sigprocmask(SIG_BLOCK, &usr1, &old_mask);

    // Read by the child itself: a shell in between may block signals of its own.
    const RunOutcome status = run("/bin/grep", {"-E", "^Sig(Blk|Ign)", "/proc/self/status"});
    const ScriptDirectory scripts;
    const RunOutcome interrupted =
        run(scripts.script("interrupt.sh", "kill -INT $PPID\necho survived\n"), {});

    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    // Bit n-1 stands for signal n; from 32 on they are the C library's own.
    const auto standard_signals = [&](std::string_view name) {
        const std::size_t at = status.output.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        return std::stoull(status.output.substr(at + name.size()), nullptr, 16) & 0x7FFFFFFFU;
    };
    EXPECT_EQ(standard_signals("SigBlk:\t"), 0U);
    EXPECT_EQ(standard_signals("SigIgn:\t"), 0U);
    EXPECT_EQ(interrupted.output, "survived\r\n");
    struct sigaction interrupt {};
    sigaction(SIGINT, nullptr, &interrupt);
    EXPECT_EQ(interrupt.sa_handler, SIG_DFL);
}

// Output left to a background process is taken while the interpreter runs;
// the wait does not outlast the interpreter.
TEST(ProcessRunner, TheWaitEndsWhenTheInterpreterEnds) {
    const ScriptDirectory scripts;
    const RunOutcome outcome =
        run(scripts.script("leaves.sh", "(sleep 3; echo late) &\necho now\n"), {});
    EXPECT_EQ(outcome.result, SpawnResult::started);
    EXPECT_EQ(outcome.output, "now\r\n");

    // A background process that never stops writing: what is in the pipe
    // when the interpreter ends is taken, and no more.
    alarm(10); // a wait for ever fails the test instead of hanging it
    const RunOutcome flooded = run(scripts.script("floods.sh", "yes &\nsleep 0.1\necho now\n"), {});
    alarm(0);
    EXPECT_NE(flooded.output.find("now\r\n"), std::string::npos);
}

// SIGTERM while the interpreter runs: the interpreter is sent it too, and the
// wait ends with the termination at once, without waiting for the child.
TEST(ProcessRunner, ATerminationEndsTheWaitAndIsPassedToTheInterpreter) {
    const ScriptDirectory scripts;
    const std::string marks =
        (fs::path(scripts.script("probe.sh", "")).parent_path() / "marks").string();
    const std::string path = scripts.script("stays.sh", "trap 'echo term >> " + marks +
                                                            "; exit' TERM\n"
                                                            "echo started\n"
                                                            "while :; do sleep 0.05; done\n");
    std::array<int, 2> report{};
    ASSERT_EQ(::pipe(report.data()), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(report[0]);
        TerminalOwner terminal(-1, -1, nullptr);
        PosixSignalWatch watch(CrashRestore{}, {});
        const auto runner = make_process_runner(terminal, watch, Environment{});
        const auto output = [&](std::string_view bytes) {
            if (bytes.find("started") != std::string_view::npos) {
                ::kill(::getpid(), SIGTERM);
            }
        };
        char said = '-';
        try {
            runner->run(path, {}, output);
        } catch (const TerminationSignal& termination) {
            said = termination.signal == SIGTERM ? 't' : '?';
        }
        [[maybe_unused]] const ssize_t n = ::write(report[1], &said, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    char said = 0;
    EXPECT_EQ(::read(report[0], &said, 1), 1);
    EXPECT_EQ(said, 't');
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    std::string got;
    for (int tries = 0; tries < 200 && got.empty(); ++tries) {
        std::ifstream(marks) >> got;
        ::usleep(20000);
    }
    EXPECT_EQ(got, "term");
}

TEST(ProcessRunner, TheDefaultInterpreterIsTheBuiltInOne) {
    TerminalOwner terminal(-1, -1, nullptr);
    PosixSignalWatch watch(CrashRestore{}, {});
    const auto runner = make_process_runner(terminal, watch, Environment{});
    std::string output;
    EXPECT_EQ(runner->run_default({"/C", "DIR"}, [&](std::string_view bytes) { output += bytes; }),
              SpawnResult::started);
    EXPECT_EQ(output, "Bad command or file name\r\n");
}

// A fresh directory holding MIRL_APP.TXT, removed with everything in it.
class FileDirectory {
  public:
    std::string file() const { return (dir_.path() / "MIRL_APP.TXT").string(); }
    std::string missing() const { return (dir_.path() / "NOSUCH.TXT").string(); }
    void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }

  private:
    e2e::TempDir dir_;
};

std::string builtin(const std::vector<std::string>& arguments) {
    std::string output;
    run_builtin_interpreter(arguments, [&](std::string_view bytes) { output += bytes; });
    return output;
}

// Stored as is: CR LF line ends, a 0x1A that must not stop TYPE, bytes above 127.
const std::string contents = std::string("line one\r\n\x1A line two \xB3\r\n") + '\0' + "end\r\n";

TEST(BuiltinInterpreter, CarriesOutTypeDelAndTheNulRedirection) {
    struct Case {
        std::string line; // {f} stands for the file, {m} for a missing one
        std::string output;
        bool file_left;
    };
    const Case cases[] = {
        {"TYPE {f}", contents, true},
        {"type {f}", contents, true},
        {"TYPE {f} > NUL", "", true},
        {"Type {f}>nul", "", true},
        {"DEL {f}", "", false},
        {"del {f} > NUL", "", false},
        {"TYPE {m}", "File not found\r\n", true},
        {"DEL {m}", "File not found\r\n", true},
        {"DEL {m} > NUL", "", true},
        {"DIR", "Bad command or file name\r\n", true},
        {"COPY {f} {m}", "Bad command or file name\r\n", true},
        {"TYPE", "Bad command or file name\r\n", true},
        {"TYPE {f} {m}", "Bad command or file name\r\n", true},
        {"TYPE {f} > {m}", "Bad command or file name\r\n", true},
        {"DEL > NUL", "Bad command or file name\r\n", true},
    };
    for (const Case& c : cases) {
        const FileDirectory directory;
        directory.write(contents);
        std::string line = c.line;
        for (const auto& [mark, name] :
             {std::pair{"{f}", directory.file()}, std::pair{"{m}", directory.missing()}}) {
            for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark)) {
                line.replace(at, 3, name);
            }
        }
        EXPECT_EQ(builtin({"/C", line}), c.output) << c.line;
        EXPECT_EQ(fs::exists(directory.file()), c.file_left) << c.line;
    }
}

// A FIFO would block the open until a writer comes and the reads until it
// goes; TYPE shows regular files only and never waits.
TEST(BuiltinInterpreter, TypeRefusesWhatIsNoRegularFileWithoutWaiting) {
    const FileDirectory directory;
    ASSERT_EQ(::mkfifo(directory.file().c_str(), 0600), 0);
    alarm(10); // a wait for ever fails the test instead of hanging it
    EXPECT_EQ(builtin({"/C", "TYPE " + directory.file()}), "File not found\r\n");
    const int writer = ::open(directory.file().c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(builtin({"/C", "TYPE " + directory.file()}), "File not found\r\n");
    ::close(writer);
    EXPECT_EQ(builtin({"/C", "TYPE /dev/null"}), "File not found\r\n");
    EXPECT_EQ(builtin({"/C", "TYPE /tmp"}), "Access denied\r\n");
    alarm(0);
    EXPECT_EQ(builtin({"/C", "DEL " + directory.file()}), "");
    EXPECT_FALSE(fs::exists(directory.file()));
}

// What TYPE shows may land in the file it shows (the program's output sent
// to it): the file is shown as it stood when it was opened, over several
// reads, and the rest is left alone.
TEST(BuiltinInterpreter, TypeShowsAGrowingFileAsItStoodWhenOpened) {
    const FileDirectory directory;
    std::string stored;
    while (stored.size() < 10000) {
        stored += contents;
    }
    directory.write(stored);
    std::ofstream output_file(directory.file(), std::ios::binary | std::ios::app);
    std::string shown;
    run_builtin_interpreter({"/C", "TYPE " + directory.file()}, [&](std::string_view bytes) {
        shown += bytes;
        // Bounded, so that a TYPE that follows the file to its end fails
        // instead of running until the disk is full.
        if (shown.size() < 10 * stored.size()) {
            output_file << bytes << std::flush;
        }
    });
    EXPECT_EQ(shown.size(), stored.size());
    EXPECT_EQ(shown, stored);
}

TEST(BuiltinInterpreter, WithoutACommandDoesNothing) {
    EXPECT_EQ(builtin({}), "");
    EXPECT_EQ(builtin({"DIR"}), "");
}

} // namespace
} // namespace mirl::platform
