// Bytes each screen of a whole scripted interview costs the terminal, on
// each TERM people draw on (tmux-256color inside tmux, the screen names under
// GNU screen): sent by the painter with the profile it chooses there, sent
// by ncurses drawing the same frames with the same TERM (newterm on a pipe),
// and the least any drawing could send; the seconds the program's screens
// take at 2400 and 9600 bit/s; and the time a present takes, the painter's
// beside ncurses' update of the same frames. Prints figures only.
//
// A screen runs from the Enter of one answer to the first key of the next,
// so it holds every present in between; the typed keys are counted apart.
// The program sends a frame only where it waits (a key where none waits,
// the pause, the end); ncurses is given every present, each refreshed with
// its typeahead check on, as a program built on it would, and the least
// counts the frames the program shows.
//
// Beside the interview typed by hand, the keys of three slow-line cases,
// each counted as the program sends them, as it sent them when every
// present went out, by ncurses and as the least: the worked example typed
// ahead at the first prompt, one character inserted and one deleted at
// the start of a 250-character answer, and keys refused at the length
// limit.
// The least is a lower bound for any drawing that sends the cells it changes
// in reading order, as the painter and ncurses do: the glyph bytes of every
// cell that must be drawn, at most one 3-byte erase for the changed blanks
// of a line (or one ED for everything below a line, after which every glyph
// there is drawn) where the terminal erases in the background, where it
// repeats the glyph and a REP for a run of one glyph in one pen (which may
// pass over cells that show it already), the SGR of each change of pen from
// glyph to glyph (the first pen free, blanks asking only for a background),
// the cheapest of CR, LF, BS, RI, CUF, CUP (or autowrap) between runs of
// drawn cells, a line feed for a scroll, an insert or a delete of
// characters (ICH, DCH) where a line shows what it is to show moved
// sideways, the cursor's visibility and shape where they change, and a
// byte a bell.
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/pc_palette.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_sequences.hpp"
#include "scripted_interview.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#ifdef MIRL_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif
#include <curses.h>

namespace {

using namespace mirl;
using namespace mirl::platform;

// A present of the program, counted for the screen (or key) it belongs to.
struct Present {
    VideoFrame frame;
    std::size_t screen;
    // A key was waiting as it was presented: ncurses' typeahead sees it.
    bool waiting = false;
    // The program waited before the next present: the terminal showed it.
    bool shown = false;
    int bells = 0; // rung after it
};

// Notes every present, show and bell of a run onto `presents`, the screen
// each counts for said by `screen`.
struct Recorder {
    test::RecordingDisplay display;
    std::vector<Present> presents;

    Recorder(const test::ScriptedKeys& keys, std::function<std::size_t()> screen) {
        display.on_present = [this, &keys, screen = std::move(screen)](const VideoFrame& frame) {
            presents.push_back({frame, screen(), keys.typed_ahead && !keys.queue.empty()});
        };
        display.on_show = [this] {
            if (!presents.empty()) {
                presents.back().shown = true;
            }
        };
        display.on_beep = [this] {
            if (!presents.empty()) {
                ++presents.back().bells;
            }
        };
    }
    // The end shows what was presented last.
    std::vector<Present> finish() {
        if (!presents.empty()) {
            presents.back().shown = true;
        }
        return std::move(presents);
    }
};

// Every present of the interview in order, each counted for the screen it
// belongs to; the last screen is the typed keys.
struct Interview {
    std::vector<std::string> screens;
    std::vector<Present> presents;
    std::size_t typing() const { return screens.size() - 1; }
};

constexpr std::size_t typed_key = static_cast<std::size_t>(-1);

// What the line of the cursor says up to the cursor: the prompt.
std::string prompt_of(const VideoFrame& frame) {
    std::string text;
    const auto& line = frame.cells[static_cast<std::size_t>(frame.cursor_row - 1)];
    for (int column = 1; column < frame.cursor_column && column <= frame_columns; ++column) {
        text += static_cast<char>(line[static_cast<std::size_t>(column - 1)].character);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, 34);
}

Interview record_interview() {
    Interview interview;
    bool after_enter = true;
    test::ScriptedKeys keys = test::whole_interview_keys();
    Recorder recorder(keys, [&] { return after_enter ? interview.screens.size() : typed_key; });
    const std::size_t first_cycle = std::size(test::worked_example_cycle) + 2;
    bool first = true;
    keys.on_read = [&](Key key) {
        if (first) {
            const std::string prefix = interview.screens.size() >= first_cycle ? "2: " : "";
            interview.screens.push_back(prefix + prompt_of(recorder.presents.back().frame));
        }
        after_enter = first = key == typed('\r');
    };
    test::run_interview(recorder.display, keys);
    interview.presents = recorder.finish();
    interview.screens.push_back("closing screen");
    interview.screens.push_back("typed keys");
    for (Present& present : interview.presents) {
        present.screen = std::min(present.screen, interview.typing());
    }
    return interview;
}

// A slow-line case: keys from `keys`, each present counted for the key
// taken last (0 before the first). Keys typed `ahead` all wait once the
// first is taken.
struct KeyRun {
    std::vector<Present> presents;
    std::size_t keys = 0;
};

KeyRun record_keys(test::ScriptedKeys keys, bool ahead) {
    KeyRun run;
    keys.typed_ahead = false;
    Recorder recorder(keys, [&] { return run.keys; });
    keys.on_read = [&](Key) {
        ++run.keys;
        keys.typed_ahead = ahead;
    };
    test::run_interview(recorder.display, keys);
    run.presents = recorder.finish();
    ++run.keys;
    return run;
}

// ---------------------------------------------------------------- the program

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration time) {
    return std::chrono::duration<double, std::micro>(time).count();
}

