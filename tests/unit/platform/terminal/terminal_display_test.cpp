#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "pseudo_terminal.hpp"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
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
    // "12x1 < 80x24" is 12 characters long. In 13 columns it fits before the last column; in 12
    // columns only 11 may be used on the last line, so it is cut after the "<". At 4x3 the last
    // line holds three characters, hence "80x". At 1x1 nothing is left to write.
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
        // Below least_columns a window is too small at any height, so up to 40 lines are tried;
        // from there on it is too small only while its lines are too few.
        for (int lines = 1; lines <= (columns < least_columns ? 40 : least_lines - 1); ++lines) {
            const std::string size = std::to_string(columns) + 'x' + std::to_string(lines);
            SCOPED_TRACE(size);
            const Lines message = size_message({columns, lines});
            ASSERT_LE(message.size(), static_cast<std::size_t>(lines));
            for (std::size_t i = 0; i < message.size(); ++i) {
                // The window's last line, not the message's: a character in its last column could
                // make the terminal scroll.
                const bool last = i + 1 == static_cast<std::size_t>(lines);
                ASSERT_LE(message[i].size(), static_cast<std::size_t>(columns - (last ? 1 : 0)));
            }
            const std::string pair = size + " < 80x24";
            // On a single line both sizes must fit together, short of the last column. With two or
            // more lines they can stand apart, and six columns are enough: "80x24" takes five,
            // which fits even on the last line.
            if (lines == 1 ? static_cast<std::size_t>(columns) > pair.size() : columns >= 6) {
                // Looks within one line at a time, so a size broken over two lines is not found.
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

// Rows count from 1, as on the screen, and the array from 0. Only the characters change, the
// attributes stay, and the text must fit in the row.
void write(VideoFrame& frame, int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        frame.cells[static_cast<std::size_t>(row - 1)][i].character =
            static_cast<std::uint8_t>(text[i]);
    }
}

TEST(TerminalDisplay, Line25IsShownOnlyWhenSomethingStandsThere) {
    struct Case {
        const char* name;
        int cursor_row;
        std::string_view line25;
        bool key_line_on;
        int lines;
        int first;
    };
    const Case cases[] = {
        {"a blank line 25", 13, "", false, 24, 1},
        {"the function-key line", 13, "1       2       3", true, 24, 1},
        {"an ending's text", 24, "Hit any key to return to system", false, 24, 2},
        {"the cursor on line 25", 25, "", false, 24, 2},
        {"25 lines show everything", 25, "Hit any key", false, 25, 1},
        {"a larger terminal", 25, "Hit any key", false, 50, 1},
        {"a terminal without a size", 25, "Hit any key", false, 0, 1},
        // Character 0 shows as a blank too.
        {"character 0", 3, std::string_view("\0 \0", 3), false, 24, 1},
    };
    for (const Case& c : cases) {
        VideoFrame frame;
        frame.cursor_row = c.cursor_row;
        frame.key_line_on = c.key_line_on;
        write(frame, 25, c.line25);
        EXPECT_EQ(first_shown_line(frame, c.lines), c.first) << c.name;
    }
}

TEST(TerminalDisplay, LinesTwoTo25MoveUpWithTheCursor) {
    VideoFrame frame;
    write(frame, 1, "first");
    write(frame, 24, "Selection:  *Break*");
    write(frame, 25, "Hit any key to return to system");
    frame.cursor_row = 25;
    frame.cursor_column = 32;
    // The arguments are the first line to show now and the one shown before. Both are 2, so
    // everything moves up by one: row 24, at index 23, lands at index 22.
    const VideoFrame shown = visible_frame(frame, 2, 2);
    EXPECT_EQ(shown.cells[22], frame.cells[23]);
    EXPECT_EQ(shown.cells[23], frame.cells[24]);
    EXPECT_EQ(shown.cells[24], VideoFrame{}.cells[24]);
    EXPECT_EQ(shown.cursor_row, 24);
    EXPECT_EQ(shown.cursor_column, 32);
    const VideoFrame same = visible_frame(frame, 1, 1);
    EXPECT_EQ(same.cells, frame.cells);
    EXPECT_EQ(same.cursor_row, 25);
}

// The scrolling, in the terminal's lines.
TEST(TerminalDisplay, ScrollingIsSaidInTheTerminalsLines) {
    struct Case {
        ScrollHint picture;
        int previous_first;
        ScrollHint shown;
    };
    const Case cases[] = {
        // Already from line 2: the window's scroll leaves out line 1.
        {{1, 24, 1}, 2, {1, 23, 1}},
        {{1, 25, 2}, 2, {1, 24, 2}},
        {{1, 24, 0}, 2, {1, 24, 0}},
        // Newly from line 2: one line more, over all 24 lines.
        {{1, 24, 0}, 1, {1, 24, 1}},
        {{1, 25, 1}, 1, {1, 24, 2}},
        // More than the terminal holds: drawn anew.
        {{1, 25, 23}, 1, {1, 24, 0}},
    };
    for (const Case& c : cases) {
        VideoFrame frame;
        frame.cursor_row = 25;
        frame.scroll = c.picture;
        const ScrollHint got = visible_frame(frame, 2, c.previous_first).scroll;
        EXPECT_EQ(got.count, c.shown.count) << c.picture.bottom << ' ' << c.picture.count;
        // A count of 0 means no scroll, so the range is not compared.
        if (c.shown.count > 0) {
            EXPECT_EQ(got.top, c.shown.top);
            EXPECT_EQ(got.bottom, c.shown.bottom);
        }
    }
}

// A display on a pipe, which has no size: it takes the fallback.
class PipedDisplay {
  public:
    explicit PipedDisplay(TerminalSize fallback) {
        // Not blocking, so that sent() ends when the pipe is empty instead of waiting for more.
        EXPECT_EQ(::pipe2(ends_, O_NONBLOCK), 0);
        display = std::make_unique<TerminalDisplay>(ends_[1], profile, fallback);
    }
    // The display goes first, so that it does not outlive the descriptor it was given.
    ~PipedDisplay() {
        display.reset();
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    // A copy would close the same descriptors a second time.
    PipedDisplay(const PipedDisplay&) = delete;
    PipedDisplay& operator=(const PipedDisplay&) = delete;

    // Takes out what has been written since the last call. Reading empties the pipe, so a call
    // whose result is dropped just discards earlier output before the next check.
    std::string sent() {
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    const TerminalProfile profile{ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr,
                                  true};
    std::unique_ptr<TerminalDisplay> display;

  private:
    int ends_[2] = {-1, -1};
};

TEST(TerminalDisplay, GivesTheTerminalBackOnceAndOnlyAfterDrawing) {
    PipedDisplay piped({80, 25});
    piped.display->release();
    piped.display->repaint();
    EXPECT_EQ(piped.sent(), "") << "a terminal never drawn on is left alone";
    piped.display->reset();
    piped.sent();
    piped.display->release();
    EXPECT_EQ(piped.sent(), release_bytes(piped.profile));
    piped.display->release();
    EXPECT_EQ(piped.sent(), "");
    VideoFrame frame;
    frame.cells[0][0].character = 'x';
    piped.display->present(frame);
    piped.display->show_now();
    piped.sent();
    piped.display->release();
    EXPECT_EQ(piped.sent(), release_bytes(piped.profile)) << "drawn on again";
}

// A present is held until the program waits: only the frame presented last
// is sent, once, its scrolling that of every present since the last shown.
// The release, a repaint and the size message each show the frame held.
TEST(TerminalDisplay, SendsOnlyTheFramePresentedLastWhenShown) {
    PipedDisplay piped({80, 25});
    piped.display->reset();
    piped.sent();
    VideoFrame frame;
    write(frame, 3, "superseded");
    piped.display->present(frame);
    EXPECT_EQ(piped.sent(), "") << "nothing before a show";
    VideoFrame last;
    write(last, 3, "shown");
    piped.display->present(last);
    piped.display->show_now();
    const std::string shown = piped.sent();
    EXPECT_NE(shown.find("shown"), std::string::npos);
    EXPECT_EQ(shown.find("superseded"), std::string::npos);
    EXPECT_EQ(shown.find("ded"), std::string::npos) << "nothing of the frame superseded";
    piped.display->show_now();
    EXPECT_EQ(piped.sent(), "") << "shown once";

    const auto ends_showing = [&](const char* name, void (*act)(TerminalDisplay&)) {
        SCOPED_TRACE(name);
        VideoFrame held;
        write(held, 5, name);
        piped.display->present(held);
        act(*piped.display);
        EXPECT_NE(piped.sent().find(name), std::string::npos);
        piped.display->show_now();
        EXPECT_EQ(piped.sent(), "") << "shown once";
    };
    ends_showing("released", [](TerminalDisplay& display) { display.release(); });
    ends_showing("repainted", [](TerminalDisplay& display) { display.repaint(); });
}

// Frames held one after another scroll as much as both did, where the
// same lines moved; else as the last did since a clear, or not at all.
TEST(TerminalDisplay, HeldFramesScrollAsBothDid) {
    struct Case {
        ScrollHint held;
        ScrollHint next;
        bool cleared;
        ScrollHint merged;
    };
    const Case cases[] = {
        {{1, 24, 2}, {1, 24, 3}, false, {1, 24, 5}}, {{1, 24, 20}, {1, 24, 20}, false, {1, 24, 24}},
        {{1, 24, 2}, {1, 24, 0}, false, {1, 24, 2}}, {{1, 24, 0}, {3, 20, 1}, false, {3, 20, 1}},
        {{1, 24, 2}, {3, 20, 1}, false, {1, 24, 0}}, {{1, 24, 2}, {3, 20, 1}, true, {3, 20, 1}},
        {{1, 24, 2}, {1, 24, 0}, true, {1, 24, 0}},
    };
    for (const Case& c : cases) {
        VideoFrame held;
        held.scroll = c.held;
        VideoFrame next;
        next.scroll = c.next;
        next.clears = c.cleared ? 1 : 0;
        const ScrollHint got = held_scroll(held, next);
        EXPECT_EQ(got.count, c.merged.count) << c.held.count << ' ' << c.next.count;
        if (c.merged.count > 0) {
            EXPECT_EQ(got.top, c.merged.top);
            EXPECT_EQ(got.bottom, c.merged.bottom);
        }
    }
}

// Given back for good, the cursor goes to the start of a line of its own
// where what was written last left it mid-line, and only there, once.
TEST(TerminalDisplay, EndsTheLastLineOnlyWhereTheCursorStandsMidLine) {
    const auto presented_at = [](int column) {
        return [column](TerminalDisplay& display) {
            display.reset();
            VideoFrame frame;
            write(frame, 7, "Name of BBS      :  Harbor");
            frame.cursor_row = 8;
            frame.cursor_column = column;
            display.present(frame);
        };
    };
    struct Case {
        const char* name;
        TerminalSize size;
        std::function<void(TerminalDisplay&)> act;
        std::string_view ending;
    };
    const Case cases[] = {
        {"never drawn on", {80, 25}, [](TerminalDisplay&) {}, ""},
        {"a report that ends its line",
         {80, 25},
         [](TerminalDisplay& display) { display.write_plain("\r\nOut of memory\r\n"); },
         ""},
        {"plain text mid-line",
         {80, 25},
         [](TerminalDisplay& display) { display.write_plain("C:\\>"); },
         "\r\n"},
        {"the picture, its cursor at column 1", {80, 25}, presented_at(1), ""},
        {"the picture, its cursor mid-line", {80, 25}, presented_at(27), "\r\n"},
        {"the size message", {70, 20}, [](TerminalDisplay& display) { display.fits(); }, "\r\n"},
        {"the size message of no line",
         {1, 1},
         [](TerminalDisplay& display) { display.fits(); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipedDisplay piped(c.size);
        c.act(*piped.display);
        piped.display->release();
        piped.sent();
        piped.display->end_last_line();
        EXPECT_EQ(piped.sent(), c.ending);
        piped.display->end_last_line();
        EXPECT_EQ(piped.sent(), "");
    }
}

// Too small: the message stands in place of the picture, and the frames
// presented meanwhile are not drawn.
TEST(TerminalDisplay, SizeMessageStandsInPlaceOfThePicture) {
    // Both sides are below the least size, and a pipe has no size of its own to replace the
    // fallback.
    PipedDisplay piped({70, 20});
    EXPECT_FALSE(piped.display->fits());
    const std::string message = piped.sent();
    const Lines lines = size_message({70, 20});
    EXPECT_NE(message.find(lines[0]), std::string::npos);
    // The second line is reached by a cursor address.
    EXPECT_NE(message.find("\x1b[2H" + lines[1]), std::string::npos);
    EXPECT_EQ(message.find('\n'), std::string::npos) << "no line feed, which could scroll";
    // The sequence that shows the cursor is six bytes long, so this places it at the very end.
    EXPECT_EQ(message.find("\x1b[?25h"), message.size() - 6) << "the cursor after it";
    EXPECT_FALSE(piped.display->fits());
    EXPECT_EQ(piped.sent(), "") << "the same message is not sent again";
    // After a reset the screen has to be sent again, which would be the chance for the picture to
    // slip through. The message has no 'Q', so one could only come from the frame.
    piped.display->reset();
    VideoFrame frame;
    frame.cells[2][4].character = 'Q';
    piped.display->present(frame);
    piped.display->repaint();
    EXPECT_EQ(piped.sent().find('Q'), std::string::npos);
}

// A terminal that tells only one of its dimensions (stty rows 25 on a line
// of no size) tells no size: the fallback stands for both, here one too
// small for the picture.
TEST(TerminalDisplay, ASizeWithoutColumnsOrLinesIsNoSize) {
    for (const auto& [columns, lines] : {std::pair{0, 25}, std::pair{80, 0}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(lines));
        winsize told{};
        told.ws_col = static_cast<unsigned short>(columns);
        told.ws_row = static_cast<unsigned short>(lines);
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &told), 0);
        const TerminalProfile profile{ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr,
                                      true};
        {
            TerminalDisplay display(slave, profile, {70, 20});
            EXPECT_FALSE(display.fits());
        }
        ::close(slave);
        ::close(master);
    }
}

// A terminal that has hung up tells no size and takes no byte: the look at
// its size throws the hang-up, SIGHUP, instead of taking the fallback and
// going on as though the window had grown, and so does a write to it.
TEST(TerminalDisplay, ATerminalThatHasHungUpIsAHangUp) {
    const std::pair<const char*, void (*)(TerminalDisplay&)> calls[] = {
        {"fits", [](TerminalDisplay& display) { display.fits(); }},
        {"show",
         [](TerminalDisplay& display) {
             display.present(VideoFrame{});
             display.show_now();
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        test::PseudoTerminal pty;
        const TerminalProfile profile{ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr,
                                      true};
        TerminalDisplay display(pty.slave(), profile, {80, 24});
        pty.hang_up();
        EXPECT_TRUE(test::throws_hang_up(call, display));
    }
}

} // namespace
} // namespace mirl::platform
