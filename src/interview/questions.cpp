#include "interview/questions.hpp"

#include "console/answer_input.hpp"

namespace mirl {

namespace {

// 27 blanks and a 23-character credit: with the 30-character title the bar
// fills the 80 columns of line 1 exactly.
constexpr std::string_view title = "MIRLList Application Generator";
constexpr std::string_view credit = "                           Kestrel Loft sysop crew";

static_assert(title.size() == 30);
static_assert(credit.size() == 50);

// An empty line, the text, an empty line: how a menu answers a number that
// is not on it.
void print_notice(Console& console, std::string_view text) {
    print_empty_line(console);
    print_line(console, text);
    print_empty_line(console);
}

} // namespace

void draw_header(Console& console) {
    TextScreen& screen = console.screen;
    screen.clear_screen();
    screen.set_colours(14, 1);
    screen.print_text(title, false);
    screen.set_colours(15, 1);
    screen.print_text(credit, true);
    screen.print_text("", true);
    screen.set_colours(std::nullopt, 0);
}

void set_colour(Console& console, int colour) {
    console.screen.set_colours(colour, std::nullopt);
}

void print_line(Console& console, std::string_view text) {
    console.screen.print_text(text, true);
}

void print_empty_line(Console& console) {
    console.screen.print_text("", true);
}

void print_coloured(Console& console, const ColouredText& item) {
    set_colour(console, item.colour);
    console.screen.print_text(item.text, item.line_end);
}

void print_coloured(Console& console, std::span<const ColouredText> items) {
    for (const ColouredText& item : items) {
        print_coloured(console, item);
    }
}

std::string upper_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string lower_cased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void ask_description(Console& console, ApplicationAnswers& answers, const Description& screen) {
    draw_header(console);
    print_coloured(console, {7, screen.title});
    set_colour(console, 15);
    print_empty_line(console);
    answers.*screen.note = std::string(screen.label) + read_text_answer(console, "1: ");
}

std::size_t ask_menu_item(Console& console, std::int16_t& choice, std::size_t items,
                          std::string_view refusal) {
    for (;;) {
        choice = read_number_answer(console, "Selection:  ");
        if (choice >= 1 && static_cast<std::size_t>(choice) <= items) {
            return static_cast<std::size_t>(choice) - 1;
        }
        print_notice(console, refusal);
    }
}

} // namespace mirl
