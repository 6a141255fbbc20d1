#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>

namespace mirl::platform {
namespace {

// Both sizes, and each line cut to the window so that none wraps.
TEST(TerminalDisplay, SizeMessageNamesBothSizesWithinTheWindow) {
    EXPECT_EQ(size_message({70, 20}), "The terminal is 70x20; mirlapp needs at least 80x24.\r\n"
                                      "Make the window larger, or press Ctrl-C to leave.\r\n");
    EXPECT_EQ(size_message({20, 5}), "The terminal is 20x5\r\nMake the window larg\r\n");
}

} // namespace
} // namespace mirl::platform
