// The question screens of the interview: the title bar every screen starts
// with, the pieces the screens are built from, and the eight question groups
// of one application, each filling its fields of the record.
//
// A screen is data: fixed texts in their colours, the questions asked under
// them into fields of the record, a numbered menu with its codes and its
// answer to a number it does not list, a description asked on a screen of its
// own. One asker runs each shape (questions.cpp); the software code pages,
// two screens of their own, are in software_pages.cpp.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

#include <span>
#include <string>
#include <string_view>

namespace mirl {

// Clears the screen and draws the blue title bar on line 1; line 2 stays
// empty and the screen's own text follows in white on black.
void draw_header(Console& console);

// A fixed text in a colour, printed with or without a line end.
struct ColouredText {
    int colour;
    std::string_view text;
    bool line_end = true;
};

// Sets the foreground (the background stays) and prints the text.
void print_coloured(Console& console, const ColouredText& item);
void print_coloured(Console& console, std::span<const ColouredText> items);
void set_colour(Console& console, int colour);
void print_empty_line(Console& console);

// Upper- and lower-casing of answers, as the interview compares and stores
// them: only a-z and A-Z change; every other byte stays.
std::string upper_cased(std::string text);
std::string lower_cased(std::string text);

// The screen that asks for a free description of something no menu lists:
// `title` in grey, an empty line, the answer after "1: " in white. The note
// is `label` followed by the answer.
struct Description {
    std::string_view title;
    std::string_view label;
    std::string ApplicationAnswers::*note;
};
void ask_description(Console& console, ApplicationAnswers& answers, const Description& screen);

// The question groups, in the order of a cycle.

// The welcome screen: board name, telephone number in three pieces and sysop;
// derives `phone` and `name_pad`.
void ask_contact(Console& console, ApplicationAnswers& answers);
// The computer-system menu: a two-character code; "None of the above" asks
// for a description.
void ask_system(Console& console, ApplicationAnswers& answers);
// The BBS software as a four-letter code looked up on two colour pages; any
// text typed becomes the code. "????" on the second page asks for a
// description.
void ask_software(Console& console, ApplicationAnswers& answers);
// Opening hours: "*" for a board open all day, else a lower-cased letter
// from the menu of time frames, or "?" with a free description.
void ask_hours(Console& console, ApplicationAnswers& answers);
// The serial-port settings menu: a one-character code.
void ask_uart(Console& console, ApplicationAnswers& answers);
// The modem menu: a one-character code.
void ask_modem(Console& console, ApplicationAnswers& answers);
// The multi-node question and, for a multi-node board, the number of lines:
// a one-character code.
void ask_lines(Console& console, ApplicationAnswers& answers);
// The five free comment lines.
void ask_comments(Console& console, ApplicationAnswers& answers);

} // namespace mirl