struct ProgramFigures {
    std::vector<std::size_t> bytes; // per screen
    std::size_t first_repaint = 0;  // the first screen drawn again in full
    std::size_t last_repaint = 0;   // the closing screen
    std::size_t most_typed = 0;     // the largest present of a typed key
    Clock::duration painting{};     // of all presents
};

// The frames the terminal is sent, each with the scrolling of every present
// since the last one sent: only those shown, or with `every_present` each
// one, as before the program waited to send them.
template <typename Sent>
void for_each_sent(const std::vector<Present>& presents, bool every_present, Sent sent) {
    std::optional<VideoFrame> held;
    for (const Present& present : presents) {
        VideoFrame frame = present.frame;
        if (held) {
            frame.scroll = held_scroll(*held, frame);
        }
        held = frame;
        if (every_present || present.shown) {
            sent(*held, present);
            held.reset();
        }
    }
}

ProgramFigures program_bytes(const std::vector<Present>& presents, std::size_t screens,
                             std::size_t typing, TerminalProfile profile,
                             bool every_present = false) {
    ProgramFigures figures;
    figures.bytes.assign(screens, 0);
    TerminalState terminal;
    Painting reset = paint_afresh(terminal, VideoFrame{}, profile);
    terminal = reset.after;
    figures.bytes.front() = reset.bytes.size();
    VideoFrame last;
    for_each_sent(presents, every_present, [&](const VideoFrame& frame, const Present& present) {
        const Clock::time_point start = Clock::now();
        Painting painting = paint(terminal, frame, profile);
        terminal = painting.after;
        figures.painting += Clock::now() - start;
        const std::string& out = painting.bytes;
        figures.bytes[present.screen] += out.size();
        last = frame;
        last.scroll = {};
        if (present.screen == typing) {
            figures.most_typed = std::max(figures.most_typed, out.size());
        } else if (present.screen == 0) {
            figures.first_repaint = paint_afresh(terminal, last, profile).bytes.size();
        }
    });
    for (const Present& present : presents) {
        figures.bytes[present.screen] += static_cast<std::size_t>(present.bells);
    }
    figures.last_repaint = paint_afresh(terminal, last, profile).bytes.size();
    return figures;
}

// ------------------------------------------------------------------ ncurses

// The colours ncurses draws with: those of the terminal's description, the
// bright foregrounds of 8 as bold.
enum class Colours { none, eight, sixteen, palette256, direct };

Colours ncurses_colours(const TerminalDescription& description) {
    if (description.direct_colour || description.colours >= (1 << 24)) {
        return Colours::direct;
    }
    return description.colours >= 256  ? Colours::palette256
           : description.colours >= 16 ? Colours::sixteen
           : description.colours >= 8  ? Colours::eight
                                       : Colours::none;
}

int ncurses_colour(Colours colours, int pc) {
    switch (colours) {
    case Colours::none:
    case Colours::eight:
        return ansi_colour(pc & 7);
    case Colours::sixteen:
        return ansi_colour(pc & 7) + (pc & 8);
    case Colours::palette256:
        return palette256_index[static_cast<std::size_t>(pc & 15)];
    case Colours::direct: {
        const Rgb c = pc_palette[static_cast<std::size_t>(pc & 15)];
        return c.red << 16 | c.green << 8 | c.blue;
    }
    }
    return 0;
}

