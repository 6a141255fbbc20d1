// A terminal in memory (libvterm): fed the bytes a program writes, it tells
// what each cell shows, in the PC's colour numbers, and where the cursor is.
// Header-only, so that unit tests can feed it the painter's bytes too.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <vterm.h>

namespace mirl::e2e {

// Colour values beside the PC numbers 0-15.
inline constexpr int default_colour = -1; // the terminal's own (no SGR colour)
inline constexpr int other_colour = -2;   // a colour outside the PC palette

struct TerminalCell {
    std::string text = " "; // the character in UTF-8
    char32_t character = U' ';
    int fg = default_colour; // PC colour 0-15 (bold 30-37 counts as bright)
    int bg = default_colour; // PC colour 0-7
    bool bold = false;
    bool blink = false;
};

// A cell as TerminalCell has it, but its text: cheap enough to look at
// every cell of every frame.
struct CellLook {
    char32_t character = U' ';
    int fg = default_colour;
    int bg = default_colour;
    bool bold = false;
    bool blink = false;
};

struct CursorState {
    int row = 1; // 1-based
    int column = 1;
    bool visible = true;
    // DECSCUSR shape as libvterm reports it: 1 block, 2 underline, 3 bar.
    int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
};

namespace detail {

// The terminal's own encoder, not the program's: a fault in that one would
// otherwise be hidden by the very check meant to find it.
inline std::string utf8(char32_t u) {
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// The PC palette, written out here again so that the tests check the
// program's table against an independent one.
inline constexpr std::array<std::uint32_t, 16> pc_rgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The entries of the standard 256-colour palette (its fixed cube and grey
// ramp) that stand for the PC colours 0-15.
inline constexpr std::array<int, 16> pc_index256{
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

// ANSI colour order has red in bit 0 and blue in bit 2; the PC the reverse.
constexpr int swap_red_blue(int c) {
    return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

// The PC colour of each entry of the palette from 8 on, or other_colour.
inline constexpr std::array<int, 256> pc_of_index = [] {
    std::array<int, 256> pc{};
    for (int index = 8; index < 256; ++index) {
        pc[static_cast<std::size_t>(index)] =
            index < 16 ? swap_red_blue(index - 8) + 8 : other_colour;
    }
    for (int c = 0; c < 16; ++c) {
        pc[static_cast<std::size_t>(pc_index256[static_cast<std::size_t>(c)])] = c;
    }
    return pc;
}();

inline int pc_colour(const VTermColor& colour, bool is_default, bool bold_brightens) {
    if (is_default) {
        return default_colour;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        const int index = colour.indexed.idx;
        if (index < 8) {
            return swap_red_blue(index) + (bold_brightens ? 8 : 0);
        }
        return pc_of_index[static_cast<std::size_t>(index)];
    }
    const std::uint32_t rgb = (std::uint32_t{colour.rgb.red} << 16) |
                              (std::uint32_t{colour.rgb.green} << 8) | colour.rgb.blue;
    for (int c = 0; c < 16; ++c) {
        if (pc_rgb[static_cast<std::size_t>(c)] == rgb) {
            return c;
        }
    }
    return other_colour;
}

} // namespace detail

// Moves the cells of rectangle `src` to `dest`, of the same size, in a grid
// `columns` wide, line by line, as libvterm moves them: the two may overlap.
template <typename Cell>
void move_cells(std::vector<Cell>& grid, int columns, VTermRect dest, VTermRect src) {
    const int rows = dest.end_row - dest.start_row;
    const auto width = static_cast<std::size_t>(dest.end_col - dest.start_col);
    for (int i = 0; i < rows; ++i) {
        const int row = dest.start_row <= src.start_row ? i : rows - 1 - i;
        std::memmove(
            &grid[static_cast<std::size_t>((dest.start_row + row) * columns + dest.start_col)],
            &grid[static_cast<std::size_t>((src.start_row + row) * columns + src.start_col)],
            width * sizeof(Cell));
    }
}

class VirtualTerminal {
  public:
    VirtualTerminal(int columns, int lines, bool utf8 = true)
        : columns_(columns), lines_(lines), vt_(vterm_new(lines, columns)) {
        if (vt_ == nullptr) {
            throw std::runtime_error("libvterm: cannot make a terminal");
        }
        vterm_set_utf8(vt_, utf8 ? 1 : 0);
        vterm_output_set_callback(vt_, &VirtualTerminal::output, this);
        screen_ = vterm_obtain_screen(vt_);
        damaged_.assign(static_cast<std::size_t>(columns * lines), 1);
        damaged_rows_.assign(static_cast<std::size_t>(lines), 1);
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_ROW);
        vterm_screen_reset(screen_, 1);
    }
    ~VirtualTerminal() { vterm_free(vt_); }
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void feed(std::string_view bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }

    // As a terminal window does: what lies beyond the new size is lost.
    void resize(int columns, int lines) {
        columns_ = columns;
        lines_ = lines;
        damaged_.assign(static_cast<std::size_t>(columns * lines), 1);
        damaged_rows_.assign(static_cast<std::size_t>(lines), 1);
        vterm_set_size(vt_, lines, columns);
    }

    // Line `row`'s marks, a cell each: not 0 where the cell may have changed
    // since forget_damage(), something written to it, erasing it or moving
    // over it (every cell counts as changed at the start and after a
    // resize).
    const std::uint8_t* damage_marks(int row) const {
        return &damaged_[static_cast<std::size_t>((row - 1) * columns_)];
    }
    // Whether any cell of the line may have changed.
    bool damaged(int row) const { return damaged_rows_[static_cast<std::size_t>(row - 1)] != 0; }
    void forget_damage() {
        // Only a line marked has a cell marked.
        for (int row = 0; row < lines_; ++row) {
            if (damaged_rows_[static_cast<std::size_t>(row)] != 0) {
                std::fill_n(damaged_.begin() + row * columns_, columns_, 0);
                damaged_rows_[static_cast<std::size_t>(row)] = 0;
            }
        }
    }

    // Where a scroll moves lines to, as it moves them: told the rectangle
    // the cells went to and the one they came from, the owner can move what
    // it knows of them. With a hook set, a moved cell counts as changed only
    // where the cell it came from did; without one, every cell a scroll
    // moves counts as changed.
    void on_move(std::function<void(VTermRect dest, VTermRect src)> hook) {
        moved_ = std::move(hook);
    }

    // Where the terminal's answers to queries (DSR, DA) go.
    void on_answer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }

    int columns() const { return columns_; }
    int lines() const { return lines_; }

    TerminalCell cell(int row, int column) const {
        VTermScreenCell c{};
        const CellLook look = look_at(row, column, c);
        TerminalCell out{.text = {},
                         .character = look.character,
                         .fg = look.fg,
                         .bg = look.bg,
                         .bold = look.bold,
                         .blink = look.blink};
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            out.text += detail::utf8(c.chars[i]);
        }
        if (out.text.empty()) {
            out.text = ' ';
        }
        return out;
    }

    CellLook look(int row, int column) const {
        VTermScreenCell c{};
        return look_at(row, column, c);
    }

    // What look() reads of a cell, as libvterm has it: its first character,
    // its colours, and whether it is bold or blinks. Cells that are the same
    // here look the same; cheaper than look(), to compare with a cell seen
    // before. The cell must lie inside the terminal.
    using RawCell = std::array<std::uint32_t, 4>;
    RawCell raw(int row, int column) const {
        static_assert(sizeof(VTermColor) == sizeof(std::uint32_t));
        // A cell kept for it: a local one whose address libvterm takes costs
        // more in the sanitized builds than the call.
        VTermScreenCell& c = raw_cell_;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return {c.chars[0], std::bit_cast<std::uint32_t>(c.fg), std::bit_cast<std::uint32_t>(c.bg),
                (c.attrs.bold != 0 ? 1U : 0U) | (c.attrs.blink != 0 ? 2U : 0U)};
    }

    // The characters of line `row`, trailing blanks removed.
    std::string row_text(int row) const {
        std::string text;
        for (int column = 1; column <= columns_; ++column) {
            text += cell(row, column).text;
        }
        return text.erase(text.find_last_not_of(' ') + 1);
    }

    // Every line, numbered, for failure messages.
    std::string screen_text() const {
        std::string text;
        for (int row = 1; row <= lines_; ++row) {
            const std::string number = std::to_string(row);
            text += std::string(3 - number.size(), ' ') + number + " |" + row_text(row) + '\n';
        }
        return text;
    }

    bool contains(std::string_view text) const {
        for (int row = 1; row <= lines_; ++row) {
            if (row_text(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    CursorState cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return {pos.row + 1, pos.col + 1, cursor_visible_, cursor_shape_};
    }

  private:
    CellLook look_at(int row, int column, VTermScreenCell& c) const {
        if (row < 1 || row > lines_ || column < 1 || column > columns_) {
            throw std::out_of_range("cell " + std::to_string(row) + ',' + std::to_string(column) +
                                    " lies outside the terminal");
        }
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        CellLook out;
        out.character = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
        out.bold = c.attrs.bold != 0;
        out.blink = c.attrs.blink != 0;
        out.fg = detail::pc_colour(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg), out.bold);
        out.bg = detail::pc_colour(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg), false);
        return out;
    }

    static int damage(VTermRect rect, void* user) {
        auto* self = static_cast<VirtualTerminal*>(user);
        // A resize damages what the old size held too.
        for (int row = rect.start_row; row < std::min(rect.end_row, self->lines_); ++row) {
            self->damaged_rows_[static_cast<std::size_t>(row)] = 1;
            for (int column = rect.start_col; column < std::min(rect.end_col, self->columns_);
                 ++column) {
                self->damaged_[static_cast<std::size_t>(row * self->columns_ + column)] = 1;
            }
        }
        return 1;
    }
    static int moverect(VTermRect dest, VTermRect src, void* user) {
        auto* self = static_cast<VirtualTerminal*>(user);
        const auto inside = [self](const VTermRect& rect) {
            return rect.start_row >= 0 && rect.end_row <= self->lines_ && rect.start_col >= 0 &&
                   rect.end_col <= self->columns_;
        };
        if (!self->moved_ || !inside(dest) || !inside(src)) {
            return 0; // libvterm then counts every cell moved to as changed
        }
        move_cells(self->damaged_, self->columns_, dest, src);
        for (int row = dest.start_row; row < dest.end_row; ++row) {
            const auto first = self->damaged_.begin() + row * self->columns_;
            if (std::find(first + dest.start_col, first + dest.end_col, 1) !=
                first + dest.end_col) {
                self->damaged_rows_[static_cast<std::size_t>(row)] = 1;
            }
        }
        self->moved_(dest, src);
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VirtualTerminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            self->cursor_visible_ = value->boolean != 0;
        } else if (prop == VTERM_PROP_CURSORSHAPE) {
            self->cursor_shape_ = value->number;
        }
        return 1;
    }
    static void output(const char* bytes, size_t length, void* user) {
        auto* self = static_cast<VirtualTerminal*>(user);
        if (self->answer_) {
            self->answer_(std::string_view(bytes, length));
        }
    }
    static constexpr VTermScreenCallbacks callbacks{&VirtualTerminal::damage,
                                                    &VirtualTerminal::moverect,
                                                    nullptr,
                                                    &VirtualTerminal::settermprop,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr};

    int columns_;
    int lines_;
    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
    bool cursor_visible_ = true;
    int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    std::vector<std::uint8_t> damaged_; // a mark a cell, line by line
    std::vector<std::uint8_t> damaged_rows_;
    std::function<void(std::string_view)> answer_;
    std::function<void(VTermRect, VTermRect)> moved_;
    mutable VTermScreenCell raw_cell_{};
};

} // namespace mirl::e2e
