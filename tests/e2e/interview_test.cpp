/*
 * Takes the questionnaire from its first question to the program's end and checks what is left
 * behind: the exit status, MIRL_APP.TXT and the screen. Every test has a temporary directory of
 * its own, so a file found there comes from that run or was put there by the test. Typed runs wait
 * for the first prompt before they send answers, while input from a file or a pipe holds all of
 * them beforehand. The shared answers must give the shared expected file byte for byte.
 */
#include "app_session.hpp"
#include "worked_example.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace mirl::e2e {
namespace {

using test::worked_example_answers;
using test::worked_example_file;

// The blank at the end belongs to the prompt: colour and cursor checks count it, while row_text()
// drops trailing blanks, so text comparisons cut it off.
constexpr std::string_view review_question =
    "Is all of this information correct to your understanding? ";
constexpr std::string_view another_question = "Do you wish to do another MIRLList application? ";

bool app_file_exists(const TempDir& dir) {
    return std::filesystem::exists(dir.path() / "MIRL_APP.TXT");
}

// Every cell from `column` on for `length` cells is in foreground `colour`
// on black.
::testing::AssertionResult in_colour(const PtySession& app, int row, int column, int length,
                                     int colour) {
    // Columns count from 1 and the end is exclusive: column 16 with length 25 covers 16 to 40. The
    // first cell that differs ends the check and is the one reported.
    for (int c = column; c < column + length; ++c) {
        const TerminalCell cell = app.cell(row, c);
        if (cell.fg != colour || cell.bg != 0) {
            return ::testing::AssertionFailure()
                   << "line " << row << ", column " << c << ": " << cell.fg << " on " << cell.bg;
        }
    }
    return ::testing::AssertionSuccess();
}

// The closing screen as it stays on the terminal after the program ended.
void expect_closing_screen(const PtySession& app) {
    EXPECT_EQ(app.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(app.cell(1, 80).bg, 1);
    EXPECT_EQ(app.row_text(2), "");
    EXPECT_EQ(app.row_text(3),
              "Your application form for the MIRLList has been saved under the name");
    EXPECT_TRUE(in_colour(app, 3, 1, 68, 7));
    EXPECT_EQ(app.row_text(4),
              "MIRL_APP.TXT.  Call The Kestrel Loft at 312-555-0199 and upload MIRL_APP.TXT");
    // The coloured pieces of this row are columns 1-15, 16-40, 41-52, 54-64 and 65-76; the blank
    // in column 53 is left unchecked.
    EXPECT_TRUE(in_colour(app, 4, 1, 15, 15));
    EXPECT_TRUE(in_colour(app, 4, 16, 25, 7));
    EXPECT_TRUE(in_colour(app, 4, 41, 12, 14));
    EXPECT_TRUE(in_colour(app, 4, 54, 11, 7));
    EXPECT_TRUE(in_colour(app, 4, 65, 12, 15));
    EXPECT_EQ(app.row_text(5), "in the MIRLList Message base.");
    EXPECT_TRUE(in_colour(app, 5, 1, 29, 7));
    for (int row = 6; row <= 25; ++row) {
        EXPECT_EQ(app.row_text(row), "") << app.screen_text();
    }
    EXPECT_EQ(app.cursor().row, 7);
    EXPECT_EQ(app.cursor().column, 1);
}

TEST(Interview, WorkedExampleTypedAtTheTerminal) {
    TempDir dir;
    auto app = start_in(dir);
    app.wait_for_text("Name of BBS      :");
    app.type(worked_example_answers);
    app.wait_for_text(review_question.substr(0, review_question.size() - 1));
    app.wait_quiet();

    // The file under the title bar, the question below it.
    EXPECT_EQ(app.row_text(1).substr(0, 30), "MIRLList Application Generator");
    // Rows 3 to 19 are the file's 17 lines. Screen rows carry no line ends, so CR LF is put back
    // to compare them with the file's bytes.
    std::string shown;
    for (int row = 3; row <= 19; ++row) {
        shown += app.row_text(row) + "\r\n";
    }
    EXPECT_EQ(shown, worked_example_file) << app.screen_text();
    EXPECT_EQ(app.row_text(20), "");
    EXPECT_EQ(app.row_text(21), review_question.substr(0, review_question.size() - 1));
    EXPECT_TRUE(in_colour(app, 21, 1, static_cast<int>(review_question.size()), 7));
    EXPECT_EQ(app.cursor().row, 21);
    // The prompt is 58 characters long with its blank, so the cursor waits in column 59.
    EXPECT_EQ(app.cursor().column, static_cast<int>(review_question.size()) + 1);

    app.type("y\r");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    expect_closing_screen(app);
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), worked_example_file);
    // The size is a number of its own, so a change to the shared expected text shows up here even
    // when the program follows it.
    EXPECT_EQ(dir.read("MIRL_APP.TXT").size(), 280u);
}

TEST(Interview, WorkedExampleFromAFileOrAPipe) {
    for (const Input input : {Input::file, Input::pipe}) {
        SCOPED_TRACE(input == Input::file ? "file" : "pipe");
        TempDir dir;
        auto app = start_in(
            dir, {.input_from = input, .input = std::string(worked_example_answers) + "y\r"});
        // A file ends by itself, but a pipe gives end of input only once its writing end is
        // closed.
        if (input == Input::pipe) {
            app.close_input();
        }
        EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), worked_example_file);
        expect_closing_screen(app);
    }
}

TEST(Interview, RejectedTwiceLeavesNoFile) {
    TempDir dir;
    auto app = start_in(dir);
    app.wait_for_text("Name of BBS      :");
    app.type(worked_example_answers);
    app.type("n\r");
    app.wait_for_text(another_question.substr(0, another_question.size() - 1));
    // Looked at while the second question is still open, so the deletion can't depend on its
    // answer.
    EXPECT_FALSE(app_file_exists(dir)) << "deleted before the question";
    app.type("n\r");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_FALSE(app_file_exists(dir));
    EXPECT_EQ(app.row_text(3), std::string(another_question) + "n");
    EXPECT_TRUE(in_colour(app, 3, 1, static_cast<int>(another_question.size()), 15));
    for (int row = 4; row <= 25; ++row) {
        EXPECT_EQ(app.row_text(row), "") << app.screen_text();
    }
}

TEST(Interview, AnotherApplicationStartsWithAnEmptyFile) {
    TempDir dir;
    auto app = start_in(dir);
    app.wait_for_text("Name of BBS      :");
    app.type(worked_example_answers);
    // The first pair rejects the application, the second asks for another one.
    app.type("n\ry\r");
    app.wait_for_text("MIRL Application Generator v1.0 Beta");
    app.wait_quiet();
    EXPECT_TRUE(app_file_exists(dir));
    // The new round has its file before any answer is given, with nothing in it from the rejected
    // application.
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
    app.type("\x03");
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
}

TEST(Interview, CtrlCAtTheFirstQuestionLeavesAnEmptyFile) {
    TempDir dir;
    {
        // With old content in place, an empty file at the end shows that the start-up emptied it,
        // not merely that nothing was written.
        std::ofstream old(dir.path() / "MIRL_APP.TXT", std::ios::binary);
        old << "an application of an earlier run\r\n";
    }
    auto app = start_in(dir);
    app.wait_for_text("Name of BBS      :");
    app.type("\x03");
    app.wait_for_text("Hit any key to return to system");
    EXPECT_EQ(app.row_text(13), "Name of BBS      :  *Break*");
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_TRUE(app_file_exists(dir));
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
}

} // namespace
} // namespace mirl::e2e
