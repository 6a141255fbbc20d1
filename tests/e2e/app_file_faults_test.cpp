// Failures of MIRL_APP.TXT through the real binary: each ends with its report
// and the status of its number, and leaves on disk what it should.
#include "app_session.hpp"
#include "file_permissions.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace mirl::e2e {
namespace {

namespace fs = std::filesystem;

// Every answer of one application, up to and including the review's "y".
constexpr std::string_view answers = "Harbor Light BBS\r312\r555\r0147\rSam Example\r"
                                     "9\rRNGD\ry\r3\r11\rn\r\r\r\r\r\ry\r";

std::string report(std::string_view message) {
    return std::string(message) + " in module DIREVAD  at address ";
}

// A medium that fills up: the report comes where the review would have, and
// nothing of the review is shown.
TEST(AppFileFaults, ADiskThatIsFullEndsWithDiskFull) {
    TempDir dir;
    fs::create_symlink("/dev/full", dir.path() / "MIRL_APP.TXT");
    auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                  .cwd = dir.str(),
                                  .input_from = Input::file,
                                  .input = std::string(answers)});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{61, 0}));
    const int row = row_of(app, report("Disk full"));
    ASSERT_GT(row, 0) << app.screen_text();
    EXPECT_EQ(row_of(app, "Is all of this information correct"), 0) << app.screen_text();
    EXPECT_EQ(row_of(app, "Hit any key"), 0) << "no wait with input from a file";
}

// A limit on the size of files (ulimit -f) is a full medium as well: the
// write fails with its error instead of SIGXFSZ ending the program.
TEST(AppFileFaults, AFileSizeLimitEndsWithDiskFull) {
    TempDir dir;
    auto app = PtySession::start({.binary = "/bin/sh",
                                  .arguments = {"-c", "ulimit -f 0; exec \"$0\"", MIRLAPP_BINARY},
                                  .cwd = dir.str(),
                                  .input_from = Input::file,
                                  .input = std::string(answers)});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{61, 0}));
    EXPECT_GT(row_of(app, report("Disk full")), 0) << app.screen_text();
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
}

// A file the user may not write ends the program before the first screen,
// and is left as it was, and so is an older backup. Run as an unprivileged
// user, since root may write any file.
TEST(AppFileFaults, AReadOnlyFileEndsAtStartUpAndStaysUnchanged) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path file = dir.path() / "MIRL_APP.TXT";
    std::ofstream(file) << "an older application\r\n";
    std::ofstream(dir.path() / "MIRL_APP.BAK") << "an older backup\r\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    PtyOptions options{.binary = MIRLAPP_BINARY,
                       .cwd = dir.str(),
                       .input_from = Input::file,
                       .capture_stderr = true};
    if (!test::file_permissions_bind()) {
        if (!test::denials_can_be_arranged()) {
            GTEST_SKIP() << "file permissions do not bind here";
        }
        options = PtyOptions{
            .binary = "/usr/bin/setpriv",
            .arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", MIRLAPP_BINARY},
            .cwd = dir.str(),
            .input_from = Input::file,
            .capture_stderr = true};
    }
    auto app = PtySession::start(options);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{75, 0}));
    EXPECT_EQ(app.captured_stderr(), "mirlapp: MIRL_APP.TXT in " +
                                         fs::canonical(dir.path()).string() +
                                         " could not be created: Permission denied\n");
    EXPECT_EQ(app.row_text(1), "") << app.screen_text();
    EXPECT_EQ(app.row_text(2).rfind(report("Path/File access error"), 0), 0u) << app.screen_text();
    EXPECT_EQ(row_of(app, "MIRLList Application Generator"), 0) << "no screen was drawn";
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "an older application\r\n");
    EXPECT_EQ(dir.read("MIRL_APP.BAK"), "an older backup\r\n");
}

// The directory to hold the file is gone: "Path not found" at start-up.
TEST(AppFileFaults, ARemovedCurrentDirectoryEndsWithPathNotFound) {
    TempDir dir;
    const fs::path gone = dir.path() / "gone";
    fs::create_directory(gone);
    const std::string command =
        "cd " + gone.string() + " && rmdir " + gone.string() + " && exec " + MIRLAPP_BINARY;
    auto app = PtySession::start({.binary = "/bin/sh",
                                  .arguments = {"-c", command},
                                  .cwd = dir.str(),
                                  .input_from = Input::file});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{76, 0}));
    EXPECT_GT(row_of(app, report("Path not found")), 0) << app.screen_text();
}

} // namespace
} // namespace mirl::e2e
