// Reading the question screens back in the interview's unit tests.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/run_time_error.hpp"
#include "fakes.hpp"
#include "platform/terminal/terminal_state.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace mirl::test {

// The foreground of a cell.
inline int colour_at(const TestConsole& tc, int row, int column) {
    return tc.console.screen.at(row, column).attribute & 0x0F;
}

// Screen line `row` without its trailing blanks.
inline std::string trimmed_row(const TestConsole& tc, int row) {
    return trimmed_line_text(tc.console.screen, row);
}

// Every cell from `column` on for `length` cells is in `colour`.
inline bool all_in_colour(const TestConsole& tc, int row, int column, int length, int colour) {
    for (int c = column; c < column + length; ++c) {
        if (colour_at(tc, row, c) != colour) {
            return false;
        }
    }
    return true;
}

// Line `row` holds `text` followed by blanks only, the text all in `colour`.
inline ::testing::AssertionResult line_is(const TestConsole& tc, int row, std::string_view text,
                                          int colour) {
    std::string expected(text);
    expected.erase(expected.find_last_not_of(' ') + 1);
    if (trimmed_row(tc, row) != expected) {
        return ::testing::AssertionFailure()
               << "line " << row << " holds \"" << trimmed_row(tc, row) << "\"";
    }
    if (!all_in_colour(tc, row, 1, static_cast<int>(text.size()), colour)) {
        return ::testing::AssertionFailure()
               << "line " << row << " is not all in colour " << colour;
    }
    return ::testing::AssertionSuccess();
}

// Where two screens look different: characters, the colours of characters,
// and the background of blanks (a blank's foreground cannot be seen). Empty
// when they look the same.
inline std::string picture_difference(const TestConsole& a, const TestConsole& b) {
    for (int row = 1; row <= TextScreen::screen_lines; ++row) {
        for (int column = 1; column <= TextScreen::screen_width; ++column) {
            const ScreenCell& x = a.console.screen.at(row, column);
            const ScreenCell& y = b.console.screen.at(row, column);
            const bool blank = platform::is_blank(x) && platform::is_blank(y);
            const int mask = blank ? 0x70 : 0xFF;
            if (x.character != y.character || (x.attribute & mask) != (y.attribute & mask)) {
                return "line " + std::to_string(row) + " column " + std::to_string(column);
            }
        }
    }
    return "";
}

// Runs `question` until the scripted keys run out at the next prompt, and
// leaves the screen as the user sees it while that prompt waits.
template <typename Asking>
void run_until_keys_run_out(Asking&& question) {
    try {
        question();
        ADD_FAILURE() << "the question returned instead of waiting for more keys";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number, 62); // Input past end of file
    }
}

// A question of the interview: it asks into the record.
using Question = void (*)(Console&, ApplicationAnswers&);

// The screen of `question` as it waits for the answer after `keys`.
inline void show(TestConsole& tc, Question question, std::string_view keys) {
    tc.keys.type(keys);
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { question(tc.console, answers); });
}

} // namespace mirl::test