void draw_with_ncurses(const VideoFrame& frame, Colours colours) {
    for (int row = 0; row < frame_lines; ++row) {
        for (int column = 0; column < frame_columns; ++column) {
            const ScreenCell& cell =
                frame.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const wchar_t glyph[] = {static_cast<wchar_t>(cp437_glyph(cell.character)), 0};
            const int attribute = cell.attribute & 0x7F;
            attr_t attributes = A_NORMAL;
            short pair = 0;
            if (colours == Colours::eight) {
                attributes = (attribute & 8) != 0 ? A_BOLD : A_NORMAL;
                pair = static_cast<short>((attribute & 0x77) + 1);
            } else if (colours != Colours::none) {
                pair = static_cast<short>(attribute + 1);
            }
            cchar_t c;
            setcchar(&c, glyph, attributes, pair, nullptr);
            mvwadd_wch(stdscr, row, column, &c);
        }
    }
    curs_set(frame.cursor_visible ? 1 : 0);
    wmove(stdscr, frame.cursor_row - 1, frame.cursor_column - 1);
}

std::size_t drain(int fd) {
    std::size_t total = 0;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        total += static_cast<std::size_t>(got);
    }
    return total;
}

struct NcursesFigures {
    std::vector<std::size_t> bytes; // per screen
    Clock::duration updating{};     // wnoutrefresh and doupdate of all presents
};

