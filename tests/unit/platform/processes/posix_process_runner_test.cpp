#include "platform/processes/posix_process_runner.hpp"
#include "temp_dir.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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
    const auto runner = make_process_runner(terminal);
    RunOutcome outcome{};
    outcome.result =
        runner->run(path, arguments, [&](std::string_view bytes) { outcome.output += bytes; });
    return outcome;
}

TEST(ProcessRunner, PassesArgumentsVerbatimAndCapturesBothOutputs) {
    const ScriptDirectory scripts;
    const std::string path = scripts.script("command.com", "printf '[%s]' \"$@\"\n"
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
    EXPECT_EQ(run("/nonexistent/COMMAND.COM", {"/C", "TYPE X"}).result, SpawnResult::failed);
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

TEST(ProcessRunner, TheDefaultInterpreterIsTheBuiltInOne) {
    TerminalOwner terminal(-1, -1, nullptr);
    const auto runner = make_process_runner(terminal);
    std::string output;
    EXPECT_EQ(runner->run_default({"/C", "DIR"}, [&](std::string_view bytes) { output += bytes; }),
              SpawnResult::started);
    EXPECT_EQ(output, "Bad command or file name\r\n");
}

} // namespace
} // namespace mirl::platform
