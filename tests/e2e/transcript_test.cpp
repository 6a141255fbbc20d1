#include "app_session.hpp"
#include "worked_example.hpp"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace mirl::e2e {
namespace {

constexpr std::string_view title_bar =
    "MIRLList Application Generator                           Kestrel Loft sysop crew";
constexpr std::string_view key_line =
    "1       2       3       4       5       6       7       8       9       10";

// Answers, each ended by Enter.
std::string answers(std::initializer_list<std::string_view> list) {
    std::string keys;
    for (const std::string_view answer : list) {
        keys += answer;
        keys += '\r';
    }
    return keys;
}

// A comment of 255 characters, and how the review shows it: wrapped at 80.
const std::string comment(255, 'C');
const std::string shown_comment = std::string(80, 'C') + '\n' + std::string(80, 'C') + '\n' +
                                  std::string(80, 'C') + '\n' + std::string(15, 'C') + '\n';

struct Case {
    const char* name;
    std::string keys;
    // The prompt the keys lead to, and what is typed there to end.
    std::string_view next;
    std::string last;
    // What the record must hold, up to and including the form feed after
    // the page it belongs to.
    std::string excerpt;
};

// The review's TYPE scrolls off the lines it wrote itself, and an answer on
// line 24 with the function-key line on scrolls the window just before the
// next screen is cleared: the record keeps each line as it stood.
const Case cases[] = {
    {"three long comments at the review",
     answers({"Board", "312", "555", "0100", "Sysop", "9", "AKCS", "y", "3", "11", "n", "", "",
              comment, comment, comment}),
     "Is all of this information correct to your understanding? ", "y\r",
     "\f\n" + std::string(title_bar) +
         "\n\nMIRLList Application\n\nBoard Information\n=================\n"
         "312-555-0100   Board                             PC/AKCS  *8#\n"
         "Sysop's Name:  Sysop\n\n\n\n\n\nAdditional Comments:\n\n\n" +
         shown_comment + shown_comment + shown_comment +
         "\nIs all of this information correct to your understanding? y\n\f\n"},
    {"the software code on line 24 with the function-key line on",
     "\x14" + answers({"", "1", "2", "3", "4", "9", "AKCS"}),
     "Is the BBS a 24-Hour BBS (excluding mail/maintenance)? ", "\x03",
     "!!!!  Next Page of BBS'es\n\nFour Letter BBS Code:  AKCS\n\n" + std::string(key_line) +
         "\n\f\n"},
};

TEST(Transcript, KeysFromAPipeGetEveryLineAsItStood) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = Input::pipe,
                                      .input = c.keys + c.last,
                                      .capture_stdout = true});
        app.close_input();
        EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        EXPECT_NE(app.captured_stdout().find(c.excerpt), std::string::npos)
            << app.captured_stdout();
    }
}

// Standard output set non-blocking by the caller, a pipe of one page that
// its reader empties only slowly: every "try again" of the output is waited
// out, and the record is the same as through an output that blocks.
TEST(Transcript, ANonBlockingOutputWithASlowReaderLosesNothing) {
    const std::string keys = test::worked_example_answers + "y\r";
    TempDir fast_dir;
    auto fast = PtySession::start({.binary = MIRLAPP_BINARY,
                                   .cwd = fast_dir.str(),
                                   .input_from = Input::file,
                                   .input = keys,
                                   .capture_stdout = true});
    ASSERT_EQ(fast.wait_exit(), (ExitStatus{0, 0}));
    const std::string& whole = fast.captured_stdout();
    ASSERT_GT(whole.size(), 4096u);

    TempDir dir;
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_GT(::fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                  .cwd = dir.str(),
                                  .input_from = Input::file,
                                  .input = keys,
                                  .stdout_fd = ends[1]});
    ::close(ends[1]);
    std::string record;
    std::array<char, 512> piece{};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        const ssize_t n = ::read(ends[0], piece.data(), piece.size());
        if (n == 0 || std::chrono::steady_clock::now() > deadline) {
            break;
        }
        if (n > 0) {
            record.append(piece.data(), static_cast<std::size_t>(n));
        }
        ::usleep(2000);
    }
    ::close(ends[0]);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_EQ(record, whole);
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
}

// Waits until the record, read as it comes, ends with `prompt`.
::testing::AssertionResult prompt_written(PtySession& app, std::string_view prompt) {
    const auto waiting = [&app, prompt] { return app.captured_stdout().ends_with(prompt); };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!waiting() && std::chrono::steady_clock::now() < deadline) {
        app.wait_quiet(30ms);
    }
    if (waiting()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no prompt \"" << prompt << "\" at the end of:\n"
                                         << app.captured_stdout();
}

// Keys typed at the terminal while the output goes to a pipe: the record is
// written as the screen fills, and keeps the same lines.
TEST(Transcript, ARecordReadAsItComesGetsEveryLineAsItStood) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app =
            PtySession::start({.binary = MIRLAPP_BINARY, .cwd = dir.str(), .capture_stdout = true});
        // Keys typed before the program has the terminal would be read in
        // the terminal's own modes.
        ASSERT_TRUE(prompt_written(app, "Name of BBS      :  "));
        app.type(c.keys);
        ASSERT_TRUE(prompt_written(app, c.next));
        app.type(c.last);
        EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
        EXPECT_NE(app.captured_stdout().find(c.excerpt), std::string::npos)
            << app.captured_stdout();
    }
}

} // namespace
} // namespace mirl::e2e