NcursesFigures ncurses_bytes(const std::vector<Present>& presents, std::size_t screens,
                             const char* term, Colours colours) {
#ifdef MIRL_SANITIZED
    // ncurses keeps some of what it allocates to the end of the process.
    __lsan_disable();
#endif
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
    ::fcntl(pipe_ends[1], F_SETPIPE_SZ, 1 << 20);
    FILE* output = ::fdopen(pipe_ends[1], "w");
    // The keys: a byte waits there while a key waits, for the typeahead
    // check of its update.
    int key_ends[2];
    if (::pipe(key_ends) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    ::fcntl(key_ends[0], F_SETFL, O_NONBLOCK);
    FILE* input = ::fdopen(key_ends[0], "r");
    bool key_waits = false;
    SCREEN* screen = newterm(term, output, input);
    if (screen == nullptr) {
        std::fprintf(stderr, "ncurses knows no terminal %s\n", term);
        std::exit(1);
    }
    if (colours != Colours::none) {
        start_color();
        // Else ncurses takes the terminal's own colours for light grey on
        // black and erases black in them.
        use_default_colors();
        for (int attribute = 0; attribute < 128; ++attribute) {
            init_extended_pair(attribute + 1, ncurses_colour(colours, attribute & 15),
                               ncurses_colour(colours, attribute >> 4));
        }
    }
    idlok(stdscr, TRUE);
    // Its setup and first clear, which are not counted.
    wrefresh(stdscr);
    std::fflush(output);
    drain(pipe_ends[0]);
    NcursesFigures figures;
    figures.bytes.assign(screens, 0);
    for (const Present& present : presents) {
        if (present.waiting != key_waits) {
            key_waits = present.waiting;
            if (key_waits) {
                (void)!::write(key_ends[1], "k", 1);
            } else {
                drain(key_ends[0]);
            }
        }
        draw_with_ncurses(present.frame, colours);
        const Clock::time_point start = Clock::now();
        wnoutrefresh(stdscr);
        doupdate();
        figures.updating += Clock::now() - start;
        for (int bell = 0; bell < present.bells; ++bell) {
            beep();
        }
        std::fflush(output);
        figures.bytes[present.screen] += drain(pipe_ends[0]);
    }
    // The last frame, which the end of a program shows.
    if (key_waits) {
        drain(key_ends[0]);
        wrefresh(stdscr);
        std::fflush(output);
        figures.bytes[presents.back().screen] += drain(pipe_ends[0]);
    }
    endwin();
    delscreen(screen);
    std::fclose(output);
    std::fclose(input);
    ::close(key_ends[1]);
    ::close(pipe_ends[0]);
#ifdef MIRL_SANITIZED
    __lsan_enable();
#endif
    return figures;
}

// -------------------------------------------------------------- lower bound

struct Where {
    int row = 0; // 0: unknown
    int column = 0;
};

int move_cost(Where from, Where to) {
    if (from.row == 0) {
        return 3; // CSI H
    }
    if (from.row == to.row) {
        return to.column == from.column  ? 0
               : to.column > from.column ? std::min(to.column - from.column, 3)
                                         : 1;
    }
    if (from.column == frame_columns + 1 && to.row == from.row + 1 && to.column == 1) {
        return 0; // autowrap
    }
    if (to.row > from.row) {
        return to.column == from.column ? 1 : 2;
    }
    return to.column == from.column ? 2 : 3;
}

class LeastBytes {
  public:
    LeastBytes(TerminalProfile profile) : profile_(profile) {
        for (int from = 0; from < 128; ++from) {
            for (int to = 0; to < 128; ++to) {
                std::string out;
                sequence::append_pen_change(out, profile.colours, from, to);
                pen_cost_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] =
                    static_cast<int>(out.size());
            }
        }
    }

    // From what the terminal shows (nothing known for the first frame) to `frame`.
    int operator()(const std::optional<VideoFrame>& before, const VideoFrame& frame) const {
        using Shown = std::array<std::array<std::optional<ScreenCell>, frame_columns>, frame_lines>;
        Shown shown{};
        if (before) {
            for (int row = 0; row < frame_lines; ++row) {
                for (int column = 0; column < frame_columns; ++column) {
                    shown[row][column] = before->cells[row][column];
                }
            }
        }
        int least = drawing(shown, before, frame);
        const ScrollHint& hint = frame.scroll;
        if (before && hint.count > 0) {
            Shown moved = shown;
            for (int row = hint.top; row <= hint.bottom; ++row) {
                const int from = row + hint.count;
                for (int column = 0; column < frame_columns; ++column) {
                    const ScreenCell& now = frame.cells[row - 1][column];
                    moved[row - 1][column] = from <= hint.bottom    ? shown[from - 1][column]
                                             : now.character == ' ' ? std::optional(now)
                                                                    : std::nullopt;
                }
            }
            least = std::min(least, 1 + drawing(moved, before, frame));
        }
        return least + cursor_cost(before, frame);
    }

  private:
    struct Line {
        int bytes = 0; // glyphs, erases, moves and pen changes inside the line
        std::optional<Where> first;
        std::optional<Where> end; // just after the last drawn cell
        std::optional<int> first_pen;
        std::optional<int> last_pen;
    };

    int pen_change(int from, int to) const {
        return pen_cost_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
    }

    bool can_erase() const {
        return profile_.background_colour_erase || profile_.colours == ColourMode::none;
    }

    bool same(const std::optional<ScreenCell>& shown, const ScreenCell& cell) const {
        if (!shown) {
            return false;
        }
        const int have = pen_for(profile_.colours, shown->attribute);
        const int want = pen_for(profile_.colours, cell.attribute);
        if (shown->character == ' ' && cell.character == ' ') {
            return (have < 0 ? have : have >> 4) == (want < 0 ? want : want >> 4);
        }
        return shown->character == cell.character && have == want;
    }

    // One line: over what it shows, or over an erased line when `erased`.
    Line line(const std::array<std::optional<ScreenCell>, frame_columns>& shown,
              const std::array<ScreenCell, frame_columns>& cells, int row, bool erased) const {
        Line result;
        int blanks = 0;
        // The run of one glyph in one pen that the last drawn cell began or
        // continued, and the cells after it that show that glyph already,
        // which a REP may pass over.
        struct Run {
            int cells = 0; // 0: none that may go on
            std::uint8_t character = 0;
            int pen = default_pen;
            int glyph_bytes = 0;
            int next = 0; // the column after its last cell
            int passed = 0;
        } run;
        const auto continues = [&](const ScreenCell& cell, int column) {
            const int pen = pen_for(profile_.colours, cell.attribute);
            return repeats_glyph(profile_, cell.character) && run.cells > 0 &&
                   column == run.next + run.passed && cell.character == run.character &&
                   (cell.character == ' ' ? background(pen) == background(run.pen)
                                          : pen == run.pen);
        };
        const auto end_run = [&] {
            if (run.cells > 1) {
                const int again = run.cells - 1;
                const auto rep =
                    static_cast<int>(sequence::counted(sequence::Counted::repeat, again).size());
                result.bytes += std::min(again * run.glyph_bytes, rep);
            }
            run.cells = 0;
        };
        for (int column = 1; column <= frame_columns; ++column) {
            const ScreenCell& cell = cells[column - 1];
            const bool blank = cell.character == ' ';
            const bool draw = erased ? !blank : !same(shown[column - 1], cell);
            if (!draw || (blank && can_erase())) {
                if (!draw && continues(cell, column)) {
                    ++run.passed;
                } else {
                    end_run();
                }
                blanks += draw ? 1 : 0;
                continue;
            }
            if (continues(cell, column)) {
                // Counted when the run ends: the glyph again, or a REP.
                run.cells += run.passed + 1;
                run.next = column + 1;
                run.passed = 0;
                result.end = Where{row, column + 1};
                continue;
            }
            end_run();
            const Where at{row, column};
            if (result.end) {
                result.bytes += move_cost(*result.end, at);
            } else {
                result.first = at;
            }
            const int glyph_bytes = encoded_glyphs(profile_.glyphs)[cell.character].size;
            result.bytes += glyph_bytes;
            result.end = Where{row, column + 1};
            // A blank asks only for a background.
            const int pen = pen_for(profile_.colours, cell.attribute);
            if (pen >= 0) {
                if (result.last_pen && *result.last_pen != pen &&
                    (!blank || background(*result.last_pen) != background(pen))) {
                    result.bytes += pen_change(*result.last_pen, pen);
                    result.last_pen = pen;
                }
                if (!result.last_pen) {
                    result.last_pen = pen;
                }
                result.first_pen = result.first_pen.value_or(pen);
            }
            run = Run{1, cell.character, result.last_pen.value_or(pen), glyph_bytes, column + 1, 0};
        }
        end_run();
        result.bytes += std::min(blanks, 3);
        return result;
    }

    static int background(int pen) { return pen >> 4; }

    // The line drawn over what it shows, or over that moved sideways by an
    // insert (ICH) or a delete (DCH) of up to a block's 16 characters at its
    // first cell that differs, where that is fewer bytes. The cells an
    // insert opens, and those a delete opens at the end unless they are to
    // be blanks that the terminal erases right, must be drawn.
    Line moved_line(const std::array<std::optional<ScreenCell>, frame_columns>& shown,
                    const std::array<ScreenCell, frame_columns>& cells, int row) const {
        Line best = line(shown, cells, row, false);
        int first = 0;
        while (first < frame_columns && same(shown[first], cells[first])) {
            ++first;
        }
        for (int count = 1; count <= 16 && first + count < frame_columns; ++count) {
            for (const bool insert : {true, false}) {
                std::array<std::optional<ScreenCell>, frame_columns> moved = shown;
                for (int column = first; column < frame_columns; ++column) {
                    const int from = insert ? column - count : column + count;
                    if (insert) {
                        moved[column] = from >= first ? shown[from] : std::nullopt;
                    } else if (from < frame_columns) {
                        moved[column] = shown[from];
                    } else {
                        moved[column] = cells[column].character == ' ' && can_erase()
                                            ? std::optional(cells[column])
                                            : std::nullopt;
                    }
                }
                Line drawn = line(moved, cells, row, false);
                // CSI @ or CSI P, with the count from 2 on; at the first cell
                // that differs, the cursor moving on from there.
                drawn.bytes += count == 1 ? 3 : count < 10 ? 4 : 5;
                const Where at{row, first + 1};
                if (!drawn.first || drawn.first->column > at.column) {
                    drawn.bytes += drawn.first ? move_cost(at, *drawn.first) : 0;
                    drawn.first = at;
                    drawn.end = drawn.end.value_or(at);
                }
                if (drawn.bytes < best.bytes) {
                    best = drawn;
                }
            }
        }
        return best;
    }

    int drawing(const auto& shown, const std::optional<VideoFrame>& before,
                const VideoFrame& frame) const {
        std::array<Line, frame_lines> kept;
        std::array<Line, frame_lines> erased;
        for (int row = 1; row <= frame_lines; ++row) {
            kept[row - 1] = moved_line(shown[row - 1], frame.cells[row - 1], row);
            erased[row - 1] = line(shown[row - 1], frame.cells[row - 1], row, true);
        }
        const Where start = before ? Where{before->cursor_row, before->cursor_column} : Where{};
        int least = total(kept, erased, frame_lines + 1, start, frame);
        if (can_erase()) {
            for (int from = 1; from <= frame_lines; ++from) {
                least = std::min(least, 3 + total(kept, erased, from, start, frame));
            }
        }
        return least;
    }

    int total(const std::array<Line, frame_lines>& kept,
              const std::array<Line, frame_lines>& erased, int erase_from, Where start,
              const VideoFrame& frame) const {
        int bytes = 0;
        Where at = start;
        // The first pen is taken to be the terminal's already.
        std::optional<int> pen;
        for (int row = 1; row <= frame_lines; ++row) {
            const Line& l = row < erase_from ? kept[row - 1] : erased[row - 1];
            bytes += l.bytes;
            if (l.first) {
                bytes += move_cost(at, *l.first);
                at = *l.end;
            }
            if (l.first_pen) {
                bytes += pen && *pen != *l.first_pen ? pen_change(*pen, *l.first_pen) : 0;
                pen = l.last_pen;
            }
        }
        return bytes + move_cost(at, {frame.cursor_row, frame.cursor_column});
    }

    static int cursor_cost(const std::optional<VideoFrame>& before, const VideoFrame& frame) {
        constexpr int visibility = 6; // CSI ? 25 l, CSI ? 25 h
        constexpr int shape = 5;      // CSI 4 SP q
        if (!before) {
            return frame.cursor_visible ? visibility + shape : visibility;
        }
        int bytes = before->cursor_visible != frame.cursor_visible ? visibility : 0;
        if (frame.cursor_visible && before->cursor_shape != frame.cursor_shape) {
            bytes += shape;
        }
        return bytes;
    }

    TerminalProfile profile_;
    std::array<std::array<int, 128>, 128> pen_cost_{};
};

