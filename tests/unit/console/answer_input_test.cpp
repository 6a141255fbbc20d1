/*
 * The tests here script key presses into a fake console, call read_text_answer or
 * read_number_answer on it, and then check the returned value, the screen rows and the cursor.
 * Keys have to be queued before the call, because the call reads them until an answer is accepted.
 * A refused line makes the same call ask again, so tests that look at a refusal let the script run
 * dry and catch the error that ends the call. Rows and columns count from 1.
 */
#include "console/answer_input.hpp"
#include "console/run_time_error.hpp"
#include "editor_keys.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl {
namespace {

using namespace test::keys;

struct Asking {
    test::TestConsole t;

    // Trailing spaces are lost here, so a waiting "Selection:  " reads as "Selection:"; only the
    // cursor column shows that both blanks were printed.
    std::string row(int r) const { return trimmed(t.row_text(r)); }
    std::vector<std::string> rows(int first, int last) const {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) {
            out.push_back(row(r));
        }
        return out;
    }
    ScreenPosition screen_cursor() { return {t.screen().cursor_row, t.screen().cursor_column}; }
    // Asks for a number until the script runs dry; the screen then shows
    // the question waiting for its next answer.
    void ask_number_until_input_ends(std::string_view prompt) {
        try {
            read_number_answer(t.console, prompt);
            ADD_FAILURE() << "an answer was accepted";
        } catch (const RunTimeError& error) {
            // Error 62 is what the console raises when no key is left. Any other number means that
            // the question ended for a different reason.
            EXPECT_EQ(error.number, 62);
        }
    }
};

TEST(AnswerInput, TheAnswerFollowsThePromptAndTheLineEndsAfterIt) {
    Asking a;
    a.t.keys.type("Kestrel Loft\r");
    EXPECT_EQ(read_text_answer(a.t.console, "Name of BBS      :  "), "Kestrel Loft");
    EXPECT_EQ(a.row(1), "Name of BBS      :  Kestrel Loft");
    // The prompt is 20 characters long, so the answer must start in column 21.
    EXPECT_EQ(a.t.screen().at(1, 21).character, 'K');
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{2, 1}));
    EXPECT_FALSE(a.t.screen().cursor_visible);
}

TEST(AnswerInput, AnEmptyLineGivesTheEmptyTextAndZero) {
    Asking a;
    // Each question takes one Enter, which moves the cursor from row 1 to row 3 in all.
    a.t.keys.type("\r\r");
    EXPECT_EQ(read_text_answer(a.t.console, "? "), "");
    EXPECT_EQ(read_number_answer(a.t.console, "? "), 0);
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{3, 1}));
}

TEST(AnswerInput, EditedAnswersAreTakenAsTheyStandAtEnter) {
    Asking a;
    a.t.keys.type("  4");
    // Home goes back to the first blank and Del removes it, leaving " 4". With Ins the 1 pushes
    // the rest along instead of replacing the blank, giving "1 4", which reads as 14 because
    // blanks inside a number do not count.
    a.t.keys.press(home);
    a.t.keys.press(del);
    a.t.keys.press(ins);
    a.t.keys.type("1");
    a.t.keys.press(enter);
    EXPECT_EQ(read_number_answer(a.t.console, "Selection:  "), 14);
    EXPECT_EQ(a.row(1), "Selection:  1 4");
}

TEST(AnswerInput, ARefusedLineIsFollowedByRedoFromStartAndThePromptAgain) {
    Asking a;
    a.t.keys.type("abc\r");
    a.ask_number_until_input_ends("Selection:  ");
    EXPECT_EQ(a.rows(1, 5), (std::vector<std::string>{"Selection:  abc", "", "Redo from start",
                                                      "Selection:", ""}));
    // The prompt has 12 characters, so the next answer starts in column 13.
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{4, 13}));

    a.t.keys.type("7\r");
    EXPECT_EQ(read_number_answer(a.t.console, "Selection:  "), 7);
}

