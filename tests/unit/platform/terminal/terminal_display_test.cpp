#include "platform/terminal/terminal_display.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::platform {
namespace {

using Lines = std::vector<std::string>;

// The sizes first, then as much of the explanation as the window holds,
// wrapped at blanks; the last line never reaches the last column.
TEST(TerminalDisplay, SizeMessageFitsTheWindow) {
    struct Case {
        TerminalSize size;
        Lines lines;
    };
    const Case cases[] = {
        {{70, 20},
         {"70x20 < 80x24", "mirlapp needs a window of at least 80 columns and 24 lines.",
          "Make the window larger, or press Ctrl-C to leave."}},
        {{40, 10},
         {"40x10 < 80x24", "mirlapp needs a window of at least 80", "columns and 24 lines.",
          "Make the window larger, or press Ctrl-C", "to leave."}},
        {{80, 1}, {"80x1 < 80x24"}},
        {{20, 2}, {"20x2 < 80x24", "mirlapp needs a"}},
        {{13, 1}, {"13x1 < 80x24"}},
        {{12, 1}, {"12x1 <"}},
        {{6, 2}, {"6x2 <", "80x24"}},
        {{4, 3}, {"4x3", "<", "80x"}},
        {{3, 1}, {"3x"}},
        {{1, 1}, {}},
        {{1, 3}, {"1", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(size_message(c.size), c.lines) << c.size.columns << 'x' << c.size.lines;
    }
}

// Over every size too small: never wider or longer than the window, and both
// sizes whole wherever the window has room for them.
TEST(TerminalDisplay, SizeMessageKeepsBothSizesWhole) {
    for (int columns = 1; columns <= 100; ++columns) {
        for (int lines = 1; lines <= (columns < least_columns ? 40 : least_lines - 1); ++lines) {
            const std::string size = std::to_string(columns) + 'x' + std::to_string(lines);
            SCOPED_TRACE(size);
            const Lines message = size_message({columns, lines});
            ASSERT_LE(message.size(), static_cast<std::size_t>(lines));
            for (std::size_t i = 0; i < message.size(); ++i) {
                const bool last = i + 1 == static_cast<std::size_t>(lines);
                ASSERT_LE(message[i].size(), static_cast<std::size_t>(columns - (last ? 1 : 0)));
            }
            const std::string pair = size + " < 80x24";
            if (lines == 1 ? static_cast<std::size_t>(columns) > pair.size() : columns >= 6) {
                const auto holds = [&](const std::string& text) {
                    for (const std::string& line : message) {
                        if (line.find(text) != std::string::npos) {
                            return true;
                        }
                    }
                    return false;
                };
                EXPECT_TRUE(holds(size));
                EXPECT_TRUE(holds("80x24"));
            }
        }
    }
}

} // namespace
} // namespace mirl::platform