// Over the frames the program shows, and a byte a bell.
std::vector<std::size_t> least_bytes(const std::vector<Present>& presents, std::size_t screens,
                                     TerminalProfile profile) {
    const LeastBytes least(profile);
    std::vector<std::size_t> bytes(screens, 0);
    std::optional<VideoFrame> before;
    for_each_sent(presents, false, [&](const VideoFrame& frame, const Present& present) {
        bytes[present.screen] += static_cast<std::size_t>(least(before, frame));
        before = frame;
    });
    for (const Present& present : presents) {
        bytes[present.screen] += static_cast<std::size_t>(present.bells);
    }
    return bytes;
}

// The terminals the program is drawn on, each with the environment it is
// met in: tmux sets TMUX for its TERM names, GNU screen does not.
struct Terminal {
    const char* term;
    bool inside_tmux = false;
};

constexpr Terminal terminals[] = {
    {"xterm-16color"},   {"xterm-256color"}, {"xterm-direct"}, {"tmux-256color", true},
    {"screen-256color"}, {"screen"},         {"ansi"},         {"linux"},
    {"vt220"},
};

struct Figures {
    TerminalProfile profile;
    ProgramFigures program;
    ProgramFigures every_present;
    NcursesFigures ncurses;
    std::vector<std::size_t> least;
};

