// Every byte sequence the program sends to a terminal, and what it does. The
// painter (terminal_painter.cpp) and the display (terminal_display.cpp) send
// nothing that is not in this table, SGR's colours put together here from
// the pen (terminal_sequences.cpp) and the PC palette (pc_palette.hpp).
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
//   CSI n @                   ICH: n blanks in at the cursor, the rest of the
//                             line moving right (n of 1 left out)
//   CSI n P                   DCH: n cells out at the cursor, the rest of the
//                             line moving left, blanks in at its end (n of 1
//                             left out)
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
// bytes: the sequences it weighs (CUP, and those with a count) come from
// tables made as the program is built, so that each costs the size of the
// bytes it sends.
#pragma once

#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/video_frame.hpp"

#include <array>
#include <cstdint>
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

// A sequence of the tables below, at most eight bytes.
struct Stored {
    std::array<char, 8> bytes{};
    std::uint8_t size = 0;

    constexpr void add(char c) { bytes[size++] = c; }
    constexpr void add_number(int number) {
        if (number >= 10) {
            add_number(number / 10);
        }
        add(static_cast<char>('0' + number % 10));
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

// CUP to each cell of the 80x25 picture, a parameter of 1 left out.
inline constexpr auto cups = [] {
    std::array<Stored, frame_lines * frame_columns> table{};
    for (int row = 1; row <= frame_lines; ++row) {
        for (int column = 1; column <= frame_columns; ++column) {
            Stored& cup = table[static_cast<std::size_t>((row - 1) * frame_columns + column - 1)];
            cup.add('\x1b');
            cup.add('[');
            if (row != 1) {
                cup.add_number(row);
            }
            if (column != 1) {
                cup.add(';');
                cup.add_number(column);
            }
            cup.add('H');
        }
    }
    return table;
}();

inline std::string_view cup(int row, int column) {
    return cups[static_cast<std::size_t>((row - 1) * frame_columns + column - 1)].view();
}

// CSI n and a final byte, with a count of 1 left out, for counts up to the
// picture's width.
enum class Counted : std::uint8_t {
    cursor_forward, // CUF
    cursor_back,    // CUB
    erase_cells,    // ECH
    repeat,         // REP
    insert_cells,   // ICH
    delete_cells,   // DCH
};

inline constexpr auto counted_sequences = [] {
    constexpr std::array<char, 6> finals{'C', 'D', 'X', 'b', '@', 'P'};
    std::array<std::array<Stored, frame_columns>, finals.size()> table{};
    for (std::size_t kind = 0; kind < finals.size(); ++kind) {
        for (int count = 1; count <= frame_columns; ++count) {
            Stored& sequence = table[kind][static_cast<std::size_t>(count - 1)];
            sequence.add('\x1b');
            sequence.add('[');
            if (count != 1) {
                sequence.add_number(count);
            }
            sequence.add(finals[kind]);
        }
    }
    return table;
}();

inline std::string_view counted(Counted kind, int count) {
    return counted_sequences[static_cast<std::size_t>(kind)][static_cast<std::size_t>(count - 1)]
        .view();
}

// DECSTBM of lines top to bottom.
void append_region(std::string& out, int top, int bottom);

// SGR 0.
inline constexpr std::string_view reset_attributes = "\x1b[0m";

// The SGR sequence that turns pen `from` into pen `to` in `mode`, sending
// only the parts that change; nothing when they are equal.
void append_pen_change(std::string& out, ColourMode mode, int from, int to);

} // namespace mirl::platform::sequence
