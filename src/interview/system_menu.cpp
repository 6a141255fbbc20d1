/*
 * Shows the computer systems as a numbered menu, turns the chosen number into a two-character code
 * through a table, and asks for a description when the last item is chosen.
 */
#include "interview/system_menu.hpp"

#include "interview/questions.hpp"

#include <array>
#include <string_view>

namespace mirl {

namespace {

// Seven lines show fourteen items in two columns, so the place of a line here is not an item
// number; the codes below are in number order instead.
constexpr std::array system_menu = {
    ColouredText{4, "1.  Comodore 64/128                     8.  Apple Macintosh"},
    ColouredText{3, "2.  Apple II                            9.  IBM PC or Compatible"},
    ColouredText{4, "3.  Commodore Amiga                     10. Atari ST "},
    ColouredText{3, "4.  Atari (not ST)                      11. TI-99/4a"},
    ColouredText{4, "5.  Any CP/M system                     12. TRS-80"},
    ColouredText{3, "6.  Any library catalogue system        13. Any VAX/VMS system (Not Unix)"},
    ColouredText{4, "7.  Any UNIX (or Linux, 386BSD) system  14. None of the above"},
};

// Item k has code k - 1; the last item asks for a description.
constexpr std::array<std::string_view, 14> system_codes = {
    "64", "A2", "AM", "AT", "CP", "LC", "UX", "MC", "PC", "ST", "TI", "TR", "VX", "??",
};
// An item number counted from 1, as system_choice holds it, not an index into system_codes.
constexpr int described_system = 14;
constexpr Description system_description{"Please describe your system on the line below",
                                         "System:  ", &ApplicationAnswers::system_note};

} // namespace

void ask_system(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    print_coloured(console, {15, "Please choose the computer system that the BBS is running on:"});
    print_empty_line(console);
    print_coloured(console, system_menu);
    print_empty_line(console);
    set_colour(console, 15);
    // ask_menu_item gives an index from 0: item 9 is index 8, code PC.
    answers.system_code =
        system_codes[ask_menu_item(console, answers.system_choice, system_codes.size(),
                                   "Please choose a number between 1 and 14")];
    // Tested after the menu call, which takes system_choice to fill in.
    if (answers.system_choice == described_system) {
        ask_description(console, answers, system_description);
    }
}

} // namespace mirl