TerminalProfile profile_of(const Terminal& terminal) {
    const auto description = read_terminal_description(terminal.term);
    if (!description) {
        std::fprintf(stderr, "the terminal database has no %s\n", terminal.term);
        std::exit(1);
    }
    Environment environment;
    environment.term = terminal.term;
    if (terminal.inside_tmux) {
        environment.tmux = "/tmp/tmux-1000/default,1234,0";
    }
    environment.utf8_locale = true;
    return choose_profile(environment, description);
}

Figures measure(const std::vector<Present>& presents, std::size_t screens, std::size_t typing,
                const Terminal& terminal) {
    Figures figures;
    figures.profile = profile_of(terminal);
    figures.program = program_bytes(presents, screens, typing, figures.profile);
    figures.every_present = program_bytes(presents, screens, typing, figures.profile, true);
    figures.ncurses = ncurses_bytes(presents, screens, terminal.term,
                                    ncurses_colours(*read_terminal_description(terminal.term)));
    figures.least = least_bytes(presents, screens, figures.profile);
    return figures;
}

std::size_t sum(const std::vector<std::size_t>& bytes) {
    std::size_t total = 0;
    for (const std::size_t b : bytes) {
        total += b;
    }
    return total;
}

// Ten bits a byte: a start bit, eight data bits and a stop bit.
double seconds_at(std::size_t bytes, int bits_per_second) {
    return static_cast<double>(bytes) * 10.0 / bits_per_second;
}

// The three slow-line cases: for each, the bytes of the keys it measures,
// per terminal, as the program sends them, as it sent them when every
// present went out, by ncurses, and the least.
struct SlowLineCase {
    const char* name;
    test::ScriptedKeys keys;
    bool ahead;
    // The keys measured, by their place in the keys (0 the first); none:
    // all of them, what the first prompt's screen cost left out.
    std::vector<std::size_t> measured;
};

// An answer of `length` characters, words of lower-case letters.
std::string long_answer(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i) {
        text += i % 6 == 5 ? ' ' : static_cast<char>('a' + (i * 7) % 26);
    }
    return text;
}

