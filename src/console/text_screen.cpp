/*
 * Keeps the screen as cells plus a cursor, with two ways of writing that share both. Printing uses
 * the current attribute, leaves the wrap after column 80 pending and scrolls within the window;
 * the teletype keeps the colours of the cells, wraps at once and scrolls the whole screen. Both
 * move lines through scroll_up, which tells the record and adds to the scroll hint. The state
 * leaves as a copy through frame().
 */
#include "console/text_screen.hpp"

#include "console/run_time_error.hpp"

#include <algorithm>
#include <string>

namespace mirl {

namespace {

void fill_line(std::array<ScreenCell, TextScreen::screen_width>& line, std::uint8_t attribute) {
    line.fill(ScreenCell{' ', attribute});
}

} // namespace

// Assigning a fresh object also sets `record` to null, so it has to be set again after a reset.
void TextScreen::reset() {
    *this = TextScreen{};
    for (auto& line : cells) {
        fill_line(line, 7);
    }
}

void TextScreen::clear_screen() {
    // The record needs the frame while the cells still hold the old picture.
    if (record != nullptr) {
        record->note_clear(frame());
    }
    for (int row = 1; row <= window_bottom; ++row) {
        fill_line(cells[row - 1], attribute);
    }
    if (key_line_on) {
        draw_key_line();
    } else {
        fill_line(cells[screen_lines - 1], attribute);
    }
    cursor_row = 1;
    cursor_column = 1;
    scroll = {};
    ++clears;
}

// Must not be inlined: the return address names the caller's code, which the error reports as its
// call site.
[[gnu::noinline]] void TextScreen::set_colours(std::optional<int> new_foreground,
                                               std::optional<int> new_background) {
    // Both values are checked before either is stored, so a refused call leaves the colours as
    // they were.
    if ((new_foreground && (*new_foreground < 0 || *new_foreground > 31)) ||
        (new_background && (*new_background < 0 || *new_background > 15))) {
        raise_run_time_error(5, call_site(__builtin_return_address(0)));
    }
    foreground = new_foreground.value_or(foreground);
    background = new_background.value_or(background);
    // The attribute holds foreground in bits 0 to 3, background in bits 4 to 6 and blink in bit 7.
    // Foreground 20 on background 1 gives 4 + 16 + 128 = 148.
    attribute = static_cast<std::uint8_t>(foreground % 16 + 16 * (background % 8) +
                                          (foreground >= 16 ? 128 : 0));
}

void TextScreen::print_text(std::string_view text, bool line_end) {
    const auto length = static_cast<int>(text.size());
    // At column 78 there are 81 - 78 = 3 cells left, so a text of four characters starts on the
    // next line. At column 1 a long text stays and wraps in write_text.
    if (cursor_column != 1 && length > 81 - cursor_column) {
        new_line();
    }
    write_text(text);
    if (line_end) {
        new_line();
    }
}

void TextScreen::write_text(std::string_view text) {
    for (const char c : text) {
        // The wrap waits for the next character, so 80 characters and a line end advance one line,
        // not two.
        if (cursor_column == screen_width + 1) {
            new_line();
        }
        at(cursor_row, cursor_column) = ScreenCell{static_cast<std::uint8_t>(c), attribute};
        ++cursor_column;
    }
}

void TextScreen::new_line() {
    cursor_column = 1;
    if (cursor_row == screen_lines) {
        cursor_row = window_bottom;
    }
    if (cursor_row == window_bottom) {
        scroll_up(window_top, window_bottom, attribute);
    } else {
        ++cursor_row;
    }
}

void TextScreen::toggle_key_line() {
    key_line_on = !key_line_on;
    if (key_line_on) {
        draw_key_line();
    } else {
        fill_line(cells[screen_lines - 1], attribute);
    }
}

void TextScreen::draw_key_line() {
    auto& line = cells[screen_lines - 1];
    fill_line(line, attribute);
    for (int k = 1; k <= 10; ++k) {
        const std::string label = std::to_string(k);
        for (std::size_t i = 0; i < label.size(); ++i) {
            // Labels stand 8 cells apart: 10 starts at index 72, which is column 73.
            line[8 * (k - 1) + i].character = static_cast<std::uint8_t>(label[i]);
        }
    }
}

void TextScreen::scroll_up(int top, int bottom, std::uint8_t fill) {
    // Must come before the move, which overwrites the top line.
    if (record != nullptr && top == 1) {
        record->note_scroll_off(cells[0]);
    }
    std::move(cells.begin() + top, cells.begin() + bottom, cells.begin() + top - 1);
    fill_line(cells[bottom - 1], fill);
    // The hint describes one region only, so a scroll of another region starts it afresh. The
    // count stops at the region's height, when none of its old lines are left.
    if (scroll.count > 0 && (scroll.top != top || scroll.bottom != bottom)) {
        scroll = {};
    }
    scroll = {top, bottom, std::min(scroll.count + 1, bottom - top + 1)};
}

int TextScreen::teletype_write(std::string_view bytes) {
    int bells = 0;
    for (const char c : bytes) {
        // Only printing leaves the cursor at column 81; the wrap it left pending is made here,
        // before the byte acts.
        if (cursor_column > screen_width) {
            teletype_line_feed();
            cursor_column = 1;
        }
        switch (c) {
        case '\r':
            cursor_column = 1;
            break;
        case '\n':
            teletype_line_feed();
            break;
        case '\b':
            cursor_column = std::max(1, cursor_column - 1);
            break;
        case '\a':
            ++bells;
            break;
        case '\t':
            // At least one blank is written: column 1 goes to 9, and so does column 8. From column
            // 73 the blanks wrap, and the loop stops at column 1 of the next line.
            do {
                teletype_write(" ");
            } while ((cursor_column - 1) % 8 != 0);
            break;
        default:
            at(cursor_row, cursor_column).character = static_cast<std::uint8_t>(c);
            if (++cursor_column > screen_width) {
                teletype_line_feed();
                cursor_column = 1;
            }
        }
    }
    return bells;
}

void TextScreen::teletype_line_feed() {
    if (cursor_row < screen_lines) {
        ++cursor_row;
        return;
    }
    // The new bottom line takes the colours of the cell the cursor was on.
    scroll_up(1, screen_lines, at(cursor_row, std::min(cursor_column, screen_width)).attribute);
}

// A pending wrap at column 81 is shown as a cursor on column 80.
platform::VideoFrame TextScreen::frame() const {
    // Built in one go: the cells are copied once, not filled first.
    return {.cells = cells,
            .cursor_row = cursor_row,
            .cursor_column = std::min(cursor_column, screen_width),
            .cursor_visible = cursor_visible,
            .cursor_shape = cursor_shape,
            .scroll = scroll,
            .clears = clears,
            .key_line_on = key_line_on};
}

} // namespace mirl
