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
// The least is a lower bound for any drawing that sends the cells it changes
// in reading order, as the painter and ncurses do: the glyph bytes of every
// cell that must be drawn, at most one 3-byte erase for the changed blanks
// of a line (or one ED for everything below a line, after which every glyph
// there is drawn) where the terminal erases in the background, where it
// repeats the glyph and a REP for a run of one glyph in one pen (which may
// pass over cells that show it already), the SGR of each change of pen from
// glyph to glyph (the first pen free, blanks asking only for a background),
// the cheapest of CR, LF, BS, RI, CUF, CUP (or autowrap) between runs of
// drawn cells, a line feed for a scroll, and the cursor's visibility and
// shape where they change.
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/pc_palette.hpp"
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

// Every present of the interview in order, each counted for the screen it
// belongs to; the last screen is the typed keys.
struct Interview {
    std::vector<std::string> screens;
    struct Present {
        VideoFrame frame;
        std::size_t screen;
    };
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
    test::RecordingDisplay recorder;
    recorder.on_present = [&](const VideoFrame& frame) {
        interview.presents.push_back({frame, after_enter ? interview.screens.size() : typed_key});
    };
    const std::size_t first_cycle = std::size(test::worked_example_cycle) + 2;
    test::run_whole_interview(recorder, [&](bool first_of_answer, bool enter) {
        if (first_of_answer) {
            const std::string prefix = interview.screens.size() >= first_cycle ? "2: " : "";
            interview.screens.push_back(prefix + prompt_of(interview.presents.back().frame));
        }
        after_enter = enter;
    });
    interview.screens.push_back("closing screen");
    interview.screens.push_back("typed keys");
    for (Interview::Present& present : interview.presents) {
        present.screen = std::min(present.screen, interview.typing());
    }
    return interview;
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

ProgramFigures program_bytes(const Interview& interview, TerminalProfile profile) {
    ProgramFigures figures;
    figures.bytes.assign(interview.screens.size(), 0);
    TerminalState terminal;
    Painting reset = paint_afresh(terminal, VideoFrame{}, profile);
    terminal = reset.after;
    figures.bytes.front() = reset.bytes.size();
    VideoFrame last;
    for (const Interview::Present& present : interview.presents) {
        const Clock::time_point start = Clock::now();
        Painting painting = paint(terminal, present.frame, profile);
        terminal = painting.after;
        figures.painting += Clock::now() - start;
        const std::string& out = painting.bytes;
        figures.bytes[present.screen] += out.size();
        last = present.frame;
        last.scroll = {};
        if (present.screen == interview.typing()) {
            figures.most_typed = std::max(figures.most_typed, out.size());
        } else if (present.screen == 0) {
            figures.first_repaint = paint_afresh(terminal, last, profile).bytes.size();
        }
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

NcursesFigures ncurses_bytes(const Interview& interview, const char* term, Colours colours) {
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
    FILE* input = std::fopen("/dev/null", "r");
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
    figures.bytes.assign(interview.screens.size(), 0);
    for (const Interview::Present& present : interview.presents) {
        draw_with_ncurses(present.frame, colours);
        const Clock::time_point start = Clock::now();
        wnoutrefresh(stdscr);
        doupdate();
        figures.updating += Clock::now() - start;
        std::fflush(output);
        figures.bytes[present.screen] += drain(pipe_ends[0]);
    }
    endwin();
    delscreen(screen);
    std::fclose(output);
    std::fclose(input);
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

    int drawing(const auto& shown, const std::optional<VideoFrame>& before,
                const VideoFrame& frame) const {
        std::array<Line, frame_lines> kept;
        std::array<Line, frame_lines> erased;
        for (int row = 1; row <= frame_lines; ++row) {
            kept[row - 1] = line(shown[row - 1], frame.cells[row - 1], row, false);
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

std::vector<std::size_t> least_bytes(const Interview& interview, TerminalProfile profile) {
    const LeastBytes least(profile);
    std::vector<std::size_t> bytes(interview.screens.size(), 0);
    std::optional<VideoFrame> before;
    for (const Interview::Present& present : interview.presents) {
        bytes[present.screen] += static_cast<std::size_t>(least(before, present.frame));
        before = present.frame;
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
    NcursesFigures ncurses;
    std::vector<std::size_t> least;
};

Figures measure(const Interview& interview, const Terminal& terminal) {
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
    Figures figures;
    figures.profile = choose_profile(environment, description);
    figures.program = program_bytes(interview, figures.profile);
    figures.ncurses = ncurses_bytes(interview, terminal.term, ncurses_colours(*description));
    figures.least = least_bytes(interview, figures.profile);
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

} // namespace

int main() {
    char directory[] = "/tmp/mirl-screen-bench-XXXXXX";
    if (::mkdtemp(directory) == nullptr || ::chdir(directory) != 0) {
        std::perror("mkdtemp");
        return 1;
    }
    const Interview interview = record_interview();
    std::remove("MIRL_APP.TXT");
    ::rmdir(directory);
    // ncurses draws on a terminal of the picture's size.
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    std::vector<Figures> figures;
    for (const Terminal& terminal : terminals) {
        figures.push_back(measure(interview, terminal));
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
    const auto presents = static_cast<double>(interview.presents.size());
    row("us per present, program", [&](const Figures& f) {
        std::printf(" %15.2f", microseconds(f.program.painting) / presents);
    });
    row("us per present, ncurses", [&](const Figures& f) {
        std::printf(" %15.2f", microseconds(f.ncurses.updating) / presents);
    });
    const auto typed =
        std::count_if(interview.presents.begin(), interview.presents.end(),
                      [&](const Interview::Present& p) { return p.screen == interview.typing(); });
    std::printf("(%zu presents; %td keys typed by hand, each appended at the end of its answer; "
                "the first screen includes the reset)\n",
                interview.presents.size(), typed);
    return 0;
}