std::vector<SlowLineCase> slow_line_cases() {
    std::vector<SlowLineCase> cases;
    {
        test::ScriptedKeys keys;
        for (const std::string_view answer : test::worked_example_cycle) {
            keys.type(answer);
            keys.type("\r");
        }
        keys.type("y\r");
        cases.push_back({"the worked example typed ahead at the first prompt", keys, true, {}});
    }
    const std::string answer = long_answer(250);
    {
        // Typed by hand, Home, insert mode on, X at the start; Home, Del.
        test::ScriptedKeys keys;
        keys.type(answer);
        keys.press(named(KeyName::home));
        keys.press(named(KeyName::insert));
        keys.type("X");
        keys.press(named(KeyName::home));
        keys.press(named(KeyName::del));
        keys.type("\x03");
        cases.push_back(
            {"an insert at the start of a 250-character answer", keys, false, {answer.size() + 2}});
        cases.push_back(
            {"a Del at the start of a 250-character answer", keys, false, {answer.size() + 4}});
    }
    {
        test::ScriptedKeys keys;
        keys.type(long_answer(255));
        keys.type("abcde");
        keys.type("\x03");
        cases.push_back({"a key refused at the limit of 255 characters, each",
                         keys,
                         false,
                         {255, 256, 257, 258, 259}});
    }
    return cases;
}

struct RecordedCase {
    SlowLineCase c;
    KeyRun run;
};

std::vector<RecordedCase> record_slow_line_cases() {
    std::vector<RecordedCase> recorded;
    for (SlowLineCase& c : slow_line_cases()) {
        KeyRun run = record_keys(c.keys, c.ahead);
        recorded.push_back({std::move(c), std::move(run)});
        std::remove("MIRL_APP.TXT");
    }
    return recorded;
}

void print_slow_line_cases(const std::vector<RecordedCase>& cases, const auto& header,
                           int name_width) {
    std::printf("\nSlow-line cases: bytes of the keys measured (typed ahead: all after the first\n"
                "prompt's screen), the program's, as when it sent every present, ncurses' drawing\n"
                "the same presents with its typeahead check, and the least\n");
    header();
    for (const RecordedCase& recorded : cases) {
        const SlowLineCase& c = recorded.c;
        const KeyRun& run = recorded.run;
        std::vector<Figures> figures;
        for (const Terminal& terminal : terminals) {
            figures.push_back(measure(run.presents, run.keys, run.keys, terminal));
        }
        // The key at place p is taken as the keys counted reach p + 1.
        const auto measured = [&](const std::vector<std::size_t>& bytes) {
            if (c.measured.empty()) {
                return static_cast<double>(sum(bytes) - bytes.front());
            }
            std::size_t total = 0;
            for (const std::size_t place : c.measured) {
                total += bytes[place + 1];
            }
            return static_cast<double>(total) / static_cast<double>(c.measured.size());
        };
        std::printf("%s\n", c.name);
        const auto line = [&](const char* what, auto bytes) {
            std::printf("  %-*s", name_width - 2, what);
            for (const Figures& f : figures) {
                std::printf(" %15.0f", measured(bytes(f)));
            }
            std::printf("\n");
        };
        line("program", [](const Figures& f) { return f.program.bytes; });
        line("every present sent", [](const Figures& f) { return f.every_present.bytes; });
        line("ncurses", [](const Figures& f) { return f.ncurses.bytes; });
        line("least", [](const Figures& f) { return f.least; });
    }
}

} // namespace

