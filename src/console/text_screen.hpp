// The one 80x25 text screen: cells, cursor, colours, the scrolling window of
// lines 1 to 24 and the function-key line. Operations change this model only;
// the display shows it at sync points (Console::sync).
#pragma once

#include "platform/terminal/screen_record.hpp"
#include "platform/terminal/video_frame.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mirl {

using platform::ScreenCell;

class TextScreen {
  public:
    // The picture's geometry, which the display shows as it is.
    static constexpr int screen_width = platform::frame_columns;
    static constexpr int screen_lines = platform::frame_lines;
    static constexpr int window_top = 1;
    static constexpr int window_bottom = platform::frame_lines - 1;

    std::array<platform::FrameLine, screen_lines> cells{};
    int cursor_row = 1;    // 1..25
    int cursor_column = 1; // 1..81; 81 means the wrap is pending
    int foreground = 7;    // 0..31
    int background = 0;    // 0..15
    std::uint8_t attribute = 7;
    bool key_line_on = false;
    bool cursor_visible = false;
    platform::CursorShape cursor_shape = platform::CursorShape::underline;
    platform::ScrollHint scroll; // scrolling since the last sync
    std::uint32_t clears = 0;    // clear_screen calls since the reset
    // Told at once what would be gone by the next sync: each line scrolling
    // off the top, each screen being cleared. Set when the display is taken.
    platform::ScreenRecord* record = nullptr;

    // The cell at line `row`, column `column`, both counted from 1.
    ScreenCell& at(int row, int column) { return cells[row - 1][column - 1]; }
    const ScreenCell& at(int row, int column) const { return cells[row - 1][column - 1]; }

    // The state after a display reset: all blank light grey on black, cursor
    // hidden at 1,1, colours 7 on 0, function-key line off.
    void reset();
    void clear_screen();
    // An omitted value keeps its current one. Out of range: run-time error 5.
    void set_colours(std::optional<int> foreground, std::optional<int> background);
    void print_text(std::string_view text, bool line_end);
    void write_text(std::string_view text);
    void new_line();
    void toggle_key_line();

    // Writes bytes as a teletype writes them, for the reports and a command's
    // output: CR, LF, BS, TAB and BEL act, every other byte is a glyph that
    // keeps the cell's colours, the wrap at column 80 is immediate and all 25
    // lines scroll. Returns how many bells were rung.
    int teletype_write(std::string_view bytes);

    platform::VideoFrame frame() const;

  private:
    void scroll_up(int top, int bottom, std::uint8_t fill);
    void draw_key_line();
    void teletype_line_feed();
};

} // namespace mirl
