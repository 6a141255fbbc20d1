// The manners of a Unix program: its arguments, its standard descriptors and
// the line ends of piped answers.
#include "app_session.hpp"
#include "pty_session.hpp"
#include "temp_dir.hpp"
#include "worked_example.hpp"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace mirl::e2e {
namespace {

using test::worked_example_answers;
using test::worked_example_file;

// Each answer of `answers` ended with `line_end` instead of CR.
std::string with_line_ends(std::string_view answers, std::string_view line_end) {
    std::string out;
    for (const char c : answers) {
        if (c == '\r') {
            out += line_end;
        } else {
            out += c;
        }
    }
    return out;
}

// --help and --version answer and leave; anything else is a usage error.
// None of them touches the terminal or an existing MIRL_APP.TXT.
TEST(UnixHabits, ArgumentsAreAnsweredWithoutTouchingTheFileOrTheTerminal) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string_view out;
        std::string_view err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: mirlapp [--help | --version]\n", ""},
        {{"--version"}, 0, "mirlapp 1.0\n", ""},
        {{"-x"}, 2, "", "mirlapp: unexpected argument '-x'; usage: mirlapp [--help | --version]\n"},
        {{"--help", "now"}, 2, "", "mirlapp: unexpected argument 'now'"},
        {{"MIRL_APP.TXT"}, 2, "", "usage: mirlapp [--help | --version]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        TempDir dir;
        write_old_file(dir);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .arguments = c.arguments,
                                      .cwd = dir.str(),
                                      .capture_stdout = true,
                                      .capture_stderr = true});
        EXPECT_EQ(app.wait_exit(), (ExitStatus{c.status, 0}));
        EXPECT_EQ(app.captured_stdout().find(c.out), 0U) << app.captured_stdout();
        EXPECT_NE(app.captured_stderr().find(c.err), std::string::npos) << app.captured_stderr();
        EXPECT_EQ(app.output(), "") << "the terminal was written to";
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), old_file);
    }
}

// With standard input closed, nothing of the program lands on descriptor 0:
// the input is empty, and the first answer ends the program as input that
// has run out does.
TEST(UnixHabits, ClosedStandardInputIsAnEmptyInput) {
    TempDir dir;
    auto app = PtySession::start({.binary = "/bin/sh",
                                  .arguments = {"-c", "exec \"$0\" <&-", MIRLAPP_BINARY},
                                  .cwd = dir.str()});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{62, 0}));
    EXPECT_TRUE(std::regex_search(app.screen_text(), report_line("Input past end of file")))
        << app.screen_text();
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
}

// Standard output or error closed at the start is opened on /dev/null, so
// that nothing the program opens itself (its signal pipe, the application
// file) takes that number and gets the lines meant for it.
TEST(UnixHabits, AClosedStandardOutputOrErrorIsOpenedOnDevNull) {
    for (const int fd : {1, 2}) {
        SCOPED_TRACE("descriptor " + std::to_string(fd));
        TempDir dir;
        const std::string command = "exec \"$0\" " + std::to_string(fd) + ">&-";
        auto app = PtySession::start(
            {.binary = "/bin/sh", .arguments = {"-c", command, MIRLAPP_BINARY}, .cwd = dir.str()});
        app.wait_for_raw_mode();
        const std::string link = "/proc/" + std::to_string(app.pid()) + "/fd/" + std::to_string(fd);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null") << error.message();
        ::kill(app.pid(), SIGTERM);
        EXPECT_EQ(app.wait_exit(), (ExitStatus{-1, SIGTERM}));
    }
}

// The text of --help or --version that cannot be written is a failure, its
// cause said, as the record's is.
TEST(UnixHabits, AnArgumentsTextThatCannotBeWrittenIsAFailure) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        TempDir dir;
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .arguments = {argument},
                                      .cwd = dir.str(),
                                      .capture_stderr = true,
                                      .stdout_fd = full});
        ::close(full);
        EXPECT_EQ(app.wait_exit(), (ExitStatus{1, 0}));
        EXPECT_EQ(app.captured_stderr(),
                  "mirlapp: standard output could not be written: No space left on device\n");
        EXPECT_EQ(app.output(), "") << "the terminal was written to";
    }
}