int main() {
    char directory[] = "/tmp/mirl-screen-bench-XXXXXX";
    if (::mkdtemp(directory) == nullptr || ::chdir(directory) != 0) {
        std::perror("mkdtemp");
        return 1;
    }
    const Interview interview = record_interview();
    std::remove("MIRL_APP.TXT");
    const std::vector<RecordedCase> cases = record_slow_line_cases();
    ::rmdir(directory);
    // ncurses draws on a terminal of the picture's size.
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    std::vector<Figures> figures;
    for (const Terminal& terminal : terminals) {
        figures.push_back(
            measure(interview.presents, interview.screens.size(), interview.typing(), terminal));
    }

    constexpr int name_width = 30;
    const auto header = [&] {
        std::printf("%-*s", name_width, "");
        for (const Terminal& terminal : terminals) {
            std::printf(" %15s", terminal.term);
        }
        std::printf("\n");
    };
    std::printf("Bytes per screen of the whole interview: program / ncurses, drawing the same\n"
                "frames with the same TERM (tmux-256color inside tmux; * where the program is\n"
                "not below ncurses; the typed keys are no screen, and a byte a key the least)\n");
    header();
    for (std::size_t s = 0; s < interview.screens.size(); ++s) {
        std::printf("%-*.*s", name_width, name_width, interview.screens[s].c_str());
        for (const Figures& f : figures) {
            const std::size_t program = f.program.bytes[s];
            const std::size_t ncurses = f.ncurses.bytes[s];
            const bool screen = s != interview.typing();
            std::printf(" %7zu/%6zu%c", program, ncurses, screen && program >= ncurses ? '*' : ' ');
        }
        std::printf("\n");
    }

    std::printf("\nSeconds per screen at 2400 / 9600 bit/s, program (ten bits a byte)\n");
    header();
    for (std::size_t s = 0; s < interview.screens.size(); ++s) {
        std::printf("%-*.*s", name_width, name_width, interview.screens[s].c_str());
        for (const Figures& f : figures) {
            const std::size_t bytes = f.program.bytes[s];
            std::printf("   %6.2f/%5.2f", seconds_at(bytes, 2400), seconds_at(bytes, 9600));
        }
        std::printf("\n");
    }

    std::printf("\nWhole interview\n");
    header();
    const auto row = [&](const char* name, auto value) {
        std::printf("%-*s", name_width, name);
        for (const Figures& f : figures) {
            value(f);
        }
        std::printf("\n");
    };
    row("program bytes", [](const Figures& f) { std::printf(" %15zu", sum(f.program.bytes)); });
    row("program, every present sent",
        [](const Figures& f) { std::printf(" %15zu", sum(f.every_present.bytes)); });
    row("ncurses bytes", [](const Figures& f) { std::printf(" %15zu", sum(f.ncurses.bytes)); });
    row("least bytes", [](const Figures& f) { std::printf(" %15zu", sum(f.least)); });
    row("program / least", [](const Figures& f) {
        std::printf(" %15.3f",
                    static_cast<double>(sum(f.program.bytes)) / static_cast<double>(sum(f.least)));
    });
    row("program / ncurses", [](const Figures& f) {
        std::printf(" %15.3f", static_cast<double>(sum(f.program.bytes)) /
                                   static_cast<double>(sum(f.ncurses.bytes)));
    });
    row("screens not below ncurses", [](const Figures& f) {
        int count = 0;
        for (std::size_t s = 0; s + 1 < f.program.bytes.size(); ++s) {
            count += f.program.bytes[s] >= f.ncurses.bytes[s] ? 1 : 0;
        }
        std::printf(" %15d", count);
    });
    row("seconds at 2400 bit/s",
        [](const Figures& f) { std::printf(" %15.1f", seconds_at(sum(f.program.bytes), 2400)); });
    row("seconds at 9600 bit/s",
        [](const Figures& f) { std::printf(" %15.1f", seconds_at(sum(f.program.bytes), 9600)); });
    row("ncurses seconds at 2400",
        [](const Figures& f) { std::printf(" %15.1f", seconds_at(sum(f.ncurses.bytes), 2400)); });
    row("welcome screen s at 2400", [](const Figures& f) {
        std::printf(" %15.2f", seconds_at(f.program.bytes.front(), 2400));
    });
    row("first screen repainted",
        [](const Figures& f) { std::printf(" %15zu", f.program.first_repaint); });
    row("closing screen repainted",
        [](const Figures& f) { std::printf(" %15zu", f.program.last_repaint); });
    row("most bytes for one typed key",
        [](const Figures& f) { std::printf(" %15zu", f.program.most_typed); });
    // The time of the update alone: the painter's present against ncurses'
    // wnoutrefresh and doupdate, each after its model holds the frame.
    const auto presents =
        static_cast<double>(std::count_if(interview.presents.begin(), interview.presents.end(),
                                          [](const Present& p) { return p.shown; }));
    row("us per present, program", [&](const Figures& f) {
        std::printf(" %15.2f", microseconds(f.program.painting) / presents);
    });
    row("us per present, ncurses", [&](const Figures& f) {
        std::printf(" %15.2f", microseconds(f.ncurses.updating) /
                                   static_cast<double>(interview.presents.size()));
    });
    const auto typed =
        std::count_if(interview.presents.begin(), interview.presents.end(),
                      [&](const Present& p) { return p.screen == interview.typing(); });
    std::printf("(%zu presents, %.0f shown; %td keys typed by hand, each appended at the end of "
                "its answer; the first screen includes the reset)\n",
                interview.presents.size(), presents, typed);
    print_slow_line_cases(cases, header, name_width);
    return 0;
}
