// A screen compared with its golden fixture, tests/fixtures/screens/<name>.txt:
// the 25 lines of text (code page 437 glyphs in UTF-8, trailing blanks
// removed), then the foreground and the background of every cell as one hex
// digit each (blanks included, for the model keeps their colours too), then
// the cursor. With MIRL_UPDATE_FIXTURES set in the environment the fixture
// is written from the screen instead, to be looked at and checked in.
#pragma once

#include "console/text_screen.hpp"
#include "platform/terminal/cp437.hpp"
#include "virtual_terminal.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace mirl::test {

inline std::string fixture_text(const TextScreen& screen) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    std::string foreground = "foreground\n";
    std::string background = "background\n";
    for (int row = 1; row <= TextScreen::screen_lines; ++row) {
        std::string line;
        for (int column = 1; column <= TextScreen::screen_width; ++column) {
            const ScreenCell& cell = screen.at(row, column);
            line += e2e::detail::utf8(platform::cp437_glyph(cell.character));
            foreground += hex[cell.attribute & 0x0F];
            background += hex[cell.attribute >> 4];
        }
        text += line.erase(line.find_last_not_of(' ') + 1) + '\n';
        foreground += '\n';
        background += '\n';
    }
    return text + foreground + background + "cursor " + std::to_string(screen.cursor_row) + ',' +
           std::to_string(screen.cursor_column) + '\n';
}

inline ::testing::AssertionResult matches_fixture(const TextScreen& screen, std::string_view name) {
    const std::string path = std::string(MIRL_SCREEN_FIXTURES) + "/" + std::string(name) + ".txt";
    const std::string shown = fixture_text(screen);
    if (std::getenv("MIRL_UPDATE_FIXTURES") != nullptr) {
        std::ofstream(path, std::ios::binary) << shown;
        return ::testing::AssertionSuccess();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ::testing::AssertionFailure() << "no fixture " << path;
    }
    const std::string fixture{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
    if (shown == fixture) {
        return ::testing::AssertionSuccess();
    }
    std::istringstream want(fixture);
    std::istringstream got(shown);
    std::string want_line;
    std::string got_line;
    for (int line = 1;; ++line) {
        const bool more_wanted = static_cast<bool>(std::getline(want, want_line));
        const bool more_shown = static_cast<bool>(std::getline(got, got_line));
        if (want_line != got_line || more_wanted != more_shown) {
            return ::testing::AssertionFailure()
                   << path << " line " << line << " is\n  " << want_line << "\nthe screen has\n  "
                   << got_line << "\nThe screen:\n"
                   << shown;
        }
    }
}

} // namespace mirl::test
