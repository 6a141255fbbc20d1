// Memory that runs out: the start-up under an address-space limit
// (RLIMIT_AS) too tight for it, and an allocation refused at any point of a
// run (LD_PRELOAD=ALLOCATION_FAILURE).
#include "temp_dir.hpp"
#include "worked_example.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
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

// mirlapp run in `dir` with `keys` from a file, its standard output into a
// file, `prepare` called in the child just before the program starts.
template <typename Prepare>
Outcome run_program(const TempDir& dir, std::string_view keys, Prepare prepare) {
    const std::string input = (dir.path() / "keys").string();
    const std::string output = (dir.path() / "output").string();
    std::ofstream(input, std::ios::binary) << keys;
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
        prepare();
        ::execl(MIRLAPP_BINARY, MIRLAPP_BINARY, nullptr);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {status, dir.read("output")};
}

// mirlapp run with answers from a file under an address-space limit of
// `limit` bytes; the limit holds from the loader on.
Outcome run_limited(const TempDir& dir, rlim_t limit) {
    return run_program(dir, "x\r", [limit] {
        const rlimit tight{limit, limit};
        ::setrlimit(RLIMIT_AS, &tight);
    });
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

// The worked example, accepted, run with the allocator of ALLOCATION_FAILURE
// and `settings` in the environment.
Outcome run_with_allocator(const TempDir& dir, const char* settings) {
    std::filesystem::remove(dir.path() / "MIRL_APP.TXT");
    std::filesystem::remove(dir.path() / "MIRL_APP.BAK");
    return run_program(dir, test::worked_example_answers + "y\r", [settings] {
        ::setenv("LD_PRELOAD", ALLOCATION_FAILURE, 1);
        ::putenv(const_cast<char*>(settings));
    });
}

// Memory refused at each allocation of a whole application in turn, from
// the start to the end, and given again only once the program gives back
// memory of its own (its reserve for the ending): a refusal after the
// start-up is "Out of memory" with status 7, the report in the record of
// the screens; one during it the start-up failure with status 1; one the
// program gets over must leave the application and the record as they are
// without it. Never another error, never a crash.
TEST(MemoryLimit, MemoryThatRunsOutAtAnyPointIsOutOfMemory) {
    const TempDir dir;
    const std::string count_file = (dir.path() / "count").string();
    const std::string count_setting = "MIRL_COUNT_ALLOCATIONS=" + count_file;
    const Outcome whole = run_with_allocator(dir, count_setting.c_str());
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0);
    ASSERT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
    const unsigned long allocations = std::stoul(dir.read("count"));
    ASSERT_GT(allocations, 100u);

    int out_of_memory = 0;
    for (unsigned long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
        const std::string setting = "MIRL_FAIL_ALLOCATION=" + std::to_string(n);
        const Outcome outcome = run_with_allocator(dir, setting.c_str());
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "killed by signal " << WTERMSIG(outcome.status);
        switch (WEXITSTATUS(outcome.status)) {
        case 7:
            ++out_of_memory;
            EXPECT_NE(outcome.output.find("Out of memory in module DIREVAD  at address "),
                      std::string::npos)
                << outcome.output;
            break;
        case 1:
            EXPECT_EQ(outcome.output, "\r\nOut of memory\r\n");
            break;
        case 0:
            EXPECT_EQ(outcome.output, whole.output);
            EXPECT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
            break;
        default:
            ADD_FAILURE() << "status " << WEXITSTATUS(outcome.status) << "\n" << outcome.output;
        }
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(out_of_memory, 0);
}
#endif

} // namespace
} // namespace mirl::e2e