// A standard output that takes nothing more loses the record of the screens:
// the program says so on standard error, once however often it would write,
// and ends with a failure status, never 0. The report that the record has
// lost follows on standard error: the failed write's own, or that of the
// run-time error that ended the program before the record failed.
TEST(UnixHabits, AStandardOutputThatTakesNothingEndsWithItsCause) {
    struct Case {
        const char* name;
        int (*open_output)();
        std::string input;
        int status;
        std::string reason;
        std::string_view report;
    };
    const auto full = [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); };
    const std::string application = std::string(worked_example_answers) + "y\r";
    const Case cases[] = {
        {"/dev/full", full, application, 61, "No space left on device", "Disk full"},
        {"a pipe nobody reads any more",
         [] {
             int ends[2];
             if (::pipe2(ends, O_CLOEXEC) != 0) {
                 return -1;
             }
             ::close(ends[0]);
             return ends[1];
         },
         application, 75, "Broken pipe", "Path/File access error"},
        {"input ended, then /dev/full", full, "abc\r", 62, "No space left on device",
         "Input past end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const int output = c.open_output();
        ASSERT_GE(output, 0);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = Input::file,
                                      .input = c.input,
                                      .capture_stderr = true,
                                      .stdout_fd = output});
        ::close(output);
        EXPECT_EQ(app.wait_exit(), (ExitStatus{c.status, 0}));
        const std::regex lines("mirlapp: standard output could not be written: " + c.reason +
                               "\nmirlapp: " + std::string(c.report) +
                               " in module DIREVAD  at address [0-9A-F]{4}:[0-9A-F]{4}\n");
        EXPECT_TRUE(std::regex_match(app.captured_stderr(), lines)) << app.captured_stderr();
    }
}

// With standard output going to MIRL_APP.TXT itself, TYPE shows the file
// as it stood when it was opened, so that what it shows, landing in the
// file, is not shown again, and the interview goes on to its end. The file
// then holds the application, followed by the rest of the record: never
// more than a few times the record written elsewhere. (Through tee, which
// truncates the file when it starts and writes behind the program, the
// application's lines may be written over.) The size limit keeps a TYPE
// that does not stop from filling the disk.
TEST(UnixHabits, TypeShowsAFileThatIsAlsoTheOutputAsItStoodWhenOpened) {
    const std::string input = std::string(worked_example_answers) + "y\r";
    std::string record;
    {
        TempDir dir;
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = Input::file,
                                      .input = input,
                                      .capture_stdout = true});
        ASSERT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        record = app.captured_stdout();
    }
    const std::string closing_screen = record.substr(record.rfind("Your application form"));

    struct Case {
        const char* name;
        std::string command; // run by bash, mirlapp as $0
        bool linked;         // MIRL_APP.TXT is a link to record.txt
        bool application_first;
    };
    const Case cases[] = {
        {"> MIRL_APP.TXT", "exec \"$0\" >MIRL_APP.TXT", false, true},
        {">> MIRL_APP.TXT", "exec \"$0\" >>MIRL_APP.TXT", false, true},
        {"| tee MIRL_APP.TXT", "set -o pipefail; \"$0\" | tee MIRL_APP.TXT >/dev/null", false,
         false},
        {"> a file MIRL_APP.TXT links to", "exec \"$0\" >record.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.linked) {
            std::filesystem::create_symlink("record.txt", dir.path() / "MIRL_APP.TXT");
        }
        auto app =
            PtySession::start({.binary = "/bin/bash",
                               .arguments = {"-c", "ulimit -f 2048; " + c.command, MIRLAPP_BINARY},
                               .cwd = dir.str(),
                               .input_from = Input::file,
                               .input = input});
        EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        const std::string file = dir.read("MIRL_APP.TXT");
        EXPECT_TRUE(file.starts_with(worked_example_file) || !c.application_first);
        EXPECT_TRUE(file.ends_with(closing_screen));
        EXPECT_LE(file.size(), 4 * record.size());
    }
}

// An ending with a status of its own keeps it when the output then fails on
// its report: MIRL_APP.TXT cannot be created (75), and /dev/full takes
// nothing (61). Both causes go to standard error, and the report after them.
TEST(UnixHabits, AFailedOutputLeavesTheEndingItsStatus) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "MIRL_APP.TXT");
    const int output = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(output, 0);
    auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                  .cwd = dir.str(),
                                  .input_from = Input::file,
                                  .input = std::string(worked_example_answers),
                                  .capture_stderr = true,
                                  .stdout_fd = output});
    ::close(output);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{75, 0}));
    const std::regex lines("mirlapp: MIRL_APP.TXT in " + dir.str() +
                           " could not be created: Is a directory\n"
                           "mirlapp: standard output could not be written: "
                           "No space left on device\n"
                           "mirlapp: Path/File access error in module DIREVAD  at address "
                           "[0-9A-F]{4}:[0-9A-F]{4}\n");
    EXPECT_TRUE(std::regex_match(app.captured_stderr(), lines)) << app.captured_stderr();
}

// Answers piped with Unix line ends, with CR LF or with CR alone give the
// same application, and the terminal that shows it its modes as found.
TEST(UnixHabits, PipedAnswersWithAnyLineEndGiveTheSameFile) {
    for (const std::string_view line_end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(line_end)));
        TempDir dir;
        const std::string input =
            with_line_ends(worked_example_answers, line_end) + "y" + std::string(line_end);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = Input::file,
                                      .input = input});
        EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), worked_example_file);
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    }
}

} // namespace
} // namespace mirl::e2e
