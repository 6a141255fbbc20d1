// Every byte sequence the program sends to a terminal, and what it does. The
// painter (terminal_painter.cpp) and the display (terminal_display.cpp) send
// nothing that is not in this table; only the parameters of SGR's colours
// are put together elsewhere, from the attribute byte (terminal_profile.cpp).
//
//   BEL                       the bell
//   CAN                       ends a sequence under way without acting on it:
//                             sent before the release when a signal ends the
//                             program, as the write it cut short may have
//                             left one open
//   CR                        cursor to column 1
//   LF                        cursor down a line; at the bottom margin the
//                             region scrolls up a line instead. Sent only
//                             from column 1, so that the result is the same
//                             with or without the tty's newline translation
//   CSI row ; column H        CUP: cursor to a cell; a parameter of 1 is left
//                             out ("CSI H" the top left, "CSI row H" column 1,
//                             "CSI ; column H" line 1)
//   CSI n C, CSI n D          CUF, CUB: cursor n cells right, left (n of 1 left out)
//   CSI 2 J                   ED: erase the whole display (after SGR 0, so in
//                             the terminal's default colours)
//   CSI J                     ED: erase from the cursor to the end of the display
//   CSI K                     EL: erase from the cursor to the end of the line
//   CSI n X                   ECH: erase n cells from the cursor (n of 1 left out)
//   CSI n b                   REP: the glyph just sent n times more (n of 1 left
//                             out), sent right after it, never past the
//                             picture's last column, and only after a glyph
//                             the terminal repeats (RepeatedGlyphs)
//   CSI top ; bottom r        DECSTBM: the scrolling region; homes the cursor
//   CSI r                     DECSTBM: the whole terminal scrolls again
//   ESC 7, ESC 8              DECSC, DECRC: save and restore the cursor (and
//                             the attributes), around a CSI r that homes it
//   CSI 0 m                   SGR: attributes and colours to the defaults
//   CSI 1 m                   SGR: bold, for bright foregrounds where the
//                             terminal's palette is the PC's
//   CSI 30..37 m, 40..47 m    SGR: foreground, background of the ANSI colours
//   CSI 90..97 m              SGR: bright foreground
//   CSI 38;5;n m, 48;5;n m    SGR: foreground, background from the 256-colour palette
//   CSI 38;2;r;g;b m          SGR: foreground in exact RGB
//   CSI 48;2;r;g;b m          SGR: background in exact RGB
//   CSI ? 25 l, CSI ? 25 h    DECTCEM: hide, show the cursor
//   CSI 4 SP q, CSI 2 SP q    DECSCUSR: steady underline, steady block cursor
//   CSI 0 SP q                DECSCUSR: the terminal's default cursor
//   CSI ? 2 c, CSI ? 4 c      Linux console cursor size: underline, lower half
//   CSI ? 0 c                 Linux console: default cursor size
//                             (neither kind where the terminal is not known
//                             to take it: the cursor keeps its shape)
//
// and, put together from these:
//
//   clear                     CSI 0 m, CSI r, then CSI 2 J where the picture
//                             is not erased in its own colours as it is drawn
//   release                   ESC 7, CSI r, ESC 8, CSI 0 m (after ESC 8, which
//                             brings back the saved attributes too), CSI ? 25 h,
//                             then the default cursor shape: CSI 0 SP q, or on
//                             the Linux console CSI ? 0 c
//   size message              CSI 0 m, CSI r, CSI H, CSI 2 J, the message's
//                             first line, CSI row H and each further line,
//                             CSI ? 25 h
//   last line end             CR, LF after the release for good, where the
//                             cursor stands mid-line
//
// The painter weighs one way of sending against another by the number of
// bytes, so the lengths of the sequences are here too.
#pragma once

#include "platform/terminal/terminal_profile.hpp"

#include <array>
#include <string>
#include <string_view>

namespace mirl::platform::sequence {

inline constexpr std::string_view bell = "\a";
inline constexpr std::string_view cancel = "\x18";
inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';
inline constexpr std::string_view erase_display = "\x1b[2J";
inline constexpr std::string_view erase_below = "\x1b[J";
inline constexpr std::string_view erase_line_end = "\x1b[K";
inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";

// The final bytes of CSI n C, CSI n D, CSI n X and CSI n b.
inline constexpr char cursor_forward = 'C';
inline constexpr char cursor_back = 'D';
inline constexpr char erase_cells = 'X';
inline constexpr char repeat = 'b';

// The cursor's shapes in each way a terminal is told them (CursorShapes):
// DECSCUSR, the Linux console's cursor size, or none at all.
struct ShapeSequences {
    std::string_view underline;
    std::string_view half_block;
    std::string_view release; // everything a release sends, the default shape last
};
inline constexpr std::array<ShapeSequences, 3> shapes{{
    {"\x1b[4 q", "\x1b[2 q",
     "\x1b"
     "7\x1b[r\x1b"
     "8\x1b[0m\x1b[?25h\x1b[0 q"},
    {"\x1b[?2c", "\x1b[?4c",
     "\x1b"
     "7\x1b[r\x1b"
     "8\x1b[0m\x1b[?25h\x1b[?0c"},
    {"", "",
     "\x1b"
     "7\x1b[r\x1b"
     "8\x1b[0m\x1b[?25h"},
}};

inline const ShapeSequences& shapes_of(CursorShapes kind) {
    return shapes[static_cast<std::size_t>(kind)];
}

inline constexpr std::string_view clear = "\x1b[0m\x1b[r";
inline constexpr std::string_view size_message_start = "\x1b[0m\x1b[r\x1b[H\x1b[2J";
inline constexpr std::string_view size_message_end = "\x1b[?25h";

constexpr int digits(int number) {
    int count = 1;
    for (; number >= 10; number /= 10) {
        ++count;
    }
    return count;
}

inline void append_number(std::string& out, int number) {
    char text[10];
    int size = 0;
    do {
        text[size++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (size > 0) {
        out += text[--size];
    }
}

// CUP.
constexpr int cup_length(int row, int column) {
    return 3 + (row != 1 ? digits(row) : 0) + (column != 1 ? 1 + digits(column) : 0);
}

inline void append_cup(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1) {
        append_number(out, row);
    }
    if (column != 1) {
        out += ';';
        append_number(out, column);
    }
    out += 'H';
}

// CSI n and a final byte, with a count of 1 left out: CUF, CUB, ECH, REP.
constexpr int counted_length(int count) {
    return 3 + (count != 1 ? digits(count) : 0);
}

inline void append_counted(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) {
        append_number(out, count);
    }
    out += final;
}

// DECSTBM of lines top to bottom.
inline void append_region(std::string& out, int top, int bottom) {
    out += "\x1b[";
    append_number(out, top);
    out += ';';
    append_number(out, bottom);
    out += 'r';
}

} // namespace mirl::platform::sequence
