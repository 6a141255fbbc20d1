/*
 * Checks the builders of terminal escape sequences in two ways: the length functions against the
 * bytes really appended, and chosen sequences byte for byte.
 */
#include "platform/terminal/terminal_sequences.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

// The painter weighs moves and erases by these lengths without sending them.
TEST(TerminalSequences, LengthsAreThoseOfTheBytesSent) {
    // From 1 to 120 a parameter goes from left out, through one and two digits, to three: row 1,
    // column 1 takes 3 bytes, row 12, column 1 takes 5.
    for (int row = 1; row <= 120; ++row) {
        for (int column = 1; column <= 120; ++column) {
            std::string cup;
            sequence::append_cup(cup, row, column);
            ASSERT_EQ(static_cast<int>(cup.size()), sequence::cup_length(row, column)) << cup;
        }
        std::string counted;
        sequence::append_counted(counted, row, sequence::cursor_forward);
        ASSERT_EQ(static_cast<int>(counted.size()), sequence::counted_length(row)) << counted;
    }
}

TEST(TerminalSequences, ParametersOfOneAreLeftOut) {
    struct Case {
        int row;
        int column;
        const char* bytes;
    };
    const Case cases[] = {
        {1, 1, "\x1b[H"}, {12, 1, "\x1b[12H"}, {1, 80, "\x1b[;80H"}, {25, 80, "\x1b[25;80H"}};
    for (const Case& c : cases) {
        std::string cup;
        sequence::append_cup(cup, c.row, c.column);
        EXPECT_EQ(cup, c.bytes);
    }
    // Both calls add to one string: the count of 1 is dropped, the 10 is kept.
    std::string moves;
    sequence::append_counted(moves, 1, sequence::cursor_back);
    sequence::append_counted(moves, 10, sequence::erase_cells);
    EXPECT_EQ(moves, "\x1b[D\x1b[10X");
    // Unlike a cursor move, a region writes its 1 out.
    std::string region;
    sequence::append_region(region, 1, 24);
    EXPECT_EQ(region, "\x1b[1;24r");
}

} // namespace
} // namespace mirl::platform