TEST(AnswerInput, OverflowAndTypeMismatchStandAboveRedoFromStart) {
    struct Case {
        std::string answer;
        std::string message;
    };
    const Case cases[] = {{"99999", "Overflow"}, {"1.5%", "Type mismatch"}};
    for (const Case& c : cases) {
        Asking a;
        a.t.keys.type(c.answer + "\r");
        a.ask_number_until_input_ends("Selection:  ");
        EXPECT_EQ(a.rows(1, 6), (std::vector<std::string>{"Selection:  " + c.answer, "", c.message,
                                                          "Redo from start", "Selection:", ""}));
        // The additional message puts the repeated prompt on row 5, one lower than after a plain
        // redo.
        EXPECT_EQ(a.screen_cursor(), (ScreenPosition{5, 13}));
    }
}

TEST(AnswerInput, ATextWithACommaIsRefusedUnlessQuoted) {
    Asking a;
    // One call consumes both lines: the bare comma refuses the first, and the quotes protect it in
    // the second.
    a.t.keys.type("Smith, John\r\"Smith, John\"\r");
    EXPECT_EQ(read_text_answer(a.t.console, "Sysop:  "), "Smith, John");
    EXPECT_EQ(a.rows(1, 5), (std::vector<std::string>{"Sysop:  Smith, John", "", "Redo from start",
                                                      "Sysop:  \"Smith, John\"", ""}));
}

TEST(AnswerInput, MessagesAndTheRepeatedPromptKeepTheColoursOfTheCall) {
    Asking a;
    a.t.screen().set_colours(14, std::nullopt);
    a.t.keys.type("x\r");
    a.ask_number_until_input_ends("N: ");
    EXPECT_EQ(a.t.screen().at(3, 1).attribute, 14);
    EXPECT_EQ(a.t.screen().at(4, 1).attribute, 14);
}

TEST(AnswerInput, AnAnswerEndingInColumn80LeavesAnEmptyLineAfterEnter) {
    Asking a;
    // Prompt and answer fill row 1 exactly (20 + 60), so the cursor is already on row 2 when Enter
    // moves it on to row 3.
    a.t.keys.type(std::string(60, 'a') + "\r");
    EXPECT_EQ(read_text_answer(a.t.console, std::string(20, 'p')), std::string(60, 'a'));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{3, 1}));
    EXPECT_EQ(a.row(2), "");
}

TEST(AnswerInput, EnterOnTheFirstLineOfATwoLineAnswerEndsThatLine) {
    Asking a;
    a.t.keys.type(std::string(100, 'a'));
    a.t.keys.press(home);
    a.t.keys.press(enter);
    EXPECT_EQ(read_text_answer(a.t.console, "> "), std::string(100, 'a'));
    // The whole answer is returned, yet the cursor lands on row 2, where the last 22 characters
    // still stand.
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{2, 1}));
    EXPECT_EQ(a.row(2), std::string(22, 'a'));
}

TEST(AnswerInput, EnterOnTheFirstLineAfterTheAnswerScrolledTheWindow) {
    Asking a;
    a.t.screen().cursor_row = 24;
    a.t.keys.type(std::string(100, 'a'));
    a.t.keys.press(home);
    a.t.keys.press(enter);
    read_text_answer(a.t.console, "> ");
    // The answer wraps below row 24 and scrolls the window once, so the prompt moves to row 23 and
    // Enter there leads to row 24.
    EXPECT_EQ(a.row(23), "> " + std::string(78, 'a'));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{24, 1}));
}

TEST(AnswerInput, RefusalsOnTheBottomLineScrollTheWindow) {
    Asking a;
    a.t.screen().cursor_row = 24;
    a.t.keys.type("abc\r");
    a.ask_number_until_input_ends("Selection:  ");
    // Three line ends at row 24 scroll the first question up to row 21, while row 25 stays empty.
    EXPECT_EQ(a.rows(21, 25), (std::vector<std::string>{"Selection:  abc", "", "Redo from start",
                                                        "Selection:", ""}));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{24, 13}));
}

} // namespace
} // namespace mirl
