#include "app/run_to_ending.hpp"
#include "appfile/app_file.hpp"
#include "interview/driver.hpp"
#include "interview_screens.hpp"
#include "scratch_directory.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

constexpr const char* interpreter = "/usr/local/bin/test-interpreter";

// An application that takes every path that sets a note or an optional
// code: a described system, unlisted software, other hours, four lines.
constexpr std::string_view described_application = "Old Board\r111\r222\r3333\rOld Sysop\r"
                                                   "14\rOld system\r"
                                                   "!!!!\r????\rOld software\r"
                                                   "n\r!\rOld hours\r"
                                                   "1\r1\r"
                                                   "y\r2\r"
                                                   "c1\rc2\rc3\rc4\rc5\r";

// The worked example, but with answers that set none of those fields:
// "yes" leaves the hours code alone and "maybe" the lines code.
constexpr std::string_view plain_application =
    "Harbor Light BBS\r312\r555\r0147\rSam Example\r"
    "9\r"
    "rngd\r"
    "yes\r"
    "3\r11\r"
    "maybe\r"
    "Adult section: none\rTwo message networks carried\r\r\r\r";

std::string file_lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

const std::string plain_application_file = file_lines({
    "MIRLList Application",
    "",
    "Board Information",
    "=================",
    "312-555-0147   Harbor Light BBS                  PC/RNGD  8#",
    "Sysop's Name:  Sam Example",
    "",
    "",
    "",
    "",
    "",
    "Additional Comments:",
    "Adult section: none",
    "Two message networks carried",
    "",
    "",
    "",
});

// Runs the driver in a directory of its own, with an interpreter named in
// the environment so that every command line goes to the recording fake.
class Driver : public ::testing::Test {
  protected:
    void SetUp() override { tc.processes.interpreter = interpreter; }

    // The ending the interview came to; a run-time error fails the test.
    EndingKind run() {
        const Ending ending = run_to_ending(tc.console, app_file);
        EXPECT_NE(ending.kind, EndingKind::fatal) << "run-time error " << ending.error.number;
        return ending.kind;
    }

    // The command lines handed to the interpreter, each as "/C" and the line.
    std::vector<std::string> command_lines() const {
        std::vector<std::string> lines;
        for (const FakeProcesses::Call& call : tc.processes.calls) {
            EXPECT_EQ(call.path, interpreter);
            EXPECT_EQ(call.arguments.size(), 2u);
            EXPECT_EQ(call.arguments.empty() ? "" : call.arguments[0], "/C");
            lines.push_back(call.arguments.size() < 2 ? "" : call.arguments[1]);
        }
        return lines;
    }

    static std::string file_content() {
        std::ifstream file("MIRL_APP.TXT", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    TestConsole tc;
    AppFile app_file;

  private:
    ScratchDirectory directory_;
};

TEST_F(Driver, ConfirmedApplicationEndsOnTheClosingScreen) {
    tc.keys.type(std::string(plain_application) + "y\r");
    EXPECT_EQ(run(), EndingKind::normal);
    EXPECT_EQ(command_lines(), std::vector<std::string>{"TYPE MIRL_APP.TXT"});
    EXPECT_EQ(file_content(), plain_application_file);

    EXPECT_EQ(tc.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_TRUE(
        line_is(tc, 3, "Your application form for the MIRLList has been saved under the name", 7));
    // One line of 76 columns in five colours.
    const std::string line = trimmed_row(tc, 4);
    ASSERT_EQ(line.size(), 76u);
    EXPECT_EQ(line.substr(0, 40), "MIRL_APP.TXT.  Call The Kestrel Loft at ");
    const std::string number = line.substr(40, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(i == 3 || i == 7 ? number[i] == '-' : std::isdigit(number[i]) != 0) << number;
    }
    EXPECT_EQ(line.substr(52), " and upload MIRL_APP.TXT");
    struct Span {
        int column;
        int length;
        int colour;
    };
    for (const Span span :
         {Span{1, 15, 15}, Span{16, 25, 7}, Span{41, 13, 14}, Span{54, 11, 7}, Span{65, 12, 15}}) {
        EXPECT_TRUE(all_in_colour(tc, 4, span.column, span.length, span.colour)) << span.column;
    }
    EXPECT_TRUE(line_is(tc, 5, "in the MIRLList Message base.", 7));
    EXPECT_EQ(trimmed_row(tc, 6), "");
    EXPECT_EQ(tc.screen().cursor_row, 7);
    EXPECT_EQ(tc.screen().cursor_column, 1);
}

TEST_F(Driver, ReviewShowsTheFileUnderTheTitleBarAndAsksBelowIt) {
    tc.processes.output = plain_application_file;
    tc.keys.type(plain_application);
    run_until_keys_run_out([&] { run_interview(tc.console, app_file); });
    EXPECT_EQ(tc.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(trimmed_row(tc, 3), "MIRLList Application");
    EXPECT_EQ(trimmed_row(tc, 7), "312-555-0147   Harbor Light BBS                  PC/RNGD  8#");
    EXPECT_EQ(trimmed_row(tc, 19), "");
    EXPECT_EQ(trimmed_row(tc, 20), "");
    const std::string_view question = "Is all of this information correct to your understanding? ";
    EXPECT_TRUE(line_is(tc, 21, question, 7));
    EXPECT_EQ(tc.screen().cursor_row, 21);
    EXPECT_EQ(tc.screen().cursor_column, static_cast<int>(question.size()) + 1);
}

TEST_F(Driver, RejectedApplicationIsDeletedAndTheProgramEnds) {
    tc.keys.type(std::string(plain_application) + "n\rn\r");
    EXPECT_EQ(run(), EndingKind::normal);
    EXPECT_EQ(command_lines(),
              (std::vector<std::string>{"TYPE MIRL_APP.TXT", "DEL MIRL_APP.TXT > NUL"}));
    EXPECT_TRUE(line_is(tc, 3, "Do you wish to do another MIRLList application? n", 15));
    for (int row = 4; row <= 25; ++row) {
        EXPECT_EQ(trimmed_row(tc, row), "") << "no closing text on line " << row;
    }
}

TEST_F(Driver, OnlyYesMeansYes) {
    for (const std::string_view answer : {"yes", "", "Yy", "\"y \""}) {
        tc.processes.calls.clear();
        tc.keys.type(std::string(plain_application) + std::string(answer) + "\rn\r");
        EXPECT_EQ(run(), EndingKind::normal);
        EXPECT_EQ(command_lines().size(), 2u) << "deleted after \"" << answer << "\"";
    }
}

TEST_F(Driver, AnotherApplicationStartsFromAnEmptyRecord) {
    tc.keys.type(std::string(described_application) + "n\ry\r" + std::string(plain_application) +
                 "Y\r");
    EXPECT_EQ(run(), EndingKind::normal);
    EXPECT_EQ(command_lines(),
              (std::vector<std::string>{"TYPE MIRL_APP.TXT", "DEL MIRL_APP.TXT > NUL",
                                        "TYPE MIRL_APP.TXT"}));
    // The fake interpreter deletes nothing: the file holds what the second
    // cycle wrote after creating it afresh, and nothing of the first.
    EXPECT_EQ(file_content(), plain_application_file);
    EXPECT_TRUE(tc.keys.queue.empty());
}

} // namespace
} // namespace mirl::test
