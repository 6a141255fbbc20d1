#include "platform/terminal/terminal_sequences.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

TEST(TerminalSequences, ParametersOfOneAreLeftOut) {
    struct Case {
        int row;
        int column;
        const char* bytes;
    };
    const Case cases[] = {
        {1, 1, "\x1b[H"}, {12, 1, "\x1b[12H"}, {1, 80, "\x1b[;80H"}, {25, 80, "\x1b[25;80H"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sequence::cup(c.row, c.column), c.bytes);
    }
    EXPECT_EQ(sequence::counted(sequence::Counted::cursor_back, 1), "\x1b[D");
    EXPECT_EQ(sequence::counted(sequence::Counted::erase_cells, 10), "\x1b[10X");
    EXPECT_EQ(sequence::counted(sequence::Counted::cursor_forward, 80), "\x1b[80C");
    EXPECT_EQ(sequence::counted(sequence::Counted::repeat, 79), "\x1b[79b");
    std::string region;
    sequence::append_region(region, 1, 24);
    EXPECT_EQ(region, "\x1b[1;24r");
}

} // namespace
} // namespace mirl::platform
