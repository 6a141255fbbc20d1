#include "platform/processes/posix_process_runner.hpp"
#include "platform/system/signals.hpp"
#include "temp_dir.hpp"

#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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
    const auto runner = make_process_runner(terminal, watch);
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
        const auto runner = make_process_runner(terminal, watch);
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
    const auto runner = make_process_runner(terminal, watch);
    std::string output;
    EXPECT_EQ(runner->run_default({"/C", "DIR"}, [&](std::string_view bytes) { output += bytes; }),
              SpawnResult::started);
    EXPECT_EQ(output, "Bad command or file name\r\n");
}

} // namespace
} // namespace mirl::platform
