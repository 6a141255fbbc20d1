// The start-up under an address-space limit (RLIMIT_AS) too tight for it.
#include "temp_dir.hpp"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirl::e2e {
namespace {

// Left out of the sanitized build, whose checker needs terabytes of address
// space to start at all; the plain build of the test command runs it. Left
// out as well where the program is linked statically: with no loader to
// refuse the start, the system kills it before any of its code runs.
#if !defined(MIRL_SANITIZED) && !defined(MIRL_STATIC_PROGRAM)

struct Outcome {
    int status = 0;
    std::string output;
};

// mirlapp run with answers from a file under an address-space limit of
// `limit` bytes; the limit holds from the loader on.
Outcome run_limited(const TempDir& dir, rlim_t limit) {
    const std::string input = (dir.path() / "keys").string();
    const std::string output = (dir.path() / "output").string();
    std::ofstream(input) << "x\r";
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || null < 0 || ::chdir(dir.str().c_str()) != 0) {
            ::_exit(126);
        }
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(null, 2);
        const rlimit tight{limit, limit};
        ::setrlimit(RLIMIT_AS, &tight);
        ::execl(MIRLAPP_BINARY, MIRLAPP_BINARY, nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(output, std::ios::binary);
    return {status, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
}

// From limits where the system cannot even load the program up to one where
// it runs (here to its fatal error at the end of the answers): every run
// ends with an exit status, never of a signal, and a start-up without
// memory reports "Out of memory" with status 1.
TEST(MemoryLimit, TooLittleMemoryIsAStartUpFailureAndNeverACrash) {
    const TempDir dir;
    constexpr rlim_t step = 16 * 1024;
    bool ran = false;
    int reported = 0;
    for (rlim_t limit = 2 * 1024 * 1024; !ran && limit < 64 * 1024 * 1024; limit += step) {
        const Outcome outcome = run_limited(dir, limit);
        SCOPED_TRACE("limit " + std::to_string(limit / 1024) + " KiB");
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "killed by signal " << WTERMSIG(outcome.status);
        const int code = WEXITSTATUS(outcome.status);
        if (code == 1) {
            EXPECT_EQ(outcome.output, "\r\nOut of memory\r\n");
            ++reported;
        } else if (code == 62) {
            ran = true;
        } else {
            EXPECT_EQ(code, 127) << "only the loader may fail otherwise";
            EXPECT_EQ(reported, 0) << "the loader fails below every start-up failure";
        }
    }
    EXPECT_TRUE(ran);
    EXPECT_GT(reported, 0);
}
#endif

} // namespace
} // namespace mirl::e2e
